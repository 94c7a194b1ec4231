#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXAlternativeIdentity;
struct QVXSession;

// A note for a target's report: the track's name and the text.
struct QVXLanePlaybackNote {
    std::string track;
    std::string message;

    bool operator==(const QVXLanePlaybackNote&) const = default;
};

// The notes on tracks whose source plays several lanes at once, then those on tracks that
// play no lane, each in track order.
struct QVXLanePlaybackNotes {
    std::vector<QVXLanePlaybackNote> severalPlaying;
    std::vector<QVXLanePlaybackNote> silent;

    bool operator==(const QVXLanePlaybackNotes&) const = default;
};

// The identity's name, or "Lane " + (position + 1) when the name is empty.
std::string laneDisplayName(const QVXAlternativeIdentity& identity, std::size_t position);

// Tells the user what a target that plays exactly one alternative (`targetName`) does with
// tracks whose lane set plays none or several lanes. `exemptVideoFromSilence` leaves silent
// video tracks without a note.
QVXLanePlaybackNotes lanePlaybackNotes(const QVXSession& session, std::string_view targetName,
                                       bool exemptVideoFromSilence);

}  // namespace mavrelund
