#include "core/alternatives/QVXAlternativesProjection.hpp"

#include "core/alternatives/QVXAlternativeSelection.hpp"
#include "core/alternatives/QVXClipSourceNames.hpp"
#include "core/alternatives/QVXGeneratedTrackIDs.hpp"
#include "core/alternatives/QVXTakeLanePlaylists.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/QVXTrack.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace mavrelund {
namespace {

using ExpandedIDs = std::map<TextKey, std::vector<std::string>>;

bool isVideo(const QVXTrack& track) {
    return track.kind.kindCase() == QVXTrackKind::Case::video;
}

bool hasTakesOrLanes(const QVXTrack& track) {
    if (hasTakeOrLaneAlternatives(track.clips))
        return true;
    if (!track.alternatives)
        return false;
    return std::any_of(
        track.alternatives->audio.begin(), track.alternatives->audio.end(),
        [](const auto& payload) { return hasTakeOrLaneAlternatives(payload.clips); });
}

void dropClipTakes(QVXTrack& track) {
    for (QVXNestedClip& clip : track.clips)
        clip.alternatives.reset();
    if (track.alternatives) {
        for (auto& payload : track.alternatives->audio) {
            for (QVXNestedClip& clip : payload.clips)
                clip.alternatives.reset();
        }
    }
}

QVXTargetDiagnostic infoDiagnostic(std::string id, std::string category, std::string message) {
    QVXTargetDiagnostic diagnostic;
    diagnostic.id = std::move(id);
    diagnostic.severity = QVXTargetDiagnostic::Severity::info;
    diagnostic.category = std::move(category);
    diagnostic.message = std::move(message);
    return diagnostic;
}

template <class Payload>
const Payload* payloadFor(const std::vector<Payload>& payloads, const std::string& identityID) {
    const TextKey key(identityID);
    for (const Payload& payload : payloads) {
        if (TextKey(payload.identityID) == key)
            return &payload;
    }
    return nullptr;
}

// Keeps MIDI versions reachable as MIDI playlists for a target that keeps versions.
void prepareMIDIVersions(QVXTrack& track, const QVXTrackVersions& versions) {
    const QVXTrackKind::Case kind = track.kind.kindCase();
    if (kind != QVXTrackKind::Case::midi && kind != QVXTrackKind::Case::instrument &&
        kind != QVXTrackKind::Case::sampler)
        return;
    if (!track.midiPlaylists.empty() || !track.alternatives || track.alternatives->midi.empty())
        return;
    const std::vector<QVXAlternativeIdentity>& identities = track.alternatives->identities;
    const std::int64_t count = static_cast<std::int64_t>(versions.names.size());
    if (static_cast<std::int64_t>(identities.size()) != count || versions.activePosition < 0 ||
        versions.activePosition >= count)
        return;
    std::vector<std::string> names = versions.names;
    if (track.playlistOrder && static_cast<std::int64_t>(track.playlistOrder->size()) == count)
        names = *track.playlistOrder;
    track.playlistOrder = names;
    track.activePlaylistIndex = versions.activePosition;
    std::vector<QVXTrack::MIDIPlaylist> playlists;
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (static_cast<std::int64_t>(i) == versions.activePosition)
            continue;
        const auto* payload = payloadFor(track.alternatives->midi, identities[i].id);
        playlists.push_back(QVXTrack::MIDIPlaylist{
            names[i], payload ? payload->clips : std::vector<QVXMIDIClip>{}, std::nullopt});
    }
    track.midiPlaylists = std::move(playlists);
}

std::size_t droppedVersionClips(const QVXTrack& track) {
    std::size_t count = 0;
    for (const QVXPlaylist& playlist : track.playlists)
        count += playlist.clips.size();
    for (const QVXNestedClip& clip : track.clips)
        count += clip.playlistName ? 1 : 0;
    for (const QVXTrack::MIDIPlaylist& playlist : track.midiPlaylists)
        count += playlist.clips.size();
    return count;
}

struct Projection {
    const TrackDataOptions& options;
    std::set<TextKey> usedNames;
    QVXGeneratedTrackIDs usedIDs;
    std::vector<QVXTrack> newTracks;
    std::vector<std::size_t> sourceIndices;
    ExpandedIDs expanded;
    std::vector<QVXTargetDiagnostic> diagnostics;

    std::string freeName(const std::string& base) {
        std::string candidate = base;
        for (std::int64_t k = 2; usedNames.contains(TextKey(candidate)); ++k)
            candidate = base + " " + std::to_string(k);
        usedNames.insert(TextKey(candidate));
        return candidate;
    }

