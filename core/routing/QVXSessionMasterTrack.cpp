#include "core/routing/QVXSessionMasterTrack.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/text/Text.hpp"

#include <cstddef>
#include <map>
#include <set>

namespace mavrelund {
namespace {

// The buses whose id no other bus shares, by id.
std::map<std::int64_t, const QVXBus*> uniqueBuses(const std::vector<QVXBus>& buses) {
    std::map<std::int64_t, std::size_t> carriers;
    for (const QVXBus& bus : buses) {
        if (bus.id)
            ++carriers[*bus.id];
    }
    std::map<std::int64_t, const QVXBus*> unique;
    for (const QVXBus& bus : buses) {
        if (bus.id && carriers[*bus.id] == 1)
            unique.emplace(*bus.id, &bus);
    }
    return unique;
}

std::optional<std::int64_t> topPhysicalOutput(const std::map<std::int64_t, const QVXBus*>& unique,
                                              std::optional<std::int64_t> busID) {
    if (!busID)
        return std::nullopt;
    const auto start = unique.find(*busID);
    if (start == unique.end())
        return std::nullopt;
    const QVXBus* current = start->second;
    std::set<std::int64_t> visited;
    while (current->parentBusId) {
        const std::int64_t parent = *current->parentBusId;
        if (!visited.insert(parent).second)
            return std::nullopt;
        const auto found = unique.find(parent);
        if (found == unique.end())
            return std::nullopt;
        current = found->second;
    }
    if (!current->isPhysicalOutput)
        return std::nullopt;
    return current->id;
}

bool isMasterKind(const QVXTrack& track) {
    return track.kind.kindCase() == QVXTrackKind::Case::master;
}

}  // namespace

std::optional<std::int64_t> topPhysicalOutputBusID(const QVXSession& session,
                                                   std::optional<std::int64_t> busID) {
    return topPhysicalOutput(uniqueBuses(session.buses), busID);
}

std::optional<std::int64_t> routedMasterTrackIndex(const QVXSession& session) {
    return routedMasterTrackIndex(session, session.tracks);
}

std::optional<std::int64_t> routedMasterTrackIndex(const QVXSession& session,
                                                   const std::vector<QVXTrack>& trackList) {
    if (!session.hasRoutingData)
        return std::nullopt;
    const std::map<std::int64_t, const QVXBus*> unique = uniqueBuses(session.buses);

    std::vector<const QVXBus*> topOutputs;
    for (const QVXBus& bus : session.buses) {
        if (bus.isPhysicalOutput && !bus.parentBusId)
            topOutputs.push_back(&bus);
    }
    std::set<std::int64_t> reached;
    for (const QVXTrack& track : trackList) {
        if (const auto top = topPhysicalOutput(unique, track.outputBusId))
            reached.insert(*top);
    }
    std::vector<const QVXBus*> monitors;
    for (const QVXBus* bus : topOutputs) {
        if (bus->isDefaultMonitor && bus->id && reached.contains(*bus->id))
            monitors.push_back(bus);
    }

    const QVXBus* masterBus = nullptr;
    if (monitors.size() == 1) {
        masterBus = monitors.front();
    } else if (monitors.empty() && topOutputs.size() == 1) {
        masterBus = topOutputs.front();
    }
    if (masterBus == nullptr || !masterBus->id)
        return std::nullopt;

    std::optional<std::int64_t> found;
    for (std::size_t index = 0; index < trackList.size(); ++index) {
        const QVXTrack& track = trackList[index];
        if (!isMasterKind(track) || topPhysicalOutput(unique, track.outputBusId) != masterBus->id)
            continue;
        if (found)
            return std::nullopt;
        found = static_cast<std::int64_t>(index);
    }
    return found;
}

std::optional<std::int64_t> projectMasterTrackIndex(const QVXSession& session) {
    std::optional<std::int64_t> flagged;
    std::size_t flaggedCount = 0;
    for (std::size_t index = 0; index < session.tracks.size(); ++index) {
        if (session.tracks[index].isProjectMaster) {
            ++flaggedCount;
            flagged = static_cast<std::int64_t>(index);
        }
    }
    if (flaggedCount == 1)
        return flagged;
    return routedMasterTrackIndex(session);
}

bool canHoistMasterTrackInserts(const QVXSession& session, std::int64_t trackIndex) {
    const std::optional<std::int64_t> master = routedMasterTrackIndex(session);
    if (!master || *master != trackIndex)
        return false;
    const QVXTrack& track = session.tracks[static_cast<std::size_t>(*master)];
    if (track.inserts.empty())
        return true;
    if (!session.masterInserts.empty())
        return false;
    for (const QVXTrack& other : session.tracks) {
        for (const QVXSend& send : other.sends) {
            if (send.destinationPluginInput &&
                Text::canonicallyEqual(send.destinationPluginInput->ownerTrackID, track.id)) {
                return false;
            }
        }
    }
    return true;
}

void hoistMasterTrackInserts(QVXSession& session) {
    const std::optional<std::int64_t> master = routedMasterTrackIndex(session);
    if (!master)
        return;
    QVXTrack& track = session.tracks[static_cast<std::size_t>(*master)];
    if (track.inserts.empty() || !canHoistMasterTrackInserts(session, *master))
        return;
    session.masterInserts = std::move(track.inserts);
    track.inserts.clear();
}

}  // namespace mavrelund
