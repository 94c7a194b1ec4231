#include "reaper/read/RPPFXChainReader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/log/ConversionCancellationError.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

FXChainParseResult readChain(const std::string& body) {
    RPPTestLines lines(body);
    return ContainerBReader::parseFXChain(lines.cursor());
}

// Every list but the padded inactive sets has one entry per declared plug-in.
void expectParallel(const FXChainParseResult& chain) {
    const std::size_t n = chain.pluginNames.size();
    EXPECT_EQ(chain.captions.size(), n);
    EXPECT_EQ(chain.parmEnvs.size(), n);
    EXPECT_EQ(chain.states.size(), n);
    EXPECT_EQ(chain.openLines.size(), n);
    EXPECT_EQ(chain.parmNames.size(), n);
    EXPECT_EQ(chain.parmNativeIDs.size(), n);
    EXPECT_EQ(chain.parmEnvCollisions.size(), n);
    EXPECT_EQ(chain.parmRanges.size(), n);
    EXPECT_EQ(chain.bypass.size(), n);
    EXPECT_EQ(chain.fxids.size(), n);
    EXPECT_EQ(chain.wets.size(), n);
    EXPECT_EQ(chain.presetNames.size(), n);
    EXPECT_LE(chain.parmEnvInactive.size(), n);
}

TEST(RPPFXChainReaderTest, EmptyChainHasNoSlots) {
    RPPTestLines lines(">\nNEXT");
    EXPECT_EQ(ContainerBReader::parseFXChain(lines.cursor()), FXChainParseResult{});
    EXPECT_EQ(lines.next(), "NEXT");
}

