#include "core/layering/QVXPTXRowPlanner.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using QVXTrackClips::planPTXRows;

QVXNestedClip window(std::int64_t start, std::int64_t end) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    return clip;
}

QVXFade fade(std::string direction, std::int64_t start, std::int64_t duration) {
    QVXFade result;
    result.direction = std::move(direction);
    result.start = start;
    result.duration = duration;
    return result;
}

const std::vector<QVXTrackClips::IndexPair> somePairs = {{0, 1}};

TEST(QVXPTXRowPlanner, ClipOverAnotherBecomesTwoPiecesAndALayer) {
    const std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
    std::set<std::int64_t> kept;
    const auto result = planPTXRows("ptx", somePairs, "rpp", clips, kept);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2u);
    QVXPTXRowPlan a;
    a.order = 0;
    a.edge = 2;
    a.link = 8;
    a.layer = 0;
    a.continuations = {{60, 3, 2}};
    QVXPTXRowPlan b;
    b.order = 40;
    b.edge = 1;
    b.link = 0;
    b.layer = 1;
    EXPECT_EQ((*result)[0].start, 0);
    EXPECT_EQ((*result)[0].ptxRowPlan, a);
    EXPECT_EQ((*result)[1].ptxRowPlan, b);
    EXPECT_EQ(kept, (std::set<std::int64_t>{0, 1}));
}

TEST(QVXPTXRowPlanner, GivesNothingWithoutWork) {
    std::set<std::int64_t> kept = {42};
    const std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
    EXPECT_FALSE(planPTXRows("rpp", somePairs, "rpp", clips, kept));
    EXPECT_FALSE(planPTXRows("ptx", {}, "rpp", clips, kept));
    EXPECT_EQ(kept, (std::set<std::int64_t>{42}));
}

TEST(QVXPTXRowPlanner, KeepsClipsOnTopSomewhereAndClearsOldPlans) {
    std::vector<QVXNestedClip> clips = {window(0, 50), window(50, 100), window(200, 200),
                                        window(0, 100)};
    clips[0].ptxRowPlan = QVXPTXRowPlan{};
    clips[3].chanTargetLane = 1;  // another lane never conflicts
    std::set<std::int64_t> kept;
    const auto result = planPTXRows("ptx", somePairs, "rpp", clips, kept);
    ASSERT_TRUE(result);
    EXPECT_EQ(kept, (std::set<std::int64_t>{0, 1, 3}));
    for (const auto& clip : *result)
        EXPECT_FALSE(clip.ptxRowPlan);
}

TEST(QVXPTXRowPlanner, CoveredClipIsLeftOut) {
    // Clip 1 wins by priority wherever the two overlap.
    std::vector<QVXNestedClip> clips = {window(40, 60), window(0, 100)};
    clips[0].playbackPriority = 1;
    clips[1].playbackPriority = 2;
    std::set<std::int64_t> kept;
    const auto result = planPTXRows("ptx", somePairs, "ptx", clips, kept);
    ASSERT_TRUE(result);
    EXPECT_EQ(kept, (std::set<std::int64_t>{1}));
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ(result->front().start, 0);
}

