#include "core/notices/QVXConversionNoticeMessage.hpp"

#include "core/messages/UserMessageKey.hpp"
#include "core/model/QVXConversionNotice.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(UserMessagePolicy, MessagesForNotices) {
    UserMessage carried(UserMessageKey::clip_pan, "Clip", "Vox", 2, UserMessageTarget::proTools,
                        UserMessageTarget::reaper, 7, {{"slot", "1"}});
    struct Case {
        const char* name;
        QVXConversionNotice notice;
        UserMessage expected;
    };
    const auto notice = [](std::optional<std::string> problem, std::optional<std::string> subject,
                           std::optional<std::int64_t> count) {
        QVXConversionNotice made;
        made.message = "shown text";
        made.problem = std::move(problem);
        made.subject = std::move(subject);
        made.affectedCount = count;
        return made;
    };
    QVXConversionNotice withMessage = notice("clip.pan", "ignored", 9);
    withMessage.userMessage = carried;
    UserMessage retargeted = carried;
    retargeted.target = UserMessageTarget::nuendo;

    const std::vector<Case> cases = {
        {"silent clips counted", notice("clip.silentPastEnd", "x", 4),
         UserMessage(UserMessageKey::clip_silentPastEnd, "", "", 4, UserMessageTarget::nuendo)},
        {"silent clips without count", notice("clip.silentPastEnd", "x", std::nullopt),
         UserMessage(std::nullopt, "", "", 0, UserMessageTarget::nuendo)},
        {"silent clips counted zero", notice("clip.silentPastEnd", "x", 0),
         UserMessage(std::nullopt, "", "", 0, UserMessageTarget::nuendo)},
        {"carried message gets the target", withMessage, retargeted},
        {"older code", notice("reaper.inactiveTrack", "Track 2", std::nullopt),
         UserMessage(UserMessageKey::track_inactiveMuted, "Track 2", "", 1,
                     UserMessageTarget::nuendo)},
        {"unknown code", notice("fade.unrepresentable", std::nullopt, 3),
         UserMessage(std::nullopt, "", "", 1, UserMessageTarget::nuendo)},
        {"no problem", notice(std::nullopt, "s", std::nullopt),
         UserMessage(std::nullopt, "s", "", 1, UserMessageTarget::nuendo)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserMessagePolicy::userMessage(c.notice, UserMessageTarget::nuendo), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
