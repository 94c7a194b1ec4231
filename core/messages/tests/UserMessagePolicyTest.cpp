#include "core/messages/UserMessagePolicy.hpp"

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

}  // namespace
}  // namespace mavrelund
