#include "reaper/read/RPPTrackReader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

RPPTrack readTrack(const std::string& body) {
    RPPTestLines lines(body);
    RPPTrack track;
    ContainerBReader::parseTrack(lines.cursor(), track);
    return track;
}

std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Each case is a track body and the track it must give: the default track changed by `edit`.
struct TrackCase {
    const char* name;
    std::string body;
    std::function<void(RPPTrack&)> edit;
};

void expectTracks(const std::vector<TrackCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTrack expected;
        c.edit(expected);
        EXPECT_EQ(readTrack(c.body + "\n>"), expected);
    }
}

TEST(RPPTrackReaderTest, ReadsNamesAndIdentityLines) {
    expectTracks({
        {"empty block", "", [](RPPTrack&) {}},
        {"single quotes", "NAME 'Lead Vox'", [](RPPTrack& t) { t.name = "Lead Vox"; }},
        {"double quotes", "NAME \"Lead Vox\"", [](RPPTrack& t) { t.name = "Lead Vox"; }},
        {"back quotes", "NAME `Lead \"Vox\"`", [](RPPTrack& t) { t.name = "Lead \"Vox\""; }},
        {"extra tokens ignored", "NAME Drums extra", [](RPPTrack& t) { t.name = "Drums"; }},
        {"key alone", "NAME", [](RPPTrack&) {}},
        {"later line wins", "NAME a\nNAME b", [](RPPTrack& t) { t.name = "b"; }},
        {"keys compare with case", "name x", [](RPPTrack&) {}},
        {"TRACKID keeps braces and quotes", "TRACKID {A}\nTRACKID '{B}'",
         [](RPPTrack& t) {
             t.trackIDTokens = {"{A}", "'{B}'"};
         }},
        {"TRACKID with too many or too few tokens", "TRACKID {A} x\nTRACKID",
         [](RPPTrack& t) {
             t.trackIDTokens = {"", ""};
         }},
    });
}

TEST(RPPTrackReaderTest, ReadsMixerLines) {
    expectTracks({
        {"inherited pan law", "VOLPAN 0.5 -0.25 -1",
         [](RPPTrack& t) {
             t.volume = 0.5;
             t.pan = -0.25;
             t.panLawInherits = true;
         }},
        {"own pan law", "VOLPAN 1 0 0.5",
         [](RPPTrack& t) {
             t.panLawGain = 0.5;
             t.panLawInherits = false;
         }},
        {"zero pan law changes nothing", "VOLPAN 1 0 0", [](RPPTrack&) {}},
        {"infinite pan law changes nothing", "VOLPAN 1 0 inf", [](RPPTrack&) {}},
        {"negative infinite pan law inherits", "VOLPAN 1 0 -inf",
         [](RPPTrack& t) { t.panLawInherits = true; }},
        {"dual pan positions", "VOLPAN 1 0 -1 -0.5 0.5",
         [](RPPTrack& t) {
             t.panLawInherits = true;
             t.dualPanL = -0.5;
             t.dualPanR = 0.5;
         }},
        {"volume that does not convert", "VOLPAN x 0.3", [](RPPTrack& t) { t.pan = 0.3; }},
        {"mute and solo", "MUTESOLO 1 2 x",
         [](RPPTrack& t) {
             t.muteSolo.mute = 1;
             t.muteSolo.solo = 2;
         }},
        {"mixer hidden, four tokens", "SHOWINMIX 0 0.6667 0.5",
         [](RPPTrack& t) { t.showInMixer = false; }},
        {"track panel hidden", "SHOWINMIX 1 0.6667 0.5 0 0.5",
         [](RPPTrack& t) { t.showInTCP = false; }},
        {"folder", "ISBUS 1 1\nBUSCOMP 2 0",
         [](RPPTrack& t) {
             t.isBus = 1;
             t.isBusDepth = 1;
             t.folderCompact = 2;
         }},
        {"codes",
         "BEAT -1\nAUTOMODE 3\nPEAKCOL 16576\nNCHAN 32\nPANMODE 6\nWIDTH 0.5\nMIDICTL 4\nFREEMODE "
         "2\nITEMLANES 3",
         [](RPPTrack& t) {
             t.beatMode = -1;
             t.automode = 3;
             t.peakCol = 16576;
             t.nchan = 32;
             t.panMode = 6;
             t.width = 0.5;
             t.midiControlChannel = 4;
             t.freeMode = 2;
             t.itemLanes = 3;
         }},
        {"values are stored without range checks", "NCHAN -5\nWIDTH 1e308\nVOLPAN 1e999",
         [](RPPTrack& t) {
             t.nchan = -5;
             t.width = 1e308;
             t.volume = std::numeric_limits<double>::infinity();
         }},
        {"main send", "MAINSEND 0 2\nMAINSEND_NCH 4",
         [](RPPTrack& t) {
             t.mainSend = {0, 2, 4};
         }},
        {"negative main send channel count ignored", "MAINSEND_NCH -2", [](RPPTrack&) {}},
        {"lane names replace the list", "LANENAME a 'b c'\nLANENAME \"x\" y",
         [](RPPTrack& t) {
             t.laneNames = {"x", "y"};
         }},
        {"lane name key alone empties", "LANENAME a\nLANENAME", [](RPPTrack&) {}},
        {"lane mask largest", "LANESOLO 4294967295",
         [](RPPTrack& t) { t.lanePlayMask = 4294967295u; }},
        {"lane mask too large", "LANESOLO 4294967296", [](RPPTrack&) {}},
        {"lane mask negative", "LANESOLO -1", [](RPPTrack&) {}},
        {"lane mask minus zero", "LANESOLO -0", [](RPPTrack& t) { t.lanePlayMask = 0; }},
    });
}