TEST(RPPFXChainReaderTest, ReadsDeclarationLines) {
    struct Case {
        const char* name;
        std::string declaration;
        std::string pluginName;
        std::string caption;
        std::string openLine;
    };
    const Case cases[] = {
        {"VST with caption", "<VST \"VST: ReaEQ (Cockos)\" reaeq.dll 0 \"My EQ\" 1919247729<5653>",
         "VST: ReaEQ (Cockos)", "My EQ",
         "VST \"VST: ReaEQ (Cockos)\" reaeq.dll 0 \"My EQ\" 1919247729<5653>"},
        {"VST with empty caption", "<VST \"VST: A\" a.dll 0 \"\" 1<x> \"\"", "VST: A", "",
         "VST \"VST: A\" a.dll 0 \"\" 1<x> \"\""},
        {"VST too short for a caption", "<VST \"VST: A\" a.dll 0", "VST: A", "",
         "VST \"VST: A\" a.dll 0"},
        {"JS with only a name", "<JS utility/volume", "utility/volume", "", "JS utility/volume"},
        {"JS with a caption", "<JS utility/volume 'Gain stage'", "utility/volume", "Gain stage",
         "JS utility/volume 'Gain stage'"},
        {"AU caption is token 3", "<AU \"AU: AUBandpass (Apple)\" \"Apple: AUBandpass\" \"Band\" 0",
         "AU: AUBandpass (Apple)", "Band",
         "AU \"AU: AUBandpass (Apple)\" \"Apple: AUBandpass\" \"Band\" 0"},
        {"DX caption is token 4", "<DX \"DX: x\" x.dll 0 `Cap`", "DX: x", "Cap",
         "DX \"DX: x\" x.dll 0 `Cap`"},
        {"only the kind", "<VST", "<unknown>", "", "VST"},
        {"indented declaration is trimmed", "   <JS a b  ", "a", "b", "JS a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FXChainParseResult chain = readChain(c.declaration + "\n>\n>");
        ASSERT_EQ(chain.pluginNames.size(), 1u);
        expectParallel(chain);
        EXPECT_EQ(chain.pluginNames[0], c.pluginName);
        EXPECT_EQ(chain.captions[0], c.caption);
        EXPECT_EQ(chain.openLines[0], c.openLine);
        EXPECT_EQ(chain.bypass[0], RPPFXBypass{});
        EXPECT_EQ(chain.fxids[0], "");
        EXPECT_EQ(chain.wets[0], std::nullopt);
        EXPECT_EQ(chain.presetNames[0], "");
    }
}

TEST(RPPFXChainReaderTest, BypassFlagsBelongToTheNextDeclaration) {
    struct Case {
        const char* name;
        std::string line;
        RPPFXBypass flags;
    };
    const Case cases[] = {
        {"both set", "BYPASS 1 1", {true, true}},
        {"any non-zero bypasses", "BYPASS 2 0", {true, false}},
        {"a letter counts as 0", "BYPASS x 1", {false, true}},
        {"no offline token", "BYPASS 1", {true, false}},
        {"no tokens", "BYPASS", {false, false}},
        {"further tokens ignored", "BYPASS 0 0 1", {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FXChainParseResult chain = readChain(c.line + "\n<JS a\n>\n>");
        ASSERT_EQ(chain.bypass.size(), 1u);
        EXPECT_EQ(chain.bypass[0], c.flags);
    }

    // Pending flags are used once; a later line replaces unused ones.
    const FXChainParseResult chain = readChain(
        "BYPASS 1 0\n<VST \"VST: a\" a 0 \"\" 1<x>\n>\n<JS b\n>\nBYPASS 1 0\nBYPASS 0 1\n"
        "<AU \"AU: c\" c \"\" 0\n>\n>");
    EXPECT_EQ(chain.bypass,
              (std::vector<RPPFXBypass>{{true, false}, {false, false}, {false, true}}));
    expectParallel(chain);
}

TEST(RPPFXChainReaderTest, CollectsStateLinesDirectlyInsideTheDeclaration) {
    const FXChainParseResult chain = readChain(
        "<VST \"VST: a\" a 0 \"\" 1<x> \"\"\n"
        "      bWNlcu9e7f4E\n"
        "\n"
        "      <NESTED\n        hidden\n      >\n"
        "      AAAA\t\n"
        "    >\n"
        "<JS b\n>\n>");
    ASSERT_EQ(chain.states.size(), 2u);
    EXPECT_EQ(chain.states[0], "bWNlcu9e7f4E\nAAAA");
    EXPECT_EQ(chain.states[1], "");
}

TEST(RPPFXChainReaderTest, OtherKindsGetNoSlotAndSettingsGoToTheLastSlot) {
    const FXChainParseResult chain = readChain(
        "FXID {BEFORE}\n"
        "<VST \"VST: a\" a 0 \"\" 1<x>\n>\n"
        "FXID {A}\nWET 0.25\nPRESETNAME \"My preset\"\n"
        "<CLAP \"CLAP: c\" c\n>\n"
        "<VST3 x\n>\n"
        "FXID {AFTER-SKIPPED}\nWET word\nPRESETNAME\nFLOATPOS 0 0 0 0\nWAK 0 0\n"
        "<JS b\n>\nWET 1\nWET 0.5\n>");
    expectParallel(chain);
    EXPECT_EQ(chain.pluginNames, (std::vector<std::string>{"VST: a", "b"}));
    EXPECT_EQ(chain.fxids, (std::vector<std::string>{"{AFTER-SKIPPED}", ""}));
    EXPECT_EQ(chain.wets, (std::vector<std::optional<double>>{0.25, 0.5}));
    EXPECT_EQ(chain.presetNames, (std::vector<std::string>{"My preset", ""}));
}

// A plug-in of a kind without a slot (CLAP, a container) comes with its own "BYPASS" line, and
// its settings and envelopes stay with it instead of landing on the slot declared before it.
TEST(RPPFXChainReaderTest, SettingsOfAPluginWithoutASlotStayWithIt) {
    const FXChainParseResult chain = readChain(
        "BYPASS 0 0 0\n<VST \"VST: a\" a 0 \"\" 1<x>\n>\nPRESETNAME Kept\nFXID {A}\n"
        "BYPASS 1 0 0\n<CLAP \"CLAPi: c\" c \"\"\n  <STATE\n  >\n>\n"
        "PRESETNAME Other\nFXID {C}\nWET 0.5\n<PARMENV 1 0 1\nPT 0 1 0\n>\n"
        "BYPASS 0 1 0\n<JS b\n>\nFXID {B}\n"
        "BYPASS 1 1\n<CONTAINER Container \"\"\n  BYPASS 0 0\n  <JS inner\n  >\n>\nFXID {D}\n>");
    expectParallel(chain);
    EXPECT_EQ(chain.pluginNames, (std::vector<std::string>{"VST: a", "b"}));
    EXPECT_EQ(chain.fxids, (std::vector<std::string>{"{A}", "{B}"}));
    EXPECT_EQ(chain.presetNames, (std::vector<std::string>{"Kept", ""}));
    EXPECT_EQ(chain.wets, (std::vector<std::optional<double>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(chain.bypass, (std::vector<RPPFXBypass>{{false, false}, {false, true}}));
    EXPECT_TRUE(chain.parmEnvs[0].empty());
    EXPECT_TRUE(chain.parmEnvInactive.empty());
}

TEST(RPPFXChainReaderTest, ReadsParameterEnvelopeLines) {
    struct Case {
        const char* name;
        std::string opening;
        std::int64_t parameter;  // -1: dropped
        std::optional<RPPParameterRange> range;
        std::optional<std::string> nativeID;
        std::optional<std::string> parameterName;
    };
    const Case cases[] = {
        {"index, range and quoted name", "<PARMENV 7 0 1 0.5 \"Gain\"", 7, RPPParameterRange{0, 1},
         std::nullopt, "Gain"},
        {"native identifier names a short line", "<PARMENV 3:wet", 3, std::nullopt, "wet", "wet"},
        {"long line names by its last token", "<PARMENV 11:_Wet 0 2 1 \"Wet / ReaComp\"", 11,
         RPPParameterRange{0, 2}, "_Wet", "Wet / ReaComp"},
        {"colon without identifier gives an empty name", "<PARMENV 4:", 4, std::nullopt,
         std::nullopt, ""},
        {"leading colons are dropped", "<PARMENV ::5:x", 5, std::nullopt, ":5:x", ":5:x"},
        {"quoted index", "<PARMENV \"6\" 0 1", 6, RPPParameterRange{0, 1}, std::nullopt,
         std::nullopt},
        {"reversed range is not stored", "<PARMENV 2 1 0", 2, std::nullopt, std::nullopt,
         std::nullopt},
        {"equal bounds are stored", "<PARMENV 2 0.5 0.5", 2, RPPParameterRange{0.5, 0.5},
         std::nullopt, std::nullopt},
        {"not-a-number bound is not stored", "<PARMENV 2 nan 1", 2, std::nullopt, std::nullopt,
         std::nullopt},
        {"negative index is dropped", "<PARMENV -1 0 1", -1, std::nullopt, std::nullopt,
         std::nullopt},
        {"word index is dropped", "<PARMENV gain 0 1", -1, std::nullopt, std::nullopt,
         std::nullopt},
        {"no index is dropped", "<PARMENV", -1, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTestLines lines("<JS a\n>\n" + c.opening + "\nPT 0 0.5 0\nPT 1 1 2\n>\n>\nNEXT");
        const FXChainParseResult chain = ContainerBReader::parseFXChain(lines.cursor());
        EXPECT_EQ(lines.next(), "NEXT");
        ASSERT_EQ(chain.parmEnvs.size(), 1u);
        if (c.parameter < 0) {
            EXPECT_TRUE(chain.parmEnvs[0].empty());
            EXPECT_TRUE(chain.parmEnvInactive.empty());
            continue;
        }
        EXPECT_EQ(chain.parmEnvs[0], (std::map<std::int64_t, std::vector<RPPEnvPoint>>{
                                         {c.parameter, {{0, 0.5, 0}, {1, 1, 2}}}}));
        ASSERT_EQ(chain.parmEnvInactive.size(), 1u);
        EXPECT_TRUE(chain.parmEnvInactive[0].empty());
        const auto lookup = [&](const auto& map) {
            const auto found = map.find(c.parameter);
            using Value = typename std::decay_t<decltype(map)>::mapped_type;
            return found == map.end() ? std::optional<Value>()
                                      : std::optional<Value>(found->second);
        };
        EXPECT_EQ(lookup(chain.parmRanges[0]), c.range);
        EXPECT_EQ(lookup(chain.parmNativeIDs[0]), c.nativeID);
        EXPECT_EQ(lookup(chain.parmNames[0]), c.parameterName);
    }
}

TEST(RPPFXChainReaderTest, EnvelopeBeforeAnyPluginIsConsumedAndDropped) {
    const FXChainParseResult chain =
        readChain("<PARMENV 1 0 1\nPT 0 1\n<JS inside\n>\n>\n<JS a\n>\n>");
    ASSERT_EQ(chain.pluginNames, std::vector<std::string>{"a"});
    EXPECT_TRUE(chain.parmEnvs[0].empty());
    EXPECT_TRUE(chain.parmEnvInactive.empty());
}

TEST(RPPFXChainReaderTest, RepeatedEnvelopesReplaceAndRecordTheCollision) {
    const FXChainParseResult byIndex =
        readChain("<JS a\n>\n<PARMENV 5\nPT 0 1\n>\n<PARMENV 5\nPT 2 3\n>\n>");
    EXPECT_EQ(byIndex.parmEnvs[0].at(5), (std::vector<RPPEnvPoint>{{2, 3, 0}}));
    EXPECT_EQ(byIndex.parmEnvCollisions[0], std::vector<std::string>{"5"});

    const FXChainParseResult byNativeID =
        readChain("<JS a\n>\n<PARMENV 5:gain\nPT 0 1\n>\n<PARMENV 5:level\nPT 2 3\n>\n>");
    EXPECT_EQ(byNativeID.parmEnvCollisions[0], std::vector<std::string>{"gain"});
    EXPECT_EQ(byNativeID.parmNativeIDs[0].at(5), "level");
}

TEST(RPPFXChainReaderTest, TracksInactiveEnvelopesPerSlot) {
    const FXChainParseResult chain = readChain(
        "<JS a\n>\n<JS b\n>\n<JS c\n>\n"
        "<PARMENV 1\nACT 0\n>\n<PARMENV 2\nACT 0\n>\n<PARMENV 1\nACT 1\n>\n>");
    // Padded to the three slots declared so far; the later active envelope clears parameter 1.
    EXPECT_EQ(chain.parmEnvInactive, (std::vector<std::set<std::int64_t>>{{}, {}, {2}}));

    const FXChainParseResult early =
        readChain("<JS a\n>\n<PARMENV 1\nACT 0\n>\n<JS b\n>\n<JS c\n>\n<JS d\n>\n>");
    EXPECT_EQ(early.parmEnvInactive, (std::vector<std::set<std::int64_t>>{{1}}));
    expectParallel(early);
}

TEST(RPPFXChainReaderTest, UnterminatedChainKeepsItsSlots) {
    const FXChainParseResult chain = readChain("<JS a\n>\nBYPASS 1\n<JS b\nAAAA");
    EXPECT_EQ(chain.pluginNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(chain.states, (std::vector<std::string>{"", "AAAA"}));
    EXPECT_EQ(chain.bypass[1], (RPPFXBypass{true, false}));
    expectParallel(chain);
}

TEST(RPPFXChainReaderTest, EnvelopeParameterIndex) {
    struct Case {
        const char* line;
        std::int64_t index;
    };
    const Case cases[] = {
        {"PARMENV 7 0 1", 7}, {"PARMENV 3:wet", 3}, {"PARMENV :::", -1},
        {"PARMENV \"\"", -1}, {"PARMENV", -1},      {"PARMENV +4", 4},
        {"PARMENV 1.5", -1},  {"PARMENV 9x:y", -1}, {"PARMENV -3", -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ContainerBReader::envelopeParameterIndex(ContainerBReader::tokenize(c.line)),
                  c.index);
    }
}

TEST(RPPFXChainReaderTest, ChecksCancellationInsideThePluginBody) {
    ConversionCancellationToken token;
    std::string text = "<JS a\n";
    for (int i = 0; i < 600; ++i)
        text += "AAAA\n";
    text += ">\n>";
    RPPTestLines lines(text, &token);
    // The first line is checked before the token is cancelled.
    lines.cursor().takeLine();
    token.cancel();
    EXPECT_THROW(ContainerBReader::readPluginBody(lines.cursor()), ConversionCancellationError);
}

}  // namespace
}  // namespace mavrelund
