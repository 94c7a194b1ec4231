#include "core/layering/QVXFadeRestriction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

QVXFade fadeOver(std::int64_t start, std::int64_t end) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.start = start;
    fade.duration = end - start;
    fade.exactDurationSamples = 99.5;
    return fade;
}

QVXFadeCurve curve(double startFraction, double endTrimFraction) {
    QVXFadeCurve result;
    result.startFraction = startFraction;
    result.endTrimFraction = endTrimFraction;
    result.geometry = QVXFadeGeometry{};
    result.shape = 0.25;
    return result;
}

TEST(QVXFadeRestriction, WindowTable) {
    struct Case {
        const char* name;
        double lower;
        std::optional<double> upper;
        std::optional<std::pair<std::int64_t, std::int64_t>> expected;  // start, duration
    };
    const Case cases[] = {
        {"rounds inwards", 150.3, 180.7, std::make_pair(151, 29)},
        {"window ends at the fade start", 0, 100, std::nullopt},
        {"window starts at the fade end", 200, 300, std::nullopt},
        {"window contains the fade", 50, 250, std::make_pair(100, 100)},
        {"no upper bound moves only the start", 120, std::nullopt, std::make_pair(120, 80)},
        {"not a number is no lower limit", std::nan(""), 150, std::make_pair(100, 50)},
        {"bounds beyond 64 bits are clamped", -1e300, 1e300, std::make_pair(100, 100)},
        {"infinite lower bound above everything", INFINITY, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = QVXFadeRestriction::restricted(fadeOver(100, 200), c.lower, c.upper);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (!result)
            continue;
        EXPECT_EQ(result->start, c.expected->first);
        EXPECT_EQ(result->duration, c.expected->second);
        EXPECT_EQ(result->exactDurationSamples, 99.5);
    }
}

TEST(QVXFadeRestriction, CurvesStayInPlace) {
    QVXFade fade = fadeOver(100, 200);
    fade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", curve(0, 0), curve(0.6, 0.1)};
    EXPECT_EQ(QVXFadeRestriction::restricted(fade, 0, 1000), fade);

    const auto half = QVXFadeRestriction::restricted(fade, 150, std::nullopt);
    ASSERT_TRUE(half);
    const auto& out = half->crossfadeCurves->outgoing;
    EXPECT_EQ(out.startFraction, 0);
    EXPECT_EQ(out.endTrimFraction, 0);
    EXPECT_FALSE(out.geometry);
    EXPECT_EQ(out.shape, 0.25);
    const auto& in = half->crossfadeCurves->incoming;  // 160 to 190 lies inside 150 to 200
    EXPECT_DOUBLE_EQ(in.startFraction, 0.2);
    EXPECT_DOUBLE_EQ(in.endTrimFraction, 0.2);
    EXPECT_TRUE(in.geometry);
    EXPECT_EQ(half->crossfadeCurves->linkMode, "equal_power");

    // A curve wholly outside the kept part collapses onto the nearer edge.
    fade.crossfadeCurves->incoming = curve(0, 0.8);  // 100 to 120
    const auto late = QVXFadeRestriction::restricted(fade, 150, std::nullopt);
    EXPECT_DOUBLE_EQ(late->crossfadeCurves->incoming.startFraction, 0);
    EXPECT_DOUBLE_EQ(late->crossfadeCurves->incoming.endTrimFraction, 1);
}

TEST(QVXFadeRestriction, SharedCrossfadeIdentities) {
    QVXFade reference = fadeOver(100, 200);
    reference.crossfadeSide = QVXCrossfadeSide::outgoing;
    QVXFade other = reference;
    other.crossfadeSide = QVXCrossfadeSide::incoming;
    other.steinbergCrossfadeFlags = 7;
    EXPECT_TRUE(QVXFadeRestriction::isSameCrossfade(reference, other));
    other.sourceIndex = 4;
    EXPECT_FALSE(QVXFadeRestriction::isSameCrossfade(reference, other));

    const QVXFade clamped = fadeOver(120, 200);
    QVXFade incomingSide = reference;
    incomingSide.crossfadeSide = QVXCrossfadeSide::incoming;
    const auto replaced =
        QVXFadeRestriction::replacingSharedCrossfade(incomingSide, reference, clamped);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->start, 120);
    EXPECT_EQ(replaced->crossfadeSide, QVXCrossfadeSide::incoming);
    EXPECT_FALSE(
        QVXFadeRestriction::replacingSharedCrossfade(incomingSide, reference, std::nullopt));
    QVXFade fadeIn = reference;
    fadeIn.direction = "fade_in";
    EXPECT_EQ(QVXFadeRestriction::replacingSharedCrossfade(fadeIn, reference, std::nullopt),
              fadeIn);
}

}  // namespace
}  // namespace mavrelund
