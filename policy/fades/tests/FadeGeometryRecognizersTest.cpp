#include "policy/fades/FadeGeometryRecognizers.hpp"

#include "core/fades/QVXFadeCurveLaw.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXFadeCurve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Points = std::vector<QVXFadeGeometry::Point>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

QVXFadeGeometry geometry(Points points, std::vector<double> frame,
                         std::string interpolation = "linear", double startSamples = 0) {
    QVXFadeGeometry result;
    result.startSamples = startSamples;
    result.endSamples = startSamples + (frame.size() > 1 ? frame[1] : 0);
    result.interpolation = std::move(interpolation);
    result.points = std::move(points);
    result.frame = std::move(frame);
    return result;
}

std::vector<double> frameOf(double length) {
    return {0, length, 0, 1};
}

TEST(FadeGeometryRecognizers, LinearGeometry) {
    struct Case {
        const char* name;
        QVXFadeGeometry geometry;
        bool fadeOut;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"fade-in ramp", geometry({{0, 0}, {2400, 0.5}, {4800, 1}}, frameOf(4800)), false, true},
        {"fade-in ramp read as a fade-out",
         geometry({{0, 0}, {2400, 0.5}, {4800, 1}}, frameOf(4800)), true, false},
        {"fade-out ramp", geometry({{0, 1}, {1200, 0.75}, {4800, 0}}, frameOf(4800)), true, true},
        {"one point", geometry({{0, 0}}, frameOf(4800)), false, false},
        {"two end points in any order", geometry({{4800, 1}, {0, 0}}, frameOf(4800)), false, true},
        {"other frame entries are not examined", geometry({{0, 0}, {4800, 1}}, {7, 4800, -3, 9}),
         false, true},
        {"a tie rounds to even: 2400.5 and 0.5 x 4801",
         geometry({{0, 0}, {2400, 0.5}, {4801, 1}}, frameOf(4801)), false, true},
        {"half away from zero would be wrong",
         geometry({{0, 0}, {2401, 0.5}, {4801, 1}}, frameOf(4801)), false, false},
        {"off the ramp", geometry({{0, 0}, {2402, 0.5}, {4800, 1}}, frameOf(4800)), false, false},
        {"value above one", geometry({{0, 0}, {4800, 1.5}}, frameOf(4800)), false, false},
        {"value not a number", geometry({{0, 0}, {2400, kNaN}, {4800, 1}}, frameOf(4800)), false,
         false},
        {"position not a number", geometry({{0, 0}, {kNaN, 0.5}, {4800, 1}}, frameOf(4800)), false,
         false},
        {"infinite length", geometry({{0, 0}, {kInf, 1}}, frameOf(kInf)), false, false},
        {"zero length", geometry({{0, 0}, {0, 1}}, frameOf(0)), false, false},
        {"length not a number", geometry({{0, 0}, {0, 1}}, frameOf(kNaN)), false, false},
        {"three frame entries", geometry({{0, 0}, {4800, 1}}, {0, 4800, 0}), false, false},
        {"beyond 64-bit samples", geometry({{0, 0}, {1e300, 1}}, frameOf(1e300)), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLinearFadeGeometry(c.geometry, c.fadeOut), c.expected);
    }
}

QVXFadeGeometry equalPower(double middlePosition, double middleValue, bool fadeOut = false,
                           double startSamples = 0, double length = 48000) {
    const double first = fadeOut ? 1 : 0;
    return geometry({{0, first}, {middlePosition, middleValue}, {length, 1 - first}},
                    frameOf(length), "equal_power", startSamples);
}

