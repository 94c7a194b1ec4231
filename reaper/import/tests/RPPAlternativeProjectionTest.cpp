#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reaper/import/RPPToQVXAlternativeProjection.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using RPPToQVXAlternativeProjection::plan;

const fs::path rppFixtures = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp";

RPPTake take(const std::string& file, const std::string& name = {}) {
    RPPTake t;
    t.sourceFile = file;
    t.name = name;
    return t;
}

RPPItem threeTakeItem(std::int64_t active) {
    RPPItem item;
    item.name = "item";
    item.position = 4.0;
    item.takes = {take("a.wav", "A"), take("b.wav"), take("c.wav", "C")};
    item.takes[1].playRate = 2.0;
    item.activeTakeIndex = active;
    item.takeCount = 3;
    return item;
}

TEST(RPPAlternativeProjectionTest, TakesBecomeItemsOnTakeLanes) {
    RPPTrack track;
    track.name = "Gtr";
    track.items = {threeTakeItem(2)};

    const auto byTakes = plan(track, true, true, false);
    EXPECT_TRUE(byTakes.takeMode);
    EXPECT_TRUE(byTakes.laneMode);
    EXPECT_FALSE(byTakes.realLaneMode);
    EXPECT_EQ(byTakes.mainLane, 0);
    EXPECT_EQ(byTakes.laneNames, (std::vector<std::string>{"Gtr", "Take 1", "Take 2", "Take 3"}));
    ASSERT_EQ(byTakes.items.size(), 3u);
    EXPECT_EQ(byTakes.items[0].playlistLane, 1);
    EXPECT_EQ(byTakes.items[1].playlistLane, 2);
    EXPECT_EQ(byTakes.items[2].playlistLane, 0);
    EXPECT_EQ(byTakes.items[0].name, "A");
    EXPECT_EQ(byTakes.items[1].name, "item");  // an empty take name keeps the item's
    EXPECT_EQ(byTakes.items[1].sourceFile, "b.wav");
    EXPECT_EQ(byTakes.items[1].playRate, 2.0);
    EXPECT_EQ(byTakes.items[1].position, 4.0);
    EXPECT_TRUE(byTakes.items[1].takes.empty());
    EXPECT_EQ(byTakes.items[1].takeCount, 0);

    const auto plain = plan(track, true, false, false);
    EXPECT_FALSE(plain.takeMode || plain.laneMode || plain.realLaneMode);
    EXPECT_EQ(plain.mainLane, 0);
    ASSERT_EQ(plain.items.size(), 1u);
    EXPECT_EQ(plain.items[0], track.items[0]);
}

