#include "core/alternatives/QVXPlayingAlternative.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace mavrelund {

namespace {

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
            if (std::find(playing.begin(), playing.end(), identities[i].id) != playing.end()) {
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
    for (const auto& payload : payloads)
        if (payload.identityID == *identityID)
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