TEST(RPPTrackReaderTest, KeepsTheFirstValidGroupMaskLine) {
    const std::string issue =
        "Invalid or repeated GROUP_FLAGS mask; independent track data retained.";
    expectTracks({
        {"repeated line refused", "GROUP_FLAGS 1 0\nGROUP_FLAGS 4 0",
         [&](RPPTrack& t) {
             t.groupFlags = {1, 0};
             t.groupReadIssues = {issue};
         }},
        {"26 values refused", "GROUP_FLAGS" + repeated(" 1", 26),
         [&](RPPTrack& t) { t.groupReadIssues = {issue}; }},
        {"25 values accepted", "GROUP_FLAGS" + repeated(" 1", 24) + " 7",
         [](RPPTrack& t) {
             t.groupFlags = std::vector<std::uint32_t>(24, 1);
             t.groupFlags.push_back(7);
         }},
        {"negative value refused", "GROUP_FLAGS 1 -3",
         [&](RPPTrack& t) { t.groupReadIssues = {issue}; }},
        {"fraction refused", "GROUP_FLAGS 1.5", [&](RPPTrack& t) { t.groupReadIssues = {issue}; }},
        {"empty line leaves room for a later one", "GROUP_FLAGS\nGROUP_FLAGS 2",
         [](RPPTrack& t) { t.groupFlags = {2}; }},
        {"each key has its own list and text",
         "GROUP_FLAGS_HIGH 1\nGROUP_FLAGS2 2\nGROUP_FLAGS2_HIGH 3\nGROUP_FLAGS_HIGH 4",
         [](RPPTrack& t) {
             t.groupFlagsHigh = {1};
             t.groupFlags2 = {2};
             t.groupFlags2High = {3};
             t.groupReadIssues = {
                 "Invalid or repeated GROUP_FLAGS_HIGH mask; independent track data retained."};
         }},
    });
}

TEST(RPPTrackReaderTest, ReadsHardwareOutputs) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<RPPHWOut> output;
    };
    const Case cases[] = {
        {"seven tokens", "HWOUT 0 0 0.5 0 0 0", std::nullopt},
        {"volume that does not convert", "HWOUT 2 0 x 0 0 0 0", RPPHWOut{2, 0, 1.0, 0, 0, 0, 0}},
        {"source channel that does not convert", "HWOUT 2 0 1 0 0 0 y",
         RPPHWOut{2, 0, 1.0, 0, 0, 0, -1}},
        {"destination that does not convert", "HWOUT x 0 1 0 0 0 0", std::nullopt},
        {"full line", "HWOUT 1 3 0.5 -0.5 1 1 2 9 9", RPPHWOut{1, 3, 0.5, -0.5, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerBReader::parseHardwareOutput(ContainerBReader::tokenize(c.line)),
                  c.output);
    }
}

