#include "reaper/writer/RPPWriterValueConversions.hpp"

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXStretchAlgorithm.hpp"
#include "core/model/QVXTempoPoint.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

using namespace RPPWriterValueConversions;

TEST(RPPWriterValueConversions, Gains) {
    EXPECT_EQ(gainFromDecibels(-std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(gainFromDecibels(0), 1.0);
    EXPECT_NEAR(gainFromDecibels(-6), 0.501, 0.001);
}

TEST(RPPWriterValueConversions, TimecodeRates) {
    const struct {
        const char* label;
        std::array<std::int64_t, 3> fields;
    } cases[] = {{"23.976 fps", {0, 24, 2}},       {"29.97 fps drop", {3, 30, 1}},
                 {"30 fps drop", {5, 30, 1}},      {"47.952 fps", {0, 48, 2}},
                 {"59.94 fps", {9, 60, 2}},        {"100 fps", {6, 100, 0}},
                 {"119.88 fps drop", {6, 120, 1}}, {"120 fps", {6, 120, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(timecodeRateTable().at(c.label), c.fields);
    }
    EXPECT_EQ(timecodeRateTable().size(), 17u);
    EXPECT_EQ(timecodeRateTable().count("29.97fps"), 0u);
}

TEST(RPPWriterValueConversions, SecondsAtTickFollowRampedSegments) {
    constexpr double quarter = 960000;
    const struct {
        const char* name;
        std::vector<QVXTempoPoint> map;
        double tick;
        double seconds;
    } cases[] = {
        {"empty map", {}, quarter, 0},
        {"one point", {{0, 120, false}}, quarter, 0.5},
        {"first point ramps to the second",
         {{0, 120, true}, {4 * 960000, 240, false}},
         4 * quarter,
         2 * std::log(2.0)},
        {"only the second marked ramps nothing before it",
         {{0, 120, false}, {4 * 960000, 240, true}},
         4 * quarter,
         2.0},
        {"unsorted points", {{4 * 960000, 60, false}, {0, 120, false}}, 5 * quarter, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(secondsAtTick(c.tick, c.map), c.seconds, 1e-9);
    }
}

TEST(RPPWriterValueConversions, FadeShapesAndFamilies) {
    EXPECT_EQ(reaperFadeShape("s_curve", 0, true, 1.5), 6);
    EXPECT_EQ(reaperFadeShape("s_curve", 0, true, 0.9), 5);
    EXPECT_EQ(reaperFadeShape("equal_power", 0, true, 0), 5);
    EXPECT_EQ(reaperFadeShape(std::nullopt, 3, true, 0), 0);
    EXPECT_EQ(reaperFadeShape("mystery", 3, true, 0), 0);
    EXPECT_EQ(reaperFadeShape("mystery", 3, false, 0), 3);

    EXPECT_EQ(reaperFadeFamily(0, true, "mystery", 0), std::nullopt);
    EXPECT_EQ(reaperFadeFamily(0, true, std::nullopt, 0), std::nullopt);
    EXPECT_EQ(reaperFadeFamily(7, true, "equal_gain", 0), 0);
    EXPECT_EQ(reaperFadeFamily(0, true, "equal_power", 0), 1.1);
    EXPECT_EQ(reaperFadeFamily(5, false, std::nullopt, 0), 5);
    EXPECT_EQ(reaperFadeFamily(42, false, std::nullopt, 0), std::nullopt);
}

TEST(RPPWriterValueConversions, PlayRateFields) {
    const std::vector<double> own = {1, 0, 0};
    const auto clipWith = [&](std::optional<QVXStretchAlgorithm> algorithm) {
        QVXNestedClip clip;
        clip.preservePitch = true;
        clip.rppPlayRateFields = own;
        clip.stretchAlgorithm = std::move(algorithm);
        return clip;
    };
    const auto character = [](QVXStretchAlgorithm::Character c) {
        QVXStretchAlgorithm algorithm;
        algorithm.character = c;
        return algorithm;
    };
    using C = QVXStretchAlgorithm::Character;
    QVXStretchAlgorithm reaperOwn = character(C::rhythmic);
    reaperOwn.native = QVXStretchAlgorithm::Native{QVXAudioNativeFamily::rpp, "elastique", {}, {}};

    const auto polyphonic = playRateFields(clipWith(character(C::polyphonic)), std::nullopt);
    EXPECT_TRUE(polyphonic.first);
    EXPECT_EQ(polyphonic.second, (std::vector<double>{589824, 0, 0.0025}));
    EXPECT_EQ(playRateFields(clipWith(std::nullopt), character(C::monophonic)).second,
              (std::vector<double>{720896, 0, 0.0025}));
    EXPECT_EQ(playRateFields(clipWith(reaperOwn), std::nullopt).second, own);
    const auto varispeed = playRateFields(clipWith(character(C::varispeed)), std::nullopt);
    EXPECT_FALSE(varispeed.first);
    EXPECT_EQ(varispeed.second, own);
    EXPECT_EQ(playRateFields(clipWith(std::nullopt), std::nullopt),
              std::make_pair(true, std::optional<std::vector<double>>(own)));
}

}  // namespace
}  // namespace mavrelund