    void expandVersions(const QVXTrack& source, const QVXTrackVersions& versions, std::size_t s) {
        std::vector<QVXNestedClip> mainClips;
        for (const QVXNestedClip& clip : source.clips) {
            if (!clip.playlistName)
                mainClips.push_back(clip);
        }
        const std::size_t firstPosition = newTracks.size();
        std::vector<std::string> ids;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < versions.names.size(); ++i) {
            const std::string versionName =
                versions.names[i].empty() ? "v" + std::to_string(i + 1) : versions.names[i];
            const bool isActive = static_cast<std::int64_t>(i) == versions.activePosition;
            QVXTrack track = source;
            track.name = freeName(source.name + " (" + versionName + ")");

            const QVXAlternativeIdentity* identity =
                source.alternatives && i < source.alternatives->identities.size()
                    ? &source.alternatives->identities[i]
                    : nullptr;
            if (identity) {
                if (const auto* audio = payloadFor(source.alternatives->audio, identity->id))
                    track.timebaseMode =
                        effectiveTimebase(source.timebaseMode, audio->timebaseMode);
            }
            if (isActive) {
                track.clips = mainClips;
            } else {
                track.id = usedIDs.makeID(
                    source.id, "pt-version",
                    identity ? "identity:" + identity->id : "ordinal:" + std::to_string(i));
                track.childTrackIDs.clear();
                track.clips.clear();
                track.midiClips.clear();
                if (identity) {
                    if (const auto* audio = payloadFor(source.alternatives->audio, identity->id))
                        track.clips = audio->clips;
                    if (const auto* midi = payloadFor(source.alternatives->midi, identity->id))
                        track.midiClips = midi->clips;
                } else if (source.playlistOrder && i < source.playlistOrder->size()) {
                    const TextKey playlist((*source.playlistOrder)[i]);
                    for (const QVXNestedClip& clip : source.clips) {
                        if (clip.playlistName && TextKey(*clip.playlistName) == playlist)
                            track.clips.push_back(clip);
                    }
                    for (const QVXTrack::MIDIPlaylist& midi : source.midiPlaylists) {
                        if (TextKey(midi.name) == playlist) {
                            track.midiClips = midi.clips;
                            break;
                        }
                    }
                }
                for (QVXNestedClip& clip : track.clips)
                    clip.playlistName.reset();
            }
            track.active = source.active && isActive;
            track.playlists.clear();
            track.playlistOrder.reset();
            track.activePlaylistIndex.reset();
            track.midiPlaylists.clear();
            track.alternatives.reset();
            if (options.playlistsFromTakes)
                projectTakesToPlaylists(track);
            else
                dropClipTakes(track);
            ids.push_back(track.id);
            names.push_back(track.name);
            newTracks.push_back(std::move(track));
            sourceIndices.push_back(s);
        }
        expanded[TextKey(source.id)] = ids;

        std::string quoted;
        for (std::size_t i = 0; i < names.size(); ++i)
            quoted += (i ? ", '" : "'") + names[i] + "'";
        diagnostics.push_back(infoDiagnostic(
            "alt.versions-to-tracks." + std::to_string(firstPosition), "Versions to tracks",
            "Track '" + source.name + "': " + std::to_string(versions.names.size()) + " versions " +
                "expanded to separate tracks (" + quoted +
                "); each version's takes become playlists"));
    }

    void dropVersions(QVXTrack& track, bool takesOrLanes) {
        const std::size_t dropped = droppedVersionClips(track);
        const std::size_t position = newTracks.size();
        if (options.playlistsFromTakes) {
            std::erase_if(track.clips, [](const QVXNestedClip& clip) { return clip.playlistName; });
            track.playlists.clear();
            track.playlistOrder.reset();
            track.activePlaylistIndex.reset();
            track.midiPlaylists.clear();
            track.alternatives.reset();
            if (takesOrLanes)
                projectTakesToPlaylists(track);
        } else {
            flattenToActive(track);
        }
        if (dropped > 0) {
            diagnostics.push_back(infoDiagnostic(
                "alt.versions-off." + std::to_string(position), "Playlists off",
                "Track '" + track.name + "': " + std::to_string(dropped) + " clip(s) on " +
                    "alternate versions dropped (versions → playlists " +
                    "disabled in the filter — only the active version " + "converts)"));
        }
    }
};

std::vector<std::string> expandedList(const ExpandedIDs& expanded, const std::string& id) {
    const auto found = expanded.find(TextKey(id));
    if (found == expanded.end())
        return {id};
    return found->second;
}

bool isPlain(const QVXGroup& group) {
    return !group.id && !group.vcaTrackID && group.members.empty() && group.controls.empty() &&
           group.slotControls.empty() && !group.color && group.editEnabled && group.mixEnabled &&
           !group.followsGlobalAttributes;
}

}  // namespace

std::optional<QVXTrackVersions> trackVersions(const QVXTrack& track) {
    if (track.alternatives) {
        const auto& identities = track.alternatives->identities;
        if (identities.size() < 2)
            return std::nullopt;
        QVXTrackVersions versions;
        for (const QVXAlternativeIdentity& identity : identities)
            versions.names.push_back(identity.name);
        versions.activePosition =
            activeIdentityIndex(track.alternatives->playback, identities).value_or(0);
        return versions;
    }
    if (track.playlistOrder && track.playlistOrder->size() >= 2) {
        const std::int64_t last = static_cast<std::int64_t>(track.playlistOrder->size()) - 1;
        return QVXTrackVersions{
            *track.playlistOrder,
            std::clamp<std::int64_t>(track.activePlaylistIndex.value_or(0), 0, last)};
    }
    return std::nullopt;
}

