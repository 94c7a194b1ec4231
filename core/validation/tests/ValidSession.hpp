#pragma once

#include "core/model/QVXSession.hpp"

namespace mavrelund::testing {

// A small session that passes the whole model validation and the pre-encode field
// validation, so that a test can break exactly one thing in it:
//
//   tracks[0]  id "t1", "Dialog": audio; outputs to bus 1 ("Main"); one clip on pool file
//              "pool-1"; one insert in slot 0 (sourceInstanceID "insert-1"); one send to
//              bus 2 ("FX") in slot 0; one MIDI clip on source "m1".
//   tracks[1]  id "t2", "FX Return": aux owning bus 2 and feeding bus 1.
//   buses      [0] id 1 "Main" (stereo, 2 channels), [1] id 2 "FX" (stereo, 2 channels).
//   poolFiles  [0] id "pool-1".
//   midiSources[0] id "m1", 960000 ticks with one note.
//   groups     [0] id "g1" with member "t1".
QVXSession validSession();

}  // namespace mavrelund::testing
