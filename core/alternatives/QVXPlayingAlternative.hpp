#pragma once

#include "core/model/QVXTrackAlternatives.hpp"

#include <vector>

namespace mavrelund {

// The clips of the alternative that plays: by its position for a single alternative, else
// the first identity whose id is among the playing lanes. Empty when none plays, the
// position is out of range or no payload belongs to it; of two payloads of one identity
// the first counts.
std::vector<QVXNestedClip> playingAudioClips(const QVXTrackAlternatives& alternatives);
std::vector<QVXMIDIClip> playingMIDIClips(const QVXTrackAlternatives& alternatives);

}  // namespace mavrelund
