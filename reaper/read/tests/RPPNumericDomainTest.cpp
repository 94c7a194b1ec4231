#include "reaper/read/RPPNumericDomain.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(RPPNumericDomainTest, ConversionRateTakesTheLargerOfSamplesAndTicks) {
    struct Case {
        const char* name;
        std::int64_t sampleRate;
        double tempo;
        std::vector<double> tempoMap;
        double rate;
    };
    const Case cases[] = {
        {"ticks at 120 bpm beat 48 kHz", 48000, 120, {}, 1920000},
        {"slow tempo leaves the sample rate", 48000, 1, {}, 48000},
        {"a faster tempo point raises the rate", 48000, 120, {60, 240}, 3840000},
        {"a slower map keeps the project tempo", 48000, 120, {60}, 1920000},
        {"sample rate 0 counts as 1", 0, 0, {}, 1},
        {"sample rate 1 counts as 1", 1, -5, {}, 1},
        {"overflowing tick rate falls back to samples", 44100, 1e308, {}, 44100},
        {"not-a-number tempo falls back to samples", 44100, nan, {}, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPProject project;
        project.sampleRate = c.sampleRate;
        project.tempo = c.tempo;
        for (const double bpm : c.tempoMap)
            project.tempoEnvelope.push_back({0, bpm, 0, 0, false});
        EXPECT_EQ(RPPNumericDomain::conversionRate(project), c.rate);
    }
    EXPECT_EQ(RPPNumericDomain::conversionRate(48000, 240), 3840000);
}

TEST(RPPNumericDomainTest, ScaledMagnitudeIsStrictlyBelow2To63) {
    struct Case {
        const char* name;
        double value, factor;
        bool fits;
    };
    const Case cases[] = {
        {"zero factor", 1, 0, false},
        {"negative factor", 1, -1, false},
        {"smallest subnormal factor", 0, 5e-324, true},
        {"exactly 2^63", 9223372036854775808.0, 1, false},
        {"just below 2^63", 9223372036854774784.0, 1, true},
        {"negative side", -4.9e12, 1920000, false},
        {"infinite value", inf, 1, false},
        {"infinite factor", 1, inf, false},
        {"not-a-number", nan, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPNumericDomain::scaledMagnitude(c.value, c.factor), c.fits);
    }
}

TEST(RPPNumericDomainTest, LevelAndPanOnlyScaleThePan) {
    EXPECT_FALSE(RPPNumericDomain::levelAndPanConvertible(inf, 0));
    EXPECT_FALSE(RPPNumericDomain::levelAndPanConvertible(1, 1e17));
    EXPECT_TRUE(RPPNumericDomain::levelAndPanConvertible(1e300, -1));
    EXPECT_FALSE(RPPNumericDomain::levelAndPanConvertible(1, nan));
}

TEST(RPPNumericDomainTest, ItemConvertibleChecksEveryDerivedTime) {
    const double rate = 1920000;
    struct Case {
        const char* name;
        double position, length, soffs;
        std::optional<double> midiSoffsQN;
        double rate;
        bool convertible;
    };
    const Case cases[] = {
        {"ordinary item", 10, 2, 0.5, std::nullopt, rate, true},
        {"negative length", 10, -1, 0, std::nullopt, rate, false},
        {"not-a-number length", 10, nan, 0, std::nullopt, rate, false},
        {"zero rate", 10, 2, 0, std::nullopt, 0, false},
        {"not-a-number position", nan, 2, 0, std::nullopt, rate, false},
        {"start minus offset overflows", 4e12, 0, -4e12, std::nullopt, rate, false},
        {"end overflows", 4e12, 1e12, 0, std::nullopt, rate, false},
        {"MIDI offset fits", 0, 1, 0, 1e6, rate, true},
        {"MIDI offset overflows", 0, 1, 0, 1e13, rate, false},
        {"MIDI offset not finite", 0, 1, 0, inf, rate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPItem item;
        item.position = c.position;
        item.length = c.length;
        item.soffs = c.soffs;
        item.midiSoffsQN = c.midiSoffsQN;
        EXPECT_EQ(RPPNumericDomain::itemConvertible(item, c.rate), c.convertible);
    }
}

TEST(RPPNumericDomainTest, RoundedIntegerRefusesWhatACastWouldNot) {
    struct Case {
        const char* name;
        double value;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"half rounds away from zero", 2.5, 3},
        {"negative half rounds away from zero", -2.5, -3},
        {"just below half", 0.49999999999999994, 0},
        {"largest double below 2^63", 9223372036854774784.0, 9223372036854774784},
        {"-2^63 fits", -9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {"2^63 does not fit", 9223372036854775808.0, std::nullopt},
        {"below -2^63", -9223372036854777856.0, std::nullopt},
        {"infinity", inf, std::nullopt},
        {"minus infinity", -inf, std::nullopt},
        {"not a number", nan, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPNumericDomain::roundedInteger(c.value), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
