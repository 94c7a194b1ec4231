#include "core/selection/QVXTrackSelectionGraph.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/trackdata/QVXPoolPruning.hpp"

#include <algorithm>

namespace mavrelund {

namespace {

std::string ownerOf(const QVXTrack& track) {
    return track.selectionOwnerID.value_or(track.id);
}

bool listensOnInput(const QVXTrack& track) {
    const auto kind = track.kind.kindCase();
    return (kind == QVXTrackKind::Case::aux || kind == QVXTrackKind::Case::routingFolder ||
            kind == QVXTrackKind::Case::master || kind == QVXTrackKind::Case::instrument) &&
           track.inputBusId && !track.inputDisconnected;
}

// The mute state when the track says it plainly: a switched-off mute lane with a static
// state, or a live mute lane of exactly one point.
std::optional<bool> knownMuteState(const QVXTrack& track) {
    const bool laneOff = track.inactiveAutomation &&
                         track.inactiveAutomation->lanes.count(QVXAutomationLaneKind::mute) > 0;
    if (laneOff)
        return track.muteStatic;
    if (track.mute && track.mute->size() == 1)
        return track.mute->front().muted;
    return std::nullopt;
}

}  // namespace

QVXTrackSelectionGraph::QVXTrackSelectionGraph(const QVXSession& session) {
    std::vector<std::string> ownerOrder;
    std::set<TextKey> owners;
    for (const auto& track : session.tracks) {
        if (track.isProjectMaster)
            continue;
        std::string owner = ownerOf(track);
        if (owners.insert(TextKey(owner)).second)
            ownerOrder.push_back(std::move(owner));
    }
    std::vector<std::string> order;
    if (session.selectionSourceTrackIDs)
        order = *session.selectionSourceTrackIDs;
    order.insert(order.end(), ownerOrder.begin(), ownerOrder.end());
    for (auto& id : order) {
        TextKey key(id);
        if (owners.count(key) > 0 && selectable.insert(key).second)
            sourceTrackIDs.push_back(std::move(id));
    }

    for (const auto& bus : session.buses)
        if (bus.id && bus.parentBusId)
            busParents[*bus.id] = *bus.parentBusId;

    for (const auto& track : session.tracks) {
        if (track.isProjectMaster)
            continue;
        const TextKey owner(ownerOf(track));
        if (track.ownedBusId)
            listeners[*track.ownedBusId].insert(owner);
        if (listensOnInput(track))
            listeners[*track.inputBusId].insert(owner);
    }
}

std::set<TextKey> QVXTrackSelectionGraph::normalizedExclusion(
    const std::set<TextKey>& exclusion) const {
    std::set<TextKey> result;
    for (const auto& owner : exclusion)
        if (selectable.count(owner) > 0)
            result.insert(owner);
    return result;
}

std::set<TextKey> QVXTrackSelectionGraph::settingSelection(std::string_view owner, bool selected,
                                                           std::set<TextKey> exclusion) const {
    const TextKey key(owner);
    if (selectable.count(key) == 0)
        return exclusion;
    if (selected)
        exclusion.erase(key);
    else
        exclusion.insert(key);
    return exclusion;
}

std::set<TextKey> QVXTrackSelectionGraph::listenersReachable(std::int64_t busID) const {
    std::set<TextKey> result;
    std::set<std::int64_t> visited{busID};
    std::int64_t bus = busID;
    while (true) {
        if (auto found = listeners.find(bus); found != listeners.end())
            result.insert(found->second.begin(), found->second.end());
        const auto parent = busParents.find(bus);
        if (parent == busParents.end() || !visited.insert(parent->second).second)
            break;
        bus = parent->second;
    }
    return result;
}

bool QVXTrackSelectionGraph::isDead(std::int64_t busID, const std::set<TextKey>& removed) const {
    const auto reachable = listenersReachable(busID);
    return !reachable.empty() &&
           std::all_of(reachable.begin(), reachable.end(),
                       [&](const TextKey& o) { return removed.count(o) > 0; });
}

std::set<std::string> applyTrackExclusion(QVXSession& session, const TrackDataOptions& options) {
    if (options.excludedTrackIDs.empty() && !options.skipHiddenTracks &&
        !options.skipInactiveTracks && !options.skipMutedTracks)
        return {};
    const QVXTrackSelectionGraph graph(session);
    std::set<TextKey> excluded = options.excludedTrackIDs;
    for (const auto& track : session.tracks) {
        if (track.isProjectMaster)
            continue;
        const auto mute = knownMuteState(track);
        const bool skipped = (options.skipHiddenTracks && track.hidden) ||
                             (options.skipInactiveTracks && !track.active) ||
                             (options.skipMutedTracks && mute == true);
        if (skipped) {
            TextKey owner(ownerOf(track));
            if (graph.selectable.count(owner) > 0)
                excluded.insert(std::move(owner));
        }
    }
    const std::set<TextKey> removedOwners = graph.normalizedExclusion(excluded);
    std::set<TextKey> removedTracks;
    std::set<std::string> removedOwnerTexts;
    for (const auto& track : session.tracks) {
        if (track.isProjectMaster)
            continue;
        const std::string owner = ownerOf(track);
        if (removedOwners.count(TextKey(owner)) > 0) {
            removedTracks.insert(TextKey(track.id));
            removedOwnerTexts.insert(owner);
        }
    }
    if (removedTracks.empty())
        return {};
    auto isRemoved = [&](const std::string& id) { return removedTracks.count(TextKey(id)) > 0; };
    auto optionalRemoved = [&](const std::optional<std::string>& id, const std::set<TextKey>& set) {
        return id && set.count(TextKey(*id)) > 0;
    };

    std::map<TextKey, std::vector<std::string>> recordedChildren;
    for (const auto& track : session.tracks)
        recordedChildren.emplace(TextKey(track.id), track.childTrackIDs);

    std::erase_if(session.tracks, [&](const QVXTrack& track) {
        return !track.isProjectMaster && isRemoved(track.id);
    });
    std::erase_if(session.videoClips,
                  [&](const QVXVideoClip& clip) { return isRemoved(clip.trackID); });
    std::erase_if(session.sourceInsertReadDiagnostics, [&](const QVXSourceInsertReadDiagnostic& d) {
        return optionalRemoved(d.trackID, removedTracks);
    });
    std::erase_if(session.sourceReadIssues, [&](const QVXSourceReadIssue& issue) {
        return optionalRemoved(issue.ownerTrackID, removedTracks) ||
               optionalRemoved(issue.relatedTrackID, removedTracks) ||
               optionalRemoved(issue.ownerTrackID, removedOwners) ||
               optionalRemoved(issue.relatedTrackID, removedOwners);
    });

    auto dead = [&](const std::optional<std::int64_t>& bus) {
        return bus && graph.isDead(*bus, removedOwners);
    };
    auto cutMainOutput = [](QVXTrack& track) {
        track.output.reset();
        track.outputBusId.reset();
        track.mainOutputDisconnected = true;
        track.mainChannelCopy.reset();
    };
    for (auto& track : session.tracks) {
        // A removed child gives way to its own recorded children; a work list keeps deep
        // folder chains off the call stack, and each id appears once.
        std::vector<std::string> children;
        std::set<TextKey> placed;
        std::set<TextKey> expanded;
        std::vector<std::string> pending(track.childTrackIDs.rbegin(), track.childTrackIDs.rend());
        while (!pending.empty()) {
            std::string child = std::move(pending.back());
            pending.pop_back();
            const TextKey key(child);
            if (isRemoved(child)) {
                if (!expanded.insert(key).second)
                    continue;
                if (auto found = recordedChildren.find(key); found != recordedChildren.end())
                    pending.insert(pending.end(), found->second.rbegin(), found->second.rend());
                continue;
            }
            if (placed.insert(key).second)
                children.push_back(std::move(child));
        }
        track.childTrackIDs = std::move(children);

        if (dead(track.outputBusId))
            cutMainOutput(track);
        if (!track.extraOutputBusIds.empty() &&
            track.extraOutputBusIds.size() == track.extraOutputs.size()) {
            std::vector<std::string> outputs;
            std::vector<std::optional<std::int64_t>> ids;
            for (std::size_t i = 0; i < track.extraOutputs.size(); ++i) {
                if (dead(track.extraOutputBusIds[i]))
                    continue;
                outputs.push_back(track.extraOutputs[i]);
                ids.push_back(track.extraOutputBusIds[i]);
            }
            track.extraOutputs = std::move(outputs);
            track.extraOutputBusIds = std::move(ids);
        }
        bool mainEdgeDropped = false;
        std::erase_if(track.outputEdges, [&](const QVXOutputEdge& edge) {
            const bool drop = dead(edge.busId);
            mainEdgeDropped = mainEdgeDropped || (drop && edge.isMain);
            return drop;
        });
        if (mainEdgeDropped)
            cutMainOutput(track);
        std::vector<QVXSend> sends;
        for (auto& send : track.sends) {
            if (send.destinationPluginInput &&
                isRemoved(send.destinationPluginInput->ownerTrackID)) {
                send.destinationPluginInput.reset();
                if (!send.destinationBusId)
                    continue;
            }
            if (dead(send.destinationBusId))
                continue;
            sends.push_back(std::move(send));
        }
        track.sends = std::move(sends);
    }

    std::map<TextKey, std::string> remainingNames;
    for (const auto& track : session.tracks)
        remainingNames.emplace(TextKey(track.id), track.name);
    std::vector<QVXGroup> keptGroups;
    for (auto& group : session.groups) {
        const bool touched =
            optionalRemoved(group.vcaTrackID, removedTracks) ||
            std::any_of(group.members.begin(), group.members.end(),
                        [&](const QVXGroupMembership& m) { return isRemoved(m.trackID); });
        if (!touched) {
            keptGroups.push_back(std::move(group));
            continue;
        }
        std::erase_if(group.members,
                      [&](const QVXGroupMembership& m) { return isRemoved(m.trackID); });
        if (optionalRemoved(group.vcaTrackID, removedTracks))
            group.vcaTrackID.reset();
        if (!group.vcaTrackID && group.members.empty())
            continue;
        if (group.hasExtendedAttributes()) {
            std::vector<std::string> names;
            for (const auto& member : group.members)
                if (auto found = remainingNames.find(TextKey(member.trackID));
                    found != remainingNames.end())
                    names.push_back(found->second);
            group.tracks = std::move(names);
        }
        keptGroups.push_back(std::move(group));
    }
    session.groups = std::move(keptGroups);

    std::set<std::int64_t> referenced;
    for (const auto& track : session.tracks) {
        for (const auto& bus : {track.ownedBusId, track.outputBusId, track.inputBusId})
            if (bus)
                referenced.insert(*bus);
        for (const auto& bus : track.extraOutputBusIds)
            if (bus)
                referenced.insert(*bus);
        for (const auto& edge : track.outputEdges)
            if (edge.busId)
                referenced.insert(*edge.busId);
        for (const auto& send : track.sends)
            if (send.destinationBusId)
                referenced.insert(*send.destinationBusId);
    }
    std::vector<std::int64_t> walk(referenced.begin(), referenced.end());
    for (const auto start : walk) {
        std::int64_t bus = start;
        while (true) {
            const auto parent = graph.busParents.find(bus);
            if (parent == graph.busParents.end() || !referenced.insert(parent->second).second)
                break;
            bus = parent->second;
        }
    }
    std::erase_if(session.buses, [&](const QVXBus& bus) {
        return bus.id && referenced.count(*bus.id) == 0 && !bus.isPhysicalOutput &&
               !bus.isDefaultMonitor && graph.isDead(*bus.id, removedOwners);
    });

    // What only the removed tracks played leaves the pool with them.
    prunePool(session, options, true);
    return removedOwnerTexts;
}

}  // namespace mavrelund
