#include "core/layering/QVXPTXRowPlanner.hpp"

#include "core/layering/tests/QVXPTXRowPlannerReference.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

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

// The raw text of a source format, empty for an unknown one.
std::string sourceText(std::optional<DAWFormat> source) {
    return source ? std::string(toRaw(*source)) : std::string();
}

TEST(QVXPTXRowPlanner, ClipOverAnotherBecomesTwoPiecesAndALayer) {
    const std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
    std::set<std::int64_t> kept;
    const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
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
    EXPECT_FALSE(planPTXRows(DAWFormat::rpp, somePairs, DAWFormat::rpp, clips, kept));
    EXPECT_FALSE(planPTXRows(DAWFormat::ptx, {}, DAWFormat::rpp, clips, kept));
    EXPECT_EQ(kept, (std::set<std::int64_t>{42}));
}

TEST(QVXPTXRowPlanner, KeepsClipsOnTopSomewhereAndClearsOldPlans) {
    std::vector<QVXNestedClip> clips = {window(0, 50), window(50, 100), window(200, 200),
                                        window(0, 100)};
    clips[0].ptxRowPlan = QVXPTXRowPlan{};
    clips[3].chanTargetLane = 1;  // another lane never conflicts
    std::set<std::int64_t> kept;
    const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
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
    const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::ptx, clips, kept);
    ASSERT_TRUE(result);
    EXPECT_EQ(kept, (std::set<std::int64_t>{1}));
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ(result->front().start, 0);
}

TEST(QVXPTXRowPlanner, GiveUpCases) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::optional<DAWFormat> source;
        bool planned;
    };
    std::vector<Case> cases;
    {
        std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
        clips[1].muted = true;
        cases.push_back({"muted conflicting clip from REAPER", clips, DAWFormat::rpp, false});
        cases.push_back(
            {"muted conflicting clip from an unknown source", clips, std::nullopt, false});
        for (const DAWFormat source : {DAWFormat::ptx, DAWFormat::cpr, DAWFormat::npr})
            cases.push_back({"muted conflicting clip from a trusted source", clips, source, true});
    }
    {
        std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
        clips[1].fades = {fade("fade_in", 40, 5)};
        cases.push_back({"fade in on top at its own start", clips, DAWFormat::rpp, true});
        // Clip 1 runs on to 120 but clip 0, of higher priority, hides its start.
        clips[0].playbackPriority = 2;
        clips[1].playbackPriority = 1;
        clips[1].end = 120;
        cases.push_back({"fade in hidden under another clip", clips, DAWFormat::rpp, false});
    }
    {
        std::vector<QVXNestedClip> clips = {window(0, 100), window(40, 60)};
        for (auto& clip : clips)
            clip.layeredByPriority = true;
        clips[0].playbackPriority = 5;
        clips[1].playbackPriority = 300;
        cases.push_back({"priority layer beyond a byte", clips, DAWFormat::rpp, false});
    }
    {
        // Two clips that share a crossfade do not conflict, but the earlier one must carry a
        // crossfade reaching from the later start to its own end.
        std::vector<QVXNestedClip> clips = {window(0, 100), window(50, 150)};
        QVXFade curves = fade("crossfade", 60, 30);
        curves.crossfadeCurves = QVXCrossfadeCurves{};
        clips[0].fades = {curves};
        clips[1].fades = {curves};
        cases.push_back(
            {"shared crossfade not covering the overlap", clips, DAWFormat::rpp, false});
        clips[0].fades = {fade("crossfade", 50, 50)};
        clips[1].fades = {};
        cases.push_back({"shared crossfade covering the overlap", clips, DAWFormat::rpp, true});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + sourceText(c.source));
        std::set<std::int64_t> kept;
        EXPECT_EQ(planPTXRows(DAWFormat::ptx, somePairs, c.source, c.clips, kept).has_value(),
                  c.planned);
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
    const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
    ASSERT_TRUE(result);
    EXPECT_EQ(kept, (std::set<std::int64_t>{0}));
    ASSERT_TRUE(result->front().ptxRowPlan);
    EXPECT_EQ(result->front().ptxRowPlan->layer, 5);
    EXPECT_TRUE(result->front().ptxRowPlan->continuations.empty());

    clips[0].end = 50;
    const auto layered = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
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
    const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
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

