#include "policy/fades/SplineFadePresets.hpp"

#include "policy/fades/FadeGeometryRecognizers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr double kLength = 48000;

// The preset's points at a fade length, each position on its whole sample.
std::vector<QVXFadeGeometry::Point> pointsOf(const std::vector<SplineFadePresetPoint>& preset,
                                             double length = kLength) {
    std::vector<QVXFadeGeometry::Point> points;
    for (const SplineFadePresetPoint& point : preset)
        points.push_back({std::nearbyint(point.position * length), point.value});
    return points;
}

TEST(SplineFadePresets, EveryPresetIsRecognised) {
    struct Case {
        SplineFadePresetList list;
        bool fadeOut;
    };
    const std::vector<Case> cases = {{SplineFadePresetList::in, false},
                                     {SplineFadePresetList::inCrossfade, false},
                                     {SplineFadePresetList::out, true}};
    for (const Case& c : cases) {
        const auto& presets = splineFadePresets(c.list);
        ASSERT_EQ(presets.size(), 8u);
        for (std::size_t j = 0; j < presets.size(); ++j) {
            SCOPED_TRACE(std::string(toRaw(c.list)) + " " + std::to_string(j + 1));
            const auto points = pointsOf(presets[j]);
            // The number counts within the list. The fourth crossfade fade-in equals the fourth
            // plain fade-in, which the search meets first.
            EXPECT_EQ(matchSplineFadePreset(points, c.fadeOut, kLength),
                      static_cast<std::int64_t>(j + 1));
            // The same through a drawn fade of that length.
            QVXFadeGeometry drawn;
            drawn.interpolation = "spline";
            drawn.points = points;
            drawn.frame = {0, kLength, 0, 1};
            EXPECT_EQ(steinbergFadePresetIndex(drawn, c.fadeOut), static_cast<std::int64_t>(j + 1));
            // The other direction's lists hold nothing alike.
            EXPECT_EQ(matchSplineFadePreset(points, !c.fadeOut, kLength), std::nullopt);

            // One sample off, or one value one unit in the last place off, matches nothing.
            auto shifted = points;
            shifted[1].positionSamples += 1;
            EXPECT_EQ(matchSplineFadePreset(shifted, c.fadeOut, kLength), std::nullopt);
            auto nudged = points;
            nudged[1].value = std::nextafter(nudged[1].value, 2.0);
            EXPECT_EQ(matchSplineFadePreset(nudged, c.fadeOut, kLength), std::nullopt);
            // A point fewer matches nothing.
            auto shorter = points;
            shorter.erase(shorter.begin() + 1);
            EXPECT_EQ(matchSplineFadePreset(shorter, c.fadeOut, kLength), std::nullopt);
        }
    }
}

TEST(SplineFadePresets, CrossfadeListIsSearchedAfterThePlainOne) {
    const auto& plain = splineFadePresets(SplineFadePresetList::in);
    const auto& crossfade = splineFadePresets(SplineFadePresetList::inCrossfade);
    // The first presets of the two lists differ only in the last digits of their values.
    EXPECT_NE(plain[0][1].value, crossfade[0][1].value);
    EXPECT_EQ(plain[0][1].value, 0.35000000000000003);
    EXPECT_EQ(crossfade[0][1].value, 0.35);
    EXPECT_EQ(plain[3], crossfade[3]);
    // The plain list's points match there; the crossfade list's only after it.
    EXPECT_EQ(matchSplineFadePreset(pointsOf(plain[0]), false, kLength), 1);
    EXPECT_EQ(matchSplineFadePreset(pointsOf(crossfade[0]), false, kLength), 1);
}

TEST(SplineFadePresets, PositionsRoundToTheSameSample) {
    // 0.5 x 4800 and 2400.4 both round to 2400.
    const std::vector<QVXFadeGeometry::Point> near = {{0, 0}, {2400.4, 0.5}, {4800, 1}};
    EXPECT_EQ(matchSplineFadePreset(near, false, 4800), 4);
    const std::vector<QVXFadeGeometry::Point> otherValue = {{0, 0}, {2400, 0.5000001}, {4800, 1}};
    EXPECT_EQ(matchSplineFadePreset(otherValue, false, 4800), std::nullopt);
    // A tie goes to the even sample: 0.5 x 4801 = 2400.5 rounds to 2400, not 2401.
    const std::vector<QVXFadeGeometry::Point> even = {{0, 0}, {2400, 0.5}, {4801, 1}};
    EXPECT_EQ(matchSplineFadePreset(even, false, 4801), 4);
    const std::vector<QVXFadeGeometry::Point> away = {{0, 0}, {2401, 0.5}, {4801, 1}};
    EXPECT_EQ(matchSplineFadePreset(away, false, 4801), std::nullopt);
}

TEST(SplineFadePresets, NumbersOutsideThePatternNeverMatch) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QVXFadeGeometry::Point> linear = {{0, 0}, {2400, 0.5}, {4800, 1}};
    EXPECT_EQ(matchSplineFadePreset(linear, false, nan), std::nullopt);
    EXPECT_EQ(matchSplineFadePreset(linear, false, inf), std::nullopt);
    const std::vector<QVXFadeGeometry::Point> nanValue = {{0, 0}, {2400, nan}, {4800, 1}};
    EXPECT_EQ(matchSplineFadePreset(nanValue, false, 4800), std::nullopt);
    const std::vector<QVXFadeGeometry::Point> nanPosition = {{0, 0}, {nan, 0.5}, {4800, 1}};
    EXPECT_EQ(matchSplineFadePreset(nanPosition, false, 4800), std::nullopt);
    const std::vector<QVXFadeGeometry::Point> huge = {{0, 0}, {0.5e300, 0.5}, {1e300, 1}};
    EXPECT_EQ(matchSplineFadePreset(huge, false, 1e300), std::nullopt);
    EXPECT_EQ(matchSplineFadePreset({}, false, 4800), std::nullopt);
}

}  // namespace
}  // namespace mavrelund
