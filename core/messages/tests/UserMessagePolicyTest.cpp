#include "core/messages/UserMessagePolicy.hpp"
#include "core/model/QVXConversionNotice.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(UserMessagePolicy, LogOnlyCodes) {
    const auto& codes = UserMessagePolicy::logOnlyCodes();
    EXPECT_EQ(codes.size(), 34u);
    int catalogueKeys = 0;
    for (const std::string& code : codes)
        catalogueKeys += userMessageKeyFromDottedName(code) ? 1 : 0;
    EXPECT_EQ(catalogueKeys,
              3);  // track.hiddenSkipped, routing.hardwareOutputs, clip.silentPastEnd
}

TEST(UserMessagePolicy, IsLogOnly) {
    using Key = UserMessageKey;
    struct Case {
        const char* name;
        std::optional<Key> key;
        std::optional<std::string> code;
        bool logOnly;
    };
    const std::vector<Case> cases = {
        {"log-only key", Key::track_hiddenSkipped, std::nullopt, true},
        {"log-only key ignores the code", Key::routing_hardwareOutputs, "anything", true},
        {"reported key ignores a log-only code", Key::clip_pan, "rpp.projectStartWrapped", false},
        {"key-less with log-only code", std::nullopt, "rpp.projectStartWrapped", true},
        {"key-less with plug-in notice code", std::nullopt, "monoVariantOnStereoMainBus", true},
        {"key-less with other code", std::nullopt, "rpp.somethingElse", false},
        {"key-less without code", std::nullopt, std::nullopt, false},
        {"code letter case matters", std::nullopt, "Group.renumbered", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string_view> code =
            c.code ? std::optional<std::string_view>(*c.code) : std::nullopt;
        EXPECT_EQ(UserMessagePolicy::isLogOnly(c.key, code), c.logOnly);

        UserMessage message(c.key, "", "", 1, UserMessageTarget::reaper);
        if (c.code)
            message.values["logOnlyCode"] = *c.code;
        EXPECT_EQ(UserMessagePolicy::isLogOnly(message), c.logOnly);
    }
}

TEST(UserMessagePolicy, CanonicalLogOnlyCode) {
    struct Case {
        const char* code;
        bool acceptLegacy;
        std::optional<std::string> canonical;
    };
    const std::vector<Case> cases = {
        {"ptx.crossfade.12", true, "ptx.crossfadeTimingQuantized"},
        {"ptx.crossfade.0", true, "ptx.crossfadeTimingQuantized"},
        {"ptx.crossfade.", true, std::nullopt},
        {"ptx.crossfade.a", true, std::nullopt},
        {"ptx.crossfade.12a", true, std::nullopt},
        {"ptx.crossfade.-1", true, std::nullopt},
        {"ptx.crossfade.99999999999999999999", true, std::nullopt},
        {"ptx.crossfade.12", false, std::nullopt},
        {"alt.versions-off.3", true, "alt.versionsFiltered"},
        {"ptx.midi-source-rebase.7", true, "ptx.midiSourceRebased"},
        {"group.renumbered", true, "group.renumbered"},
        {"group.renumbered", false, "group.renumbered"},
        {"clip.pan", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.acceptLegacy ? " legacy" : ""));
        EXPECT_EQ(UserMessagePolicy::canonicalLogOnlyCode(c.code, c.acceptLegacy), c.canonical);
    }
}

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
