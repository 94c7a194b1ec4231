#include "reaper/read/RPPItemReader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

RPPItem readItem(const std::string& body) {
    RPPTestLines lines(body);
    RPPItem item;
    ContainerBReader::parseItem(lines.cursor(), item);
    return item;
}

struct ItemCase {
    const char* name;
    std::string body;
    std::function<void(RPPItem&)> check;
};

void runCases(const std::vector<ItemCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPItem item = readItem(c.body + "\n>");
        c.check(item);
    }
}

TEST(RPPItemReaderTest, ItemWithoutTakeLinesHasOneActiveTake) {
    const RPPItem item = readItem(
        "POSITION 1.5\nLENGTH 2\nNAME 'Kick In'\nGUID {G}\nSOFFS 0.25\nVOLPAN 0.5 0.1 1 -1\n"
        "PLAYRATE 2 0 -3\nCHANMODE 2\n<SOURCE WAVE\nFILE \"kick.wav\"\n>\n>");
    ASSERT_EQ(item.takes.size(), 1u);
    EXPECT_EQ(item.activeTakeIndex, 0);
    EXPECT_EQ(item.takeCount, 1);
    const RPPTake& take = item.takes[0];
    EXPECT_EQ(take.name, "Kick In");
    EXPECT_EQ(take.guid, "{G}");
    EXPECT_EQ(item.position, 1.5);
    EXPECT_EQ(item.length, 2.0);
    EXPECT_EQ(item.name, take.name);
    EXPECT_EQ(item.soffs, take.soffs);
    EXPECT_EQ(item.volume, take.volume);
    EXPECT_EQ(item.volume, 0.5);
    EXPECT_EQ(item.pan, 0.1);
    EXPECT_EQ(item.playRate, 2.0);
    EXPECT_EQ(item.preservePitch, 0);
    EXPECT_EQ(item.pitchOffset, -3.0);
    EXPECT_EQ(item.chanMode, 2);
    EXPECT_EQ(item.playRateTail, std::vector<double>{});
    EXPECT_EQ(item.sourceAvailability, QVXMediaAvailability::online);
    EXPECT_EQ(take.sourceAvailability, QVXMediaAvailability::online);
}

TEST(RPPItemReaderTest, SelectedSecondTakeIsCopiedToTheItem) {
    const std::string firstTake =
        "NAME one\nVOLPAN 0.8 -0.2\nSOFFS 1\nPLAYRATE 1.5 1 0\nSM 0 0 + 1 1\n"
        "<SOURCE _OFFLINE_WAVE\n>\n";
    const RPPItem selected =
        readItem(firstTake + "TAKE SEL\nNAME two\nTAKEVOLPAN 0.3 0.5\nSOFFS 2\n<SOURCE WAVE\n>\n>");
    ASSERT_EQ(selected.takes.size(), 2u);
    EXPECT_EQ(selected.activeTakeIndex, 1);
    EXPECT_EQ(selected.takeCount, 2);
    EXPECT_EQ(selected.name, "two");
    EXPECT_EQ(selected.soffs, 2.0);
    EXPECT_DOUBLE_EQ(selected.volume, 0.4);  // 0.5 of the item's 0.8
    EXPECT_EQ(selected.pan, 0.3);
    EXPECT_EQ(selected.playRate, 1.0);
    EXPECT_FALSE(selected.hasStretchMarkers);
    EXPECT_EQ(selected.sourceAvailability, QVXMediaAvailability::online);
    EXPECT_EQ(selected.takes[0].name, "one");
    EXPECT_EQ(selected.takes[0].stretchMarkers.size(), 2u);
    EXPECT_EQ(selected.takes[0].sourceAvailability, QVXMediaAvailability::offline);

    const RPPItem unselected = readItem(firstTake + "TAKE\nNAME two\nSOFFS 2\n<SOURCE WAVE\n>\n>");
    EXPECT_EQ(unselected.activeTakeIndex, 0);
    // The count is the number of takes the item holds: a take's source block is not a take.
    EXPECT_EQ(unselected.takeCount, 2);
    EXPECT_EQ(unselected.takeCount, static_cast<std::int64_t>(unselected.takes.size()));
    EXPECT_EQ(unselected.name, "one");
    EXPECT_EQ(unselected.soffs, 1.0);
    EXPECT_EQ(unselected.playRate, 1.5);
    EXPECT_EQ(unselected.stretchMarkers.size(), 2u);
    EXPECT_EQ(unselected.sourceAvailability, QVXMediaAvailability::offline);
    EXPECT_EQ(unselected.takes[1].name, "two");
}

