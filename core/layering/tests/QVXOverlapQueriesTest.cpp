#include "core/layering/QVXOverlapQueries.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXNestedClip window(std::int64_t start, std::int64_t end,
                     std::optional<std::int64_t> priority = std::nullopt) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    clip.playbackPriority = priority;
    return clip;
}

QVXNestedClip placed(std::int64_t start, std::int64_t end, std::optional<std::string> playlist,
                     std::optional<std::int64_t> lane) {
    QVXNestedClip clip = window(start, end);
    clip.playlistName = std::move(playlist);
    clip.chanTargetLane = lane;
    return clip;
}

TEST(QVXOverlapQueries, OwnersSeparatePlaylistsAndLanes) {
    const std::vector<QVXNestedClip> clips = {
        placed(0, 1, "A", 0), placed(0, 1, "A", 1), placed(0, 1, std::nullopt, std::nullopt),
        placed(5, 6, std::nullopt, std::nullopt), placed(0, 1, "A", 0)};
    const auto owners = QVXTrackClips::clipIndicesByOwner({4, 0, 1, 2, 3, 9}, clips);
    ASSERT_EQ(owners.size(), 3u);
    using Owner = QVXTrackClips::Owner;
    EXPECT_EQ(owners.at(Owner{"A", 0, ""}), (std::vector<std::int64_t>{4, 0}));
    EXPECT_EQ(owners.at(Owner{"A", 1, ""}), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(owners.at(Owner{std::nullopt, std::nullopt, ""}), (std::vector<std::int64_t>{2, 3}));
    EXPECT_NE(std::hash<Owner>{}(Owner{"A", 0, ""}),
              std::hash<Owner>{}(Owner{"A", std::nullopt, ""}));
}

TEST(QVXOverlapQueries, TouchingClipsNeverOverlap) {
    const std::vector<QVXNestedClip> clips = {window(0, 10), window(10, 20), window(5, 15)};
    EXPECT_TRUE(QVXTrackClips::overlapsNone({window(10, 20)}, clips, 0));
    EXPECT_FALSE(QVXTrackClips::overlapsNone({window(9, 20)}, clips, 0));
    EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(0, 3, 0, clips, false),
              (std::vector<std::int64_t>{2}));
    EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(0, 3, 2, clips, false),
              (std::vector<std::int64_t>{}));
    EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(-5, 100, 1, clips, false),
              (std::vector<std::int64_t>{2}));
}

TEST(QVXOverlapQueries, LaterOverlappingHonoursPlaceAndEvents) {
    std::vector<QVXNestedClip> clips = {placed(0, 10, "A", 0), placed(5, 15, "B", 0),
                                        placed(5, 15, "A", 1), placed(5, 15, "A", 0)};
    clips[0].sourceEventID = "e";
    clips[2].sourceEventID = "e";
    EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(0, 4, 0, clips, false),
              (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(0, 4, 0, clips, true),
              (std::vector<std::int64_t>{3}));
}

TEST(QVXOverlapQueries, CoveredByAnotherClip) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        bool zeroCovered;
    };
    const Case cases[] = {
        {"identical windows", {window(0, 10), window(0, 10)}, true},
        {"lower priority asked, covering clip higher", {window(2, 8, 1), window(0, 10, 2)}, true},
        {"higher priority asked", {window(2, 8, 2), window(0, 10, 1)}, false},
        {"other playlist",
         {placed(2, 8, "A", std::nullopt), placed(0, 10, "B", std::nullopt)},
         false},
        {"other lane", {placed(2, 8, std::nullopt, 0), placed(0, 10, std::nullopt, 1)}, false},
        {"partial cover", {window(2, 12), window(0, 10)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::isCoveredByAnotherClip(0, 2, 0, c.clips), c.zeroCovered);
    }
    const std::vector<QVXNestedClip> same = {window(0, 10), window(0, 10)};
    EXPECT_TRUE(QVXTrackClips::isCoveredByAnotherClip(0, 2, 1, same));
}