TEST(QVXPTXRowPlanner, GiveUpCases) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::string source;
        bool planned;
    };
    std::vector<Case> cases;
    {
        std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
        clips[1].muted = true;
        cases.push_back({"muted conflicting clip from REAPER", clips, "rpp", false});
        for (const char* source : {"ptx", "cpr", "npr"})
            cases.push_back({"muted conflicting clip from a trusted source", clips, source, true});
    }
    {
        std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
        clips[1].fades = {fade("fade_in", 40, 5)};
        cases.push_back({"fade in on top at its own start", clips, "rpp", true});
        // Clip 1 runs on to 120 but clip 0, of higher priority, hides its start.
        clips[0].playbackPriority = 2;
        clips[1].playbackPriority = 1;
        clips[1].end = 120;
        cases.push_back({"fade in hidden under another clip", clips, "rpp", false});
    }
    {
        std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
        for (auto& clip : clips)
            clip.layeredByPriority = true;
        clips[0].playbackPriority = 5;
        clips[1].playbackPriority = 300;
        cases.push_back({"priority layer beyond a byte", clips, "rpp", false});
    }
    {
        // Two clips that share a crossfade do not conflict, but the earlier one must carry a
        // crossfade reaching from the later start to its own end.
        std::vector<QVXNestedClip> clips = {window(0, 100), window(50, 150)};
        QVXFade curves = fade("crossfade", 60, 30);
        curves.crossfadeCurves = QVXCrossfadeCurves{};
        clips[0].fades = {curves};
        clips[1].fades = {curves};
        cases.push_back({"shared crossfade not covering the overlap", clips, "rpp", false});
        clips[0].fades = {fade("crossfade", 50, 50)};
        clips[1].fades = {};
        cases.push_back({"shared crossfade covering the overlap", clips, "rpp", true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.source);
        std::set<std::int64_t> kept;
        EXPECT_EQ(planPTXRows("ptx", somePairs, c.source, c.clips, kept).has_value(), c.planned);
    }
}

TEST(QVXPTXRowPlanner, LayersFromPriorities) {
    std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
    for (auto& clip : clips)
        clip.layeredByPriority = true;
    clips[0].playbackPriority = 5;
    clips[1].playbackPriority = 3;
    std::set<std::int64_t> kept;
    // Clip 0 has the higher priority and covers clip 1 wholly.
    const auto result = planPTXRows("ptx", somePairs, "rpp", clips, kept);
    ASSERT_TRUE(result);
    EXPECT_EQ(kept, (std::set<std::int64_t>{0}));
    ASSERT_TRUE(result->front().ptxRowPlan);
    EXPECT_EQ(result->front().ptxRowPlan->layer, 5);
    EXPECT_TRUE(result->front().ptxRowPlan->continuations.empty());

    clips[0].end = 50;
    const auto layered = planPTXRows("ptx", somePairs, "rpp", clips, kept);
    ASSERT_TRUE(layered);
    ASSERT_EQ(layered->size(), 2u);
    EXPECT_EQ(layered->at(0).ptxRowPlan->layer, 5);
    EXPECT_EQ(layered->at(1).ptxRowPlan->layer, 3);
}

TEST(QVXPTXRowPlanner, CrossfadeIntoAHigherLayer) {
    // a crossfades into b and is on top during the crossfade; c sits on a, and b lies over e.
    std::vector<QVXNestedClip> clips = {window(0, 100), window(80, 200), window(20, 40),
                                        window(150, 250)};
    clips[0].fades = {fade("crossfade", 80, 20)};
    const std::int64_t priorities[] = {5, 3, 9, 1};
    for (std::size_t i = 0; i < clips.size(); ++i)
        clips[i].playbackPriority = priorities[i];
    std::set<std::int64_t> kept;
    const auto result = planPTXRows("ptx", somePairs, "rpp", clips, kept);
    ASSERT_TRUE(result);
    auto plan = [](std::int64_t order, std::uint8_t edge, std::uint8_t link, std::uint8_t layer,
                   std::vector<QVXPTXRowPlan::Continuation> continuations,
                   std::optional<std::uint8_t> endFadeLayer) {
        QVXPTXRowPlan p;
        p.order = order;
        p.edge = edge;
        p.link = link;
        p.layer = layer;
        p.continuations = std::move(continuations);
        p.endFadeLayer = endFadeLayer;
        return p;
    };
    ASSERT_EQ(result->size(), 4u);
    EXPECT_EQ(result->at(0).ptxRowPlan, plan(0, 2, 8, 0, {{40, 3, 2}}, 1));
    EXPECT_EQ(result->at(1).ptxRowPlan, plan(20, 1, 0, 1, {}, std::nullopt));
    EXPECT_EQ(result->at(2).ptxRowPlan, plan(100, 1, 0, 1, {}, std::nullopt));
    EXPECT_EQ(result->at(3).ptxRowPlan, plan(200, 3, 0, 0, {}, std::nullopt));
    EXPECT_EQ(kept, (std::set<std::int64_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace mavrelund
