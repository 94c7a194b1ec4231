#include "core/tempo/QVXSessionTempo.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(QVXSessionTempo, NormalizeTempoMap) {
    using Map = std::vector<QVXTempoPoint>;
    struct Case {
        const char* name;
        std::optional<double> tempo;
        Map map;
        Map expected;
    };
    const std::vector<Case> cases = {
        {"bare tempo", 120.0, {}, {{0, 120, false}}},
        {"tempo before a late first point",
         120.0,
         {{960, 90, true}},
         {{0, 120, false}, {960, 90, true}}},
        {"first point's tempo without a tempo",
         std::nullopt,
         {{960, 90, false}},
         {{0, 90, false}, {960, 90, false}}},
        {"unordered points gain no extra point",
         std::nullopt,
         {{480, 100, false}, {0, 80, false}},
         {{0, 80, false}, {480, 100, false}}},
        {"stable among equal ticks",
         std::nullopt,
         {{480, 100, false}, {0, 80, false}, {480, 110, true}},
         {{0, 80, false}, {480, 100, false}, {480, 110, true}}},
        {"invalid points dropped",
         0.0,
         {{-1, 100, false}, {10, 0, false}, {20, -5, false}, {30, kInf, false}, {40, kNaN, false}},
         {}},
        {"invalid tempo never reaches the map", kNaN, {}, {}},
        {"infinite tempo", kInf, {{10, 60, false}}, {{0, 60, false}, {10, 60, false}}},
        {"negative tempo", -120.0, {}, {}},
        {"subnormal tempo is kept", std::nullopt, {{0, 5e-324, false}}, {{0, 5e-324, false}}},
        {"nothing at all", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.tempo = c.tempo;
        session.tempoMap = c.map;
        normalizeTempoMap(session);
        EXPECT_EQ(session.tempoMap, c.expected);
        EXPECT_FALSE(session.tempo.has_value());
        // A second run changes nothing.
        normalizeTempoMap(session);
        EXPECT_EQ(session.tempoMap, c.expected);
    }
}

TEST(QVXSessionTempoQueries, InitialTempoTakesEarliestUsablePointThenSingleTempo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<QVXTempoPoint> map;
        std::optional<double> tempo;
        double expected;
    };
    const Case cases[] = {
        {"earliest unusable falls to tempo", {{960000, 90, false}, {0, 0, false}}, 100, 100},
        {"earliest unusable without tempo",
         {{960000, 90, false}, {0, 0, false}},
         std::nullopt,
         120},
        {"unsorted map, earliest wins", {{960000, 90, false}, {0, 133, false}}, 100, 133},
        {"first of equal ticks", {{5, 80, false}, {5, 70, false}}, std::nullopt, 80},
        {"NaN tempo is unusable", {}, nan, 120},
        {"subnormal counts", {}, 5e-324, 5e-324},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.tempoMap = c.map;
        session.tempo = c.tempo;
        EXPECT_EQ(initialTempo(session), c.expected);
    }
}

TEST(QVXSessionTempoQueries, ManualTempoReplacesMapWhenMapIsOff) {
    QVXSession session;
    session.tempoMap = {{0, 100, false}, {960000, 140, true}};
    EXPECT_EQ(effectiveTempoMap(session), session.tempoMap);
    session.tempoMapEnabled = false;
    session.manualTempoBPM = 75;
    EXPECT_EQ(effectiveInitialTempo(session), 75);
    EXPECT_EQ(effectiveTempoMap(session), (std::vector<QVXTempoPoint>{{0, 75, false}}));
    session.manualTempoBPM.reset();
    EXPECT_EQ(effectiveTempoMap(session), (std::vector<QVXTempoPoint>{{0, 100, false}}));
    session.tempoMapEnabled = true;
    session.tempoMap.clear();
    EXPECT_TRUE(effectiveTempoMap(session).empty());
}

