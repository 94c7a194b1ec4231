#include "policy/clips/ClipContainerOwnerKeys.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <variant>

namespace mavrelund {
namespace {

std::string trackPrefix(std::size_t trackIndex) {
    return "track:" + std::to_string(trackIndex);
}

std::string labelWith(const std::string& trackName, const std::string& listName) {
    return listName.empty() ? trackName : trackName + " / " + listName;
}

// The identity key of an alternative id; the byte count keeps ids that contain colons apart.
std::string identityKey(std::size_t trackIndex, const std::string& id, ClipContainerKeyForm form) {
    const char* tag = form == ClipContainerKeyForm::laneIdentity ? ":lane:" : ":alt:";
    return trackPrefix(trackIndex) + tag + std::to_string(id.size()) + ":" + id;
}

// The position of the track's single active alternative among its identities, when it has
// one.
std::optional<std::size_t> singleActiveIndex(const QVXTrackAlternatives& alternatives) {
    const auto* single = std::get_if<QVXAlternativePlayback::Single>(&alternatives.playback.value);
    if (single == nullptr || single->activeIndex < 0 ||
        static_cast<std::uint64_t>(single->activeIndex) >= alternatives.identities.size())
        return std::nullopt;
    return static_cast<std::size_t>(single->activeIndex);
}

// The name of each alternative id: an id carried by one identity names it, an id carried by
// several has no name.
std::map<TextKey, std::string> alternativeNames(const QVXTrackAlternatives& alternatives) {
    std::map<TextKey, std::string> names;
    std::map<TextKey, std::size_t> carriers;
    for (const QVXAlternativeIdentity& identity : alternatives.identities) {
        TextKey id(identity.id);
        if (++carriers[id] == 1)
            names[id] = identity.name;
        else
            names[id].clear();
    }
    return names;
}

}  // namespace

TrackClipContainerOwners trackClipContainerOwners(const QVXTrack& track, std::size_t trackIndex,
                                                  bool positionalKeys) {
    return trackClipContainerOwners(track, trackIndex,
                                    positionalKeys ? ClipContainerKeyForm::positional
                                                   : ClipContainerKeyForm::alternativeIdentity);
}

TrackClipContainerOwners trackClipContainerOwners(const QVXTrack& track, std::size_t trackIndex,
                                                  ClipContainerKeyForm form) {
    const std::string prefix = trackPrefix(trackIndex);
    TrackClipContainerOwners owners;
    owners.clips = {prefix + ":main", track.name};
    for (std::size_t k = 0; k < track.playlists.size(); ++k) {
        owners.playlists.push_back({prefix + ":playlist:" + std::to_string(k),
                                    labelWith(track.name, track.playlists[k].name)});
    }
    if (!track.alternatives)
        return owners;

    const QVXTrackAlternatives& alternatives = *track.alternatives;
    const std::optional<std::size_t> active = singleActiveIndex(alternatives);
    const std::optional<TextKey> activeID =
        active ? std::optional<TextKey>(TextKey(alternatives.identities[*active].id))
               : std::nullopt;
    const std::map<TextKey, std::string> names = alternativeNames(alternatives);
    for (std::size_t k = 0; k < alternatives.audio.size(); ++k) {
        const TextKey id(alternatives.audio[k].identityID);
        std::string label = track.name;
        if (!activeID || id != *activeID) {
            const auto named = names.find(id);
            label = labelWith(track.name, named == names.end() ? std::string() : named->second);
        }
        owners.alternatives.push_back(
            {prefix + ":alternative:" + std::to_string(k), std::move(label)});
    }

    if (form == ClipContainerKeyForm::positional || !active)
        return owners;
    owners.clips.key = identityKey(trackIndex, alternatives.identities[*active].id, form);
    if (track.playlists.size() + 1 == alternatives.identities.size()) {
        std::size_t k = 0;
        for (std::size_t j = 0; j < alternatives.identities.size(); ++j) {
            if (j != *active)
                owners.playlists[k++].key =
                    identityKey(trackIndex, alternatives.identities[j].id, form);
        }
    }
    for (std::size_t k = 0; k < alternatives.audio.size(); ++k)
        owners.alternatives[k].key =
            identityKey(trackIndex, alternatives.audio[k].identityID, form);
    return owners;
}

ClipContainerOwner poolClipContainerOwner(std::size_t poolIndex) {
    return {"pool:" + std::to_string(poolIndex), "Unused pool"};
}

QVXSession visitClipContainers(QVXSession session, const ClipListStep& step) {
    return visitClipContainers(std::move(session), ClipContainerKeyForm::positional, step);
}

QVXSession visitClipContainers(QVXSession session, ClipContainerKeyForm form,
                               const ClipListStep& step) {
    auto visit = [&step](std::vector<QVXNestedClip>& clips, const ClipContainerOwner& owner) {
        std::vector<QVXNestedClip> rewritten = step(clips, owner.key, owner.label);
        clips = std::move(rewritten);
    };
    for (std::size_t i = 0; i < session.tracks.size(); ++i) {
        QVXTrack& track = session.tracks[i];
        const TrackClipContainerOwners owners = trackClipContainerOwners(track, i, form);
        visit(track.clips, owners.clips);
        for (std::size_t k = 0; k < track.playlists.size(); ++k)
            visit(track.playlists[k].clips, owners.playlists[k]);
        if (track.alternatives) {
            for (std::size_t k = 0; k < track.alternatives->audio.size(); ++k)
                visit(track.alternatives->audio[k].clips, owners.alternatives[k]);
        }
    }
    for (std::size_t k = 0; k < session.poolClips.size(); ++k) {
        std::vector<QVXNestedClip> clips{session.poolClips[k].clip};
        visit(clips, poolClipContainerOwner(k));
        if (!clips.empty())
            session.poolClips[k].clip = std::move(clips.front());
    }
    return session;
}

}  // namespace mavrelund
