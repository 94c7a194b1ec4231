#include "core/alternatives/QVXPlayingAlternative.hpp"

#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace mavrelund {

namespace {

bool isPlaying(const std::vector<std::string>& playingIDs, const std::string& id) {
    const TextKey key(id);
    return std::any_of(playingIDs.begin(), playingIDs.end(),
                       [&](const std::string& playing) { return TextKey(playing) == key; });
}

std::optional<std::string> playingIdentityID(const QVXTrackAlternatives& alternatives) {
    const auto& identities = alternatives.identities;
    std::int64_t index = -1;
    if (const auto* single =
            std::get_if<QVXAlternativePlayback::Single>(&alternatives.playback.value)) {
        index = single->activeIndex;
    } else {
        const auto& playing =
            std::get<QVXAlternativePlayback::LaneSet>(alternatives.playback.value).playingIDs;
        for (std::size_t i = 0; i < identities.size(); ++i)
            if (isPlaying(playing, identities[i].id)) {
                index = static_cast<std::int64_t>(i);
                break;
            }
    }
    if (index < 0 || static_cast<std::uint64_t>(index) >= identities.size())
        return std::nullopt;
    return identities[static_cast<std::size_t>(index)].id;
}

template <class Clip>
std::vector<Clip> clipsOf(const std::vector<QVXAlternativePayload<Clip>>& payloads,
                          const std::optional<std::string>& identityID) {
    if (!identityID)
        return {};
    const TextKey key(*identityID);
    for (const auto& payload : payloads)
        if (TextKey(payload.identityID) == key)
            return payload.clips;
    return {};
}

}  // namespace

std::vector<QVXNestedClip> playingAudioClips(const QVXTrackAlternatives& alternatives) {
    return clipsOf(alternatives.audio, playingIdentityID(alternatives));
}

std::vector<QVXMIDIClip> playingMIDIClips(const QVXTrackAlternatives& alternatives) {
    return clipsOf(alternatives.midi, playingIdentityID(alternatives));
}

}  // namespace mavrelund