// Plans with both planners and expects the same answer, kept indices included.
void expectSameAsReference(const std::vector<QVXNestedClip>& clips, std::optional<DAWFormat> source,
                           const std::vector<QVXTrackClips::IndexPair>& pairs = somePairs,
                           DAWFormat target = DAWFormat::ptx) {
    std::set<std::int64_t> kept = {-7};
    std::set<std::int64_t> referenceKept = {-7};
    const auto result = planPTXRows(target, pairs, source, clips, kept);
    const auto expected =
        QVXPTXRowPlannerReference::planPTXRows(target, pairs, source, clips, referenceKept);
    ASSERT_EQ(result.has_value(), expected.has_value());
    EXPECT_EQ(kept, referenceKept);
    if (!result)
        return;
    ASSERT_EQ(result->size(), expected->size());
    for (std::size_t i = 0; i < result->size(); ++i) {
        SCOPED_TRACE("result clip " + std::to_string(i));
        EXPECT_EQ((*result)[i].start, (*expected)[i].start);
        EXPECT_EQ((*result)[i].ptxRowPlan, (*expected)[i].ptxRowPlan);
        EXPECT_TRUE((*result)[i] == (*expected)[i]);
    }
}

QVXPTXRowPlan planOf(const std::vector<QVXNestedClip>& result, std::int64_t start) {
    for (const auto& clip : result)
        if (clip.start == start && clip.ptxRowPlan)
            return *clip.ptxRowPlan;
    ADD_FAILURE() << "no planned clip at " << start;
    return {};
}

