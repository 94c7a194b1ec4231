#include "reaper/writer/QVXToRPPNativeFadeLaw.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "policy/fades/SplineFadePresets.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using QVXToRPPNativeFadeLaw::nativeReaperFade;

QVXFadeCurve drawn(std::string interpolation, std::vector<QVXFadeGeometry::Point> knots,
                   std::vector<double> frame = {0, 1000, 0, 1},
                   std::optional<std::string> slope = std::nullopt) {
    QVXFadeGeometry geometry;
    geometry.interpolation = std::move(interpolation);
    geometry.points = std::move(knots);
    geometry.frame = std::move(frame);
    QVXFadeCurve curve;
    curve.curveSlope = std::move(slope);
    curve.geometry = geometry;
    return curve;
}

// The knots of a spline preset at length 1000.
std::vector<QVXFadeGeometry::Point> presetKnots(SplineFadePresetList list, std::size_t index) {
    std::vector<QVXFadeGeometry::Point> knots;
    for (const SplineFadePresetPoint& p : splineFadePresets(list).at(index))
        knots.push_back({p.position * 1000, p.value});
    return knots;
}

std::string refusal(const QVXFadeCurve& curve, bool isFadeIn) {
    try {
        nativeReaperFade(curve, isFadeIn);
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
        EXPECT_EQ(error.path(), "session.crossfadeCurves.geometry");
        return error.reason();
    }
    return "accepted";
}

TEST(QVXToRPPNativeFadeLaw, ProvesCurvesWithTheirActiveLengths) {
    const double middle = 0.7071067811865476;
    const struct {
        const char* name;
        QVXFadeCurve curve;
        bool isFadeIn;
        NativeReaperFade expected;
    } cases[] = {
        {"linear fade-out", drawn("linear", {{0, 1}, {1000, 0}}), false, {0, 1000, 0}},
        {"flat ends of a fade-in",
         drawn("linear", {{0, 0}, {100, 0}, {400, 1}, {1000, 1}}),
         true,
         {0, 300, 0}},
        {"flat ends of a fade-out",
         drawn("linear", {{0, 1}, {600, 1}, {900, 0}, {1000, 0}}),
         false,
         {0, 300, 0}},
        {"last knot rounds to the frame",
         drawn("linear", {{0, 0}, {999.6, 1}}),
         true,
         {0, 1000, 0}},
        {"s-curve of seven knots",
         drawn("spline",
               {{0, 0}, {100, 0.1}, {300, 0.3}, {500, 0.5}, {700, 0.7}, {900, 0.9}, {1000, 1}},
               {0, 1000, 0, 1}, "s_curve"),
         true,
         {5, 1000, 0}},
        {"first fade-out preset",
         drawn("spline", presetKnots(SplineFadePresetList::out, 0)),
         false,
         {0, 1000, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nativeReaperFade(c.curve, c.isFadeIn), c.expected);
    }
    EXPECT_EQ(nativeReaperFade(QVXFadeCurve{}, true), std::nullopt);

    // The exact equal-power curve is proven only through a legacy REAPER curve.
    const QVXFadeCurve equalPower = drawn("equal_power", {{0, 0}, {500, middle}, {1000, 1}});
    const std::string outcome = refusal(equalPower, true);
    EXPECT_TRUE(outcome == "accepted" ||
                outcome == "Measured power curve has no legacy Reaper parameter carrier")
        << outcome;
}

TEST(QVXToRPPNativeFadeLaw, RefusesWhatItCannotProve) {
    const struct {
        const char* name;
        QVXFadeCurve curve;
        bool isFadeIn;
        std::string reason;
    } cases[] = {
        {"five-entry frame", drawn("linear", {{0, 0}, {1000, 1}}, {0, 1000, 0, 1, 0}), true,
         "Native frame is incomplete"},
        {"half gain frame", drawn("linear", {{0, 0}, {1000, 1}}, {0, 1000, 0, 0.5}), true,
         "Native frame and knot spans need an exact target interpolation law"},
        {"last knot short of the frame", drawn("linear", {{0, 0}, {999.4, 1}}), true,
         "Native frame and knot spans need an exact target interpolation law"},
        {"one knot", drawn("linear", {{0, 0}}), true,
         "Native frame and knot spans need an exact target interpolation law"},
        {"wrong end gain", drawn("linear", {{0, 0}, {1000, 0.9}}), true,
         "Native custom endpoints have no proved Reaper family"},
        {"wrong direction", drawn("linear", {{0, 0}, {1000, 1}}), false,
         "Native custom endpoints have no proved Reaper family"},
        {"no movement", drawn("linear", {{0, 0}, {1000, 0}, {1000, 1}}), true,
         "Native active fade span is empty"},
        {"custom spline", drawn("spline", {{0, 0}, {123, 0.77}, {1000, 1}}), true,
         "Native custom spline knots have no proved Reaper family"},
        {"six-knot s-curve goes to the presets",
         drawn("spline", {{0, 0}, {100, 0.1}, {300, 0.3}, {700, 0.7}, {900, 0.9}, {1000, 1}},
               {0, 1000, 0, 1}, "s_curve"),
         true, "Native custom spline knots have no proved Reaper family"},
        {"spline with a flat start", drawn("spline", {{0, 0}, {200, 0}, {1000, 1}}), true,
         "Native interpolator/knots have no proved Reaper family"},
        {"equal power off its middle", drawn("equal_power", {{0, 0}, {500, 0.7071}, {1000, 1}}),
         true, "Native interpolator/knots have no proved Reaper family"},
        {"other interpolation", drawn("damped_spline", {{0, 0}, {1000, 1}}), true,
         "Native interpolator/knots have no proved Reaper family"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.curve, c.isFadeIn), c.reason);
    }
}

}  // namespace
}  // namespace mavrelund
