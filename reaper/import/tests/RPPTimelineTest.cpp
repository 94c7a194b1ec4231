#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "reaper/import/RPPToQVXTimeline.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using RPPToQVXAdapter::TempoMapPoint;

const fs::path rppFixtures = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp";

// Quarter notes from 0 s to `seconds` on a tempo map, integrated step by step: between two
// points the tempo is constant, or, when the later point is linear, moves linearly in beats
// from one tempo to the next. The linear part is solved numerically (fourth-order
// Runge-Kutta on dB/dt = bpm(B) / 60), independently of the closed form the import uses.
double integratedBeats(std::vector<TempoMapPoint> points, double seconds) {
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    double beats = 0.0;
    double time = 0.0;
    double bpm = points.front().bpm;
    for (std::size_t i = 1; i <= points.size() && time < seconds; ++i) {
        const bool last = i == points.size();
        const double end = last ? seconds : std::min(points[i].position, seconds);
        if (last || !points[i].linear) {
            beats += (end - time) * bpm / 60.0;
        } else {
            const double startBeats = beats;
            const double p = bpm;
            const double q = points[i].bpm;
            // The ramp's length in beats, from its full duration, fixes the slope.
            const double full = points[i].position - points[i - 1].position;
            const double rampBeats = std::fabs(q - p) < 1e-12
                                         ? full * p / 60.0
                                         : full * (q - p) / (std::log(q / p) * 60.0);
            const auto rate = [&](double b) {
                return (p + (q - p) * (b - startBeats) / rampBeats) / 60.0;
            };
            const int steps = 20000;
            const double h = (end - time) / steps;
            for (int s = 0; s < steps; ++s) {
                const double k1 = rate(beats);
                const double k2 = rate(beats + h / 2 * k1);
                const double k3 = rate(beats + h / 2 * k2);
                const double k4 = rate(beats + h * k3);
                beats += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
            }
        }
        time = end;
        if (!last)
            bpm = points[i].bpm;
    }
    return beats;
}

TEST(RPPTimelineTest, TickPositionEdgeCases) {
    EXPECT_EQ(RPPToQVXAdapter::tickPosition({}, 1.0, 120), 1920000);
    EXPECT_EQ(RPPToQVXAdapter::tickPosition({{0, 120, false}}, 1.0, 90), 1920000);
    // A refused time is the caller's fault: it gives no tick rather than a wrapped one.
    EXPECT_FALSE(RPPToQVXAdapter::tickPosition({}, std::nan(""), 120));
    EXPECT_FALSE(RPPToQVXAdapter::tickPosition({{0, 120, false}},
                                               std::numeric_limits<double>::infinity(), 120));
    EXPECT_FALSE(RPPToQVXAdapter::tickPosition({}, 1e300, 120));
}

TEST(RPPTimelineTest, LinearRampMatchesNumericIntegration) {
    const std::vector<TempoMapPoint> map = {{0, 60, true}, {4, 120, true}, {10, 120, false}};
    for (const double t : {1.0, 4.0, 7.5, 12.0}) {
        SCOPED_TRACE(t);
        const auto tick = RPPToQVXAdapter::tickPosition(map, t, 60);
        ASSERT_TRUE(tick);
        EXPECT_NEAR(static_cast<double>(*tick), integratedBeats(map, t) * 960000.0, 1.0);
    }
}

std::vector<RPPTempoPoint> tempoPoints(
    std::initializer_list<std::tuple<double, double, std::int64_t, std::int64_t>> list) {
    std::vector<RPPTempoPoint> points;
    for (const auto& [position, bpm, num, denom] : list)
        points.push_back({position, bpm, num, denom, false});
    return points;
}

TEST(RPPTimelineTest, MapsAndMeters) {
    using Timeline = RPPToQVXAdapter::Timeline;
    const RPPTimeSignature fourFour;
    const Timeline empty = RPPToQVXAdapter::projectTimeline({}, fourFour, 120, std::nullopt,
                                                            std::nullopt, std::nullopt, true);
    EXPECT_EQ(empty.tempoMap, (std::vector<QVXTempoPoint>{{0, 120, false}}));
    EXPECT_EQ(empty.meterMap, (std::vector<QVXMeterPoint>{{0, 1, 4, 4}}));

    const Timeline late =
        RPPToQVXAdapter::projectTimeline(tempoPoints({{2.0, 120, 0, 0}}), fourFour, 120,
                                         std::nullopt, std::nullopt, std::nullopt, true);
    EXPECT_EQ(late.tempoMap.size(), 2u);
    EXPECT_EQ(late.meterMap, (std::vector<QVXMeterPoint>{{0, 1, 4, 4}}));

    const Timeline threeFour =
        RPPToQVXAdapter::projectTimeline(tempoPoints({{0, 120, 4, 4}, {4.0, 120, 3, 4}}), fourFour,
                                         120, std::nullopt, std::nullopt, std::nullopt, true);
    EXPECT_EQ(threeFour.meterMap.back(), (QVXMeterPoint{7680000, 3, 3, 4}));

    const Timeline halfBar =
        RPPToQVXAdapter::projectTimeline(tempoPoints({{0, 120, 4, 4}, {1.0, 120, 4, 4}}), fourFour,
                                         120, std::nullopt, std::nullopt, std::nullopt, true);
    EXPECT_EQ(halfBar.meterMap.back(), (QVXMeterPoint{1920000, 2, 4, 4}));

    const Timeline eighths =
        RPPToQVXAdapter::projectTimeline(tempoPoints({{0, 120, 4, 4}, {2.0, 120, 0, 8}}), fourFour,
                                         120, std::nullopt, std::nullopt, std::nullopt, true);
    EXPECT_EQ(eighths.meterMap.back(), (QVXMeterPoint{3840000, 2, 4, 8}));

    const Timeline off = RPPToQVXAdapter::projectTimeline(tempoPoints({{0, 120, 4, 4}}), fourFour,
                                                          120, 1, -1, 1, false);
    EXPECT_TRUE(off.tempoMap.empty());
    EXPECT_TRUE(off.meterMap.empty());
    EXPECT_EQ(off.mainTimeScale, 0);
    EXPECT_FALSE(off.transportTimeScale);
    EXPECT_TRUE(off.transportFollowsRuler);
    ASSERT_EQ(off.additionalRulers.size(), 1u);
    EXPECT_EQ(off.additionalRulers[0].kind.rawValue, "reaper:1");
}

