#include "core/geometry/QVXPanImageCentre.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Lane = std::vector<QVXPanPoint>;
using QVXPanImageCentre::CentrePoint;
using QVXPanImageCentre::Value;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

Lane lane(std::initializer_list<std::pair<std::int64_t, std::int64_t>> points) {
    Lane made;
    for (const auto& [pos, pan] : points)
        made.push_back({pos, pan, 0});
    return made;
}

TEST(QVXPanImageCentreTest, CentreRoundsTheMeanToEven) {
    struct Case {
        std::int64_t left;
        std::int64_t right;
        std::int64_t expected;
    };
    const Case cases[] = {{-1, 0, 0},
                          {1, 0, 0},
                          {1, 2, 2},
                          {-1, 2, 0},
                          {3, 4, 4},
                          {-3, 0, -2},
                          {-100, 100, 0},
                          {kMax, kMax, kMax},
                          {kMin, kMin, kMin},
                          {kMax, kMin, 0},
                          {kMax, kMax - 1, kMax - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right));
        EXPECT_EQ(QVXPanImageCentre::centre(c.left, c.right), c.expected);
    }
}

TEST(QVXPanImageCentreTest, ValueIsAnExactFraction) {
    struct Case {
        const char* name;
        Lane points;
        std::int64_t at;
        Value expected;
    };
    const Case cases[] = {
        {"midpoint", lane({{0, -100}, {100, 100}}), 50, {0, 0, 100, 0.0}},
        {"quarter", lane({{0, -100}, {100, 100}}), 25, {-50, 0, 100, -50.0}},
        {"before the lane", lane({{0, -100}, {100, 100}}), -10, {-100, 0, 1, -100.0}},
        {"after the lane", lane({{0, -100}, {100, 100}}), 200, {100, 0, 1, 100.0}},
        {"on the last point", lane({{0, -100}, {100, 100}}), 100, {100, 0, 1, 100.0}},
        {"rising third", lane({{0, 0}, {3, 100}}), 1, {33, 1, 3, 100.0 / 3.0}},
        {"falling third", lane({{0, 100}, {3, 0}}), 1, {66, 2, 3, 100.0 - 100.0 / 3.0}},
        {"empty", {}, 5, {0, 0, 1, 0.0}},
        {"vertical step", lane({{0, 0}, {10, 50}, {10, 80}}), 10, {50, 0, 1, 50.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value value = QVXPanImageCentre::value(c.points, c.at);
        EXPECT_EQ(value.integer, c.expected.integer);
        EXPECT_EQ(value.remainder, c.expected.remainder);
        EXPECT_EQ(value.denominator, c.expected.denominator);
        EXPECT_DOUBLE_EQ(value.approximation, c.expected.approximation);
    }
}

TEST(QVXPanImageCentreTest, ValueStaysWithin64BitsAcrossTheWholeRange) {
    // A segment wider than 2^63: the fraction is coarsened, the integer part stays exact.
    const Value value = QVXPanImageCentre::value(lane({{kMin, kMin}, {kMax, kMax}}), 0);
    EXPECT_EQ(value.integer, 0);
    EXPECT_GE(value.remainder, 0);
    EXPECT_LT(value.remainder, value.denominator);
    const Value falling = QVXPanImageCentre::value(lane({{kMin, kMax}, {kMax, kMin}}), 1);
    EXPECT_EQ(falling.integer, -2);
    EXPECT_LT(falling.remainder, falling.denominator);
    EXPECT_GE(falling.denominator, 1);
}

TEST(QVXPanImageCentreTest, CentreLaneAtEveryPositionOfEitherLane) {
    const auto centres =
        QVXPanImageCentre::centreLane(lane({{0, -100}, {100, 100}}), lane({{0, 100}, {50, 100}}));
    const std::vector<CentrePoint> expected = {{0, 0.0, 0}, {50, 0.5, 50}, {100, 1.0, 100}};
    EXPECT_EQ(centres, expected);

    // An empty right lane mirrors the left one.
    const auto mirrored = QVXPanImageCentre::centreLane(lane({{0, 0}, {3, 100}, {6, 35}}), {});
    ASSERT_EQ(mirrored.size(), 3U);
    EXPECT_EQ(mirrored[2].pan, 35);
    EXPECT_DOUBLE_EQ(mirrored[2].centre, 0.35);

    // An empty left lane counts as 0.
    EXPECT_EQ(QVXPanImageCentre::centreLane({}, lane({{10, 60}})),
              (std::vector<CentrePoint>{{10, 0.3, 30}}));
    EXPECT_TRUE(QVXPanImageCentre::centreLane({}, {}).empty());
}

TEST(QVXPanImageCentreTest, CentreLaneRoundsExactFractions) {
    // Each case looks at position 1, a point of the right lane.
    struct Case {
        const char* name;
        Lane left;
        Lane right;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"33 1/3 and 0 give 16 2/3", lane({{0, 0}, {3, 100}}), lane({{1, 0}}), 17},
        {"1/2 and 0 give 1/4", lane({{0, 0}, {2, 1}}), lane({{1, 0}}), 0},
        {"1/2 and 1 give 3/4", lane({{0, 0}, {2, 1}}), lane({{1, 1}}), 1},
        {"2/3 and 1 give 5/6", lane({{0, 0}, {3, 2}}), lane({{1, 1}}), 1},
        {"-1/2 and 0 give -1/4", lane({{0, 0}, {2, -1}}), lane({{1, 0}}), 0},
        {"-1/2 and -1 give -3/4", lane({{0, 0}, {2, -1}}), lane({{1, -1}}), -1},
        {"1 and 2 tie to 2", lane({{1, 1}}), lane({{1, 2}}), 2},
        {"-1 and 0 tie to 0", lane({{1, -1}}), lane({{1, 0}}), 0},
        {"-3 and 0 tie to -2", lane({{1, -3}}), lane({{1, 0}}), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto centres = QVXPanImageCentre::centreLane(c.left, c.right);
        const auto at = std::find_if(centres.begin(), centres.end(),
                                     [](const CentrePoint& point) { return point.position == 1; });
        ASSERT_NE(at, centres.end());
        EXPECT_EQ(at->pan, c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
