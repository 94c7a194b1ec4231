#include "core/layering/QVXOverlapQueries.hpp"

#include "core/layering/QVXClipNeighbours.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

// "Café" spelt with a precomposed letter and with a combining accent is one playlist.
TEST(QVXOverlapQueries, CanonicallyEquivalentPlaylistsAreOnePlace) {
    const std::string composed = "Caf\u00e9";
    const std::string decomposed = "Cafe\u0301";
    std::vector<QVXNestedClip> clips = {placed(0, 10, composed, 0), placed(5, 15, decomposed, 0),
                                        placed(0, 10, decomposed, 0)};
    EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(0, 3, 0, clips, true),
              (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(QVXTrackClips::isCoveredByAnotherClip(0, 3, 2, clips));
    EXPECT_EQ(QVXTrackClips::clipIndicesByOwner({0, 1, 2}, clips).size(), 1u);
    EXPECT_EQ(QVXTrackClips::Owner::of(decomposed, 0, decomposed),
              QVXTrackClips::Owner::of(composed, 0, composed));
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

TEST(QVXOverlapQueries, WindowAwayFromTheClipIsStillAnsweredByNeighbours) {
    // Clip 1 covers the asked window from above without meeting clip 0 at all.
    const std::vector<QVXNestedClip> clips = {window(0, 10, 1), window(50, 100, 2)};
    const QVXTrackClips::QVXClipNeighbours neighbours(clips);
    for (const auto& w : {window(60, 70), window(70, 60), window(10, 10)}) {
        SCOPED_TRACE(std::to_string(w.start) + " ..< " + std::to_string(w.end));
        EXPECT_EQ(QVXTrackClips::isWindowCoveredFromAbove(0, 2, clips, 0, w, neighbours),
                  QVXTrackClips::isWindowCoveredFromAbove(0, 2, clips, 0, w));
    }
    EXPECT_TRUE(
        QVXTrackClips::isWindowCoveredFromAbove(0, 2, clips, 0, window(60, 70), neighbours));
}

// The neighbour overloads must answer exactly as the scans over the index range, for every
// range (clipped or not), every asked index (in the list or not) and odd windows: empty,
// backward, touching and equal ones.
TEST(QVXOverlapQueries, NeighbourOverloadsAgreeWithRangeScans) {
    std::mt19937_64 random(4214);
    auto pick = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const std::optional<std::string> playlists[] = {std::nullopt, "A", "B"};
    const std::optional<std::int64_t> lanes[] = {std::nullopt, 0, 1};
    std::int64_t found[3] = {0, 0, 0};
    for (int list = 0; list < 1500; ++list) {
        std::vector<QVXNestedClip> clips(static_cast<std::size_t>(pick(0, 12)));
        for (auto& clip : clips) {
            clip.start = pick(0, 12) * 5;
            clip.end = clip.start + pick(-2, 6) * 5;
            if (pick(0, 1) == 0)
                clip.playbackPriority = pick(0, 2);
            // Mostly one place, so that clips do cover each other.
            clip.playlistName = playlists[std::max<std::int64_t>(0, pick(-2, 2))];
            clip.chanTargetLane = lanes[std::max<std::int64_t>(0, pick(-2, 2))];
            if (pick(0, 2) == 0)
                clip.sourceEventID = "e";
        }
        const QVXTrackClips::QVXClipNeighbours neighbours(clips);
        const auto n = static_cast<std::int64_t>(clips.size());
        for (int ask = 0; ask < 20; ++ask) {
            const std::int64_t first = pick(-3, n + 2);
            const std::int64_t last = pick(-3, n + 3);
            const std::int64_t index = pick(-1, n);
            const bool samePlace = pick(0, 1) == 1;
            QVXNestedClip w;
            if (index >= 0 && index < n && pick(0, 2) > 0) {
                // A piece of the asked clip, as the layering asks.
                const auto& clip = clips[static_cast<std::size_t>(index)];
                w.start = pick(std::min(clip.start, clip.end), std::max(clip.start, clip.end));
                w.end = pick(w.start, std::max(w.start, std::max(clip.start, clip.end)));
            } else {
                w.start = pick(0, 12) * 5;
                w.end = w.start + pick(-2, 4) * 5;
            }
            SCOPED_TRACE("list " + std::to_string(list) + ", range " + std::to_string(first) +
                         " ..< " + std::to_string(last) + ", index " + std::to_string(index));
            const auto later =
                QVXTrackClips::laterOverlappingClipIndices(first, last, index, clips, samePlace);
            EXPECT_EQ(QVXTrackClips::laterOverlappingClipIndices(first, last, index, clips,
                                                                 samePlace, neighbours),
                      later);
            const bool covered = QVXTrackClips::isCoveredByAnotherClip(first, last, index, clips);
            EXPECT_EQ(QVXTrackClips::isCoveredByAnotherClip(first, last, index, clips, neighbours),
                      covered);
            const bool above =
                QVXTrackClips::isWindowCoveredFromAbove(first, last, clips, index, w);
            EXPECT_EQ(
                QVXTrackClips::isWindowCoveredFromAbove(first, last, clips, index, w, neighbours),
                above);
            found[0] += !later.empty();
            found[1] += covered;
            found[2] += above;
        }
    }
    // Each query must have answered yes often enough for the comparison to mean something.
    EXPECT_GT(found[0], 1000);
    EXPECT_GT(found[1], 300);
    EXPECT_GT(found[2], 1000);
}

TEST(QVXOverlapQueries, ExcludingIndicesAgreesWithALinearSearch) {
    std::mt19937_64 random(943);
    auto pick = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<QVXNestedClip> clips;
        for (std::int64_t i = pick(0, 10); i > 0; --i)
            clips.push_back(window(pick(0, 50), pick(0, 50)));
        // Duplicates, negative indices and indices past the end among them.
        std::vector<std::int64_t> indices;
        for (std::int64_t i = pick(0, 12); i > 0; --i)
            indices.push_back(pick(-2, static_cast<std::int64_t>(clips.size()) + 2));
        std::vector<std::pair<std::int64_t, QVXNestedClip>> expected;
        for (std::size_t i = 0; i < clips.size(); ++i)
            if (std::find(indices.begin(), indices.end(), static_cast<std::int64_t>(i)) ==
                indices.end())
                expected.emplace_back(static_cast<std::int64_t>(i), clips[i]);
        SCOPED_TRACE(round);
        EXPECT_TRUE(QVXTrackClips::clipsExcludingIndices(clips, indices) == expected);
    }
    const std::vector<QVXNestedClip> many(10000, window(0, 10));
    std::vector<std::int64_t> odd;
    for (std::int64_t i = 9999; i >= 0; i -= 2)
        odd.push_back(i);
    const auto evens = QVXTrackClips::clipsExcludingIndices(many, odd);
    ASSERT_EQ(evens.size(), 5000u);
    EXPECT_EQ(evens.front().first, 0);
    EXPECT_EQ(evens.back().first, 9998);
}

}  // namespace
}  // namespace mavrelund
