#pragma once

#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

struct QVXSession;
struct TrackDataOptions;

// The view of a session on which the choice of source tracks works: the selection owners in
// display order (a track's `selectionOwnerID`, else its `id`; project master tracks have
// none) and which owners receive which buses. Owner ids compare by canonical equivalence.
struct QVXTrackSelectionGraph {
    std::vector<std::string> sourceTrackIDs;
    std::set<TextKey> selectable;
    // Bus id to the owners whose tracks receive that bus.
    std::map<std::int64_t, std::set<TextKey>> listeners;
    // Bus id to the id of its parent bus.
    std::map<std::int64_t, std::int64_t> busParents;

    QVXTrackSelectionGraph() = default;
    explicit QVXTrackSelectionGraph(const QVXSession& session);

    // The given owners that are selectable.
    std::set<TextKey> normalizedExclusion(const std::set<TextKey>& exclusion) const;
    // The exclusion with `owner` selected (removed) or deselected (added); unchanged for an
    // owner that is not selectable.
    std::set<TextKey> settingSelection(std::string_view owner, bool selected,
                                       std::set<TextKey> exclusion) const;
    // The owners that receive the bus or any bus above it; a cycle of parents ends the walk.
    std::set<TextKey> listenersReachable(std::int64_t busID) const;
    // The bus has listeners and every one of them is in `removed`.
    bool isDead(std::int64_t busID, const std::set<TextKey>& removed) const;

    bool operator==(const QVXTrackSelectionGraph&) const = default;
};

// Removes the excluded tracks and repairs what pointed at them; returns the removed
// selection owners.
std::set<std::string> applyTrackExclusion(QVXSession& session, const TrackDataOptions& options);

}  // namespace mavrelund