TEST(FadeGeometryRecognizers, ExactEqualPowerGeometry) {
    // One divided by the square root of two in doubles is one unit in the last place below the
    // double nearest the square root of one half.
    const double computed = 1.0 / std::sqrt(2.0);
    ASSERT_NE(computed, kEqualPowerMiddleGain);
    ASSERT_EQ(kEqualPowerMiddleGain, std::sqrt(0.5));

    struct Case {
        const char* name;
        QVXFadeGeometry geometry;
        bool fadeOut;
        bool expected;
    };
    QVXFadeGeometry linear = equalPower(24000, kEqualPowerMiddleGain);
    linear.interpolation = "linear";
    QVXFadeGeometry wideFrame = equalPower(24000, kEqualPowerMiddleGain);
    wideFrame.frame[3] = 2;
    QVXFadeGeometry fourPoints = equalPower(24000, kEqualPowerMiddleGain);
    fourPoints.points.insert(fourPoints.points.begin() + 1, {12000, 0.5});
    QVXFadeGeometry lateStart = equalPower(24000, kEqualPowerMiddleGain);
    lateStart.points[0].positionSamples = 1;
    QVXFadeGeometry shortEnd = equalPower(24000, kEqualPowerMiddleGain);
    shortEnd.points[2].positionSamples = 47999;
    const std::vector<Case> cases = {
        {"fade-in", equalPower(24000, kEqualPowerMiddleGain), false, true},
        {"fade-in read as a fade-out", equalPower(24000, kEqualPowerMiddleGain), true, false},
        {"fade-out", equalPower(24000, kEqualPowerMiddleGain, true), true, true},
        {"middle value computed as one over root two", equalPower(24000, computed), false, false},
        {"middle point half a sample off, same sample", equalPower(24000.5, kEqualPowerMiddleGain),
         false, true},
        {"middle point under a start that moves the tie",
         equalPower(24000.5, kEqualPowerMiddleGain, false, 1), false, false},
        {"middle point a fraction off, same sample after the start",
         equalPower(24000.1, kEqualPowerMiddleGain, false, 1000.3), false, true},
        {"middle point one sample off", equalPower(24001, kEqualPowerMiddleGain), false, false},
        {"middle position not a number", equalPower(kNaN, kEqualPowerMiddleGain), false, false},
        {"linear interpolation", linear, false, false},
        {"frame other than [0, L, 0, 1]", wideFrame, false, false},
        {"four points", fourPoints, false, false},
        {"first point not at 0", lateStart, false, false},
        {"last point not at L", shortEnd, false, false},
        {"infinite length", equalPower(kInf, kEqualPowerMiddleGain, false, 0, kInf), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isExactEqualPowerGeometry(c.geometry, c.fadeOut), c.expected);
    }
}

TEST(FadeGeometryRecognizers, SteinbergPresetIndex) {
    // Preset 4 of the fade-in list is the straight ramp.
    EXPECT_EQ(steinbergFadePresetIndex(geometry({{0, 0}, {2400.4, 0.5}, {4800, 1}}, frameOf(4800)),
                                       false),
              4);
    EXPECT_EQ(
        steinbergFadePresetIndex(geometry({{0, 1}, {2400, 0.5}, {4800, 0}}, frameOf(4800)), true),
        4);
    // Any four-entry frame gives the length; anything else gives nothing.
    EXPECT_EQ(steinbergFadePresetIndex(geometry({{0, 0}, {2400, 0.5}, {4800, 1}}, {5, 4800, 5, 5}),
                                       false),
              4);
    EXPECT_EQ(
        steinbergFadePresetIndex(geometry({{0, 0}, {2400, 0.5}, {4800, 1}}, {0, 4800}), false),
        std::nullopt);
    EXPECT_EQ(
        steinbergFadePresetIndex(geometry({{0, 0}, {2400, 0.5}, {4800, 1}}, frameOf(kNaN)), false),
        std::nullopt);
}

QVXFadeCurve curveOf(Points points, double length) {
    QVXFadeCurve curve;
    curve.geometry = geometry(std::move(points), frameOf(length));
    return curve;
}

TEST(FadeGeometryRecognizers, RampSamplesOfTheSlopedPart) {
    // Flat start and flat end: only 100...300 is sampled.
    const auto rising =
        fadeRampSamples(curveOf({{0, 0}, {100, 0}, {300, 1}, {400, 1}}, 400), false);
    ASSERT_TRUE(rising);
    ASSERT_EQ(rising->size(), 21u);
    EXPECT_EQ(rising->front(), 0.0);
    EXPECT_EQ(rising->back(), 1.0);
    for (int n = 0; n <= 20; ++n)
        EXPECT_DOUBLE_EQ((*rising)[n], n / 20.0) << n;

    // A fade-out ramp comes back in reverse order, rising.
    const auto falling =
        fadeRampSamples(curveOf({{0, 1}, {50, 1}, {250, 0.2}, {450, 0}}, 450), true);
    ASSERT_TRUE(falling);
    ASSERT_EQ(falling->size(), 21u);
    EXPECT_EQ(falling->front(), 0.0);
    EXPECT_EQ(falling->back(), 1.0);
    EXPECT_DOUBLE_EQ((*falling)[10], 0.2);
    for (int n = 1; n <= 20; ++n)
        EXPECT_GT((*falling)[n], (*falling)[n - 1]) << n;

    // Points are sorted stably and clamped to 0...L; a later point at the same clamped
    // position replaces the one before it.
    const auto tidied = fadeRampSamples(
        curveOf({{500, 1}, {-50, 0}, {0, 0}, {200, 0.2}, {200, 0.5}, {400, 0.3}}, 400), false);
    ASSERT_TRUE(tidied);
    EXPECT_DOUBLE_EQ((*tidied)[10], 0.5);
    EXPECT_EQ(tidied->back(), 1.0);
}

