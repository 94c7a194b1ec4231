#pragma once

// A session that sets every field of every record the QVX form carries away from its
// default (and the fields it does not carry too), consistent enough for the model checks of
// the serialization entry. Tests use it to prove that nothing is lost or unstable.

#include "core/model/QVXSession.hpp"

#include <cstdint>

namespace mavrelund::QVXPopulatedSession {

QVXSession make();

// Records that set away from its default every field the codec writes, and nothing a
// document drops (working annotations of writers, facts kept in memory only, report
// details), so that they come back from a document unchanged. `make` builds on them.
QVXFadeCurve fullCurve();
QVXFade fullFade();
QVXStretchAlgorithm fullStretch();
QVXNestedClip fullClip();
QVXMIDIClip fullMIDIClip();
QVXTrack fullTrack();
QVXSession fullSession();

// A bare clip of 100 samples at `start`.
QVXNestedClip plainClip(std::int64_t start);

}  // namespace mavrelund::QVXPopulatedSession