std::vector<QVXTargetDiagnostic> projectAlternatives(QVXSession& session,
                                                     const TrackDataOptions& options,
                                                     const QVXSourceIndexSink& sourceIndices) {
    decorateClipNamesWithSources(session);

    const bool projects =
        options.alternativesProjection != AlternativesProjection::off &&
        (options.playlistsFromLanes || options.playlistsFromTakes ||
         options.alternativesProjection == AlternativesProjection::takesToPlaylists);
    if (!projects) {
        for (QVXTrack& track : session.tracks) {
            if (!isVideo(track))
                flattenToActive(track);
        }
        if (sourceIndices) {
            std::vector<std::size_t> identity(session.tracks.size());
            std::iota(identity.begin(), identity.end(), std::size_t{0});
            sourceIndices(identity);
        }
        removeOmittedPlacements(session);
        return {};
    }

    Projection run{options, {}, QVXGeneratedTrackIDs(session.tracks), {}, {}, {}, {}};
    for (const QVXTrack& track : session.tracks)
        run.usedNames.insert(TextKey(track.name));

    for (std::size_t s = 0; s < session.tracks.size(); ++s) {
        QVXTrack track = session.tracks[s];
        if (isVideo(track)) {
            run.newTracks.push_back(std::move(track));
            run.sourceIndices.push_back(s);
            continue;
        }
        const std::optional<QVXTrackVersions> versions = trackVersions(track);
        const bool takesOrLanes = hasTakesOrLanes(track);
        if (versions && takesOrLanes &&
            options.alternativesProjection == AlternativesProjection::takesToPlaylists) {
            run.expandVersions(track, *versions, s);
            continue;
        }
        if (versions) {
            if (options.playlistsFromLanes)
                prepareMIDIVersions(track, *versions);
            else
                run.dropVersions(track, takesOrLanes);
        } else if (takesOrLanes && options.playlistsFromTakes) {
            projectTakesToPlaylists(track);
        }
        if (!options.playlistsFromTakes)
            dropClipTakes(track);
        run.newTracks.push_back(std::move(track));
        run.sourceIndices.push_back(s);
    }

    if (!run.expanded.empty()) {
        for (QVXTrack& track : run.newTracks) {
            std::vector<std::string> children;
            for (const std::string& id : track.childTrackIDs) {
                for (std::string& child : expandedList(run.expanded, id))
                    children.push_back(std::move(child));
            }
            track.childTrackIDs = std::move(children);
        }
    }

    // Repeated ids: the first track with the id names it.
    std::map<TextKey, std::string> namesByID;
    for (const QVXTrack& track : run.newTracks)
        namesByID.try_emplace(TextKey(track.id), track.name);
    const auto nameOf = [&](const std::string& id) -> std::optional<std::string> {
        const auto found = namesByID.find(TextKey(id));
        if (found == namesByID.end())
            return std::nullopt;
        return found->second;
    };

    for (QVXGroup& group : session.groups) {
        if (isPlain(group))
            continue;
        std::vector<QVXGroupMembership> members;
        for (const QVXGroupMembership& member : group.members) {
            for (const std::string& id : expandedList(run.expanded, member.trackID)) {
                QVXGroupMembership copy = member;
                copy.trackID = id;
                members.push_back(std::move(copy));
            }
        }
        group.members = std::move(members);
        // A group that lists no members keeps the track names its reader gave; deriving them
        // from an empty member list would lose them.
        if (group.members.empty())
            continue;
        std::vector<std::string> tracks;
        for (const QVXGroupMembership& member : group.members) {
            if (std::optional<std::string> name = nameOf(member.trackID))
                tracks.push_back(std::move(*name));
        }
        group.tracks = std::move(tracks);
    }

    std::vector<QVXSourceInsertReadDiagnostic> insertDiagnostics;
    for (const QVXSourceInsertReadDiagnostic& entry : session.sourceInsertReadDiagnostics) {
        const auto found =
            entry.trackID ? run.expanded.find(TextKey(*entry.trackID)) : run.expanded.end();
        if (found == run.expanded.end()) {
            insertDiagnostics.push_back(entry);
            continue;
        }
        for (const std::string& id : found->second) {
            QVXSourceInsertReadDiagnostic copy = entry;
            copy.trackID = id;
            if (std::optional<std::string> name = nameOf(id))
                copy.track = std::move(*name);
            insertDiagnostics.push_back(std::move(copy));
        }
    }
    session.sourceInsertReadDiagnostics = std::move(insertDiagnostics);

    session.tracks = std::move(run.newTracks);
    if (sourceIndices)
        sourceIndices(run.sourceIndices);
    removeOmittedPlacements(session);
    return std::move(run.diagnostics);
}

bool hasVersionsTakesConflict(const QVXSession& session) {
    return std::any_of(session.tracks.begin(), session.tracks.end(), [](const QVXTrack& track) {
        return trackVersions(track).has_value() && hasTakesOrLanes(track);
    });
}

}  // namespace mavrelund
