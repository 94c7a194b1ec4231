#include "reaper/writer/QVXToRPPNativeFadeLaw.hpp"

#include "core/fades/QVXFadeCurveLaw.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "policy/fades/FadeGeometryRecognizers.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace mavrelund::QVXToRPPNativeFadeLaw {
namespace {

const char* const kPath = "session.crossfadeCurves.geometry";

// Family and curvature of the Cubase/Nuendo spline presets 1 to 8.
constexpr std::array<double, 8> kPresetFamilies = {0, 0, 0, 0, 5, 0, 0, 0};
constexpr std::array<double, 8> kPresetCurvatures = {-2, -1, -0.5, 0, 0, 0.5, 1, 2};

[[noreturn]] void refuse(const char* reason) {
    throw QVXError::invalidValue(kPath, reason);
}

struct Shape {
    double family = 0;
    double curvature = 0;
};

// The legacy REAPER curve of the exact equal-power rise, mirrored for a fade-out.
Shape equalPowerShape(bool isFadeIn) {
    std::vector<double> gains;
    for (int j = 0; j <= 20; ++j)
        gains.push_back(std::sqrt(j / 20.0));
    const std::optional<QVXFadeCurveLaw::ReaperCurve> nearest =
        QVXFadeCurveLaw::nearestReaperCurve(gains, !isFadeIn);
    const std::vector<double> legacyTail = {1, 0, 0, 1, 0, 0};
    if (!nearest || nearest->newParameters || nearest->tail != legacyTail)
        refuse("Measured power curve has no legacy Reaper parameter carrier");
    return {nearest->family, nearest->curvature};
}

}  // namespace

std::optional<NativeReaperFade> nativeReaperFade(const QVXFadeCurve& curve, bool isFadeIn) {
    if (!curve.geometry)
        return std::nullopt;
    QVXFadeGeometry geometry = *curve.geometry;
    if (geometry.frame.size() != 4)
        refuse("Native frame is incomplete");
    const double length = geometry.frame[1];
    std::vector<QVXFadeGeometry::Point>& knots = geometry.points;
    if (!(length > 0) || knots.size() < 2 || geometry.frame[0] != 0 || geometry.frame[2] != 0 ||
        geometry.frame[3] != 1 || knots.front().positionSamples != 0 ||
        std::rint(knots.back().positionSamples) != std::rint(length))
        refuse("Native frame and knot spans need an exact target interpolation law");
    knots.back().positionSamples = length;

    const double startGain = isFadeIn ? 0 : 1;
    const double endGain = 1 - startGain;
    if (knots.front().value != startGain || knots.back().value != endGain)
        refuse("Native custom endpoints have no proved Reaper family");

    std::size_t leading = 0;
    while (leading + 1 < knots.size() && knots[leading + 1].value == startGain)
        ++leading;
    std::size_t trailing = knots.size() - 1;
    while (trailing > 0 && knots[trailing - 1].value == endGain)
        --trailing;
    const double activeStart = knots[leading].positionSamples;
    const double activeEnd = knots[trailing].positionSamples;
    if (!(activeEnd > activeStart))
        refuse("Native active fade span is empty");

    const bool fullSpan = activeStart == 0 && activeEnd == length;
    const std::string& interpolation = geometry.interpolation;
    Shape shape;
    if (interpolation == "linear") {
        shape = {0, 0};
    } else if (interpolation == "spline" && curve.curveSlope == "s_curve" && knots.size() == 7 &&
               fullSpan) {
        shape = {5, 0};
    } else if (interpolation == "spline" && fullSpan) {
        const std::optional<std::int64_t> preset = steinbergFadePresetIndex(geometry, !isFadeIn);
        if (!preset)
            refuse("Native custom spline knots have no proved Reaper family");
        if (*preset >= 1 && *preset <= 8)
            shape = {kPresetFamilies[*preset - 1], kPresetCurvatures[*preset - 1]};
    } else if (interpolation == "equal_power" && knots.size() == 3 &&
               std::rint(knots[1].positionSamples) == std::rint(0.5 * length) &&
               knots[1].value == kEqualPowerMiddleGain) {
        shape = equalPowerShape(isFadeIn);
    } else {
        refuse("Native interpolator/knots have no proved Reaper family");
    }

    // The flat part at silence is taken in whole samples; the rest is the REAPER fade.
    const double activeLength = isFadeIn ? activeEnd - std::rint(activeStart)
                                         : (length - activeStart) - std::rint(length - activeEnd);
    return NativeReaperFade{shape.family, activeLength, shape.curvature};
}

}  // namespace mavrelund::QVXToRPPNativeFadeLaw