TEST(RPPTimelineTest, TimeScalesAndRulers) {
    struct Case {
        std::int64_t mode;
        std::optional<std::int64_t> main;
        std::optional<std::int64_t> transport;
        std::string ruler;
    };
    const std::vector<Case> cases = {
        {0, 1, 1, "minutesSeconds"},
        {11, 1, std::nullopt, "minutesSeconds"},
        {1, 0, std::nullopt, "reaper:1"},
        {2, 0, 0, "barsBeats"},
        {6, 0, std::nullopt, "barsBeats"},
        {3, std::nullopt, std::nullopt, "seconds"},
        {4, 4, 4, "samples"},
        {5, 2, 2, "timecode"},
        {8, std::nullopt, std::nullopt, "absoluteFrames"},
        {7, std::nullopt, std::nullopt, "reaper:7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto timeline = RPPToQVXAdapter::projectTimeline({}, RPPTimeSignature{}, 120, c.mode,
                                                               c.mode, c.mode, false);
        EXPECT_EQ(timeline.mainTimeScale, c.main);
        EXPECT_EQ(timeline.transportTimeScale, c.transport);
        EXPECT_FALSE(timeline.transportFollowsRuler);
        EXPECT_EQ(timeline.additionalRulers.at(0).kind.rawValue, c.ruler);
    }
    EXPECT_TRUE(RPPToQVXAdapter::projectTimeline({}, RPPTimeSignature{}, 120, std::nullopt,
                                                 std::nullopt, -1, false)
                    .additionalRulers.empty());
}

TEST(RPPTimelineTest, FrameRateLabels) {
    struct Case {
        std::int64_t preset;
        std::optional<std::int64_t> fps;
        std::optional<std::int64_t> mode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, std::nullopt, "23.976"},
        {1, std::nullopt, std::nullopt, "24"},
        {2, 25, 0, "25"},
        {3, 30, std::nullopt, "29.97drop"},
        {4, 30, 0, "29.97"},
        {5, 30, 0, "30"},
        {9, 24, 0, "24"},
        {5, 60, 1, "59.94drop"},
        {5, 60, 2, "59.94"},
        {5, 120, 1, "119.88drop"},
        {5, 120, 2, "119.88"},
        {5, 48, 2, "47.952"},
        {5, 48, 1, "48"},
        {5, 50, std::nullopt, "50"},
        {5, 60, std::nullopt, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(RPPToQVXAdapter::frameRateLabel(c.preset, c.fps, c.mode), c.expected);
    }
}

// The tick of every tempo point of two saved tempo maps against the step-by-step
// integration above; redDworf's meter map as worked out by hand from its time signatures
// (80 bpm is 1,280,000 ticks per second; 4/4 bars are 3,840,000 ticks, 3/8 bars 1,440,000).
TEST(RPPTimelineTest, SavedTempoMaps) {
    if (!fs::is_directory(rppFixtures))
        GTEST_SKIP() << "fixtures absent: " << rppFixtures;
    struct Fixture {
        const char* file;
        std::size_t points;
    };
    for (const Fixture& fixture :
         {Fixture{"lordB8r__Untitled.rpp", 3}, Fixture{"shreyasgune__redDworf.rpp", 12}}) {
        SCOPED_TRACE(fixture.file);
        const RPPProject project = ContainerBReader::parseContentsOf(rppFixtures / fixture.file);
        ASSERT_EQ(project.tempoEnvelope.size(), fixture.points);
        const auto timeline = RPPToQVXAdapter::projectTimeline(
            project.tempoEnvelope, project.timeSignature, project.tempo, project.rulerMode,
            project.counterMode, project.secondaryRulerMode, true);
        ASSERT_EQ(timeline.tempoMap.size(), fixture.points);
        const auto map = RPPToQVXAdapter::tempoPointsWithoutMeter(project.tempoEnvelope);
        for (std::size_t i = 0; i < fixture.points; ++i) {
            const double expected =
                std::round(integratedBeats(map, project.tempoEnvelope[i].position) * 960000.0);
            EXPECT_EQ(static_cast<double>(timeline.tempoMap[i].tick), expected) << "point " << i;
            EXPECT_EQ(timeline.tempoMap[i].bpm, project.tempoEnvelope[i].bpm);
        }
        if (std::string(fixture.file) == "lordB8r__Untitled.rpp") {
            EXPECT_EQ(timeline.tempoMap[2].tick, 8640000);  // 4.5 s at 120 bpm
            EXPECT_EQ(timeline.meterMap, (std::vector<QVXMeterPoint>{{0, 1, 4, 4}}));
        } else {
            EXPECT_EQ(timeline.meterMap, (std::vector<QVXMeterPoint>{{0, 1, 4, 4},
                                                                     {97920000, 27, 4, 4},
                                                                     {293760000, 78, 3, 8},
                                                                     {338400000, 109, 4, 4}}));
        }
    }
}

}  // namespace
}  // namespace mavrelund
