#include "core/messages/MavrelundProductIdentity.hpp"
#include "core/messages/PluginVisibility.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(PluginVisibility, BuiltInList) {
    const auto& entries = PluginVisibility::entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0],
              (PluginVisibility::Entry{"retrofi", "Retro Fi",
                                       "temporarily hidden by the owner; AAX LAB harvest crashed",
                                       "2026-10-01"}));
    EXPECT_EQ(entries[1], (PluginVisibility::Entry{
                              "multimodrack", "MultiMod Rack",
                              "temporarily hidden by the owner; Pellagrin LAB harvest deadlocked",
                              "2026-10-01"}));
}

TEST(PluginVisibility, NameTokens) {
    struct Case {
        const char* name;
        std::vector<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"Retro Fi", {"retro", "fi"}},
        {"aax: Retro Fi (Mono)", {"retro", "fi", "mono"}},
        {"VST3:MultiMod Rack", {"multimod", "rack"}},
        {"Waves: Retro Fi", {"waves", "retro", "fi"}},
        {"/Library/Audio/Plug-Ins/Components/MultiModRack.component",
         {"multimodrack", "component"}},
        {"/Library/Audio/Plug-Ins/Components/MultiModRack.component/", {}},
        {"C:\\Plug-Ins\\VST3\\Retro Fi.vst3", {"retro", "fi", "vst3"}},
        {"C:/Plug-Ins/RetroFi.dll", {"retrofi", "dll"}},
        {"Au:Retro:Fi", {"retro", "fi"}},
        {"Rétro Fi", {"rtro", "fi"}},
        {"Retro\u00A0Fi", {"retro", "fi"}},
        {"Retro\u0301Fi", {"retrofi"}},
        {"Retro\u0661Fi", {"retrofi"}},
        {"\u0130nfo", {"info"}},
        {"", {}},
        {"---", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PluginVisibility::nameTokens(c.name), c.tokens);
    }
}

TEST(PluginVisibility, HiddenEntries) {
    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        std::optional<std::string> key;
    };
    const std::vector<Case> cases = {
        {"display name", {"Retro Fi"}, "retrofi"},
        {"other display name", {"MultiMod Rack"}, "multimodrack"},
        {"format prefix", {"aax: Retro Fi (Mono)"}, "retrofi"},
        {"glued suffix", {"RetroFiStereo"}, "retrofi"},
        {"glued suffixes", {"RetroFiMonoStereo"}, "retrofi"},
        {"separate suffixes", {"RetroFi Mono Stereo"}, "retrofi"},
        {"glued number", {"RetroFi2"}, std::nullopt},
        {"glued letter", {"RetroFiX"}, std::nullopt},
        {"glued suffix beyond the list", {"RetroFiSurround"}, std::nullopt},
        {"key reached before later tokens", {"Retro Fi 2"}, "retrofi"},
        {"path", {"/Library/Audio/Plug-Ins/Components/MultiModRack.component"}, "multimodrack"},
        {"path ending in a slash",
         {"/Library/Audio/Plug-Ins/Components/MultiModRack.component/"},
         std::nullopt},
        {"letters outside ASCII", {"Rétro Fi"}, std::nullopt},
        {"diverging prefix", {"Retro Flanger"}, std::nullopt},
        {"too short", {"Retro"}, std::nullopt},
        {"no candidates", {}, std::nullopt},
        {"no tokens", {"", "///"}, std::nullopt},
        {"later candidate", {"EQ", "MultiModRack.vst3"}, "multimodrack"},
        {"list order decides", {"MultiMod Rack", "Retro Fi"}, "retrofi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PluginVisibility::Entry> entry =
            PluginVisibility::hiddenEntry(c.candidates);
        EXPECT_EQ(entry ? std::optional<std::string>(entry->key) : std::nullopt, c.key);
    }
}

TEST(MavrelundProductIdentity, Version) {
    EXPECT_EQ(MavrelundProductIdentity::version, "1.8.8");
    EXPECT_STREQ(MavrelundProductIdentity::versionCString, "1.8.8");
    EXPECT_EQ(std::strlen(MavrelundProductIdentity::versionCString),
              MavrelundProductIdentity::version.size());
}

}  // namespace
}  // namespace mavrelund
