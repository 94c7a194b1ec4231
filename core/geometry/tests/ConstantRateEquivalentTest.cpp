#include "core/geometry/ConstantRateEquivalent.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;
using geometry_test::point;
using geometry_test::sampleCurve;

std::optional<double> sampleEquivalent(const QVXNestedClip& clip) {
    return constantRateEquivalent(clip, {}, {}, {});
}

TEST(ConstantRateEquivalentTest, ClipsWithoutABendAnswerTheirPlayRate) {
    EXPECT_EQ(sampleEquivalent(clipAt(0, 100, 0, 0.5)), 0.5);
    EXPECT_EQ(sampleEquivalent(clipAt(0, 100, 0, 0)), std::nullopt);
    EXPECT_EQ(sampleEquivalent(clipAt(0, 100, 0, std::numeric_limits<double>::infinity())),
              std::nullopt);
    // A straight curve whose own slope differs from the play rate still answers the rate.
    QVXNestedClip straight = clipAt(0, 100, 0, 0.5);
    straight.sourceTimeCurve = sampleCurve({point(0, 0), point(100, 300), point(200, 600)});
    EXPECT_EQ(sampleEquivalent(straight), 0.5);
    straight.sourceTimeCurve = sampleCurve({point(0, 0)});
    EXPECT_EQ(sampleEquivalent(straight), 0.5);
}

TEST(ConstantRateEquivalentTest, BendingCurvesInSamples) {
    const QVXSourceTimeCurve bend = sampleCurve({point(0, 0), point(100, 150), point(200, 200)});
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::optional<double> expected;
    };
    QVXNestedClip whole = clipAt(0, 200, 0);
    whole.sourceTimeCurve = bend;
    QVXNestedClip firstHalf = clipAt(0, 100, 0);
    firstHalf.sourceTimeCurve = bend;
    // The bend at source 100 lies outside a window from 100 to 200: the rate comes from the
    // curve, not from the play rate.
    QVXNestedClip secondHalf = clipAt(150, 250, 100, 0.25);
    secondHalf.exactSourceDurationSamples = 100;
    secondHalf.sourceTimeCurve = bend;
    QVXNestedClip emptySpan = clipAt(100, 100, 0);
    emptySpan.sourceTimeCurve = bend;
    QVXNestedClip reversed = clipAt(100, 50, 0);
    reversed.sourceTimeCurve = bend;
    QVXNestedClip descending = clipAt(0, 100, 0);
    descending.sourceTimeCurve = sampleCurve({point(0, 0), point(100, 150), point(150, 140)});
    QVXNestedClip noSpan = clipAt(0, 100, 0);
    noSpan.sourceTimeCurve = sampleCurve({point(0, 0), point(0, 150), point(0, 200)});
    QVXNestedClip nearlyStraight = clipAt(0, 200, 0);
    nearlyStraight.sourceTimeCurve =
        sampleCurve({point(0, 0), point(100, 100, std::nullopt, 100.75), point(200, 200)});
    const Case cases[] = {
        {"bend inside the window", whole, std::nullopt},
        {"window before the bend", firstHalf, 100.0 / 150.0},
        {"window after the bend", secondHalf, 100.0 / 50.0},
        {"zero timeline span", emptySpan, std::nullopt},
        {"negative timeline span", reversed, std::nullopt},
        {"descending positions", descending, std::nullopt},
        {"no source span", noSpan, std::nullopt},
        {"bend within one sample", nearlyStraight, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sampleEquivalent(c.clip), c.expected);
    }
}

TEST(ConstantRateEquivalentTest, TickCurvesUseTheMappingsAndTheGivenTicks) {
    // Two ticks per sample; the curve plays source 0 to 100 over ticks 0 to 400 (200
    // samples), with an anchor at source 50 / tick 200.
    QVXNestedClip clip = clipAt(0, 200, 0, 0.5);
    QVXSourceTimeCurve curve = sampleCurve({point(0, 0), point(50, 200), point(100, 400)});
    curve.positionIsTicks = true;
    clip.sourceTimeCurve = curve;
    const TimelineMapping toTicks = [](double samples) { return samples * 2; };
    const TimelineMapping toSamples = [](double ticks) { return ticks / 2; };
    EXPECT_EQ(constantRateEquivalent(clip, {}, toTicks, toSamples), 0.5);
    EXPECT_EQ(constantRateEquivalent(clip, {100, 300}, toTicks, toSamples), 0.5);
    // Without the mappings there is no answer.
    EXPECT_EQ(constantRateEquivalent(clip, {}, {}, toSamples), std::nullopt);

    // A tempo change that the mapping knows about: the second half runs at half speed.
    const TimelineMapping slowerTicks = [](double samples) {
        return samples <= 100 ? samples * 2 : 200 + (samples - 100);
    };
    const TimelineMapping slowerSamples = [](double ticks) {
        return ticks <= 200 ? ticks / 2 : 100 + (ticks - 200);
    };
    EXPECT_EQ(constantRateEquivalent(clip, {}, slowerTicks, slowerSamples), std::nullopt);

    // A source window that reaches past the curve cannot be placed.
    QVXNestedClip longer = clip;
    longer.exactSourceDurationSamples = 150;
    EXPECT_EQ(constantRateEquivalent(longer, {}, toTicks, toSamples), std::nullopt);
}

}  // namespace
}  // namespace mavrelund