TEST(RPPAlternativeProjectionTest, ActiveTakeIndexIsLimitedToTheTakes) {
    const struct {
        std::int64_t active;
        std::vector<std::int64_t> lanes;
    } cases[] = {{7, {1, 2, 0}}, {-1, {0, 2, 3}}, {0, {0, 2, 3}}, {1, {1, 0, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        RPPTrack track;
        track.items = {threeTakeItem(c.active)};
        const auto result = plan(track, true, true, false);
        ASSERT_EQ(result.items.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(result.items[k].playlistLane, c.lanes[k]);
    }
}

TEST(RPPAlternativeProjectionTest, MIDIItemsStayWholeAndOnlyAudioTakesStartTakeMode) {
    RPPTrack track;
    RPPItem midi = threeTakeItem(0);
    midi.isMIDI = true;
    track.items = {midi};
    const auto onlyMIDI = plan(track, true, true, false);
    EXPECT_FALSE(onlyMIDI.takeMode);

    track.items.push_back(threeTakeItem(0));
    const auto mixed = plan(track, true, true, false);
    EXPECT_TRUE(mixed.takeMode);
    ASSERT_EQ(mixed.items.size(), 4u);
    EXPECT_TRUE(mixed.items[0].isMIDI);
    EXPECT_EQ(mixed.items[0].takes.size(), 3u);
}

TEST(RPPAlternativeProjectionTest, FixedLanesFollowThePlayMask) {
    RPPTrack track;
    track.name = "T";
    track.freeMode = 2;
    track.itemLanes = 4;
    track.laneNames = {"A", "B", "C", "D"};
    track.lanePlayMask = 0b0100;
    for (bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        const auto lanes = plan(track, true, takes, false);
        EXPECT_TRUE(lanes.laneMode);
        EXPECT_TRUE(lanes.realLaneMode);
        EXPECT_FALSE(lanes.takeMode);
        EXPECT_EQ(lanes.fixedLaneCount, 4);
        EXPECT_EQ(lanes.mainLane, 2);
        EXPECT_EQ(lanes.laneNames, (std::vector<std::string>{"T.A", "T.B", "C", "T.D"}));
    }

    const auto notPlaylists = plan(track, false, true, false);
    EXPECT_FALSE(notPlaylists.laneMode);
    EXPECT_TRUE(notPlaylists.realLaneMode);

    const auto video = plan(track, true, true, true);
    EXPECT_EQ(video.laneNames, track.laneNames);

    track.lanePlayMask = 0;
    const auto silent = plan(track, true, true, false);
    EXPECT_FALSE(silent.mainLane);
    EXPECT_EQ(silent.laneNames, (std::vector<std::string>{"T.A", "T.B", "T.C", "T.D"}));

    track.laneNames = {"T.A", "", "C", "D"};
    EXPECT_EQ(plan(track, true, true, false).laneNames,
              (std::vector<std::string>{"T.A", "", "T.C", "T.D"}));
}

TEST(RPPAlternativeProjectionTest, LaneCountFromNames) {
    const struct {
        std::vector<std::string> names;
        std::int64_t lanes;
    } cases[] = {
        {{"Main", "A", "B", "A", "B"}, 3},
        {{"Main", "A", "B", "A", "C"}, 5},
        {{"A", "B"}, 2},
        {{"A", "B", "C", "D"}, 4},
        {{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        RPPTrack track;
        track.freeMode = 2;
        track.laneNames = c.names;
        EXPECT_EQ(plan(track, true, false, false).fixedLaneCount, c.lanes);
    }
}

TEST(RPPAlternativeProjectionTest, OnlyTheFirst32LanesCanPlay) {
    RPPTrack track;
    track.freeMode = 2;
    track.itemLanes = 40;
    track.lanePlayMask = 0;
    EXPECT_FALSE(plan(track, true, true, false).mainLane);
    track.lanePlayMask = 0x80000000U;
    EXPECT_EQ(plan(track, true, true, false).mainLane, 31);
}

TEST(RPPAlternativeProjectionTest, SavedProjectsWithTakesAndFixedLanes) {
    const fs::path noisefarm = rppFixtures / "noisefarm__test.RPP";
    const fs::path jettisoned = rppFixtures / "shreyasgune__jettisoned_stepstones.rpp";
    if (!fs::exists(noisefarm) || !fs::exists(jettisoned))
        GTEST_SKIP() << "fixtures absent: " << rppFixtures;

    const RPPProject withTakes = ContainerBReader::parseContentsOf(noisefarm);
    std::size_t expandedTracks = 0;
    for (const RPPTrack& track : withTakes.tracks) {
        SCOPED_TRACE(track.name);
        std::size_t expected = 0;
        std::size_t most = 0;
        for (const RPPItem& item : track.items) {
            EXPECT_EQ(item.takeCount, static_cast<std::int64_t>(item.takes.size()));
            expected += (item.takes.size() >= 2 && !item.isMIDI) ? item.takes.size() : 1;
            most = std::max(most, item.takes.size());
        }
        const auto off = plan(track, true, false, false);
        EXPECT_FALSE(off.takeMode);
        EXPECT_EQ(off.items, track.items);
        const auto on = plan(track, true, true, false);
        if (most < 2)
            continue;
        ++expandedTracks;
        EXPECT_TRUE(on.takeMode);
        EXPECT_EQ(on.mainLane, 0);
        ASSERT_EQ(on.laneNames.size(), most + 1);
        EXPECT_EQ(on.laneNames.front(), track.name);
        EXPECT_EQ(on.laneNames.back(), "Take " + std::to_string(most));
        EXPECT_EQ(on.items.size(), expected);
        // Exactly one item per expanded source item plays on the main lane.
        std::size_t onMain = 0;
        for (const auto& item : on.items)
            onMain += item.playlistLane == 0 ? 1 : 0;
        EXPECT_EQ(onMain, track.items.size());
    }
    EXPECT_GT(expandedTracks, 0u);

    const RPPProject lanes = ContainerBReader::parseContentsOf(jettisoned);
    std::size_t fixedTracks = 0;
    for (const RPPTrack& track : lanes.tracks) {
        if (track.freeMode != 2)
            continue;
        SCOPED_TRACE(track.name);
        ++fixedTracks;
        for (bool takes : {true, false}) {
            const auto result = plan(track, true, takes, false);
            EXPECT_FALSE(result.takeMode);  // no item of these tracks has several takes
            if (result.fixedLaneCount >= 2) {
                EXPECT_TRUE(result.laneMode && result.realLaneMode);
            } else {
                EXPECT_FALSE(result.laneMode || result.realLaneMode);
                EXPECT_EQ(result.mainLane, 0);
                EXPECT_EQ(result.laneNames, track.laneNames);
            }
            EXPECT_EQ(result.items, track.items);
        }
    }
    EXPECT_GT(fixedTracks, 0u);
}

}  // namespace
}  // namespace mavrelund
