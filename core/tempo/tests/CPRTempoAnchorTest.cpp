#include "core/tempo/CPRTempoAnchor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mavrelund {
namespace {

using Anchor = CPRTempoAnchor;
using TickPoint = CPRTempoAnchor::TickPoint;
using SecondsPoint = CPRTempoAnchor::SecondsPoint;
using Anchors = std::vector<CPRTempoAnchor>;
using TickPoints = std::vector<TickPoint>;
using SecondsPoints = std::vector<SecondsPoint>;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CPRTempoAnchor, EmptyListRunsAtTheNormalisedFallback) {
    struct Case {
        const char* name;
        double fallback;
        double bpm;  // the tempo that applies
    };
    const std::vector<Case> cases = {
        {"120", 120.0, 120.0},
        {"zero acts as 120", 0.0, 120.0},
        {"negative acts as 120", -60.0, 120.0},
        {"NaN acts as 120", kNaN, 120.0},
        {"infinity acts as 120", kInf, 120.0},
        {"at the tolerance acts as 120", 1e-9, 120.0},
        {"60", 60.0, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double secondsPerQuarter = 60.0 / c.bpm;
        EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(960, {}, c.fallback), 2 * secondsPerQuarter);
        EXPECT_DOUBLE_EQ(Anchor::tick480AtSeconds(2 * secondsPerQuarter, {}, c.fallback), 960);
        EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(-480, {}, c.fallback), -secondsPerQuarter);
    }
    EXPECT_EQ(Anchor::secondsAtTick480(960, {}, 120), 1.0);
    EXPECT_EQ(Anchor::tick480AtSeconds(1.0, {}, 120), 960.0);
}

TEST(CPRTempoAnchor, BuildsFromTickPoints) {
    struct Case {
        const char* name;
        std::vector<TickPoint> points;
        double fallback;
        Anchors expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 120, {}},
        {"only non-finite positions", {{kNaN, 100, false}, {kInf, 100, false}}, 120, {}},
        {"first anchor at 0 s whatever its tick, ramp flag ignored",
         {{960, 60, true}},
         120,
         {{0, 60, 960, false}}},
        {"unsorted input, constant tempi",
         {{960, 60, false}, {0, 120, false}},
         120,
         {{0, 120, 0, false}, {1.0, 60, 960, false}}},
        {"non-finite positions dropped",
         {{0, 120, false}, {kNaN, 60, false}, {-kInf, 60, false}, {480, 60, false}},
         120,
         {{0, 120, 0, false}, {0.5, 60, 480, false}}},
        {"unusable tempi take the previous one, the first the fallback",
         {{0, kNaN, false},
          {480, 0, false},
          {960, 1e-9, false},
          {1440, -3, false},
          {1920, kInf, false}},
         60,
         {{0, 60, 0, false},
          {1, 60, 480, false},
          {2, 60, 960, false},
          {3, 60, 1440, false},
          {4, 60, 1920, false}}},
        {"equal positions keep their input order",
         {{480, 60, false}, {0, 120, false}, {480, 240, false}},
         120,
         {{0, 120, 0, false}, {0.5, 60, 480, false}, {0.5, 240, 480, false}}},
        {"ramp over zero beats lasts nothing",
         {{0, 60, false}, {0, 120, true}},
         120,
         {{0, 60, 0, false}, {0, 120, 0, true}}},
        {"ramp between equal tempi runs at the earlier tempo",
         {{0, 60, false}, {480, 60 + 1e-10, true}},
         120,
         {{0, 60, 0, false}, {1, 60 + 1e-10, 480, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Anchor::anchors(c.points, c.fallback), c.expected);
    }
}

TEST(CPRTempoAnchor, BuildsFromSecondsPoints) {
    struct Case {
        const char* name;
        std::vector<SecondsPoint> points;
        double fallback;
        Anchors expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 120, {}},
        {"first anchor at tick 0 whatever its time", {{2.5, 90, true}}, 120, {{2.5, 90, 0, false}}},
        {"unsorted input, constant tempi",
         {{1.5, 60, false}, {1.0, 120, false}},
         120,
         {{1.0, 120, 0, false}, {1.5, 60, 480, false}}},
        {"non-finite times dropped, unusable tempo takes the previous",
         {{0, 120, false}, {kNaN, 10, false}, {0.5, kNaN, false}},
         120,
         {{0, 120, 0, false}, {0.5, 120, 480, false}}},
        {"equal times keep their input order",
         {{0, 60, false}, {1, 90, false}, {1, 30, false}},
         120,
         {{0, 60, 0, false}, {1, 90, 480, false}, {1, 30, 480, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Anchor::anchors(c.points, c.fallback), c.expected);
    }
}

TEST(CPRTempoAnchor, RampFrom60To120OverFourBeats) {
    const Anchors fromTicks = Anchor::anchors(TickPoints{{0, 60, false}, {1920, 120, true}}, 120);
    ASSERT_EQ(fromTicks.size(), 2u);
    EXPECT_NEAR(fromTicks[1].seconds, 4 * std::log(2.0), 1e-12);

    const Anchors fromSeconds =
        Anchor::anchors(SecondsPoints{{0, 60, false}, {4 * std::log(2.0), 120, true}}, 120);
    ASSERT_EQ(fromSeconds.size(), 2u);
    EXPECT_NEAR(fromSeconds[1].tick480, 1920, 1e-9);

    // The midpoint in beats: the tempo there is 90, the time integrates 60 / (60 + 15 b).
    const double midpointSeconds = 4 * std::log(1.5);
    EXPECT_NEAR(Anchor::secondsAtTick480(960, fromTicks, 120), midpointSeconds, 1e-12);
    EXPECT_NEAR(Anchor::tick480AtSeconds(midpointSeconds, fromTicks, 120), 960, 1e-9);
    // Beyond the ramp the tempo holds at 120.
    EXPECT_NEAR(Anchor::secondsAtTick480(1920 + 480, fromTicks, 120), 4 * std::log(2.0) + 0.5,
                1e-12);
    EXPECT_NEAR(Anchor::tick480AtSeconds(4 * std::log(2.0) + 0.5, fromTicks, 120), 2400, 1e-9);
}

TEST(CPRTempoAnchor, ExtrapolatesBeforeAndAfterAtConstantTempo) {
    // The first anchor carries a ramp flag and a tempo different from the next: before it,
    // its own tempo holds and the flag does nothing.
    const Anchors anchors = {{1.0, 60, 480, true}, {3.0, 120, 1440, true}};
    EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(0, anchors, 120), 0.0);
    EXPECT_DOUBLE_EQ(Anchor::tick480AtSeconds(0.0, anchors, 120), 0.0);
    EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(1440 + 960, anchors, 120), 4.0);
    EXPECT_DOUBLE_EQ(Anchor::tick480AtSeconds(4.0, anchors, 120), 2400);
}