TEST(QVXSessionTempoQueries, PickupAnalysisAndMeterMap) {
    struct Case {
        const char* name;
        QVXMeterPoint first;
        bool none;
        std::int64_t pickupTicks, pickupNum, pickupDenom;
        bool unrepresentable;
    };
    const Case cases[] = {
        {"half bar before bar 2", {1920000, 2, 4, 4}, false, 1920000, 2, 4, false},
        {"half bar before bar 3", {5760000, 3, 4, 4}, false, 1920000, 2, 4, false},
        {"full first bar", {3840000, 2, 4, 4}, true, 0, 0, 0, false},
        {"one tick short of a bar", {3839999, 2, 4, 4}, false, 3839999, 0, 0, true},
        {"eighth fits", {480000, 2, 4, 4}, false, 480000, 1, 8, false},
        {"seven eighths", {3360000, 2, 4, 4}, false, 3360000, 7, 8, false},
        {"bar 1", {100, 1, 4, 4}, true, 0, 0, 0, false},
        {"denominator 32 fits", {360000, 2, 4, 32}, false, 360000, 3, 32, false},
        {"denominator 32 is the only one tried", {420000, 2, 4, 32}, false, 420000, 0, 0, true},
        {"bar length with remainder", {100, 2, 1, 7}, true, 0, 0, 0, false},
        {"huge numerator overflows",
         {100, 2, std::numeric_limits<std::int64_t>::max() / 1000, 4},
         true,
         0,
         0,
         0,
         false},
        {"huge bar overflows",
         {100, std::numeric_limits<std::int64_t>::max(), 4, 4},
         true,
         0,
         0,
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.meterMap = {c.first};
        const auto analysis = pickupAnalysis(session);
        EXPECT_EQ(analysis.none, c.none);
        EXPECT_EQ(analysis.pickupTicks, c.pickupTicks);
        EXPECT_EQ(analysis.pickupNum, c.pickupNum);
        EXPECT_EQ(analysis.pickupDenom, c.pickupDenom);
        EXPECT_EQ(analysis.unrepresentable, c.unrepresentable);
    }

    QVXSession session;
    session.meterMap = {{5760000, 3, 4, 4}};
    EXPECT_EQ(meterMapWithPickup(session, false),
              (std::vector<QVXMeterPoint>{{0, 1, 2, 4}, {1920000, 2, 4, 4}, {5760000, 3, 4, 4}}));
    session.meterMap = {{7680000, 4, 3, 4}, {1920000, 2, 4, 4}};
    EXPECT_EQ(meterMapWithPickup(session, false),
              (std::vector<QVXMeterPoint>{{0, 1, 2, 4}, {1920000, 2, 4, 4}, {7680000, 4, 3, 4}}));
}

TEST(QVXSessionTempoQueries, UnrepresentablePickupDependsOnItsLengthInSamples) {
    QVXSession session;
    session.sampleRate = 48000;
    session.meterMap = {{3839999, 2, 4, 4}};  // a pickup of 3,839,999 ticks: no signature fits
    EXPECT_FALSE(pickupIsWithinOneSample(session));
    EXPECT_EQ(unrepresentablePickupTicks(session), 3839999);
    EXPECT_EQ(meterMapWithPickup(session, true), session.meterMap);
    EXPECT_EQ(meterMapWithPickup(session, false),
              (std::vector<QVXMeterPoint>{{0, 1, 4, 4}, {3839999, 2, 4, 4}}));

    session.meterMap = {{1, 2, 4, 4}};  // bar 2 starts at tick 1: pickup of 1 tick
    EXPECT_EQ(pickupAnalysis(session).pickupTicks, 1);
    EXPECT_TRUE(pickupIsWithinOneSample(session));
    EXPECT_EQ(unrepresentablePickupTicks(session), std::nullopt);
    EXPECT_EQ(meterMapWithPickup(session, false), session.meterMap);

    session.sampleRate = 0;
    EXPECT_FALSE(pickupIsWithinOneSample(session));
    EXPECT_EQ(unrepresentablePickupTicks(session), 1);
}

}  // namespace
}  // namespace mavrelund
