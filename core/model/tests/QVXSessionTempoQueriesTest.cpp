#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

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
        EXPECT_EQ(session.initialTempo(), c.expected);
    }
}

TEST(QVXSessionTempoQueries, ManualTempoReplacesMapWhenMapIsOff) {
    QVXSession session;
    session.tempoMap = {{0, 100, false}, {960000, 140, true}};
    EXPECT_EQ(session.effectiveTempoMap(), session.tempoMap);
    session.tempoMapEnabled = false;
    session.manualTempoBPM = 75;
    EXPECT_EQ(session.effectiveInitialTempo(), 75);
    EXPECT_EQ(session.effectiveTempoMap(), (std::vector<QVXTempoPoint>{{0, 75, false}}));
    session.manualTempoBPM.reset();
    EXPECT_EQ(session.effectiveTempoMap(), (std::vector<QVXTempoPoint>{{0, 100, false}}));
    session.tempoMapEnabled = true;
    session.tempoMap.clear();
    EXPECT_TRUE(session.effectiveTempoMap().empty());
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
        const auto analysis = session.pickupAnalysis();
        EXPECT_EQ(analysis.none, c.none);
        EXPECT_EQ(analysis.pickupTicks, c.pickupTicks);
        EXPECT_EQ(analysis.pickupNum, c.pickupNum);
        EXPECT_EQ(analysis.pickupDenom, c.pickupDenom);
        EXPECT_EQ(analysis.unrepresentable, c.unrepresentable);
    }

    QVXSession session;
    session.meterMap = {{5760000, 3, 4, 4}};
    EXPECT_EQ(session.meterMapWithPickup(false),
              (std::vector<QVXMeterPoint>{{0, 1, 2, 4}, {1920000, 2, 4, 4}, {5760000, 3, 4, 4}}));
    session.meterMap = {{7680000, 4, 3, 4}, {1920000, 2, 4, 4}};
    EXPECT_EQ(session.meterMapWithPickup(false),
              (std::vector<QVXMeterPoint>{{0, 1, 2, 4}, {1920000, 2, 4, 4}, {7680000, 4, 3, 4}}));
}

TEST(QVXSessionTempoQueries, UnrepresentablePickupDependsOnItsLengthInSamples) {
    QVXSession session;
    session.sampleRate = 48000;
    session.meterMap = {{3839999, 2, 4, 4}};  // a pickup of 3,839,999 ticks: no signature fits
    EXPECT_FALSE(session.pickupIsWithinOneSample());
    EXPECT_EQ(session.unrepresentablePickupTicks(), 3839999);
    EXPECT_EQ(session.meterMapWithPickup(true), session.meterMap);
    EXPECT_EQ(session.meterMapWithPickup(false),
              (std::vector<QVXMeterPoint>{{0, 1, 4, 4}, {3839999, 2, 4, 4}}));

    session.meterMap = {{1, 2, 4, 4}};  // bar 2 starts at tick 1: pickup of 1 tick
    EXPECT_EQ(session.pickupAnalysis().pickupTicks, 1);
    EXPECT_TRUE(session.pickupIsWithinOneSample());
    EXPECT_EQ(session.unrepresentablePickupTicks(), std::nullopt);
    EXPECT_EQ(session.meterMapWithPickup(false), session.meterMap);

    session.sampleRate = 0;
    EXPECT_FALSE(session.pickupIsWithinOneSample());
    EXPECT_EQ(session.unrepresentablePickupTicks(), 1);
}

TEST(QVXSessionTempoQueries, PanLawDepthAndMIDISourceLookup) {
    QVXSession session;
    session.panLaw = QVXSessionPanLaw::equalPower();
    EXPECT_EQ(session.panLawDepthDB(), std::nullopt);
    session.setPanLawDepthDB(-3);
    EXPECT_EQ(session.panLaw, QVXSessionPanLaw::depthDB(-3));
    EXPECT_EQ(session.panLawDepthDB(), -3);
    session.setPanLawDepthDB(std::nullopt);
    EXPECT_FALSE(session.panLaw.has_value());

    QVXMIDISource a;
    a.id = "m1";
    a.name = "first";
    QVXMIDISource b;
    b.id = "m1";
    b.name = "second";
    session.midiSources = {a, b};
    ASSERT_TRUE(session.midiSource("m1"));
    EXPECT_EQ(session.midiSource("m1")->name, "first");
    EXPECT_FALSE(session.midiSource("M1"));
}

}  // namespace
}  // namespace mavrelund
