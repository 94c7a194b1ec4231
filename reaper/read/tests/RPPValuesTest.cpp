#include "reaper/read/RPPValues.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using ContainerBReader::integerValue;
using ContainerBReader::realValue;
using ContainerBReader::u32Value;

TEST(RPPValuesTest, IntegersAreSignedDecimalDigitsThatFit) {
    struct Case {
        const char* name;
        std::string token;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"plain", "42", 42},
        {"plus sign", "+7", 7},
        {"minus sign", "-3", -3},
        {"minus zero", "-0", 0},
        {"largest", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"smallest", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"one past the largest", "9223372036854775808", std::nullopt},
        {"huge", "99999999999999999999999999999", std::nullopt},
        {"empty", "", std::nullopt},
        {"lone sign", "-", std::nullopt},
        {"lone plus", "+", std::nullopt},
        {"two signs", "+-1", std::nullopt},
        {"decimal point", "1.0", std::nullopt},
        {"exponent", "1e3", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"trailing letter", "12a", std::nullopt},
        {"leading blank", " 1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(integerValue(c.token), c.value);
    }
}

TEST(RPPValuesTest, UnsignedMasksTakeZeroThrough32Bits) {
    struct Case {
        const char* name;
        std::string token;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"largest", "4294967295", 4294967295u},
        {"one past", "4294967296", std::nullopt},
        {"negative", "-1", std::nullopt},
        {"minus zero", "-0", 0u},
        {"word", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u32Value(c.token), c.value);
    }
}

TEST(RPPValuesTest, RealsReadLikeTheCLocale) {
    struct Case {
        const char* name;
        std::string token;
        std::optional<double> value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"integer", "120", 120.0},
        {"decimal", "0.25000", 0.25},
        {"plus sign", "+1.5", 1.5},
        {"negative", "-2.9", -2.9},
        {"leading point", ".5", 0.5},
        {"trailing point", "5.", 5.0},
        {"exponent", "1e300", 1e300},
        {"negative exponent", "2.5E-3", 2.5e-3},
        {"hexadecimal", "0x1.8p1", 3.0},
        {"hexadecimal without exponent", "0X1A", 26.0},
        {"negative hexadecimal", "-0x10", -16.0},
        {"infinity word", "inf", inf},
        {"long infinity word", "-Infinity", -inf},
        {"overflow reads as infinity", "1e400", inf},
        {"negative overflow", "-1e999999999999", -inf},
        {"many digits overflow", std::string(400, '9'), inf},
        {"underflow reads as zero", "1e-400", 0.0},
        {"hexadecimal overflow", "0x1p99999", inf},
        {"empty", "", std::nullopt},
        {"lone sign", "-", std::nullopt},
        {"two signs", "+-1", std::nullopt},
        {"trailing letter", "1.5x", std::nullopt},
        {"dangling exponent", "1e", std::nullopt},
        {"bare hexadecimal prefix", "0x", std::nullopt},
        {"hexadecimal infinity", "0xinf", std::nullopt},
        {"comma as decimal mark", "1,5", std::nullopt},
        {"word", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(realValue(c.token), c.value);
    }
}

// Short decimals take a quicker road than the general conversion; both must give the same
// correctly rounded double, bit for bit.
TEST(RPPValuesTest, ShortDecimalsRoundLikeTheGeneralConversion) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> length(1, 17);
    std::uniform_int_distribution<int> digit(0, 9);
    std::vector<std::string> tokens = {"0",
                                       "0.",
                                       "-0",
                                       "+7",
                                       "0.1",
                                       "0.3",
                                       "1.5",
                                       "2.675",
                                       "9007199254740993",
                                       "123456789012345",
                                       "0.000000000000001",
                                       "99999999999999.9"};
    for (int round = 0; round < 20000; ++round) {
        std::string token = round % 3 == 0 ? "-" : "";
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point && i > 0)
                token += '.';
            token += static_cast<char>('0' + digit(random));
        }
        tokens.push_back(token);
    }
    for (const auto& token : tokens) {
        SCOPED_TRACE(token);
        const std::string_view digits =
            token.starts_with('+') ? std::string_view(token).substr(1) : std::string_view(token);
        double expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        const auto value = realValue(token);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected));
    }
}

TEST(RPPValuesTest, NotANumberWordsConvert) {
    for (const std::string token : {"nan", "NaN", "-nan", "nan(123)"}) {
        SCOPED_TRACE(token);
        const auto value = realValue(token);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(std::isnan(*value));
    }
}

}  // namespace
}  // namespace mavrelund
