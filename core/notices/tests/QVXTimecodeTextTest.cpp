#include "core/notices/QVXTimecodeText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

TEST(QVXTimecodeText, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::optional<double> seconds;
        bool drop;
        double rate;
        const char* expected;
    };
    const Case cases[] = {
        {"absent with drop frame", std::nullopt, true, 29.97, "24:00:00:00"},
        {"zero", 0, false, 25, "00:00:00:00"},
        {"zero with drop frame", 0, true, 29.97, "00:00:00;00"},
        {"half frame rounds away from zero", 3661.5, false, 25, "01:01:01:13"},
        {"minute 1 drops frames 0 and 1", 60, true, 29.97, "00:01:00;02"},
        {"minute 10 keeps frame 0", 600, true, 29.97, "00:10:00;00"},
        {"59.94 drops four frames", 60, true, 59.94, "00:01:00;04"},
        {"rate below one is one", 5, false, 0.4, "00:00:05:00"},
        {"one day", 86400, false, 24, "24:00:00:00"},
        {"hours do not wrap", 90000, false, 24, "25:00:00:00"},
        {"infinite time", inf, false, 24, "24:00:00:00"},
        {"frame count beyond 64 bits", 1e300, false, 24, "24:00:00:00"},
        {"rate not a number counts as one", 3, false, std::nan(""), "00:00:03:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timecodeText(c.seconds, c.drop, c.rate), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