TEST(RPPTrackReaderTest, ReadsReceivesInBothForms) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<RPPAuxRecv> receive;
    };
    const auto receive = [](std::int64_t source, std::int64_t mode, double volume, double pan,
                            bool muted, std::int64_t src, std::int64_t dst) {
        RPPAuxRecv r;
        r.sourceTrackIndex = source;
        r.mode = mode;
        r.volume = volume;
        r.pan = pan;
        r.muted = muted;
        r.srcChannelMask = src;
        r.dstChannelMask = dst;
        return r;
    };
    const Case cases[] = {
        {"minimal", "AUXRECV 3 0 1 0", receive(3, 0, 1, 0, false, 0, 0)},
        {"only 1 mutes", "AUXRECV 3 0 1 0 2", receive(3, 0, 1, 0, false, 0, 0)},
        {"source that does not convert", "AUXRECV x 0 1 0", std::nullopt},
        {"too few tokens", "AUXRECV 3 0 1", std::nullopt},
        {"block form", "<AUXRECV 1 3 0.5 0 1", receive(1, 3, 0.5, 0, true, 0, 0)},
        {"channel masks", "AUXRECV 1 1 1 0 0 0 1 1025 4 -1 0 -1 ''",
         receive(1, 1, 1, 0, false, 1025, 4)},
        {"mask that does not convert", "AUXRECV 1 1 1 0 0 0 1 x", receive(1, 1, 1, 0, false, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerBReader::parseAuxReceive(c.line), c.receive);
    }
}

TEST(RPPTrackReaderTest, RoutesEnvelopesToTheTrackAndItsLastReceive) {
    const RPPTrack track = readTrack(
        "<AUXVOLENV\nPT 0 1\n>\n"  // before any receive: dropped
        "AUXRECV 0 0 1 0\n"
        "<AUXRECV 2 0 1 0\nPT 9 9\n>\n"
        "<AUXPANENV\nACT 0\nPT 1 0.5\n>\n"
        "<VOLENV2\nACT 0\nPT 0 1\n>\n"
        "<VOLENV2\nACT 1\nPT 2 0.5\n>\n"
        "<MUTEENV\nACT 0\n>\n"
        "<PANENV2\nPT 0 0.1\n>\n<DUALPANENVL2\nPT 0 0.2\n>\n<DUALPANENV2\nPT 0 0.3\n>\n"
        "<WIDTHENV2\nACT 0\nPT 0 1\n>\n"
        "<SOMETHINGENV\nPT 0 1\n<DEEPER\n>\n>\n"
        "NAME after\n>");
    ASSERT_EQ(track.auxRecvs.size(), 2u);
    EXPECT_TRUE(track.auxRecvs[0].volEnvelope.empty());
    EXPECT_TRUE(track.auxRecvs[0].panEnvelope.empty());
    EXPECT_EQ(track.auxRecvs[1].sourceTrackIndex, 2);
    EXPECT_EQ(track.auxRecvs[1].panEnvelope, (std::vector<RPPEnvPoint>{{1, 0.5, 0}}));
    EXPECT_EQ(track.auxRecvs[1].inactiveEnvelopes, (std::set<std::string>{"AUXPANENV"}));
    EXPECT_EQ(track.volumeEnvelope, (std::vector<RPPEnvPoint>{{2, 0.5, 0}}));
    EXPECT_EQ(track.inactiveEnvelopes, (std::set<std::string>{"MUTEENV"}));
    EXPECT_EQ(track.panEnvBalance, (std::vector<RPPEnvPoint>{{0, 0.1, 0}}));
    EXPECT_EQ(track.panEnvDualL, (std::vector<RPPEnvPoint>{{0, 0.2, 0}}));
    EXPECT_EQ(track.panEnvelopeR, (std::vector<RPPEnvPoint>{{0, 0.3, 0}}));
    EXPECT_FALSE(track.hasWidthEnvelope);
    EXPECT_EQ(track.name, "after");
}

