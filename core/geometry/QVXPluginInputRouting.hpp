#pragma once

#include "core/model/QVXInsert.hpp"
#include "core/model/QVXPluginInputEndpoint.hpp"
#include "core/model/QVXTrack.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mavrelund {

struct QVXSession;

// Where the insert behind each plug-in input endpoint lives, for the writers that resolve a
// send's side-chain destination. Only tracks with a non-empty identity of their own own
// inserts, and only inserts with a source instance identity and a non-negative slot are
// reachable. Keys have input index 0 and hold the canonical (NFC) forms of their texts, so
// that canonically equivalent identities resolve alike.
struct QVXPluginInputOwners {
    struct Position {
        // Index into `tracks`, and into that track's `inserts`.
        std::int64_t owner = 0;
        std::int64_t insert = 0;

        bool operator==(const Position&) const = default;
    };

    std::vector<QVXTrack> tracks;
    std::unordered_map<QVXPluginInputEndpoint, Position> positions;
    // Keys that more than one insert produced; they never resolve.
    std::unordered_set<QVXPluginInputEndpoint> ambiguous;

    QVXPluginInputOwners() = default;
    explicit QVXPluginInputOwners(std::vector<QVXTrack> tracks);

    // The insert the endpoint designates, whichever of its inputs it names; none for a
    // negative input, an ambiguous or an unknown endpoint.
    std::optional<QVXInsert> insert(const QVXPluginInputEndpoint& endpoint) const;
};

// The target names that can write plug-in input routing: "Cubase", "Nuendo", "Reaper" and
// "Pro Tools", matched exactly.
const std::set<std::string>& pluginInputRoutingTargets();

// Tracks whose Cubase/Nuendo insert rack the reader could not attach lose their inserts and
// rack evidence, and sends into plug-in inputs on those tracks are removed; each is reported
// as a read issue. Unchanged when no track carries such evidence.
QVXSession dropUnresolvedInsertRacks(const QVXSession& session);

// Cuts child-track entries that name no track or several, or that would close a folder
// cycle (walking depth first from each track in order), reporting each cut.
QVXSession repairFolderMembership(const QVXSession& session);

// Throws QVXPluginInputRoutingError when a track still carries unresolved insert-rack
// evidence, or when `target` cannot write plug-in input routing and a send feeds a plug-in
// input.
void checkPluginInputRouting(const QVXSession& session, const std::string& target);

}  // namespace mavrelund
