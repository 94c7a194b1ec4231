#include "core/notices/QVXConversionNoticeMessage.hpp"

#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessagePolicy.hpp"
#include "core/model/QVXConversionNotice.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace mavrelund::UserMessagePolicy {

UserMessage userMessage(const QVXConversionNotice& notice, UserMessageTarget target) {
    if (notice.problem && *notice.problem == "clip.silentPastEnd") {
        const std::int64_t count = notice.affectedCount.value_or(0);
        if (count <= 0)
            return UserMessage(std::nullopt, "", "", 0, target);
        return UserMessage(UserMessageKey::clip_silentPastEnd, "", "", count, target);
    }
    if (notice.userMessage) {
        UserMessage message = *notice.userMessage;
        message.target = target;
        return message;
    }
    const std::optional<std::string_view> problem =
        notice.problem ? std::optional<std::string_view>(*notice.problem) : std::nullopt;
    return UserMessage(userMessageKeyFromStoredCode(problem), notice.subject.value_or(""), "", 1,
                       target);
}

}  // namespace mavrelund::UserMessagePolicy