TEST(QVXPTXRowPlanner, CrossfadePartnerNeedNotMeetTheClip) {
    // Clip a (0 ..< 100) ends in a crossfade that names the later clip b (200 ..< 300) as its
    // partner although the two never meet; b lies two layers up, over d and e.
    const std::vector<QVXNestedClip> base = {window(-50, 50), window(0, 100), window(120, 220),
                                             window(150, 250), window(200, 300)};
    QVXCrossfadeCurves gain;
    gain.linkMode = "equal_gain";
    QVXCrossfadeCurves power;
    power.linkMode = "equal_power";
    auto withCurves = [](QVXFade result, std::optional<QVXCrossfadeCurves> curves) {
        result.crossfadeCurves = std::move(curves);
        return result;
    };
    struct Case {
        const char* name;
        std::vector<QVXFade> fadesOfA;
        std::vector<QVXFade> fadesOfB;
        std::optional<std::uint8_t> endFadeLayer;
    };
    const Case cases[] = {
        {"a's crossfade starts where b starts and ends with a",
         {fade("crossfade", 200, -100)},
         {},
         2},
        {"the copies on both clips match, curves and all",
         {withCurves(fade("crossfade", 50, 200), gain)},
         {withCurves(fade("crossfade", 50, 200), gain)},
         2},
        {"the copies differ in their curves",
         {withCurves(fade("crossfade", 50, 200), gain)},
         {withCurves(fade("crossfade", 50, 200), power)},
         std::nullopt},
        {"b's copy has no curves",
         {withCurves(fade("crossfade", 50, 200), gain)},
         {fade("crossfade", 50, 200)},
         std::nullopt},
        {"the copies differ in length",
         {withCurves(fade("crossfade", 50, 200), gain)},
         {withCurves(fade("crossfade", 50, 190), gain)},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clips = base;
        clips[1].fades = c.fadesOfA;
        clips[4].fades = c.fadesOfB;
        std::set<std::int64_t> kept;
        const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
        ASSERT_TRUE(result);
        EXPECT_EQ(planOf(*result, 0).layer, 1);
        EXPECT_EQ(planOf(*result, 0).endFadeLayer, c.endFadeLayer);
        EXPECT_EQ(planOf(*result, 200).layer, 2);
        expectSameAsReference(clips, DAWFormat::rpp);
    }

    auto clips = base;
    clips[1].fades = {fade("crossfade", 200, -100)};
    std::set<std::int64_t> kept;
    // Only the first later partner in list order counts, even when it is hidden (under b,
    // which has the same window and the higher index) and so has no plan.
    clips.insert(clips.begin() + 2, window(200, 300));
    const auto hidden = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(planOf(*hidden, 0).layer, 1);
    EXPECT_FALSE(planOf(*hidden, 0).endFadeLayer);
    expectSameAsReference(clips, DAWFormat::rpp);

    // A partner on another lane is no partner.
    clips[2].chanTargetLane = 1;
    const auto otherLane = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
    ASSERT_TRUE(otherLane);
    EXPECT_EQ(planOf(*otherLane, 0).endFadeLayer, std::optional<std::uint8_t>(2));
    expectSameAsReference(clips, DAWFormat::rpp);
}

// Random small clip lists that reach every step of the planner: touching, equal, empty and
// backward windows, priorities (some beyond a byte), lanes, channel pieces of one event,
// mutes, and fades placed where the planner compares them: at clip edges and over the
// overlap with another clip, with and without matching curves on both sides.
class RandomClipLists {
  public:
    explicit RandomClipLists(std::uint64_t seed) : random_(seed) {}

    std::vector<QVXNestedClip> next() {
        std::vector<QVXNestedClip> clips(static_cast<std::size_t>(pick(0, 8)));
        // Some lists are layered by priority throughout, as Pro Tools sources are.
        const bool byPriority = chance(4);
        for (auto& clip : clips) {
            clip.start = pick(0, 10) * 10;
            const std::int64_t length = chance(8) ? pick(-2, 0) * 10 : pick(1, 6) * 10;
            clip.end = clip.start + length + (chance(10) ? 5 : 0);
            if (chance(2))
                clip.playbackPriority = chance(20) ? 300 : chance(20) ? -1 : pick(0, 3);
            clip.layeredByPriority = byPriority || chance(3);
            if (byPriority && !chance(8))
                clip.playbackPriority = pick(0, 3);
            clip.muted = chance(10);
            if (chance(3))
                clip.chanTargetLane = pick(0, 1);
            if (chance(4))
                clip.sourceEventID = chance(4) ? "" : "event" + std::to_string(pick(0, 1));
        }
        // Some lists start with a run of clips each fading into the next (overlapping,
        // touching or apart), the others of the list lying over and under them.
        const bool crossfadeRun = chance(2);
        for (auto& clip : clips)
            for (std::int64_t f = crossfadeRun && !chance(4) ? 0 : pick(0, 2); f > 0; --f)
                clip.fades.push_back(someFade(clip, clips));
        if (crossfadeRun) {
            std::vector<QVXNestedClip> run;
            std::int64_t start = pick(0, 3) * 10;
            for (std::int64_t k = pick(2, 4); k > 0; --k) {
                QVXNestedClip clip;
                clip.start = start;
                clip.end = start + 40;
                if (!chance(4))
                    clip.playbackPriority = pick(0, 3);
                if (!run.empty()) {
                    QVXFade shared = fade("crossfade", clip.start, run.back().end - clip.start);
                    if (chance(2)) {
                        shared.crossfadeCurves = curves();
                        clip.fades.push_back(shared);
                    }
                    run.back().fades.push_back(shared);
                }
                run.push_back(clip);
                start += pick(2, 5) * 10;
            }
            clips.insert(clips.begin(), run.begin(), run.end());
        }
        // Crossfades between pairs of clips, as sources write them.
        for (std::int64_t k = clips.size() > 1 ? pick(0, 3) : 0; k > 0; --k) {
            auto& first = clips[static_cast<std::size_t>(pick(0, size(clips) - 1))];
            auto& second = clips[static_cast<std::size_t>(pick(0, size(clips) - 1))];
            auto& earlier = first.start <= second.start ? first : second;
            auto& later = first.start <= second.start ? second : first;
            QVXFade shared = fade("crossfade", later.start, earlier.end - later.start);
            if (chance(3))
                shared.duration += pick(-1, 1) * 5;
            if (chance(2)) {
                shared.crossfadeCurves = curves();
                later.fades.push_back(shared);
            }
            earlier.fades.push_back(shared);
        }
        return clips;
    }

    std::int64_t pick(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }

    // True one time in `n`.
    bool chance(std::int64_t n) { return pick(1, n) == 1; }

  private:
    static std::int64_t size(const std::vector<QVXNestedClip>& clips) {
        return static_cast<std::int64_t>(clips.size());
    }

    QVXCrossfadeCurves curves() {
        QVXCrossfadeCurves result;
        result.linkMode = chance(2) ? "equal_gain" : "equal_power";
        return result;
    }

    QVXFade someFade(const QVXNestedClip& clip, const std::vector<QVXNestedClip>& clips) {
        static const char* const directions[] = {"fade_in", "fade_out", "crossfade", "crossfade",
                                                 "other"};
        QVXFade result;
        result.direction = directions[pick(0, 4)];
        const auto& other = clips[static_cast<std::size_t>(pick(0, size(clips) - 1))];
        switch (pick(0, 3)) {
            case 0:
                result.start = clip.start;
                result.duration = 10;
                break;
            case 1:
                result.start = clip.end - 10;
                result.duration = 10;
                break;
            case 2:
                result.start = other.start;
                result.duration = clip.end - other.start;
                break;
            default:
                result.start = pick(0, 10) * 10;
                result.duration = pick(-2, 4) * 10;
                break;
        }
        if (result.direction == "crossfade" && chance(3))
            result.crossfadeCurves = curves();
        return result;
    }

    std::mt19937_64 random_;
};

TEST(QVXPTXRowPlanner, AgreesWithTheReferenceOnRandomClipLists) {
    RandomClipLists lists(20261218);
    struct Seen {
        int planned = 0;
        int gaveUp = 0;
        int continuations = 0;
        int endFadeLayers = 0;
        int highLayers = 0;
    } seen;
    const std::optional<DAWFormat> sources[] = {DAWFormat::ptx, DAWFormat::cpr, DAWFormat::npr,
                                                DAWFormat::rpp, std::nullopt};
    for (int i = 0; i < 10000; ++i) {
        const auto clips = lists.next();
        const std::optional<DAWFormat> source = sources[lists.pick(0, 4)];
        SCOPED_TRACE("list " + std::to_string(i) + " from '" + sourceText(source) + "'");
        expectSameAsReference(clips, source);
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
        std::set<std::int64_t> kept;
        const auto result = planPTXRows(DAWFormat::ptx, somePairs, source, clips, kept);
        if (!result) {
            ++seen.gaveUp;
            continue;
        }
        ++seen.planned;
        for (const auto& clip : *result) {
            if (!clip.ptxRowPlan)
                continue;
            seen.continuations += !clip.ptxRowPlan->continuations.empty();
            seen.endFadeLayers += clip.ptxRowPlan->endFadeLayer.has_value();
            seen.highLayers += clip.ptxRowPlan->layer >= 2;
        }
    }
    // The lists must reach the interesting paths, not only the give-ups.
    EXPECT_GT(seen.planned, 2000);
    EXPECT_GT(seen.gaveUp, 2000);
    EXPECT_GT(seen.continuations, 200);
    EXPECT_GT(seen.endFadeLayers, 20);
    EXPECT_GT(seen.highLayers, 200);
}

TEST(QVXPTXRowPlanner, LayersUpToTheLastByteFit) {
    // In a chain of overlaps each clip lies one layer above the one before.
    for (const std::int64_t count : {255, 256, 257, 300}) {
        SCOPED_TRACE(count);
        std::vector<QVXNestedClip> clips;
        for (std::int64_t i = 0; i < count; ++i)
            clips.push_back(window(10 * i, 10 * i + 15));
        std::set<std::int64_t> kept;
        const auto result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
        ASSERT_EQ(result.has_value(), count <= 256);
        if (result) {
            ASSERT_TRUE(result->back().ptxRowPlan);
            EXPECT_EQ(result->back().ptxRowPlan->layer, count - 1);
        }
    }
}

TEST(QVXPTXRowPlanner, AgreesWithTheReferenceWithoutWork) {
    RandomClipLists lists(99);
    for (int i = 0; i < 50; ++i) {
        const auto clips = lists.next();
        SCOPED_TRACE(i);
        expectSameAsReference(clips, DAWFormat::rpp, {});
        expectSameAsReference(clips, DAWFormat::ptx, somePairs, DAWFormat::rpp);
    }
}

// Times one plan of a long track; a track of 10,000 clips must not stall a conversion.
double secondsToPlan(const std::vector<QVXNestedClip>& clips,
                     std::optional<std::vector<QVXNestedClip>>& result) {
    std::set<std::int64_t> kept;
    const auto begin = std::chrono::steady_clock::now();
    result = planPTXRows(DAWFormat::ptx, somePairs, DAWFormat::rpp, clips, kept);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

constexpr std::int64_t longTrack = 10000;

TEST(QVXPTXRowPlanner, LongChainOfOverlapsGivesUpQuickly) {
    // Each clip lies above the one before, so the layers climb past a byte.
    for (const std::int64_t overlapDepth : {2, 3}) {
        SCOPED_TRACE(overlapDepth);
        std::vector<QVXNestedClip> clips;
        for (std::int64_t i = 0; i < longTrack; ++i)
            clips.push_back(window(10 * i, 10 * i + 10 * (overlapDepth - 1) + 5));
        std::optional<std::vector<QVXNestedClip>> result;
        EXPECT_LT(secondsToPlan(clips, result), 1.0);
        EXPECT_FALSE(result);
    }
}

TEST(QVXPTXRowPlanner, LongTracksArePlannedQuickly) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
    };
    std::vector<Case> cases;
    {
        std::vector<QVXNestedClip> clips;
        for (std::int64_t base = 0; clips.size() < longTrack; base += 100)
            for (const std::int64_t offset : {0, 10, 20})
                clips.push_back(window(base + offset, base + offset + 30));
        cases.push_back({"separate stacks of three", clips});
    }
    {
        std::vector<QVXNestedClip> clips;
        for (std::int64_t i = 0; i < longTrack; ++i) {
            clips.push_back(window(10 * i, 10 * i + 15));
            clips.back().layeredByPriority = true;
            clips.back().playbackPriority = 1 + i % 2;
        }
        cases.push_back({"chain layered by priority", clips});
    }
    {
        std::vector<QVXNestedClip> clips = {window(0, 10 * longTrack)};
        for (std::int64_t i = 1; i < longTrack; ++i)
            clips.push_back(window(10 * i + 2, 10 * i + 8));
        cases.push_back({"one clip under all others", clips});
    }
    std::vector<std::optional<std::vector<QVXNestedClip>>> results(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_LT(secondsToPlan(cases[i].clips, results[i]), 1.0);
        ASSERT_TRUE(results[i]);
        EXPECT_EQ(results[i]->size(), cases[i].clips.size());
        for (const auto& clip : *results[i])
            EXPECT_TRUE(clip.ptxRowPlan);
    }
    // Spot checks of the shapes: a stack lies on layers 0, 1 and 2; the long clip under all
    // others is cut into one piece per gap between them.
    EXPECT_EQ(planOf(*results[0], 500).layer, 0);
    EXPECT_EQ(planOf(*results[0], 510).layer, 1);
    EXPECT_EQ(planOf(*results[0], 520).layer, 2);
    EXPECT_EQ(planOf(*results[2], 0).continuations.size(), static_cast<std::size_t>(longTrack - 1));
}

}  // namespace
}  // namespace mavrelund
