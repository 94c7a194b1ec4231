#include "core/layering/QVXCrossfadeClamp.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace mavrelund {
namespace {

QVXNestedClip clip(std::string pool, std::int64_t start, std::int64_t end, std::int64_t sourceIn,
                   std::optional<std::string> event = std::nullopt) {
    QVXNestedClip result;
    result.sourcePoolID = std::move(pool);
    result.start = start;
    result.end = end;
    result.sourceIn = sourceIn;
    result.sourceEventID = std::move(event);
    return result;
}

QVXFade crossfade(std::int64_t start, std::int64_t duration) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.start = start;
    fade.duration = duration;
    return fade;
}

TEST(QVXSilentClipOmission, PastTheEndMeansSourceInAtOrBeyondTheLength) {
    struct Case {
        const char* name;
        double length;
        bool leftOut;
    };
    const Case cases[] = {
        {"source in equals the length", 1000, true},
        {"one sample less", 1001, false},
        {"negative length", -1, false},
        {"infinite length", INFINITY, false},
        {"not a number", std::nan(""), false},
        {"zero length", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QVXNestedClip> clips = {clip("a", 0, 10, 1000)};
        std::set<std::string> events;
        std::int64_t count = 0;
        QVXTrackClips::omitClipsPastMediaEnd(clips, {{"a", c.length}}, events, count);
        EXPECT_EQ(clips.empty(), c.leftOut);
        EXPECT_EQ(count, c.leftOut ? 1 : 0);
    }
}

TEST(QVXSilentClipOmission, SessionCountsEventsOncePerTrackAndTakesOnce) {
    QVXSession session;
    QVXTrack first("1", "A");
    first.clips = {clip("gone", 0, 10, 50, "e1"), clip("gone", 20, 30, 50, "e1"),
                   clip("gone", 40, 50, 50, ""), clip("gone", 60, 70, 50), clip("ok", 80, 90, 0)};
    QVXTrack second("2", "B");
    second.clips = {clip("gone", 0, 10, 50, "e1")};
    QVXNestedClip holder = clip("gone", 100, 200, 50);
    holder.alternatives = QVXClipAlternatives{};
    QVXTake fresh;
    fresh.clip = clip("gone", 100, 200, 60);
    QVXTake counted;
    counted.clip = clip("gone", 100, 200, 60);
    counted.clip->placementOmitted = true;
    QVXTake fine;
    fine.clip = clip("ok", 100, 200, 0);
    holder.alternatives->takes = {fresh, counted, fine};
    second.playlists = {QVXPlaylist{"p", {holder}, std::nullopt}};
    session.tracks = {first, second};

    const auto notice = omitClipsPastMediaEnd(session, {{"gone", 10}, {"ok", 1000}});
    ASSERT_TRUE(notice);
    // Track A: e1 once, the empty id and the clip without id one each; track B: e1 again and
    // the fresh take.
    EXPECT_EQ(notice->affectedCount, 5);
    EXPECT_EQ(notice->problem, "clip.silentPastEnd");
    EXPECT_EQ(notice->message,
              "5 clips that played only silence past the end of their audio file were left out");
    ASSERT_EQ(session.tracks[0].clips.size(), 1u);
    EXPECT_TRUE(session.tracks[1].clips.empty());
    const auto& kept = session.tracks[1].playlists[0].clips;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].placementOmitted);
    EXPECT_TRUE(kept[0].alternatives->takes[0].clip->placementOmitted);
    EXPECT_FALSE(kept[0].alternatives->takes[2].clip->placementOmitted);

    QVXSession clean;
    clean.tracks = {QVXTrack("1", "A")};
    clean.tracks[0].clips = {clip("ok", 0, 10, 0)};
    EXPECT_FALSE(omitClipsPastMediaEnd(clean, {{"ok", 1000}}));
}

TEST(QVXSilentClipOmission, SharedCrossfadeLeavesTheOneNeighbour) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::size_t neighbourFades;
    };
    QVXNestedClip gone = clip("gone", 100, 200, 50);
    gone.fades = {crossfade(80, 20)};
    QVXNestedClip neighbour = clip("ok", 0, 100 + 10, 0);
    QVXFade shared = crossfade(80, 20);
    shared.crossfadeSide = QVXCrossfadeSide::outgoing;
    neighbour.fades = {shared, crossfade(0, 10)};
    QVXNestedClip sameStart = neighbour;
    sameStart.start = 100;
    QVXNestedClip second = neighbour;
    second.start = 50;
    QVXNestedClip goneNeighbour = neighbour;
    goneNeighbour.sourcePoolID = "gone";
    goneNeighbour.sourceIn = 50;
    const Case cases[] = {
        {"one neighbour loses the crossfade", {neighbour, gone}, 1},
        {"two neighbours keep theirs", {neighbour, gone, second}, 2},
        {"a neighbour starting together keeps it", {sameStart, gone}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clips = c.clips;
        std::set<std::string> events;
        std::int64_t count = 0;
        QVXTrackClips::omitClipsPastMediaEnd(clips, {{"gone", 10}, {"ok", 1000}}, events, count);
        ASSERT_EQ(clips.size(), c.clips.size() - 1);
        EXPECT_EQ(clips[0].fades.size(), c.neighbourFades);
    }
    auto both = std::vector<QVXNestedClip>{goneNeighbour, gone};
    std::set<std::string> events;
    std::int64_t count = 0;
    QVXTrackClips::omitClipsPastMediaEnd(both, {{"gone", 10}}, events, count);
    EXPECT_TRUE(both.empty());
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace mavrelund
