#pragma once

// A large session for reader tests: the populated session plus many generated tracks of
// clips with fades, gain envelopes and automation, and long lists of pool files, markers,
// buses, groups, tempo and meter points, so that every long session list holds many
// elements.

#include "core/model/QVXSession.hpp"

namespace mavrelund::QVXLargeSession {

QVXSession make(int trackCount, int clipsPerTrack);

// Track `index` of the generated tracks ("gen-<index>"): volume and MIDI volume automation
// and `clipsPerTrack` clips with fades, gain envelopes, REAPER fields and, on every tenth
// clip, a crossfade with curve geometry.
QVXTrack generatedTrack(int index, int clipsPerTrack);

}  // namespace mavrelund::QVXLargeSession