TEST(FadeGeometryRecognizers, RampSamplesRefuseOtherCurves) {
    QVXFadeCurve noGeometry;
    QVXFadeCurve wideFrame = curveOf({{0, 0}, {400, 1}}, 400);
    wideFrame.geometry->frame[3] = 2;
    struct Case {
        const char* name;
        QVXFadeCurve curve;
        bool fadeOut;
    };
    const std::vector<Case> cases = {
        {"no geometry", noGeometry, false},
        {"frame other than [0, L, 0, 1]", wideFrame, false},
        {"one point", curveOf({{0, 0}}, 400), false},
        {"first point not at the start gain", curveOf({{0, 0.1}, {400, 1}}, 400), false},
        {"last point not at the end gain", curveOf({{0, 0}, {400, 0.9}}, 400), false},
        {"fade-in read as a fade-out", curveOf({{0, 0}, {400, 1}}, 400), true},
        {"infinite length", curveOf({{0, 0}, {400, 1}}, kInf), false},
        {"position not a number", curveOf({{0, 0}, {kNaN, 0.5}, {400, 1}}, 400), false},
        {"value infinite", curveOf({{0, 0}, {200, kInf}, {400, 1}}, 400), false},
        {"gains that overflow", curveOf({{0, 0}, {1, 1e308}, {2, -1e308}, {3, 1}}, 3), false},
        {"every point clamped onto one", curveOf({{-5, 0}, {-1, 1}}, 400), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fadeRampSamples(c.curve, c.fadeOut), std::nullopt);
    }
}

// A crossfade of 4,800 samples at 1,000 whose two sides are exact equal-power curves.
QVXFade equalPowerCrossfade() {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.start = 1000;
    fade.duration = 4800;
    QVXCrossfadeCurves curves;
    curves.linkMode = "equal_power";
    curves.outgoing.geometry = equalPower(2400, kEqualPowerMiddleGain, true, 1000, 4800);
    curves.outgoing.geometry->overlapFraction = 0.5;
    curves.incoming.geometry = equalPower(2400, kEqualPowerMiddleGain, false, 1000, 4800);
    fade.crossfadeCurves = curves;
    return fade;
}

TEST(FadeGeometryRecognizers, EqualPowerCrossfadeSlot) {
    std::vector<double> gains;
    for (int n = 0; n <= 20; ++n)
        gains.push_back(std::sqrt(n / 20.0));
    const auto fadeIn =
        QVXFadeCurveLaw::projectToNativeSlot(gains, false, std::set<std::uint8_t>{1});
    const auto fadeOut =
        QVXFadeCurveLaw::projectToNativeSlot(gains, true, std::set<std::uint8_t>{1});
    ASSERT_TRUE(fadeIn && fadeOut);

    const auto slot = equalPowerCrossfadeSlot(equalPowerCrossfade());
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->family, 1);
    EXPECT_EQ(slot->kind, fadeIn->kind);
    EXPECT_EQ(slot->value, fadeIn->value);
    EXPECT_EQ(slot->mirrorKind, fadeOut->kind);
    EXPECT_EQ(slot->mirrorValue, fadeOut->value);

    struct Case {
        const char* name;
        void (*change)(QVXFade&);
    };
    const std::vector<Case> refused = {
        {"a native slot of its own", [](QVXFade& f) { f.nativeCurveSlot = QVXCurveSlot{}; }},
        {"incoming geometry one sample late",
         [](QVXFade& f) {
             f.crossfadeCurves->incoming.geometry->startSamples += 1;
             f.crossfadeCurves->incoming.geometry->endSamples += 1;
         }},
        {"outgoing end one sample short",
         [](QVXFade& f) { f.crossfadeCurves->outgoing.geometry->endSamples -= 1; }},
        {"overlap fraction other than one half",
         [](QVXFade& f) { f.crossfadeCurves->incoming.geometry->overlapFraction = 0.25; }},
        {"linked by equal gain", [](QVXFade& f) { f.crossfadeCurves->linkMode = "equal_gain"; }},
        {"no crossfade curves", [](QVXFade& f) { f.crossfadeCurves.reset(); }},
        {"no incoming geometry", [](QVXFade& f) { f.crossfadeCurves->incoming.geometry.reset(); }},
        {"outgoing side rising",
         [](QVXFade& f) {
             f.crossfadeCurves->outgoing.geometry = f.crossfadeCurves->incoming.geometry;
         }},
        {"middle value one over root two computed",
         [](QVXFade& f) {
             f.crossfadeCurves->incoming.geometry->points[1].value = 1.0 / std::sqrt(2.0);
         }},
        {"end beyond 64 bits",
         [](QVXFade& f) {
             f.start = std::numeric_limits<std::int64_t>::max();
             f.duration = 1;
         }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        QVXFade fade = equalPowerCrossfade();
        c.change(fade);
        EXPECT_EQ(equalPowerCrossfadeSlot(fade), std::nullopt);
    }
    // Rounded bounds are enough: a start a fraction off still rounds to the fade's start.
    QVXFade near = equalPowerCrossfade();
    near.crossfadeCurves->incoming.geometry->startSamples = 1000.4;
    EXPECT_TRUE(equalPowerCrossfadeSlot(near));
}

}  // namespace
}  // namespace mavrelund