TEST(RPPItemReaderTest, CompAndSelectDecideTheActiveIndexInFileOrder) {
    runCases({
        {"COMP after SEL", "TAKE SEL\nCOMP 0 0\n",
         [](RPPItem& i) { EXPECT_EQ(i.activeTakeIndex, 0); }},
        {"SEL after COMP", "COMP 0 0\nTAKE\nTAKE x SEL\n",
         [](RPPItem& i) { EXPECT_EQ(i.activeTakeIndex, 2); }},
        {"COMP with too few tokens", "COMP 1", [](RPPItem& i) { EXPECT_EQ(i.activeTakeIndex, 0); }},
    });
}

TEST(RPPItemReaderTest, StoresNegativeGainAsMagnitudeAndPhase) {
    runCases({
        {"negative volume", "VOLPAN -0.5 0",
         [](RPPItem& i) {
             EXPECT_EQ(i.volume, 0.5);
             EXPECT_TRUE(i.phaseInverted);
             EXPECT_TRUE(i.takes[0].phaseInverted);
         }},
        {"selected take resets the phase", "VOLPAN -0.5 0\nTAKE SEL",
         [](RPPItem& i) {
             EXPECT_EQ(i.volume, 0.5);
             EXPECT_FALSE(i.phaseInverted);
             EXPECT_EQ(i.takes[1].volume, 1.0);
         }},
        {"take gain relative to item volume", "VOLPAN 2 0\nTAKE\nTAKEVOLPAN 0.25 0.5",
         [](RPPItem& i) {
             EXPECT_EQ(i.takes[1].volume, 1.0);
             EXPECT_EQ(i.takes[1].pan, 0.25);
             EXPECT_EQ(i.volume, 2.0);
         }},
        {"trim multiplies", "VOLPAN 0.5 0 -2",
         [](RPPItem& i) {
             EXPECT_EQ(i.volume, 1.0);
             EXPECT_TRUE(i.phaseInverted);
         }},
        {"pan without volume", "VOLPAN x 0.3",
         [](RPPItem& i) {
             EXPECT_EQ(i.volume, 1.0);
             EXPECT_EQ(i.pan, 0.3);
         }},
        {"negative take gain", "TAKEVOLPAN 0 -0.5",
         [](RPPItem& i) {
             EXPECT_EQ(i.volume, 0.5);
             EXPECT_TRUE(i.phaseInverted);
         }},
    });
}

TEST(RPPItemReaderTest, ReadsFades) {
    runCases({
        {"six numbers", "FADEIN 1 0.01 0 1 0 0.5",
         [](RPPItem& i) {
             EXPECT_EQ(i.fadeIn.sourceFields, (std::vector<double>{1, 0.01, 0, 1, 0, 0.5}));
             EXPECT_EQ(i.fadeIn.curveType, 1.0);
             EXPECT_EQ(i.fadeIn.time, 0.01);
             EXPECT_EQ(i.fadeIn.shape, 0.5);
         }},
        {"alternative time wins when not zero", "FADEIN 1 0.01 0.02 1 0 0.5",
         [](RPPItem& i) { EXPECT_EQ(i.fadeIn.time, 0.02); }},
        {"word", "FADEOUT x",
         [](RPPItem& i) {
             EXPECT_EQ(i.fadeOut.sourceFields, std::nullopt);
             EXPECT_EQ(i.fadeOut, RPPFade{});
         }},
        {"key alone gives an empty field list", "FADEOUT",
         [](RPPItem& i) { EXPECT_EQ(i.fadeOut.sourceFields, std::vector<double>{}); }},
        {"word among numbers keeps the readable ones", "FADEIN 2 0.5 x",
         [](RPPItem& i) {
             EXPECT_EQ(i.fadeIn.sourceFields, std::nullopt);
             EXPECT_EQ(i.fadeIn.curveType, 2.0);
             EXPECT_EQ(i.fadeIn.time, 0.5);
         }},
    });
}