TEST(RPPTrackReaderTest, WidthEnvelopeCountsOnlyWhenActiveWithPoints) {
    struct Case {
        const char* name;
        std::string body;
        bool hasWidth;
    };
    const Case cases[] = {
        {"inactive with points", "<WIDTHENV2\nACT 0\nPT 0 1\n>", false},
        {"active with one point", "<WIDTHENV2\nACT 1\nPT 0 1\n>", true},
        {"older block name", "<WIDTHENV\nPT 0 1\n>", true},
        {"active without points", "<WIDTHENV2\n>", false},
        {"never returns to false", "<WIDTHENV2\nPT 0 1\n>\n<WIDTHENV2\nACT 0\n>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readTrack(c.body + "\n>").hasWidthEnvelope, c.hasWidth);
    }
}

TEST(RPPTrackReaderTest, KeepsItemsInFileOrderAndSkipsOtherBlocks) {
    RPPTestLines lines(
        "<ITEM\nPOSITION 1\n>\n"
        "<FREEZE\n<ITEM\nPOSITION 99\n>\nNAME inner\n>\n"
        "<ITEM\nPOSITION 2\n>\n"
        ">\nNEXT");
    RPPTrack track;
    ContainerBReader::parseTrack(lines.cursor(), track);
    ASSERT_EQ(track.items.size(), 2u);
    EXPECT_EQ(track.items[0].position, 1.0);
    EXPECT_EQ(track.items[1].position, 2.0);
    EXPECT_EQ(track.name, "");
    EXPECT_EQ(lines.next(), "NEXT");
}

TEST(RPPTrackReaderTest, UnterminatedTrackKeepsWhatWasRead) {
    const RPPTrack track = readTrack("NAME a\n<ITEM\nPOSITION 3");
    EXPECT_EQ(track.name, "a");
    ASSERT_EQ(track.items.size(), 1u);
    EXPECT_EQ(track.items[0].position, 3.0);
}

TEST(RPPTrackReaderTest, MergesChainsByAppendingListsAndReplacingSlotMaps) {
    FXChainParseResult first;
    first.pluginNames = {"A", "B", "C"};
    first.captions = {"a", "b", "c"};
    first.states = {"s0", "s1", "s2"};
    first.openLines = {"VST A", "VST B", "JS C"};
    first.bypass = {{true, false}, {false, false}, {false, true}};
    first.fxids = {"{1}", "{2}", "{3}"};
    first.wets = {0.5, std::nullopt, 1.0};
    first.presetNames = {"p", "", ""};
    first.parmEnvs = {{{3, {{0, 1, 0}}}}, {}, {}};
    first.parmNames = {{{3, "gain"}}, {}, {}};
    first.parmNativeIDs = {{}, {}, {}};
    first.parmEnvInactive = {{3}};
    first.parmEnvCollisions = {{}, {"7"}, {}};
    first.parmRanges = {{{3, {0, 1}}}, {}, {}};

    FXChainParseResult second;
    second.pluginNames = {"D", "E"};
    second.captions = {"d", "e"};
    second.states = {"s3", "s4"};
    second.openLines = {"AU D", "DX E"};
    second.bypass = {{}, {}};
    second.fxids = {"", ""};
    second.wets = {std::nullopt, std::nullopt};
    second.presetNames = {"", ""};
    second.parmEnvs = {{}, {{1, {{2, 2, 0}}}}};
    second.parmNames = {{}, {}};
    second.parmNativeIDs = {{}, {}};
    second.parmEnvCollisions = {{}, {}};
    second.parmRanges = {{}, {}};

    RPPTrack track;
    ContainerBReader::mergeFXChain(first, track);
    ContainerBReader::mergeFXChain(second, track);

    EXPECT_EQ(track.fxChainPlugins, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(track.fxCaptions.size(), 5u);
    EXPECT_EQ(track.fxStates.back(), "s4");
    EXPECT_EQ(track.fxOpenLines[3], "AU D");
    EXPECT_EQ(track.fxBypass[2], (RPPFXBypass{false, true}));
    EXPECT_EQ(track.fxIDs[1], "{2}");
    EXPECT_EQ(track.fxWets[0], 0.5);
    EXPECT_EQ(track.fxPresetNames[0], "p");
    // Maps are keyed by the slot within the block that filled them: the second block's slots
    // 0 and 1 replace the first block's.
    EXPECT_EQ(track.fxParmEnvs.size(), 3u);
    EXPECT_TRUE(track.fxParmEnvs.at(0).empty());
    EXPECT_EQ(track.fxParmEnvs.at(1).at(1), (std::vector<RPPEnvPoint>{{2, 2, 0}}));
    EXPECT_EQ(track.fxParmEnvs.at(2).size(), 0u);
    EXPECT_TRUE(track.fxParmNames.at(0).empty());
    // Empty entries add no key, so the first block's non-empty ones stay.
    EXPECT_EQ(track.fxParmEnvInactive, (std::map<std::int64_t, std::set<std::int64_t>>{{0, {3}}}));
    EXPECT_EQ(track.fxParmEnvCollisions,
              (std::map<std::int64_t, std::vector<std::string>>{{1, {"7"}}}));
    EXPECT_EQ(track.fxParmRanges.at(0).at(3), (RPPParameterRange{0, 1}));
}

}  // namespace
}  // namespace mavrelund
