#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/QVXTrack.hpp"
#include "reaper/import/RPPLaneProjection.hpp"

namespace mavrelund {
namespace {

using namespace RPPToQVXAdapter;

QVXNestedClip clip(std::int64_t start, std::int64_t end, const std::string& file = "a") {
    QVXNestedClip c;
    c.start = start;
    c.end = end;
    c.sourceFile = file;
    return c;
}

LaneProjectionInputs fourLanes() {
    LaneProjectionInputs in;
    in.laneMode = true;
    in.realLaneMode = true;
    in.playlistsFromLanes = true;
    in.fixedLaneCount = 4;
    in.mainLane = 2;
    in.planLaneNames = {"T.A", "", "C", "T.D"};
    in.trackLaneNames = {"A", "", "C", "D"};
    in.lanePlayMask = 0b0100;
    in.identityBase = "{TRACK}";
    in.producedCount = 1;
    return in;
}

std::vector<std::string> playlistNames(const QVXTrack& track) {
    std::vector<std::string> names;
    for (const auto& p : track.playlists)
        names.push_back(p.name);
    return names;
}

TEST(RPPLaneProjectionTest, FixedLanesBecomePlaylistsAndAlternatives) {
    QVXTrack track;
    track.clips = {clip(0, 10)};  // lane 2, the playing one
    const LaneClipTable lanes = {{0, {{0, {clip(0, 5)}}, {3, {clip(20, 30)}}}}};
    const LaneClipTable alternatives = {{0, {{1, {clip(40, 50)}}}}};
    const auto out = projectLanes({track}, lanes, alternatives, fourLanes());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].activePlaylistIndex, 2);
    EXPECT_EQ(out[0].clips.size(), 1u);
    // The empty lane keeps its plan name even when that is empty.
    EXPECT_EQ(playlistNames(out[0]), (std::vector<std::string>{"T.A", "T.D", ""}));
    EXPECT_TRUE(out[0].playlists[2].clips.empty());
    ASSERT_TRUE(out[0].alternatives);
    const auto& alt = *out[0].alternatives;
    ASSERT_EQ(alt.identities.size(), 4u);
    EXPECT_EQ(alt.identities[3].id, "{TRACK}/lane3");
    EXPECT_EQ(alt.identities[0].name, "A");  // the track's own lane names
    EXPECT_EQ(alt.playback, QVXAlternativePlayback::laneSet({"{TRACK}/lane2"}));
    ASSERT_EQ(alt.audio.size(), 4u);
    EXPECT_EQ(alt.audio[1].clips.size(), 1u);
    EXPECT_TRUE(alt.audio[0].clips.empty());

    // Without clips of its own, the track takes the first kept lane's clips.
    const auto empty = projectLanes({QVXTrack{}}, lanes, {}, fourLanes());
    EXPECT_EQ(empty[0].clips.size(), 1u);
    EXPECT_EQ(empty[0].clips[0].end, 5);
    EXPECT_EQ(playlistNames(empty[0]), (std::vector<std::string>{"T.D", ""}));

    // No playing lane: every lane with clips is a playlist.
    auto silent = fourLanes();
    silent.mainLane.reset();
    silent.lanePlayMask = 0;
    const auto none = projectLanes({track}, lanes, {}, silent);
    EXPECT_FALSE(none[0].activePlaylistIndex);
    EXPECT_EQ(playlistNames(none[0]), (std::vector<std::string>{"T.A", "T.D", "", "C"}));
    EXPECT_EQ(none[0].alternatives->playback, QVXAlternativePlayback::laneSet({}));
}

TEST(RPPLaneProjectionTest, TakeLanesAndVideo) {
    LaneProjectionInputs in;
    in.laneMode = true;
    in.takeMode = true;
    in.mainLane = 0;
    in.planLaneNames = {"Gtr", "Take 1", "Take 2", "Take 3"};
    in.identityBase = "{G}";
    in.producedCount = 1;
    const auto out = projectLanes({QVXTrack{}}, {{0, {{1, {clip(0, 5)}}}}}, {}, in);
    EXPECT_FALSE(out[0].alternatives);  // no audio alternatives from takes
    EXPECT_EQ(playlistNames(out[0]), std::vector<std::string>{});  // lane 1 filled the track

    QVXTrack video;
    video.id = "V";
    video.name = "Video";
    in.videoTrackIndex = 1;
    in.sampleRate = 48000;
    in.frameRateMode = 2;
    const LaneClipTable videoClips = {{1, {{2, {clip(48000, 96000, "clip.mov")}}}}};
    const auto withVideo = projectLanes({QVXTrack{}, video}, {}, videoClips, in);
    ASSERT_TRUE(withVideo[1].alternatives);
    const auto& alt = *withVideo[1].alternatives;
    ASSERT_EQ(alt.identities.size(), 4u);
    EXPECT_EQ(alt.identities[3].id, "{G}/take-lane3");
    EXPECT_EQ(alt.playback, QVXAlternativePlayback::single(0));
    ASSERT_EQ(alt.video.size(), 4u);
    ASSERT_EQ(alt.video[2].clips.size(), 1u);
    const QVXVideoClip& v = alt.video[2].clips[0];
    EXPECT_EQ(v.timelineStartFrames, 24);
    EXPECT_EQ(v.durationFrames, 24);
    EXPECT_EQ(v.playlistName, "Take 2");
    EXPECT_EQ(v.trackID, "V");
    EXPECT_EQ(withVideo[1].playlistOrder,
              (std::vector<std::string>{"Gtr", "Take 1", "Take 2", "Take 3"}));
}

TEST(RPPLaneProjectionTest, OnlyTheFirst32LanesCanPlay) {
    auto in = fourLanes();
    in.fixedLaneCount = 40;
    in.lanePlayMask = 0xFFFFFFFFU;
    const auto out = projectLanes({QVXTrack{}}, {}, {}, in);
    const auto& playback =
        std::get<QVXAlternativePlayback::LaneSet>(out[0].alternatives->playback.value);
    EXPECT_EQ(playback.playingIDs.size(), 32u);
}

}  // namespace
}  // namespace mavrelund
