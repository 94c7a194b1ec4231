#include "core/geometry/SampleArithmetic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(SampleArithmeticTest, NearestEvenRoundsTiesToEvenAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* name;
        double value;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"tie down to even", 2.5, 2},
        {"tie up to even", 3.5, 4},
        {"negative tie", -2.5, -2},
        {"negative tie up", -3.5, -4},
        {"half below zero", -0.5, 0},
        {"plain", 9.6, 10},
        {"just below tie", 10.499999999999998, 10},
        {"negative zero", -0.0, 0},
        {"largest double below 2^63", 9223372036854774784.0, 9223372036854774784},
        {"2^63 does not fit", 9223372036854775808.0, std::nullopt},
        {"-2^63 fits", -9223372036854775808.0, kMin},
        {"below -2^63", -9223372036854777856.0, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"NaN", std::nan(""), std::nullopt},
        {"above 2^52 is already whole", 4503599627370497.0, 4503599627370497},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SampleArithmetic::nearestEven(c.value), c.expected);
    }
}

TEST(SampleArithmeticTest, FloorAndDoubleRoundTrip) {
    EXPECT_EQ(SampleArithmetic::floorToInteger(-0.5), -1);
    EXPECT_EQ(SampleArithmetic::floorToInteger(2.9999), 2);
    EXPECT_EQ(SampleArithmetic::floorToInteger(1e19), std::nullopt);
    EXPECT_TRUE(SampleArithmetic::survivesDouble(1LL << 53));
    EXPECT_FALSE(SampleArithmetic::survivesDouble((1LL << 53) + 1));
    EXPECT_FALSE(SampleArithmetic::survivesDouble(kMax));
    EXPECT_TRUE(SampleArithmetic::survivesDouble(kMin));
}

TEST(SampleArithmeticTest, UnitInLastPlaceCountsZeroAndSubnormalsWithTheSmallestStep) {
    EXPECT_EQ(SampleArithmetic::unitInLastPlace(1.0), std::ldexp(1.0, -52));
    EXPECT_EQ(SampleArithmetic::unitInLastPlace(-1.0), std::ldexp(1.0, -52));
    EXPECT_EQ(SampleArithmetic::unitInLastPlace(0.0), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(SampleArithmetic::unitInLastPlace(std::numeric_limits<double>::denorm_min() * 7),
              std::numeric_limits<double>::denorm_min());
}

}  // namespace
}  // namespace mavrelund