TEST(CPRTempoAnchor, PositionAtAnAnchorUsesTheSegmentEndingThere) {
    // Anchors whose coordinates disagree with their tempi tell the two segments apart: the
    // segment ending at tick 480 gives 1 s, extrapolation from that anchor would give 10 s.
    const Anchors anchors = {{0, 60, 0, false}, {10, 120, 480, false}};
    EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(480, anchors, 120), 1.0);
    EXPECT_DOUBLE_EQ(Anchor::tick480AtSeconds(10, anchors, 120), 10 * 480);
}

TEST(CPRTempoAnchor, ConversionsSortTheirOwnCopy) {
    const Anchors sorted = Anchor::anchors(TickPoints{{0, 120, false}, {960, 60, false}}, 120);
    const Anchors reversed = {sorted[1], sorted[0]};
    const Anchors before = reversed;
    for (double tick : {-480.0, 0.0, 480.0, 960.0, 2000.0}) {
        EXPECT_EQ(Anchor::secondsAtTick480(tick, reversed, 120),
                  Anchor::secondsAtTick480(tick, sorted, 120));
        const double seconds = Anchor::secondsAtTick480(tick, sorted, 120);
        EXPECT_EQ(Anchor::tick480AtSeconds(seconds, reversed, 120),
                  Anchor::tick480AtSeconds(seconds, sorted, 120));
    }
    EXPECT_EQ(reversed, before);
}

TEST(CPRTempoAnchor, NearlyFlatOrVeryShortRampsRunAtTheEarlierTempo) {
    const Anchors flat = {{0, 60, 0, false}, {1, 60 + 1e-10, 480, true}};
    EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(240, flat, 120), 0.5);
    EXPECT_DOUBLE_EQ(Anchor::tick480AtSeconds(0.5, flat, 120), 240);
    // A ramp of at most 1e-9 beats between different tempi.
    const Anchors shortRamp = {{0, 60, 0, false}, {0, 120, 1e-7, true}};
    EXPECT_DOUBLE_EQ(Anchor::secondsAtTick480(0.5e-7, shortRamp, 120), 0.5e-7 / 480);
}

TEST(CPRTempoAnchor, HostileValuesGiveNumbersNotCrashes) {
    const Anchors anchors = Anchor::anchors(TickPoints{{0, 60, false}, {1920, 120, true}}, 120);
    EXPECT_TRUE(std::isnan(Anchor::secondsAtTick480(kNaN, anchors, 120)));
    EXPECT_TRUE(std::isnan(Anchor::tick480AtSeconds(kNaN, anchors, 120)));
    EXPECT_TRUE(std::isnan(Anchor::secondsAtTick480(kNaN, {}, 120)));
    EXPECT_EQ(Anchor::secondsAtTick480(kInf, anchors, 120), kInf);
    EXPECT_EQ(Anchor::tick480AtSeconds(-kInf, anchors, 120), -kInf);
    // Anchors made by a caller with NaN coordinates and a zero tempo: whatever comes out,
    // the calls return.
    const Anchors broken = {{kNaN, 0, 0, true}, {1, 120, kNaN, true}, {0, 60, 480, true}};
    for (double x : {-1.0, 0.0, 240.0, 480.0, 1e6, kNaN}) {
        (void)Anchor::secondsAtTick480(x, broken, 120);
        (void)Anchor::tick480AtSeconds(x, broken, 120);
    }
}

TEST(CPRTempoAnchor, RoundTripsThroughRampsAndSteps) {
    const Anchors anchors = Anchor::anchors(TickPoints{{0, 96, false},
                                                       {1920, 140, true},
                                                       {3840, 70, true},
                                                       {5000, 70, false},
                                                       {7000, 200, true}},
                                            120);
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        EXPECT_GE(anchors[i].seconds, anchors[i - 1].seconds);
        EXPECT_GE(anchors[i].tick480, anchors[i - 1].tick480);
    }
    for (double tick = -500; tick <= 9000; tick += 37.5) {
        const double seconds = Anchor::secondsAtTick480(tick, anchors, 120);
        EXPECT_NEAR(Anchor::tick480AtSeconds(seconds, anchors, 120), tick, 1e-7) << tick;
    }
}

}  // namespace
}  // namespace mavrelund