TEST(RPPItemReaderTest, ReadsStretchMarkerGroups) {
    using Markers = std::vector<RPPStretchMarker>;
    runCases({
        {"two groups with slope", "SM 0 0 + 1.5 1.2 0.1",
         [](RPPItem& i) {
             EXPECT_EQ(i.stretchMarkers, (Markers{{0, 0, 0}, {1.5, 1.2, 0.1}}));
             EXPECT_FALSE(i.stretchMarkersMalformed);
             EXPECT_TRUE(i.hasStretchMarkers);
         }},
        {"trailing plus", "SM 0 0 +",
         [](RPPItem& i) {
             EXPECT_EQ(i.stretchMarkers, (Markers{{0, 0, 0}}));
             EXPECT_TRUE(i.stretchMarkersMalformed);
         }},
        {"single value", "SM 0",
         [](RPPItem& i) {
             EXPECT_TRUE(i.stretchMarkers.empty());
             EXPECT_TRUE(i.stretchMarkersMalformed);
         }},
        {"key alone", "SM", [](RPPItem& i) { EXPECT_TRUE(i.stretchMarkersMalformed); }},
        {"four numbers in a group", "SM 1 2 3 4 + 5 6",
         [](RPPItem& i) {
             EXPECT_EQ(i.stretchMarkers, (Markers{{5, 6, 0}}));
             EXPECT_TRUE(i.stretchMarkersMalformed);
         }},
        {"infinite value", "SM 1 inf", [](RPPItem& i) { EXPECT_TRUE(i.stretchMarkersMalformed); }},
        {"lines accumulate and the fault stays", "SM 0 0 +\nSM 1 1",
         [](RPPItem& i) {
             EXPECT_EQ(i.stretchMarkers.size(), 2u);
             EXPECT_TRUE(i.stretchMarkersMalformed);
             EXPECT_TRUE(i.takes[0].stretchMarkersMalformed);
         }},
        {"inactive take keeps its own", "TAKE\nSM 1 1",
         [](RPPItem& i) {
             EXPECT_FALSE(i.hasStretchMarkers);
             EXPECT_EQ(i.takes[1].stretchMarkers, (Markers{{1, 1, 0}}));
         }},
    });
}

TEST(RPPItemReaderTest, ReadsItemOnlyLines) {
    runCases({
        {"play rate tail stops at the first bad token", "PLAYRATE 1.5 0 -2 0 1 x 3",
         [](RPPItem& i) {
             EXPECT_EQ(i.playRate, 1.5);
             EXPECT_EQ(i.preservePitch, 0);
             EXPECT_EQ(i.pitchOffset, -2.0);
             EXPECT_EQ(i.playRateTail, (std::vector<double>{0, 1}));
         }},
        {"lane from y position", "YPOS 0.5 0.25",
         [](RPPItem& i) {
             EXPECT_EQ(i.ypos, 0.5);
             EXPECT_EQ(i.playlistLane, 2);
         }},
        {"lane rounds halves away from zero", "YPOS -0.375 0.25",
         [](RPPItem& i) { EXPECT_EQ(i.playlistLane, -2); }},
        {"zero height", "YPOS 0.5 0",
         [](RPPItem& i) {
             EXPECT_EQ(i.ypos, 0.5);
             EXPECT_EQ(i.playlistLane, 0);
         }},
        {"lane beyond 64 bits", "YPOS 1e300 0.001",
         [](RPPItem& i) { EXPECT_EQ(i.playlistLane, 0); }},
        {"mix flag word resets", "MIXFLAG 3\nMIXFLAG x",
         [](RPPItem& i) { EXPECT_EQ(i.mixFlag, std::nullopt); }},
        {"beat word keeps", "BEAT 1\nBEAT x", [](RPPItem& i) { EXPECT_EQ(i.beatMode, 1); }},
        {"colour with encoding", "COLOR 16777216 B",
         [](RPPItem& i) {
             EXPECT_EQ(i.color, 16777216);
             EXPECT_EQ(i.colorEncoding, "B");
         }},
        {"colour alone", "COLOR 16777216 B\nCOLOR 5",
         [](RPPItem& i) {
             EXPECT_EQ(i.color, 5);
             EXPECT_EQ(i.colorEncoding, std::nullopt);
         }},
        {"flags", "LOOP 0\nMUTE 1 0\nFADE_NEW_PARAMETERS\nSNAPOFFS 0.5\nIGUID {X}",
         [](RPPItem& i) {
             EXPECT_FALSE(i.loop);
             EXPECT_TRUE(i.muted);
             EXPECT_EQ(i.fadeNewParameters, true);
             EXPECT_EQ(i.snapoffs, 0.5);
             EXPECT_EQ(i.iguid, "{X}");
         }},
        {"MIDI offset in quarter notes", "SOFFS 1 2.5",
         [](RPPItem& i) { EXPECT_EQ(i.midiSoffsQN, 2.5); }},
        {"later SOFFS without quarter notes clears them", "SOFFS 1 2.5\nSOFFS 1",
         [](RPPItem& i) { EXPECT_EQ(i.midiSoffsQN, std::nullopt); }},
    });
}

