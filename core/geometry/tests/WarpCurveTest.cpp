#include "core/geometry/WarpCurve.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using Point = QVXSourceTimeCurve::Point;
using geometry_test::point;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(WarpCurveTest, InternalWarpTellsABendFromAStraightLine) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool bends;
    };
    const Case cases[] = {
        {"straight", {point(0, 0), point(50, 100), point(100, 200)}, false},
        {"bent", {point(0, 0), point(50, 120), point(100, 200)}, true},
        {"two points never bend", {point(0, 0), point(100, 7)}, false},
        {"no source span", {point(0, 0), point(0, 10), point(0, 20)}, true},
        {"backwards source span", {point(0, 0), point(50, 10), point(-1, 20)}, true},
        {"off the line by one", {point(0, 0), point(1, 1), point(3, 3), point(4, 5)}, true},
        {"falling straight line", {point(0, 100), point(10, 50), point(20, 0)}, false},
        {"source span overflows", {point(kMin, 0), point(0, 0), point(kMax, 0)}, true},
        {"interior offset overflows", {point(1, 0), point(kMin, 0), point(10, 0)}, true},
        {"interior position overflows", {point(0, -1), point(5, kMax), point(10, 0)}, true},
        {"huge straight line",
         {point(0, 0), point(1LL << 61, 1LL << 61), point(1LL << 62, 1LL << 62)},
         false},
        // Exact twins switch to floats.
        {"exact straight", {point(0, 0), point(50, 100, 50.5, 101.0), point(100, 200)}, false},
        {"exact bent", {point(0, 0), point(50, 100, 50.0, 100.75), point(100, 200)}, true},
        {"exact infinite interior",
         {point(0, 0), point(50, 100, std::nullopt, inf), point(100, 200)},
         true},
        {"exact no span", {point(0, 0), point(0, 5, 0.0, std::nullopt), point(0, 10)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasInternalWarp(c.points), c.bends);
    }
}

TEST(WarpCurveTest, InternalWarpToleratesRoundingWithinEightUnits) {
    // Decimal fractions miss the float line by rounding only.
    EXPECT_FALSE(
        hasInternalWarp({point(0, 0, 0.1, 0.7), point(0, 1, 0.2, 1.4), point(0, 2, 0.3, 2.1)}));
    // Both near zero: subnormal differences are within tolerance.
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_FALSE(hasInternalWarp(
        {point(0, 0, 0.0, 0.0), point(1, 0, 1.0, 7 * tiny), point(2, 0, 2.0, 0.0)}));
    EXPECT_TRUE(hasInternalWarp(
        {point(0, 0, 0.0, 0.0), point(1, 0, 1.0, 9 * tiny), point(2, 0, 2.0, 0.0)}));
}

TEST(WarpCurveTest, InterpolationContinuesWithSlopeOneUnlessStrict) {
    const std::vector<WarpPair> points = {{0, 100}, {10, 120}};
    struct Case {
        const char* name;
        bool strict;
        double t;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"inside", false, 5, 110},
        {"before, loose", false, -3, 97},
        {"before, strict", true, -3, {}},
        {"after, loose", false, 14, 124},
        {"after, strict", true, 14, {}},
        {"on the last point, strict", true, 10, 120},
        {"on the first point", true, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpolateWarpPoints(c.strict, points, c.t), c.expected);
    }
    // A vertical step answers the level before it; an empty list answers nothing.
    const std::vector<WarpPair> step = {{0, 0}, {5, 10}, {5, 30}, {10, 40}};
    EXPECT_EQ(interpolateWarpPoints(true, step, 5), 10);
    EXPECT_EQ(interpolateWarpPoints(false, {}, 5), std::nullopt);
    EXPECT_EQ(interpolateWarpPoints(true, std::vector<WarpPair>{{3, 4}}, 3), 4);
}

TEST(WarpCurveTest, PointListOperations) {
    EXPECT_TRUE(pairsAscending(std::vector<WarpPair>{{0, 0}}));
    EXPECT_TRUE(pairsAscending(std::vector<WarpPair>{{0, 0}, {1, 1}}));
    EXPECT_FALSE(pairsAscending(std::vector<WarpPair>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(pairsNonDescending(std::vector<WarpPair>{{0, 0}, {1, 0}, {1, 0}}));
    EXPECT_FALSE(pairsNonDescending(std::vector<WarpPair>{{0, 0}, {1, -1}}));
    EXPECT_FALSE(pairsNonDescending(std::vector<WarpPair>{{0, 0}, {std::nan(""), 1}}));

    const std::vector<double> sorted = sortedAscending({3, std::nan(""), -1, 2});
    ASSERT_EQ(sorted.size(), 4U);
    EXPECT_EQ(sorted[0], -1);
    EXPECT_EQ(sorted[2], 3);
    EXPECT_TRUE(std::isnan(sorted[3]));

    const auto byPosition = sortedByPosition({{20, -1, 0}, {10, -2, 0}, {20, -3, 1}, {10, -4, 0}});
    const std::vector<QVXExactGainBreakpoint> expected = {
        {10, -2, 0}, {10, -4, 0}, {20, -1, 0}, {20, -3, 1}};
    EXPECT_EQ(byPosition, expected);

    const std::vector<double> values = {0, 10, 30};
    const std::span<const double> all(values);
    EXPECT_EQ(neighbourMidpoints(all, all.subspan(1)), (std::vector<double>{5, 20}));
}

TEST(WarpCurveTest, CurvePairsAddTheOriginAndPreferExactTwins) {
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame = 100;
    curve.exactSourceStartFrame = 100.25;
    curve.points = {point(0, 10), point(50, 60, 50.5), point(80, 90, std::nullopt, 90.75)};
    const std::vector<WarpPair> expected = {{100.25, 10}, {150.75, 60}, {180.25, 90.75}};
    EXPECT_EQ(curvePairs(curve), expected);
}

}  // namespace
}  // namespace mavrelund
