#include "core/messages/UserMessageKey.hpp"

namespace mavrelund {

std::string_view dottedName(UserMessageKey key) {
    return toRaw(key);
}

std::optional<UserMessageKey> userMessageKeyFromDottedName(std::string_view name) {
    return fromRaw<UserMessageKey>(name);
}

std::optional<UserMessageKey> userMessageKeyFromStoredCode(std::optional<std::string_view> code) {
    if (!code)
        return std::nullopt;
    if (*code == "reaper.inactiveTrack")
        return UserMessageKey::track_inactiveMuted;
    if (*code == "steinberg.disabledGroupFX")
        return UserMessageKey::track_disabledGroupFxMuted;
    return userMessageKeyFromDottedName(*code);
}

bool isPluginMessage(UserMessageKey key) {
    const std::string_view name = dottedName(key);
    return name.starts_with("plugin.") || key == UserMessageKey::clip_itemFx;
}

}  // namespace mavrelund
