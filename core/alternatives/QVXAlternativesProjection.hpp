#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;
struct QVXTrack;
struct QVXTargetDiagnostic;
struct TrackDataOptions;

// The versions of a track: their names and the position of the one that plays (not
// range-checked when it comes from the track's alternatives).
struct QVXTrackVersions {
    std::vector<std::string> names;
    std::int64_t activePosition = 0;

    bool operator==(const QVXTrackVersions&) const = default;
};

// Two or more alternatives of the track, else two or more names in its playlist order; none
// otherwise. A track with alternatives never falls back to its playlist order.
std::optional<QVXTrackVersions> trackVersions(const QVXTrack& track);

// Receives, for every track of the projected session, the position of the incoming track it
// came from.
using QVXSourceIndexSink = std::function<void(const std::vector<std::size_t>& sourceIndices)>;

// Applies the user's choice on versions, takes and lanes to the whole session before a target
// writes it: versions stay as alternatives, become tracks of their own or are dropped; takes
// and lanes become playlists or are dropped. Returns what the user is told. Never throws.
//
// When two incoming tracks share an id, the first of them gives the name under which groups
// and insert read diagnostics name that id.
std::vector<QVXTargetDiagnostic> projectAlternatives(
    QVXSession& session, const TrackDataOptions& options,
    const QVXSourceIndexSink& sourceIndices = nullptr);

// True when some track has versions and also takes or lanes, so the user must choose which of
// them become playlists.
bool hasVersionsTakesConflict(const QVXSession& session);

}  // namespace mavrelund
