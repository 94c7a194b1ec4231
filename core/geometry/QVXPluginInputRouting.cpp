#include "core/geometry/QVXPluginInputRouting.hpp"

#include "core/model/QVXPluginInputRoutingError.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/text/TextKey.hpp"

#include <limits>
#include <map>
#include <utility>

namespace mavrelund {
namespace {

std::map<TextKey, std::vector<std::size_t>> indicesByID(const std::vector<QVXTrack>& tracks) {
    std::map<TextKey, std::vector<std::size_t>> groups;
    for (std::size_t index = 0; index < tracks.size(); ++index)
        groups[TextKey(tracks[index].id)].push_back(index);
    return groups;
}

QVXPluginInputEndpoint keyOf(const QVXPluginInputEndpoint& endpoint) {
    return {TextKey(endpoint.ownerTrackID).text(), TextKey(endpoint.insertInstanceID).text(),
            endpoint.insertSlot, 0};
}

QVXSourceReadIssue issue(std::string section, std::string subject, std::string detail) {
    QVXSourceReadIssue made;
    made.section = std::move(section);
    made.subject = std::move(subject);
    made.detail = std::move(detail);
    return made;
}

// A slot counted from 1; the largest slot still prints correctly.
std::string slotFromOne(std::int64_t slot) {
    if (slot == std::numeric_limits<std::int64_t>::max())
        return std::to_string(static_cast<std::uint64_t>(slot) + 1U);
    return std::to_string(slot + 1);
}

}  // namespace

QVXPluginInputOwners::QVXPluginInputOwners(std::vector<QVXTrack> givenTracks)
    : tracks(std::move(givenTracks)) {
    for (const auto& [id, indices] : indicesByID(tracks)) {
        if (id.text().empty() || indices.size() != 1)
            continue;
        const std::size_t owner = indices.front();
        const QVXTrack& track = tracks[owner];
        for (std::size_t index = 0; index < track.inserts.size(); ++index) {
            const QVXInsert& insert = track.inserts[index];
            if (insert.slot < 0 || !insert.sourceInstanceID || insert.sourceInstanceID->empty())
                continue;
            const QVXPluginInputEndpoint key =
                keyOf({track.id, *insert.sourceInstanceID, insert.slot, 0});
            if (positions.count(key) != 0)
                ambiguous.insert(key);
            positions[key] = {static_cast<std::int64_t>(owner), static_cast<std::int64_t>(index)};
        }
    }
}

std::optional<QVXInsert> QVXPluginInputOwners::insert(
    const QVXPluginInputEndpoint& endpoint) const {
    if (endpoint.inputIndex < 0)
        return std::nullopt;
    const QVXPluginInputEndpoint key = keyOf(endpoint);
    if (ambiguous.count(key) != 0)
        return std::nullopt;
    const auto found = positions.find(key);
    if (found == positions.end())
        return std::nullopt;
    const auto owner = static_cast<std::size_t>(found->second.owner);
    const auto index = static_cast<std::size_t>(found->second.insert);
    if (owner >= tracks.size() || index >= tracks[owner].inserts.size())
        return std::nullopt;
    return tracks[owner].inserts[index];
}

const std::set<std::string>& pluginInputRoutingTargets() {
    static const std::set<std::string> targets = {"Cubase", "Nuendo", "Reaper", "Pro Tools"};
    return targets;
}

QVXSession dropUnresolvedInsertRacks(const QVXSession& session) {
    std::set<TextKey> dropped;
    for (const QVXTrack& track : session.tracks) {
        if (track.steinbergUnresolvedInsertOwner)
            dropped.insert(TextKey(track.id));
    }
    if (dropped.empty())
        return session;
    QVXSession result = session;
    std::vector<QVXSourceReadIssue> rackIssues;
    for (QVXTrack& track : result.tracks) {
        if (!track.steinbergUnresolvedInsertOwner)
            continue;
        rackIssues.push_back(
            issue("Plug-in insert rack", track.name,
                  std::string(toRaw(track.steinbergUnresolvedInsertOwner->reason))));
        track.inserts.clear();
        track.steinbergInsertRack.reset();
        track.steinbergUnresolvedInsertOwner.reset();
    }
    std::vector<QVXSourceReadIssue> sendIssues;
    for (QVXTrack& track : result.tracks) {
        std::vector<QVXSend> kept;
        kept.reserve(track.sends.size());
        for (QVXSend& send : track.sends) {
            if (send.destinationPluginInput &&
                dropped.count(TextKey(send.destinationPluginInput->ownerTrackID)) != 0) {
                sendIssues.push_back(
                    issue("Plug-in input send",
                          track.name + ", send " + slotFromOne(send.slot.value_or(0)),
                          "The destination insert rack could not be read."));
                continue;
            }
            kept.push_back(std::move(send));
        }
        track.sends = std::move(kept);
    }
    auto& issues = result.sourceReadIssues;
    issues.insert(issues.end(), rackIssues.begin(), rackIssues.end());
    issues.insert(issues.end(), sendIssues.begin(), sendIssues.end());
    return result;
}

QVXSession repairFolderMembership(const QVXSession& session) {
    enum class Visit { unvisited, onPath, done };
    const std::vector<QVXTrack>& tracks = session.tracks;
    const auto groups = indicesByID(tracks);
    std::vector<Visit> visits(tracks.size(), Visit::unvisited);
    std::vector<std::vector<std::string>> children(tracks.size());
    std::vector<QVXSourceReadIssue> issues;
    struct Frame {
        std::size_t track = 0;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    for (std::size_t root = 0; root < tracks.size(); ++root) {
        if (visits[root] != Visit::unvisited)
            continue;
        visits[root] = Visit::onPath;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            const std::size_t parent = stack.back().track;
            const std::vector<std::string>& listed = tracks[parent].childTrackIDs;
            if (stack.back().next >= listed.size()) {
                visits[parent] = Visit::done;
                stack.pop_back();
                continue;
            }
            const std::string& childID = listed[stack.back().next];
            ++stack.back().next;
            const std::string subject = tracks[parent].name + " → " + childID;
            const auto group = groups.find(TextKey(childID));
            if (group == groups.end() || group->second.size() != 1) {
                issues.push_back(issue("Folder membership", subject,
                                       "The child track identity is missing or ambiguous."));
                continue;
            }
            const std::size_t child = group->second.front();
            if (visits[child] == Visit::onPath) {
                issues.push_back(issue("Folder membership", subject,
                                       "The membership would create a folder cycle."));
                continue;
            }
            children[parent].push_back(childID);
            if (visits[child] == Visit::unvisited) {
                visits[child] = Visit::onPath;
                stack.push_back({child, 0});
            }
        }
    }
    QVXSession result = session;
    for (std::size_t index = 0; index < result.tracks.size(); ++index)
        result.tracks[index].childTrackIDs = std::move(children[index]);
    result.sourceReadIssues.insert(result.sourceReadIssues.end(), issues.begin(), issues.end());
    return result;
}

void checkPluginInputRouting(const QVXSession& session, const std::string& target) {
    for (const QVXTrack& track : session.tracks) {
        if (track.steinbergUnresolvedInsertOwner)
            throw QVXPluginInputRoutingError::unresolvedSteinbergInsertOwner(
                target, track.name, track.steinbergUnresolvedInsertOwner->reason);
    }
    if (pluginInputRoutingTargets().count(target) != 0)
        return;
    for (const QVXTrack& track : session.tracks) {
        for (const QVXSend& send : track.sends) {
            if (send.destinationPluginInput)
                throw QVXPluginInputRoutingError::unsupportedTarget(target, track.name,
                                                                    send.slot.value_or(0));
        }
    }
}

}  // namespace mavrelund
