#include "platform/text/DecimalInteger.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(DecimalInteger, ReadsAnOptionalSignAndDigitsThatFit) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"zero", "0", 0},
        {"plain", "42", 42},
        {"plus sign", "+7", 7},
        {"minus sign", "-3", -3},
        {"minus zero", "-0", 0},
        {"plus zero", "+0", 0},
        {"leading zeros", "000000000000000000000000012", 12},
        {"largest", "9223372036854775807", kMax},
        {"largest with plus", "+9223372036854775807", kMax},
        {"smallest", "-9223372036854775808", kMin},
        {"one past the largest", "9223372036854775808", std::nullopt},
        {"one below the smallest", "-9223372036854775809", std::nullopt},
        {"unsigned largest", "18446744073709551615", std::nullopt},
        {"huge", "99999999999999999999999999999", std::nullopt},
        {"empty", "", std::nullopt},
        {"lone minus", "-", std::nullopt},
        {"lone plus", "+", std::nullopt},
        {"plus then minus", "+-1", std::nullopt},
        {"minus then plus", "-+1", std::nullopt},
        {"two minus signs", "--1", std::nullopt},
        {"decimal point", "1.0", std::nullopt},
        {"exponent", "1e3", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"trailing letter", "12a", std::nullopt},
        {"leading blank", " 1", std::nullopt},
        {"trailing blank", "1 ", std::nullopt},
        {"sign after digits", "1-", std::nullopt},
        {"embedded NUL", std::string("1\0002", 3), std::nullopt},
        {"full-width digit", "\xEF\xBC\x91", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseDecimalInteger(c.text), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
