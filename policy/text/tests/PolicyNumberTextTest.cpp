#include "policy/text/PolicyNumberText.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace mavrelund {
namespace {

TEST(PolicyNumberText, OccurrenceNumbersAreShortestWithAFractionalDigit) {
    const struct {
        double value;
        std::string expected;
    } cases[] = {{-6, "-6.0"},
                 {-4.5, "-4.5"},
                 {-1, "-1.0"},
                 {0.5, "0.5"},
                 {0, "0.0"},
                 {-3.0103, "-3.0103"},
                 {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(occurrenceNumberText(c.value), c.expected);
    }
    EXPECT_EQ(occurrenceNumberText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(PolicyNumberText, FixedNumbersRoundAsPrintfAndIgnoreTheLocale) {
    // A locale with a decimal comma must not leak into the texts; set it only when present.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const struct {
        double value;
        int decimals;
        std::string expected;
    } cases[] = {{-2.0, 2, "-2.00"},   {-2.5, 1, "-2.5"},  {-3.0103, 2, "-3.01"},
                 {-0.001, 2, "-0.00"}, {0.125, 2, "0.12"}, {-4.5, 1, "-4.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(fixedNumberText(c.value, c.decimals), c.expected);
    }
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace mavrelund
