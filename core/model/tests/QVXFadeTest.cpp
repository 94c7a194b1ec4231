#include "core/model/QVXFade.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXFade, ParsesCrossfadeFlags) {
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"00000000000000ff", 255},
        {"ffffffffffffffff", std::numeric_limits<std::uint64_t>::max()},
        {"0000000000000000", 0},
        {"8000000000000001", 0x8000000000000001ULL},
        {"0123456789abcdef", 0x0123456789abcdefULL},
        {"00000000000000FF", std::nullopt},
        {"+00000000000000f", std::nullopt},
        {"0x000000000000ff", std::nullopt},
        {" 00000000000000f", std::nullopt},
        {"00000000000000g0", std::nullopt},
        {"ff", std::nullopt},
        {"", std::nullopt},
        {"00000000000000000", std::nullopt},
        {"000000000000000", std::nullopt},
        {std::string("00000000000000\0f", 16), std::nullopt},
    };
    for (const auto& [text, flags] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(QVXFade::parseCrossfadeFlags(text), flags);
    }
}

TEST(QVXFade, InitializerStoresEachArgumentInItsField) {
    const QVXCurveSlot slot{1, 2, -3, 4, 5};
    const QVXTransitionSourceCurves transition{{1, 0.5, std::nullopt, true},
                                               {2, -0.5, std::nullopt, false}};
    QVXFadeCurve unity;
    unity.unity = true;
    const QVXCrossfadeCurves curves{"equal_gain", unity, unity};

    // The argument order differs from the field order in two places; values of distinct
    // types and sizes show any swap.
    const QVXFade fade(7, "crossfade", 1000, 480, "equal_power", 1.0, -0.25, true, 2.0, slot,
                       transition, 0.5, curves, std::uint64_t{0xABCD}, 480.5, 3, "preset",
                       "Region 1");
    EXPECT_EQ(fade.sourceIndex, 7);
    EXPECT_EQ(fade.crossfadeSide, std::nullopt);
    EXPECT_EQ(fade.direction, "crossfade");
    EXPECT_EQ(fade.start, 1000);
    EXPECT_EQ(fade.duration, 480);
    EXPECT_EQ(fade.curveSlope, "equal_power");
    EXPECT_EQ(fade.shape, 1.0);
    EXPECT_EQ(fade.curvature, -0.25);
    EXPECT_TRUE(fade.curvatureIsKnown);
    EXPECT_EQ(fade.rppFamily, 2.0);
    EXPECT_EQ(fade.nativeCurveSlot, slot);
    EXPECT_EQ(fade.sourceTransitionCurves, transition);
    EXPECT_EQ(fade.crossfadeMid, 0.5);
    EXPECT_EQ(fade.crossfadeCurves, curves);
    EXPECT_EQ(fade.steinbergCrossfadeFlags, 0xABCDu);
    EXPECT_EQ(fade.exactDurationSamples, 480.5);
    EXPECT_EQ(fade.crossfadeForm, 3);
    EXPECT_EQ(fade.presetType, "preset");
    EXPECT_EQ(fade.region, "Region 1");
}

}  // namespace
}  // namespace mavrelund
