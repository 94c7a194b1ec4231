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

namespace {

// The exclusion at work: the graph of the session before anything left it, the removed
// selection owners and the ids of their tracks. Every phase after the choice reads it.
struct Exclusion {
    QVXTrackSelectionGraph graph;
    std::set<TextKey> owners;
    std::set<TextKey> trackIDs;
    // The removed owners as their tracks spell them.
    std::set<std::string> ownerTexts;

    bool removesTrack(const std::string& id) const { return trackIDs.count(TextKey(id)) > 0; }
    bool removesTrack(const std::optional<std::string>& id) const {
        return id && removesTrack(*id);
    }
    bool removesOwner(const std::optional<std::string>& id) const {
        return id && owners.count(TextKey(*id)) > 0;
    }
    // The bus, or a bus above it, has listeners and every one of them is removed.
    bool isDeadBus(const std::optional<std::int64_t>& bus) const {
        return bus && graph.isDead(*bus, owners);
    }
};

bool asksForExclusion(const TrackDataOptions& options) {
    return !options.excludedTrackIDs.empty() || options.skipHiddenTracks ||
           options.skipInactiveTracks || options.skipMutedTracks;
}

// The track is hidden, inactive or known to be muted, and the options skip such tracks.
bool isSkipped(const QVXTrack& track, const TrackDataOptions& options) {
    return (options.skipHiddenTracks && track.hidden) ||
           (options.skipInactiveTracks && !track.active) ||
           (options.skipMutedTracks && knownMuteState(track) == true);
}

// The selectable owners that the options exclude by id or skip by their tracks' state.
std::set<TextKey> excludedOwners(const QVXSession& session, const QVXTrackSelectionGraph& graph,
                                 const TrackDataOptions& options) {
    std::set<TextKey> excluded = options.excludedTrackIDs;
    for (const auto& track : session.tracks)
        if (!track.isProjectMaster && isSkipped(track, options))
            excluded.insert(TextKey(ownerOf(track)));
    return graph.normalizedExclusion(excluded);
}

// The exclusion the options ask of the session: which owners and tracks leave it.
Exclusion exclusionOf(const QVXSession& session, const TrackDataOptions& options) {
    Exclusion exclusion{QVXTrackSelectionGraph(session), {}, {}, {}};
    exclusion.owners = excludedOwners(session, exclusion.graph, options);
    for (const auto& track : session.tracks) {
        if (track.isProjectMaster)
            continue;
        std::string owner = ownerOf(track);
        if (exclusion.owners.count(TextKey(owner)) > 0) {
            exclusion.trackIDs.insert(TextKey(track.id));
            exclusion.ownerTexts.insert(std::move(owner));
        }
    }
    return exclusion;
}

// Each track's recorded children by track id; the first track of an id wins.
std::map<TextKey, std::vector<std::string>> childrenByTrack(const std::vector<QVXTrack>& tracks) {
    std::map<TextKey, std::vector<std::string>> result;
    for (const auto& track : tracks)
        result.emplace(TextKey(track.id), track.childTrackIDs);
    return result;
}

// The tracks that stay: project master tracks and tracks of no removed id.
std::vector<QVXTrack> remainingTracks(std::vector<QVXTrack> tracks, const Exclusion& exclusion) {
    std::erase_if(tracks, [&](const QVXTrack& track) {
        return !track.isProjectMaster && exclusion.removesTrack(track.id);
    });
    return tracks;
}

std::vector<QVXVideoClip> remainingVideoClips(std::vector<QVXVideoClip> clips,
                                              const Exclusion& exclusion) {
    std::erase_if(clips,
                  [&](const QVXVideoClip& clip) { return exclusion.removesTrack(clip.trackID); });
    return clips;
}

std::vector<QVXSourceInsertReadDiagnostic> remainingInsertDiagnostics(
    std::vector<QVXSourceInsertReadDiagnostic> diagnostics, const Exclusion& exclusion) {
    std::erase_if(diagnostics, [&](const QVXSourceInsertReadDiagnostic& diagnostic) {
        return exclusion.removesTrack(diagnostic.trackID);
    });
    return diagnostics;
}

// The read issues that name neither a removed track nor a removed owner.
std::vector<QVXSourceReadIssue> remainingReadIssues(std::vector<QVXSourceReadIssue> issues,
                                                    const Exclusion& exclusion) {
    std::erase_if(issues, [&](const QVXSourceReadIssue& issue) {
        return exclusion.removesTrack(issue.ownerTrackID) ||
               exclusion.removesTrack(issue.relatedTrackID) ||
               exclusion.removesOwner(issue.ownerTrackID) ||
               exclusion.removesOwner(issue.relatedTrackID);
    });
    return issues;
}

// A folder's children with every removed child replaced by its own recorded children, at any
// depth. A work list keeps deep folder chains off the call stack; each removed id is expanded
// once and each kept id placed once, so cycles end.
std::vector<std::string> expandedChildren(
    const std::vector<std::string>& childTrackIDs,
    const std::map<TextKey, std::vector<std::string>>& recordedChildren,
    const Exclusion& exclusion) {
    std::vector<std::string> children;
    std::set<TextKey> placed;
    std::set<TextKey> expanded;
    std::vector<std::string> pending(childTrackIDs.rbegin(), childTrackIDs.rend());
    while (!pending.empty()) {
        std::string child = std::move(pending.back());
        pending.pop_back();
        const TextKey key(child);
        if (exclusion.removesTrack(child)) {
            if (!expanded.insert(key).second)
                continue;
            if (auto found = recordedChildren.find(key); found != recordedChildren.end())
                pending.insert(pending.end(), found->second.rbegin(), found->second.rend());
            continue;
        }
        if (placed.insert(key).second)
            children.push_back(std::move(child));
    }
    return children;
}

void cutMainOutput(QVXTrack& track) {
    track.output.reset();
    track.outputBusId.reset();
    track.mainOutputDisconnected = true;
    track.mainChannelCopy.reset();
}

// The track without its outputs to dead buses: its main output is cut when its bus or its
// main output edge is dead; extra outputs (when names and bus ids pair up) and output edges
// to dead buses go.
QVXTrack withoutDeadOutputs(QVXTrack track, const Exclusion& exclusion) {
    if (exclusion.isDeadBus(track.outputBusId))
        cutMainOutput(track);
    if (!track.extraOutputBusIds.empty() &&
        track.extraOutputBusIds.size() == track.extraOutputs.size()) {
        std::vector<std::string> outputs;
        std::vector<std::optional<std::int64_t>> ids;
        for (std::size_t i = 0; i < track.extraOutputs.size(); ++i) {
            if (exclusion.isDeadBus(track.extraOutputBusIds[i]))
                continue;
            outputs.push_back(std::move(track.extraOutputs[i]));
            ids.push_back(track.extraOutputBusIds[i]);
        }
        track.extraOutputs = std::move(outputs);
        track.extraOutputBusIds = std::move(ids);
    }
    bool mainEdgeDropped = false;
    std::erase_if(track.outputEdges, [&](const QVXOutputEdge& edge) {
        const bool drop = exclusion.isDeadBus(edge.busId);
        mainEdgeDropped = mainEdgeDropped || (drop && edge.isMain);
        return drop;
    });
    if (mainEdgeDropped)
        cutMainOutput(track);
    return track;
}

// The sends that still lead somewhere: a plugin input on a removed track is let go, and the
// send with it unless it also names a bus; sends to dead buses go.
std::vector<QVXSend> remainingSends(std::vector<QVXSend> sends, const Exclusion& exclusion) {
    std::vector<QVXSend> kept;
    for (auto& send : sends) {
        if (send.destinationPluginInput &&
            exclusion.removesTrack(send.destinationPluginInput->ownerTrackID)) {
            send.destinationPluginInput.reset();
            if (!send.destinationBusId)
                continue;
        }
        if (exclusion.isDeadBus(send.destinationBusId))
            continue;
        kept.push_back(std::move(send));
    }
    return kept;
}

// The track with its folder children, outputs and sends cleared of what was removed.
QVXTrack repairedTrack(QVXTrack track,
                       const std::map<TextKey, std::vector<std::string>>& recordedChildren,
                       const Exclusion& exclusion) {
    track.childTrackIDs = expandedChildren(track.childTrackIDs, recordedChildren, exclusion);
    track = withoutDeadOutputs(std::move(track), exclusion);
    track.sends = remainingSends(std::move(track.sends), exclusion);
    return track;
}

// The groups without their removed members and VCA tracks. A group the exclusion does not
// touch stays as it is; a touched group with neither VCA nor members left goes, and one with
// extended attributes lists the names of its remaining members again.
std::vector<QVXGroup> repairedGroups(std::vector<QVXGroup> groups,
                                     const std::vector<QVXTrack>& remaining,
                                     const Exclusion& exclusion) {
    std::map<TextKey, std::string> names;
    for (const auto& track : remaining)
        names.emplace(TextKey(track.id), track.name);
    auto memberRemoved = [&](const QVXGroupMembership& m) {
        return exclusion.removesTrack(m.trackID);
    };
    std::vector<QVXGroup> kept;
    for (auto& group : groups) {
        const bool touched = exclusion.removesTrack(group.vcaTrackID) ||
                             std::any_of(group.members.begin(), group.members.end(), memberRemoved);
        if (!touched) {
            kept.push_back(std::move(group));
            continue;
        }
        std::erase_if(group.members, memberRemoved);
        if (exclusion.removesTrack(group.vcaTrackID))
            group.vcaTrackID.reset();
        if (!group.vcaTrackID && group.members.empty())
            continue;
        if (group.hasExtendedAttributes()) {
            std::vector<std::string> memberNames;
            for (const auto& member : group.members)
                if (auto found = names.find(TextKey(member.trackID)); found != names.end())
                    memberNames.push_back(found->second);
            group.tracks = std::move(memberNames);
        }
        kept.push_back(std::move(group));
    }
    return kept;
}

// The buses the tracks name (owned, main and extra outputs, input, output edges, send
// destinations) and every bus above them; a cycle of parents ends the walk.
std::set<std::int64_t> referencedBuses(const std::vector<QVXTrack>& tracks,
                                       const std::map<std::int64_t, std::int64_t>& busParents) {
    std::set<std::int64_t> referenced;
    for (const auto& track : tracks) {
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
    const std::vector<std::int64_t> named(referenced.begin(), referenced.end());
    for (const auto start : named) {
        std::int64_t bus = start;
        while (true) {
            const auto parent = busParents.find(bus);
            if (parent == busParents.end() || !referenced.insert(parent->second).second)
                break;
            bus = parent->second;
        }
    }
    return referenced;
}

// The buses that stay: a dead bus goes unless something still names it or it is a physical
// output or the default monitor.
std::vector<QVXBus> remainingBuses(std::vector<QVXBus> buses,
                                   const std::set<std::int64_t>& referenced,
                                   const Exclusion& exclusion) {
    std::erase_if(buses, [&](const QVXBus& bus) {
        return bus.id && referenced.count(*bus.id) == 0 && !bus.isPhysicalOutput &&
               !bus.isDefaultMonitor && exclusion.isDeadBus(bus.id);
    });
    return buses;
}

}  // namespace

std::set<std::string> applyTrackExclusion(QVXSession& session, const TrackDataOptions& options) {
    if (!asksForExclusion(options))
        return {};
    Exclusion exclusion = exclusionOf(session, options);
    if (exclusion.trackIDs.empty())
        return {};

    // Folders are repaired from the children recorded before any track leaves.
    const auto recordedChildren = childrenByTrack(session.tracks);
    session.tracks = remainingTracks(std::move(session.tracks), exclusion);
    session.videoClips = remainingVideoClips(std::move(session.videoClips), exclusion);
    session.sourceInsertReadDiagnostics =
        remainingInsertDiagnostics(std::move(session.sourceInsertReadDiagnostics), exclusion);
    session.sourceReadIssues = remainingReadIssues(std::move(session.sourceReadIssues), exclusion);

    for (auto& track : session.tracks)
        track = repairedTrack(std::move(track), recordedChildren, exclusion);
    session.groups = repairedGroups(std::move(session.groups), session.tracks, exclusion);
    session.buses =
        remainingBuses(std::move(session.buses),
                       referencedBuses(session.tracks, exclusion.graph.busParents), exclusion);

    // What only the removed tracks played leaves the pool with them.
    prunePool(session, options, true);
    return std::move(exclusion.ownerTexts);
}

}  // namespace mavrelund
