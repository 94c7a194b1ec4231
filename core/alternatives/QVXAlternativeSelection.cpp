#include "core/alternatives/QVXAlternativeSelection.hpp"

#include "platform/text/TextKey.hpp"

#include <set>
#include <variant>

namespace mavrelund {

std::optional<std::int64_t> activeIdentityIndex(
    const QVXAlternativePlayback& playback, const std::vector<QVXAlternativeIdentity>& identities) {
    if (const auto* single = std::get_if<QVXAlternativePlayback::Single>(&playback.value))
        return single->activeIndex;
    const auto& laneSet = std::get<QVXAlternativePlayback::LaneSet>(playback.value);
    std::set<TextKey> playing;
    for (const std::string& id : laneSet.playingIDs)
        playing.insert(TextKey(id));
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (playing.contains(TextKey(identities[i].id)))
            return static_cast<std::int64_t>(i);
    }
    return std::nullopt;
}

std::optional<QVXTimebaseMode> effectiveTimebase(
    const std::optional<QVXTimebaseMode>& trackMode,
    const std::optional<QVXTimebaseMode>& payloadMode) {
    if (!payloadMode || *payloadMode == QVXTimebaseMode::inherit)
        return trackMode;
    return payloadMode;
}

}  // namespace mavrelund
