#include "policy/fades/SplineFadePresets.hpp"

#include "core/geometry/SampleArithmetic.hpp"

#include <cstddef>

namespace mavrelund {
namespace {

bool sameSample(double a, double b) {
    const auto roundedA = SampleArithmetic::nearestEven(a);
    const auto roundedB = SampleArithmetic::nearestEven(b);
    return roundedA && roundedB && *roundedA == *roundedB;
}

std::optional<std::int64_t> matchIn(const std::vector<std::vector<SplineFadePresetPoint>>& presets,
                                    std::span<const QVXFadeGeometry::Point> points,
                                    double lengthSamples) {
    for (std::size_t j = 0; j < presets.size(); ++j) {
        const std::vector<SplineFadePresetPoint>& preset = presets[j];
        if (preset.size() != points.size())
            continue;
        bool matches = true;
        for (std::size_t k = 0; k < preset.size() && matches; ++k) {
            matches = sameSample(preset[k].position * lengthSamples, points[k].positionSamples) &&
                      preset[k].value == points[k].value;
        }
        if (matches)
            return static_cast<std::int64_t>(j + 1);
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::vector<SplineFadePresetPoint>>& splineFadePresets(
    SplineFadePresetList list) {
    // Transcribed preset data of the Cubase/Nuendo template, digit for digit: the match
    // compares values exactly, so these literals are the doubles the template stores and must
    // not be rounded, recomputed or tidied.
    // clang-format off
    switch (list) {
    case SplineFadePresetList::in: {
        // "SPLINE_POINTS_IN"
        static const std::vector<std::vector<SplineFadePresetPoint>> presets{
            // 1
            {{0.0, 0.0}, {0.065, 0.35000000000000003}, {0.16499999999999998, 0.63}, {0.395, 0.86}, {0.695, 0.9500000000000001}, {1.0, 1.0}},
            // 2
            {{0.0, 0.0}, {0.105, 0.33}, {0.305, 0.66}, {0.6749999999999999, 0.9}, {1.0, 1.0}},
            // 3
            {{0.0, 0.0}, {0.25, 0.38268343236}, {0.5, 0.707106767811}, {0.7499999999999999, 0.92387953251}, {1.0, 1.0}},
            // 4
            {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}},
            // 5
            {{0.0, 0.0}, {0.125, 0.038060233}, {0.25, 0.146446609}, {0.5, 0.5}, {0.7499999999999999, 0.8535533905}, {0.8749999999999999, 0.961939766}, {1.0, 1.0}},
            // 6
            {{0.0, 0.0}, {0.25, 0.0761204674}, {0.5, 0.292893218}, {0.7499999999999999, 0.617316567}, {1.0, 1.0}},
            // 7
            {{0.0, 0.0}, {0.345, 0.09}, {0.6749999999999999, 0.3}, {0.8999999999999999, 0.675}, {1.0, 1.0}},
            // 8
            {{0.0, 0.0}, {0.35, 0.05}, {0.63, 0.17}, {0.845, 0.4}, {0.9450000000000001, 0.7000000000000001}, {1.0, 1.0}},
        };
        return presets;
    }
    case SplineFadePresetList::inCrossfade: {
        // "SPLINE_POINTS_IN_XF"
        static const std::vector<std::vector<SplineFadePresetPoint>> presets{
            // 1
            {{0.0, 0.0}, {0.065, 0.35}, {0.16499999999999998, 0.63}, {0.39499999999999996, 0.86}, {0.695, 0.95}, {1.0, 1.0}},
            // 2
            {{0.0, 0.0}, {0.125, 0.36}, {0.315, 0.6799999999999999}, {0.635, 0.9}, {1.0, 1.0}},
            // 3
            {{0.0, 0.0}, {0.25, 0.38268343299999996}, {0.5, 0.707106782}, {0.75, 0.9238795326}, {1.0, 1.0}},
            // 4
            {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}},
            // 5
            {{0.0, 0.0}, {0.125, 0.038060234000000026}, {0.25, 0.1464466095}, {0.5, 0.5}, {0.75, 0.8535533909999999}, {0.875, 0.9619397670000001}, {1.0, 1.0}},
            // 6
            {{0.0, 0.0}, {0.25, 0.07612046749000001}, {0.5, 0.292893232189}, {0.75, 0.61731656764}, {1.0, 1.0}},
            // 7
            {{0.0, 0.0}, {0.345, 0.08999999999999997}, {0.675, 0.29999999999999993}, {0.8999999999999999, 0.675}, {1.0, 1.0}},
            // 8
            {{0.0, 0.0}, {0.37, 0.06999999999999995}, {0.64, 0.16999999999999993}, {0.85, 0.39}, {0.945, 0.7}, {1.0, 1.0}},
        };
        return presets;
    }
    case SplineFadePresetList::out:
        break;
    }
    // "SPLINE_POINTS_OUT"
    static const std::vector<std::vector<SplineFadePresetPoint>> fadeOuts{
        // 1
        {{0.0, 1.0}, {0.065, 0.65}, {0.16499999999999998, 0.37}, {0.39499999999999996, 0.14}, {0.695, 0.05}, {1.0, 0.0}},
        // 2
        {{0.0, 1.0}, {0.125, 0.64}, {0.315, 0.32}, {0.635, 0.1}, {1.0, 0.0}},
        // 3
        {{0.0, 1.0}, {0.25, 0.617316567}, {0.5, 0.292893218}, {0.75, 0.0761204674}, {1.0, 0.0}},
        // 4
        {{0.0, 1.0}, {0.5, 0.5}, {1.0, 0.0}},
        // 5
        {{0.0, 1.0}, {0.125, 0.961939766}, {0.25, 0.8535533905}, {0.5, 0.5}, {0.75, 0.146446609}, {0.875, 0.038060233}, {1.0, 0.0}},
        // 6
        {{0.0, 1.0}, {0.25, 0.92387953251}, {0.5, 0.707106767811}, {0.75, 0.38268343236}, {1.0, 0.0}},
        // 7
        {{0.0, 1.0}, {0.345, 0.91}, {0.675, 0.7000000000000001}, {0.8999999999999999, 0.325}, {1.0, 0.0}},
        // 8
        {{0.0, 1.0}, {0.37, 0.93}, {0.64, 0.8300000000000001}, {0.85, 0.61}, {0.945, 0.3}, {1.0, 0.0}},
    };
    // clang-format on
    return fadeOuts;
}

std::optional<std::int64_t> matchSplineFadePreset(std::span<const QVXFadeGeometry::Point> points,
                                                  bool fadeOut, double lengthSamples) {
    if (fadeOut)
        return matchIn(splineFadePresets(SplineFadePresetList::out), points, lengthSamples);
    if (const auto found =
            matchIn(splineFadePresets(SplineFadePresetList::in), points, lengthSamples))
        return found;
    return matchIn(splineFadePresets(SplineFadePresetList::inCrossfade), points, lengthSamples);
}

}  // namespace mavrelund