TEST(RPPItemReaderTest, HandlesNestedBlocksByTake) {
    runCases({
        {"active volume envelope", "<VOLENV\nPT 0 1\n>",
         [](RPPItem& i) {
             EXPECT_EQ(i.volumeEnvelope, (std::vector<RPPEnvPoint>{{0, 1, 0}}));
             EXPECT_FALSE(i.inactiveTakeHasEnvOrFX);
         }},
        {"an inactive envelope counts as empty", "<VOLENV\nACT 0\nPT 0 1\n>",
         [](RPPItem& i) { EXPECT_TRUE(i.takes[0].volumeEnvelope.empty()); }},
        {"envelope of an inactive take", "TAKE\n<VOLENV\nPT 0 1\n>",
         [](RPPItem& i) {
             EXPECT_TRUE(i.volumeEnvelope.empty());
             EXPECT_TRUE(i.inactiveTakeHasEnvOrFX);
             EXPECT_EQ(i.takes[1].volumeEnvelope.size(), 1u);
         }},
        {"effects of the active take", "<TAKEFX\nWNDRECT 0 0 0 0\n>",
         [](RPPItem& i) { EXPECT_TRUE(i.hasItemFX); }},
        {"effects of an inactive take", "TAKE\n<ITEMFX\n<JS x\n>\n>",
         [](RPPItem& i) {
             EXPECT_FALSE(i.hasItemFX);
             EXPECT_TRUE(i.inactiveTakeHasEnvOrFX);
         }},
        {"unknown blocks are skipped with what they hold",
         "<STRANGE\nNAME no\n<SOURCE WAVE\n>\n>\nNAME yes",
         [](RPPItem& i) {
             EXPECT_EQ(i.name, "yes");
             EXPECT_EQ(i.takeCount, 1);
             EXPECT_EQ(i.sourceAvailability, QVXMediaAvailability::unknown);
         }},
        {"empty source", "<SOURCE EMPTY\n>",
         [](RPPItem& i) {
             EXPECT_TRUE(i.isEmptySource);
             EXPECT_TRUE(i.takes[0].isEmptySource);
         }},
        {"video source", "<SOURCE VIDEO\n>", [](RPPItem& i) { EXPECT_TRUE(i.isVideo); }},
        {"MIDI source of the active take", "<SOURCE MIDIPOOL\nHASDATA 1 960 QN\n>",
         [](RPPItem& i) {
             EXPECT_TRUE(i.isMIDI);
             EXPECT_TRUE(i.midiSourceIsPoolReference);
         }},
        {"MIDI source of an inactive take counts its take once", "TAKE\n<SOURCE MIDI\n>",
         [](RPPItem& i) {
             EXPECT_FALSE(i.isMIDI);
             EXPECT_EQ(i.takeCount, 2);
         }},
        {"first MIDI take stays MIDI when an audio take is selected",
         "<SOURCE MIDI\n>\nTAKE SEL\n<SOURCE WAVE\n>",
         [](RPPItem& i) {
             EXPECT_TRUE(i.isMIDI);
             EXPECT_EQ(i.sourceAvailability, QVXMediaAvailability::online);
         }},
    });
}

TEST(RPPItemReaderTest, UnterminatedItemLosesOnlyItsLastTake) {
    RPPTestLines lines("NAME one\nTAKE SEL\nNAME two");
    RPPItem item;
    ContainerBReader::parseItem(lines.cursor(), item);
    ASSERT_EQ(item.takes.size(), 1u);
    EXPECT_EQ(item.takes[0].name, "one");
    EXPECT_EQ(item.name, "two");
    EXPECT_EQ(item.activeTakeIndex, 1);
    EXPECT_EQ(lines.next(), "<end>");
}

}  // namespace
}  // namespace mavrelund
