#include "core/model/QVXFrameRate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

const std::vector<std::string> knownNames = {"23.976", "24",     "24.975", "25", "29.97",
                                             "30",     "47.952", "48",     "50", "59.94",
                                             "60",     "100",    "119.88", "120"};

TEST(QVXFrameRateText, EveryKnownNameRoundTripsInBothForms) {
    for (const std::string& name : knownNames) {
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(name + (drop ? " drop" : ""));
            const std::optional<QVXFrameRate> fromCode =
                QVXFrameRate::fromCode(name + (drop ? "drop" : ""));
            ASSERT_TRUE(fromCode);
            EXPECT_EQ(fromCode->drop, drop);
            EXPECT_EQ(fromCode->rateText(), name);
            EXPECT_EQ(QVXFrameRate::fromCode(fromCode->code()), fromCode);
            EXPECT_EQ(QVXFrameRate::fromLabel(fromCode->label()), fromCode);
        }
    }
}

TEST(QVXFrameRateText, ParsingTakesOnlyExactForms) {
    struct Case {
        const char* name;
        const char* text;
        bool label;
        std::optional<QVXFrameRate> expected;
    };
    const std::vector<Case> cases = {
        {"label with drop", "29.97 fps drop", true, QVXFrameRate{30000, 1001, true}},
        {"label without fps", "29.97", true, std::nullopt},
        {"drop before fps", "29.97 drop fps", true, std::nullopt},
        {"label whole rate", "25 fps", true, QVXFrameRate{25, 1, false}},
        {"label in upper case", "25 FPS", true, std::nullopt},
        {"label with compact drop", "30 fpsdrop", true, std::nullopt},
        {"code with a space before drop", "29.97 drop", false, std::nullopt},
        {"code whole drop", "30drop", false, QVXFrameRate{30, 1, true}},
        {"code of a label", "25 fps", false, std::nullopt},
        {"bare drop", "drop", false, std::nullopt},
        {"empty code", "", false, std::nullopt},
        {"unknown rate", "26", false, std::nullopt},
        {"trailing zero", "25.0", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.label ? QVXFrameRate::fromLabel(c.text) : QVXFrameRate::fromCode(c.text),
                  c.expected);
    }
}

TEST(QVXFrameRateText, RateTextOfRatesOutsideTheTable) {
    struct Case {
        QVXFrameRate rate;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{25000, 1001, false}, "24.975"},
        {{24000, 1000, false}, "24"},
        {{30000, 1000, true}, "30"},
        {{12000, 1001, false}, "11.988"},
        {{24000, 1001, true}, "23.976"},
        {{-25, -1, false}, "25"},
        {{int64Min, -1, false}, "9223372036854775808"},
        {{25, 0, false}, "25/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.rate.rateText(), c.expected);
    }
    EXPECT_EQ((QVXFrameRate{30000, 1001, true}).code(), "29.97drop");
    EXPECT_EQ((QVXFrameRate{30000, 1001, true}).label(), "29.97 fps drop");
    EXPECT_EQ((QVXFrameRate{25, 1, false}).label(), "25 fps");
    EXPECT_FALSE(QVXFrameRate::fromCode((QVXFrameRate{25, 0, false}).code()));
}

TEST(QVXFrameRateDerived, NominalRateBaseAndMultiplier) {
    struct Case {
        const char* name;
        QVXFrameRate rate;
        double nominal;
        std::int64_t base;
        std::int64_t multiplier;
    };
    const std::vector<Case> cases = {
        {"23.976", {24000, 1001, false}, 24, 24, 1},
        {"29.97", {30000, 1001, true}, 30, 30, 1},
        {"48", {48, 1, false}, 48, 24, 2},
        {"59.94", {60000, 1001, true}, 60, 30, 2},
        {"100", {100, 1, false}, 100, 25, 4},
        {"119.88", {120000, 1001, false}, 120, 30, 4},
        {"31 stays odd", {31, 1, false}, 31, 31, 1},
        {"32 halves below 31", {32, 1, false}, 32, 16, 2},
        {"half rounds away from zero", {49, 2, false}, 25, 25, 1},
        {"slow rate floors at 1", {1, 4, false}, 1, 1, 1},
        {"zero denominator", {25, 0, false}, 1, 1, 1},
        {"negative rate", {25, -1, false}, 1, 1, 1},
        {"negative over negative", {-50, -1, false}, 50, 25, 2},
        {"largest numerator", {int64Max, 1, false}, 9223372036854775808.0, int64Max, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rate.nominalRate(), c.nominal);
        EXPECT_EQ(c.rate.timecodeBase(), c.base);
        EXPECT_EQ(c.rate.baseMultiplier(), c.multiplier);
    }
    EXPECT_DOUBLE_EQ((QVXFrameRate{30000, 1001, false}).framesPerSecond(), 30000.0 / 1001.0);
    EXPECT_EQ((QVXFrameRate{30, 0, false}).framesPerSecond(), 0.0);
}

