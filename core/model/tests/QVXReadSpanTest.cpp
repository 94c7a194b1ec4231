#include "core/model/QVXReadSpan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(QVXReadSpan, ResolvesEndAndDurationFromWhatIsGiven) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::optional<std::int64_t> end;
        std::optional<std::int64_t> duration;
        std::optional<std::int64_t> expectedEnd;
        std::optional<std::int64_t> expectedDuration;
    };
    const Case cases[] = {
        {"neither", 1000, std::nullopt, std::nullopt, 1000, 0},
        {"duration only", 1000, std::nullopt, 500, 1500, 500},
        {"end only", 1000, 1200, std::nullopt, 1200, 200},
        {"both, each kept as given", 1000, 1200, 500, 1200, 500},
        {"end before start", 1000, 900, std::nullopt, 900, -100},
        {"negative duration", 1000, std::nullopt, -300, 700, -300},
        {"sum reaches max", kMax - 1, std::nullopt, 1, kMax, 1},
        {"sum past max", kMax, std::nullopt, 1, std::nullopt, 1},
        {"sum past min", kMin, std::nullopt, -1, std::nullopt, -1},
        {"given end spares the sum", kMax, kMax, 1, kMax, 1},
        {"difference reaches max", -1, kMax - 1, std::nullopt, kMax - 1, kMax},
        {"difference past max", kMin, kMax, std::nullopt, kMax, std::nullopt},
        {"difference past min", kMax, kMin, std::nullopt, kMin, std::nullopt},
        {"given duration spares the difference", kMin, kMax, 0, kMax, 0},
        {"start at min, nothing else", kMin, std::nullopt, std::nullopt, kMin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXReadSpan::resolvedEnd(c.start, c.end, c.duration), c.expectedEnd);
        EXPECT_EQ(QVXReadSpan::resolvedDuration(c.start, c.end, c.duration), c.expectedDuration);
    }
}

}  // namespace
}  // namespace mavrelund
