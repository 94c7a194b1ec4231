#include "core/model/QVXBus.hpp"

#include "core/model/QVXAudioFormats.hpp"
#include "core/model/QVXError.hpp"

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace mavrelund {
namespace {

std::string busPath(std::size_t index, const char* member) {
    return "$.session.buses[" + std::to_string(index) + "]." + member;
}

// Phase 1: at most one project master, and it must be a routing folder.
void validateProjectMaster(std::span<const QVXProjectMasterClaim> tracks) {
    bool seen = false;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i].isProjectMaster)
            continue;
        if (seen || !tracks[i].kindIsRoutingFolder) {
            throw QVXError::invalidValue(
                "$.session.tracks[" + std::to_string(i) + "].isProjectMaster",
                "requires one project-wide routing mixer; captions do not establish its role");
        }
        seen = true;
    }
}

// Phase 2. Returns the position of the bus behind each id; ids are unique afterwards.
std::map<std::int64_t, std::size_t> validateIdentities(const std::vector<QVXBus>& buses) {
    std::map<std::int64_t, std::size_t> indexByID;
    for (std::size_t i = 0; i < buses.size(); ++i) {
        const auto& id = buses[i].id;
        if (!id || *id <= 0 || !indexByID.emplace(*id, i).second)
            throw QVXError::invalidValue(busPath(i, "id"),
                                         "requires one unique positive endpoint ID");
    }
    return indexByID;
}

// Phase 3. Returns each bus's parent position (none for a root).
std::vector<std::optional<std::size_t>> resolveParents(
    const std::vector<QVXBus>& buses, const std::map<std::int64_t, std::size_t>& indexByID) {
    std::vector<std::optional<std::size_t>> parents(buses.size());
    for (std::size_t i = 0; i < buses.size(); ++i) {
        if (!buses[i].parentBusId)
            continue;
        const auto found = indexByID.find(*buses[i].parentBusId);
        if (found == indexByID.end())
            throw QVXError::invalidValue(busPath(i, "parentBusId"),
                                         "missing or ambiguous bus endpoint identity");
        parents[i] = found->second;
    }
    return parents;
}

// Phase 4: walk up from every bus not yet known to reach a root; a walk that meets itself is
// reported at the last bus it added.
void validateAcyclic(const std::vector<std::optional<std::size_t>>& parents) {
    std::vector<bool> finished(parents.size(), false);
    std::vector<bool> onWalk(parents.size(), false);
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < parents.size(); ++start) {
        if (finished[start])
            continue;
        walk.clear();
        std::optional<std::size_t> current = start;
        while (current && !finished[*current]) {
            if (onWalk[*current]) {
                throw QVXError::invalidValue(busPath(walk.back(), "parentBusId"),
                                             "bus parent graph contains a cycle");
            }
            onWalk[*current] = true;
            walk.push_back(*current);
            current = parents[*current];
        }
        for (const std::size_t index : walk) {
            onWalk[index] = false;
            finished[index] = true;
        }
    }
}

bool isCompleteMembership(const std::vector<std::int64_t>& map, std::int64_t childChannels,
                          std::int64_t parentChannels) {
    if (map.empty() || static_cast<std::int64_t>(map.size()) != childChannels)
        return false;
    std::set<std::int64_t> seen;
    for (const std::int64_t channel : map) {
        if (channel < 0 || channel >= parentChannels || !seen.insert(channel).second)
            return false;
    }
    return true;
}

// Phase 5.
void validateWidths(const std::vector<QVXBus>& buses,
                    const std::vector<std::optional<std::size_t>>& parents) {
    for (std::size_t i = 0; i < buses.size(); ++i) {
        const QVXBus& bus = buses[i];
        const auto width = QVXAudioFormats::channelCount(bus.format);
        if (width && *width != bus.channels) {
            throw QVXError::invalidValue(busPath(i, "channels"),
                                         "endpoint " + std::to_string(*bus.id) + " layout " +
                                             bus.format + " requires declared width " +
                                             std::to_string(*width) + ", got " +
                                             std::to_string(bus.channels));
        }
        if (!parents[i]) {
            if (bus.parentChannels)
                throw QVXError::invalidValue(busPath(i, "parentChannels"),
                                             "a root cannot have a parent-channel map");
            continue;
        }
        const QVXBus& parent = buses[*parents[i]];
        if (!bus.parentChannels ||
            !isCompleteMembership(*bus.parentChannels, bus.channels, parent.channels)) {
            throw QVXError::invalidValue(
                busPath(i, "parentChannels"),
                "requires complete unique ordered membership within the parent pool");
        }
    }
}

}  // namespace

void validateBuses(std::span<const QVXProjectMasterClaim> tracks,
                   const std::vector<QVXBus>& buses) {
    validateProjectMaster(tracks);
    const auto indexByID = validateIdentities(buses);
    const auto parents = resolveParents(buses, indexByID);
    validateAcyclic(parents);
    validateWidths(buses, parents);
}

std::vector<std::int64_t> referencedBusIDs(
    const std::optional<std::int64_t>& inputBusId, const std::optional<std::int64_t>& outputBusId,
    std::span<const std::optional<std::int64_t>> extraOutputBusIds,
    std::span<const std::optional<std::int64_t>> outputEdgeBusIds,
    std::span<const std::optional<std::int64_t>> sendDestinationBusIds) {
    std::vector<std::int64_t> ids;
    const auto add = [&ids](const std::optional<std::int64_t>& id) {
        if (id)
            ids.push_back(*id);
    };
    add(inputBusId);
    add(outputBusId);
    for (const auto& id : extraOutputBusIds)
        add(id);
    for (const auto& id : outputEdgeBusIds)
        add(id);
    for (const auto& id : sendDestinationBusIds)
        add(id);
    return ids;
}

void normalizeBuses(std::vector<QVXBus>& buses, const std::set<std::int64_t>& referencedByTracks) {
    std::set<std::int64_t> taken;
    for (const QVXBus& bus : buses) {
        if (bus.id)
            taken.insert(*bus.id);
    }
    // The counter only passes ids that are taken, so it never exceeds the bus count plus one.
    std::int64_t counter = 1;
    for (QVXBus& bus : buses) {
        if (!bus.id) {
            while (taken.contains(counter))
                ++counter;
            taken.insert(counter);
            bus.id = counter;
        }
        if (bus.channels == 0)
            bus.channels = QVXAudioFormats::channelCount(bus.format).value_or(0);
    }
    for (QVXBus& bus : buses) {
        if (bus.parentBusId) {
            bus.isRouted =
                bus.isRouted || bus.isDefaultMonitor || referencedByTracks.contains(*bus.id);
        }
    }
}

std::set<std::int64_t> busSubtreeIDs(const std::vector<QVXBus>& buses, std::int64_t id) {
    std::set<std::int64_t> result;
    bool carried = false;
    std::map<std::int64_t, std::vector<std::int64_t>> childrenByParent;
    for (const QVXBus& bus : buses) {
        carried = carried || bus.id == id;
        if (bus.parentBusId && bus.id)
            childrenByParent[*bus.parentBusId].push_back(*bus.id);
    }
    if (!carried)
        return result;
    std::deque<std::int64_t> worklist{id};
    while (!worklist.empty()) {
        const std::int64_t next = worklist.front();
        worklist.pop_front();
        if (!result.insert(next).second)
            continue;
        const auto children = childrenByParent.find(next);
        if (children != childrenByParent.end())
            worklist.insert(worklist.end(), children->second.begin(), children->second.end());
    }
    return result;
}

}  // namespace mavrelund