TEST(QVXFrameRateTimecode, SecondsToFrames) {
    struct Case {
        const char* name;
        QVXFrameRate rate;
        double seconds;
        std::optional<QVXFrameRate::FrameCounts> expected;
    };
    const std::vector<Case> cases = {
        {"zero", {30000, 1001, true}, 0.0, QVXFrameRate::FrameCounts{0, 0}},
        {"ten minutes drop", {30000, 1001, true}, 600.0, QVXFrameRate::FrameCounts{17982, 17982}},
        {"ten minutes 59.94 drop",
         {60000, 1001, true},
         600.0,
         QVXFrameRate::FrameCounts{17982, 35964}},
        {"ten minutes non-drop",
         {30000, 1001, false},
         600.0,
         QVXFrameRate::FrameCounts{18000, 18000}},
        {"one minute drop", {30000, 1001, true}, 60.0, QVXFrameRate::FrameCounts{1798, 1798}},
        {"drop at base 25 ignored", {25, 1, true}, 60.0, QVXFrameRate::FrameCounts{1500, 1500}},
        {"half frame rounds away", {25, 1, false}, 0.02, QVXFrameRate::FrameCounts{1, 1}},
        {"negative half frame", {25, 1, false}, -0.02, QVXFrameRate::FrameCounts{-1, -1}},
        {"multiplier truncates", {50, 1, false}, 0.02, QVXFrameRate::FrameCounts{0, 0}},
        {"negative drop minutes",
         {30000, 1001, true},
         -600.0,
         QVXFrameRate::FrameCounts{-17982, -17982}},
        {"zero denominator", {25, 0, false}, 10.0, QVXFrameRate::FrameCounts{10, 10}},
        {"not a number", {25, 1, false}, std::nan(""), std::nullopt},
        {"infinite", {25, 1, false}, std::numeric_limits<double>::infinity(), std::nullopt},
        {"beyond the 64-bit range", {25, 1, false}, 1e18, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rate.frameCounts(c.seconds), c.expected);
    }
}

TEST(QVXFrameRateTimecode, FramesToSeconds) {
    struct Case {
        const char* name;
        QVXFrameRate rate;
        std::int64_t frames;
        double expected;
    };
    const std::vector<Case> cases = {
        {"zero drop", {30000, 1001, true}, 0, 0.0},
        {"zero 23.976", {24000, 1001, false}, 0, 0.0},
        {"ten minutes drop", {30000, 1001, true}, 17982, 600.0},
        {"one minute drop", {30000, 1001, true}, 1800, 1802.0 / 30},
        {"just before the first drop", {30000, 1001, true}, 1799, 1799.0 / 30},
        {"negative ten minutes", {30000, 1001, true}, -17982, -600.0},
        {"negative adds whole blocks only", {30000, 1001, true}, -1800, -1800.0 / 30},
        {"59.94 counts at base 30", {60000, 1001, true}, 17982, 600.0},
        {"non-drop", {25, 1, false}, 1500, 60.0},
        {"zero denominator", {25, 0, true}, 10, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.rate.timecodeSeconds(c.frames), c.expected);
    }
    // Adding the dropped numbers back to the largest count must not overflow.
    const double top = QVXFrameRate{30000, 1001, true}.timecodeSeconds(int64Max);
    EXPECT_GT(top, static_cast<double>(int64Max) / 30);
}

TEST(QVXFrameRateTimecode, DropFrameRoundTripsEveryExistingMinuteLabel) {
    // Labels ;00 and ;01 do not exist at minutes that are no multiple of ten, so those
    // minutes start at ;02.
    const QVXFrameRate rate{30000, 1001, true};
    for (std::int64_t minute = 0; minute <= 30; ++minute) {
        SCOPED_TRACE(minute);
        const double seconds =
            static_cast<double>(minute) * 60 + (minute % 10 == 0 ? 0.0 : 2.0 / 30);
        const std::optional<QVXFrameRate::FrameCounts> counts = rate.frameCounts(seconds);
        ASSERT_TRUE(counts);
        const std::int64_t label = minute * 1800 + (minute % 10 == 0 ? 0 : 2);
        EXPECT_EQ(counts->atTimecodeBase, label - 2 * (minute - minute / 10));
        EXPECT_DOUBLE_EQ(rate.timecodeSeconds(counts->atTimecodeBase), seconds);
    }
}

}  // namespace
}  // namespace mavrelund
