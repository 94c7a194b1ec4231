#pragma once

#include "core/model/QVXAlternatives.hpp"
#include "core/model/QVXMIDIClip.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXVideoClip.hpp"
#include "platform/FieldList.hpp"

#include <vector>

namespace mavrelund {

// The takes, versions or lanes of a track, each with its own audio, MIDI and video clips,
// and which of them plays.
struct QVXTrackAlternatives {
    // In source order; each has an `id`.
    std::vector<QVXAlternativeIdentity> identities;
    QVXAlternativePlayback playback;
    std::vector<QVXAlternativePayload<QVXNestedClip>> audio;
    std::vector<QVXAlternativePayload<QVXMIDIClip>> midi;
    std::vector<QVXAlternativePayload<QVXVideoClip>> video;

    bool operator==(const QVXTrackAlternatives&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXTrackAlternatives();
    QVXTrackAlternatives(const QVXTrackAlternatives&);
    QVXTrackAlternatives(QVXTrackAlternatives&&) noexcept;
    QVXTrackAlternatives& operator=(const QVXTrackAlternatives&);
    QVXTrackAlternatives& operator=(QVXTrackAlternatives&&) noexcept;
    ~QVXTrackAlternatives();
};
MAVRELUND_FIELDS(QVXTrackAlternatives, identities, playback, audio, midi, video)

}  // namespace mavrelund