TEST(QVXOverlapQueries, WindowCoveredFromAbove) {
    const std::vector<QVXNestedClip> clips = {window(0, 100), window(0, 100), window(50, 60, 1),
                                              window(40, 70, 2)};
    EXPECT_TRUE(QVXTrackClips::isWindowCoveredFromAbove(0, 2, clips, 0, window(10, 20)));
    EXPECT_FALSE(QVXTrackClips::isWindowCoveredFromAbove(0, 2, clips, 1, window(10, 20)));
    // Different windows: the higher priority lies above, whatever the starts.
    EXPECT_TRUE(QVXTrackClips::isWindowCoveredFromAbove(3, 4, clips, 2, window(50, 60)));
    EXPECT_FALSE(QVXTrackClips::isWindowCoveredFromAbove(2, 3, clips, 3, window(50, 60)));
}

TEST(QVXOverlapQueries, PairQueries) {
    std::vector<QVXNestedClip> clips = {window(0, 100), window(50, 150), window(120, 200)};
    clips[1].overlapMode = QVXAudioOverlapMode::laterReplace;
    const std::vector<QVXTrackClips::IndexPair> pairs = {{0, 1}, {1, 2}};
    EXPECT_TRUE(QVXTrackClips::pairsAllUnmuted({}, clips));
    EXPECT_FALSE(QVXTrackClips::hasSimultaneousPairWithoutCrossfade({}, clips));
    EXPECT_TRUE(QVXTrackClips::pairsAllUnmuted(pairs, clips));
    EXPECT_EQ(QVXTrackClips::simultaneousUnmutedPairs(pairs, clips),
              (std::vector<QVXTrackClips::IndexPair>{{1, 2}}));
    EXPECT_TRUE(QVXTrackClips::hasSimultaneousPairWithoutCrossfade(pairs, clips));
    clips[2].muted = true;
    EXPECT_FALSE(QVXTrackClips::pairsAllUnmuted(pairs, clips));
    EXPECT_FALSE(QVXTrackClips::hasSimultaneousPairWithoutCrossfade(pairs, clips));

    clips[0].fades = {QVXFade{}};
    clips[0].fades[0].direction = "crossfade";
    clips[0].fades[0].start = 50;
    clips[0].fades[0].duration = 50;
    EXPECT_EQ(QVXTrackClips::pairsWithoutSharedCrossfade(pairs, clips),
              (std::vector<QVXTrackClips::IndexPair>{{1, 2}}));
    EXPECT_EQ(QVXTrackClips::pairsWithoutSharedCrossfade({{0, 7}}, clips),
              (std::vector<QVXTrackClips::IndexPair>{}));
}

TEST(QVXOverlapQueries, ExcludingIndicesByStartAndPlainLayout) {
    const std::vector<QVXNestedClip> clips = {window(30, 40), window(10, 20), window(10, 15)};
    const auto rest = QVXTrackClips::clipsExcludingIndices(clips, {1});
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].first, 0);
    EXPECT_EQ(rest[1].first, 2);
    EXPECT_EQ(QVXTrackClips::clipIndicesByStart(0, 3, clips), (std::vector<std::int64_t>{1, 2, 0}));

    QVXTrack track("1", "T");
    track.clips = clips;
    EXPECT_TRUE(QVXTrackClips::hasPlainClipLayout(track));
    QVXTrack withPlaylist = track;
    withPlaylist.playlists = {QVXPlaylist{"p", {}, std::nullopt}};
    EXPECT_FALSE(QVXTrackClips::hasPlainClipLayout(withPlaylist));
    QVXTrack versions = track;
    versions.alternatives = QVXTrackAlternatives{};
    versions.alternatives->identities.resize(2);
    EXPECT_FALSE(QVXTrackClips::hasPlainClipLayout(versions));
    QVXTrack laned = track;
    laned.clips[2].chanTargetLane = 0;
    EXPECT_FALSE(QVXTrackClips::hasPlainClipLayout(laned));
}

}  // namespace
}  // namespace mavrelund
