#include "core/alternatives/QVXCanonicalTargetPreparation.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/text/Text.hpp"

#include <utility>
#include <variant>

namespace mavrelund::QVXCanonicalTargetPreparation {
namespace {

using Case = QVXTrackKind::Case;

template <class Clip>
const QVXAlternativePayload<Clip>* payloadOf(
    const std::map<TextKey, QVXAlternativePayload<Clip>>& index, const std::string& identityID) {
    const auto found = index.find(TextKey(identityID));
    return found == index.end() ? nullptr : &found->second;
}

std::vector<QVXNestedClip> withoutPlaylistName(std::vector<QVXNestedClip> clips) {
    for (QVXNestedClip& clip : clips)
        clip.playlistName.reset();
    return clips;
}

// The position of the identity that sounds, or none. Throws for a playback that names no
// identity or a fallback answer outside the identities.
std::optional<std::size_t> selection(const QVXTrack& track,
                                     const QVXTrackAlternatives& alternatives,
                                     const std::set<TextKey>& ids, const std::string& path,
                                     const FallbackSelection& fallback) {
    const std::size_t count = alternatives.identities.size();
    if (const auto* single =
            std::get_if<QVXAlternativePlayback::Single>(&alternatives.playback.value)) {
        if (single->activeIndex < 0 || static_cast<std::uint64_t>(single->activeIndex) >= count)
            throw QVXError::invalidValue(path + ".playback.single", "qvx.alt.active_out_of_range");
        return static_cast<std::size_t>(single->activeIndex);
    }

    const auto& laneSet = std::get<QVXAlternativePlayback::LaneSet>(alternatives.playback.value);
    std::set<TextKey> playing;
    for (const std::string& id : laneSet.playingIDs) {
        TextKey key(id);
        if (!ids.contains(key))
            throw QVXError::invalidValue(path + ".playback.laneSet", "qvx.alt.laneset_unknown_id");
        playing.insert(std::move(key));
    }
    if (count == 0)
        return std::nullopt;
    if (!playing.empty() || !fallback) {
        // Identity order decides, not the order of the playing list.
        for (std::size_t index = 0; index < count; ++index) {
            if (playing.contains(TextKey(alternatives.identities[index].id)))
                return index;
        }
        return std::nullopt;
    }
    const std::optional<std::int64_t> answer = fallback(track);
    if (!answer)
        return std::nullopt;
    if (*answer < 0 || static_cast<std::uint64_t>(*answer) >= count) {
        throw QVXError::invalidValue(path + ".playback", "qvx.alt.target_selection_out_of_range");
    }
    return static_cast<std::size_t>(*answer);
}

bool isMIDIKind(const QVXTrackKind& kind) {
    const Case kindCase = kind.kindCase();
    return kindCase == Case::midi || kindCase == Case::instrument || kindCase == Case::sampler;
}

}  // namespace

std::optional<std::set<TextKey>> distinctIdentityIDs(
    const std::vector<QVXAlternativeIdentity>& identities) {
    std::set<TextKey> ids;
    for (const QVXAlternativeIdentity& identity : identities) {
        if (!ids.insert(TextKey(identity.id)).second)
            return std::nullopt;
    }
    return ids;
}

QVXSession prepare(const QVXSession& session, Scope scope, const FallbackSelection& fallback) {
    QVXSession result = session;
    std::set<TextKey> replacedVideoOwners;
    std::vector<QVXVideoClip> collectedVideo;

    for (std::size_t i = 0; i < result.tracks.size(); ++i) {
        QVXTrack& track = result.tracks[i];
        if (!track.alternatives)
            continue;
        const QVXTrackAlternatives& alternatives = *track.alternatives;
        const std::string path = "$.session.tracks[" + std::to_string(i) + "].alternatives";

        const std::optional<std::set<TextKey>> ids = distinctIdentityIDs(alternatives.identities);
        if (!ids) {
            throw QVXError::invalidValue(path + ".identities",
                                         "qvx.alt.duplicate_id: duplicate owner identity");
        }
        const std::optional<std::size_t> selected =
            selection(track, alternatives, *ids, path, fallback);

        const auto audio = indexPayloads(alternatives.audio, *ids, path + ".audio");
        const auto midi = indexPayloads(alternatives.midi, *ids, path + ".midi");
        const auto video = indexPayloads(alternatives.video, *ids, path + ".video");

        const bool isLaneSet =
            std::holds_alternative<QVXAlternativePlayback::LaneSet>(alternatives.playback.value);
        if (isLaneSet && scope == Scope::singlePlayback)
            continue;

        const std::vector<QVXAlternativeIdentity>& identities = alternatives.identities;
        const QVXAlternativeIdentity* chosen = selected ? &identities[*selected] : nullptr;

        std::vector<std::string> order;
        order.reserve(identities.size());
        for (const QVXAlternativeIdentity& identity : identities)
            order.push_back(identity.name);
        track.playlistOrder = std::move(order);

        track.clips.clear();
        track.midiClips.clear();
        if (chosen != nullptr) {
            if (const auto* payload = payloadOf(audio, chosen->id))
                track.clips = withoutPlaylistName(payload->clips);
            if (const auto* payload = payloadOf(midi, chosen->id))
                track.midiClips = payload->clips;
        }
        track.playlistTimebase.clear();
        track.activePlaylistIndex =
            selected ? std::optional<std::int64_t>(static_cast<std::int64_t>(*selected))
                     : std::nullopt;

        track.playlists.clear();
        if (!alternatives.audio.empty() || track.kind.kindCase() == Case::audio) {
            for (std::size_t index = 0; index < identities.size(); ++index) {
                if (selected == index)
                    continue;
                QVXPlaylist playlist;
                playlist.name = identities[index].name;
                if (const auto* payload = payloadOf(audio, identities[index].id)) {
                    playlist.clips = withoutPlaylistName(payload->clips);
                    playlist.timebaseMode = payload->timebaseMode;
                }
                track.playlists.push_back(std::move(playlist));
            }
        }

        track.midiPlaylists.clear();
        if (!alternatives.midi.empty() || isMIDIKind(track.kind)) {
            for (std::size_t index = 0; index < identities.size(); ++index) {
                if (selected == index)
                    continue;
                QVXTrack::MIDIPlaylist playlist;
                playlist.name = identities[index].name;
                if (const auto* payload = payloadOf(midi, identities[index].id)) {
                    playlist.clips = payload->clips;
                    playlist.timebaseMode = payload->timebaseMode;
                }
                track.midiPlaylists.push_back(std::move(playlist));
            }
        }

        if (!alternatives.video.empty() || track.kind.kindCase() == Case::video) {
            replacedVideoOwners.insert(TextKey(track.id));
            for (std::size_t index = 0; index < identities.size(); ++index) {
                const auto* payload = payloadOf(video, identities[index].id);
                if (payload == nullptr)
                    continue;
                for (QVXVideoClip clip : payload->clips) {
                    if (!Text::canonicallyEqual(clip.trackID, track.id)) {
                        throw QVXError::invalidValue(path + ".video.trackID",
                                                     "does not match its containing track owner");
                    }
                    if (selected == index) {
                        clip.playlistName.reset();
                    } else {
                        clip.playlistName = identities[index].name;
                    }
                    collectedVideo.push_back(std::move(clip));
                }
            }
        }
    }

    if (!replacedVideoOwners.empty() || !collectedVideo.empty()) {
        std::vector<QVXVideoClip> videoClips;
        videoClips.reserve(result.videoClips.size() + collectedVideo.size());
        for (QVXVideoClip& clip : result.videoClips) {
            if (!replacedVideoOwners.contains(TextKey(clip.trackID)))
                videoClips.push_back(std::move(clip));
        }
        for (QVXVideoClip& clip : collectedVideo)
            videoClips.push_back(std::move(clip));
        result.videoClips = std::move(videoClips);
    }
    return result;
}

}  // namespace mavrelund::QVXCanonicalTargetPreparation
