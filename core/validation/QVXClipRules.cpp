#include "core/validation/QVXModelValidation.hpp"

#include "core/validation/QVXValidationSupport.hpp"
#include "platform/text/TextWhitespace.hpp"

#include <unordered_set>
#include <variant>

namespace mavrelund::QVXModelValidation {
namespace {

// The rules of a clip that do not look at its takes.
void validateClipSource(const QVXNestedClip& clip, const std::string& path,
                        const PoolFileIdentities& poolFileIDs) {
    validateExactGainBreakpoints(clip, path);
    if (!clip.sourcePoolID)
        return;
    const std::string poolIDPath = path + ".sourcePoolID";
    if (Text::isBlank(*clip.sourcePoolID))
        failInvalid(poolIDPath, "must not be empty");
    if (!poolFileIDs.contains(TextKey(*clip.sourcePoolID)))
        failInvalid(poolIDPath, "does not resolve to session.poolFiles");
}

std::string danglingPayloadReason(const std::string& identityID) {
    return "qvx.alt.dangling_payload: payload references unknown identity id '" + identityID + "'";
}

void validateTrackAlternatives(const QVXTrack& track, const std::string& a,
                               const PoolFileIdentities& poolFileIDs) {
    const QVXTrackAlternatives& alternatives = *track.alternatives;

    std::unordered_set<TextKey> declaredIDs;
    for (std::size_t j = 0; j < alternatives.identities.size(); ++j) {
        const std::string& id = alternatives.identities[j].id;
        if (!declaredIDs.insert(TextKey(id)).second) {
            failInvalid(elementPath(a + ".identities", j) + ".id",
                        "qvx.alt.duplicate_id: duplicate alternative id '" + id + "' in track '" +
                            track.name + "'");
        }
    }

    for (std::size_t j = 0; j < alternatives.audio.size(); ++j) {
        const QVXAlternativePayload<QVXNestedClip>& payload = alternatives.audio[j];
        validatePayloadIdentity(payload.identityID, "audio", j, declaredIDs, a);
        const std::string clipsPath = elementPath(a + ".audio", j) + ".clips";
        for (std::size_t k = 0; k < payload.clips.size(); ++k)
            validateClipSourceAndTakes(payload.clips[k], elementPath(clipsPath, k), poolFileIDs);
    }
    for (std::size_t j = 0; j < alternatives.midi.size(); ++j)
        validatePayloadIdentity(alternatives.midi[j].identityID, "midi", j, declaredIDs, a);
    for (std::size_t j = 0; j < alternatives.video.size(); ++j)
        validatePayloadIdentity(alternatives.video[j].identityID, "video", j, declaredIDs, a);

    if (const auto* laneSet =
            std::get_if<QVXAlternativePlayback::LaneSet>(&alternatives.playback.value)) {
        for (const std::string& id : laneSet->playingIDs) {
            if (!declaredIDs.contains(TextKey(id))) {
                failInvalid(a + ".playback.laneSet",
                            "qvx.alt.laneset_unknown_id: playing id '" + id + "' not in registry");
            }
        }
    } else {
        const std::int64_t activeIndex =
            std::get<QVXAlternativePlayback::Single>(alternatives.playback.value).activeIndex;
        const std::size_t count = alternatives.identities.size();
        if (activeIndex < 0 || static_cast<std::uint64_t>(activeIndex) >= count) {
            failInvalid(a + ".playback.single",
                        "qvx.alt.active_out_of_range: active index " + std::to_string(activeIndex) +
                            " outside registry of " + std::to_string(count));
        }
    }
}

}  // namespace

void validateClipSourceAndTakes(const QVXNestedClip& clip, const std::string& path,
                                const PoolFileIdentities& poolFileIDs) {
    validateClipSource(clip, path, poolFileIDs);
    if (!clip.alternatives)
        return;
    const QVXClipAlternatives& alternatives = *clip.alternatives;
    const std::string takesPath = path + ".alternatives.takes";
    std::unordered_set<TextKey> takeIDs;
    for (std::size_t j = 0; j < alternatives.takes.size(); ++j) {
        const QVXTake& take = alternatives.takes[j];
        const std::string takePath = elementPath(takesPath, j);
        if (!takeIDs.insert(TextKey(take.id)).second)
            failInvalid(takePath + ".id", "qvx.take.dup_id: duplicate take id '" + take.id + "'");
        // A take's clip has no takes of its own (refused here), so the source rules are all
        // that is left of the clip procedure for it and the walk stays one level deep.
        if (take.clip->alternatives) {
            failInvalid(takePath + ".clip.alternatives",
                        "qvx.take.flattened: clip-take graph nested inside a take");
        }
        validateClipSource(*take.clip, takePath + ".clip", poolFileIDs);
    }
    const std::int64_t active = alternatives.activeTakeIndex;
    const std::size_t count = alternatives.takes.size();
    if (active < 0 || static_cast<std::uint64_t>(active) >= count) {
        failInvalid(path + ".alternatives.activeTakeIndex",
                    "qvx.take.out_of_range: active take index " + std::to_string(active) +
                        " outside " + std::to_string(count) + " takes");
    }
}

void validatePayloadIdentity(const std::string& identityID, std::string_view kindName,
                             std::size_t payloadIndex,
                             const std::unordered_set<TextKey>& declaredIDs,
                             const std::string& alternativesPath) {
    if (!declaredIDs.contains(TextKey(identityID))) {
        failInvalid(
            elementPath(memberPath(alternativesPath, kindName), payloadIndex) + ".identityID",
            danglingPayloadReason(identityID));
    }
}

void validateAlternativeVideoPoolReferences(const QVXSession& session,
                                            const PoolFileIdentities& poolFileIDs) {
    for (std::size_t t = 0; t < session.tracks.size(); ++t) {
        const QVXTrack& track = session.tracks[t];
        if (!track.alternatives)
            continue;
        const std::string videoPath = elementPath("$.session.tracks", t) + ".alternatives.video";
        for (std::size_t j = 0; j < track.alternatives->video.size(); ++j) {
            const std::vector<QVXVideoClip>& clips = track.alternatives->video[j].clips;
            for (std::size_t k = 0; k < clips.size(); ++k) {
                const std::optional<std::string>& poolID = clips[k].sourcePoolID;
                if (poolID && poolFileIDs.contains(TextKey(*poolID)))
                    continue;
                const std::string r =
                    elementPath(elementPath(videoPath, j) + ".clips", k) + ".sourcePoolID";
                if (!poolID)
                    failMissing(r);
                failInvalid(r, "does not resolve to session.poolFiles");
            }
        }
    }
}

void validateTrackClipsAndAlternatives(const QVXSession& session,
                                       const PoolFileIdentities& poolFileIDs) {
    for (std::size_t t = 0; t < session.tracks.size(); ++t) {
        const QVXTrack& track = session.tracks[t];
        const std::string q = elementPath("$.session.tracks", t);
        const std::string clipsPath = q + ".clips";
        for (std::size_t k = 0; k < track.clips.size(); ++k)
            validateClipSourceAndTakes(track.clips[k], elementPath(clipsPath, k), poolFileIDs);
        for (std::size_t p = 0; p < track.playlists.size(); ++p) {
            const std::string playlistClips = elementPath(q + ".playlists", p) + ".clips";
            const std::vector<QVXNestedClip>& clips = track.playlists[p].clips;
            for (std::size_t k = 0; k < clips.size(); ++k)
                validateClipSourceAndTakes(clips[k], elementPath(playlistClips, k), poolFileIDs);
        }
        if (track.alternatives)
            validateTrackAlternatives(track, q + ".alternatives", poolFileIDs);
    }
}

}  // namespace mavrelund::QVXModelValidation
