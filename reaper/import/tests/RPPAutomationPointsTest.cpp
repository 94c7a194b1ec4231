#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/model/QVXAutomationPoints.hpp"
#include "reaper/import/RPPAutomationPoints.hpp"

namespace mavrelund {
namespace {

using RPPToQVXAdapter::FoldedPrerollPoints;

TEST(RPPAutomationPointsTest, PrerollFolding) {
    struct Case {
        const char* name;
        std::vector<RPPEnvPoint> points;
        FoldedPrerollPoints expected;
    };
    const std::vector<Case> cases = {
        {"linear", {{-1, 0, 0}, {1, 1, 0}}, {{{0, 0.5, 0}, {1, 1, 0}}, 1, false}},
        {"square", {{-1, 0, 1}, {1, 1, 0}}, {{{0, 0, 1}, {1, 1, 0}}, 1, false}},
        {"curved", {{-1, 0, 2}, {1, 1, 0}}, {{{0, 0.5, 2}, {1, 1, 0}}, 1, true}},
        {"point at zero kept", {{-2, 5, 0}, {0, 1, 0}}, {{{0, 1, 0}}, 1, false}},
        {"only pre-roll", {{-3, 2, 0}, {-1, 7, 3}}, {{{0, 7, 3}}, 2, false}},
        {"nothing before zero", {{0.5, 2, 0}}, {{{0.5, 2, 0}}, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPToQVXAdapter::foldPrerollPoints(c.points), c.expected);
    }
}

TEST(RPPAutomationPointsTest, SampleIndex) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::int64_t rate;
        double seconds;
        std::optional<std::int64_t> expected;
    };
    const std::vector<Case> cases = {
        {"a day at 48 kHz", 48000, 86400, 4147200000},
        {"past a day", 48000, 86400.001, std::nullopt},
        {"192 kHz limit", 192000, 22369.62, 4294967040},
        {"past the 192 kHz limit", 192000, 22369.63, std::nullopt},
        {"negative counts as 0", 48000, -3, 0},
        {"half away from zero", 2, 0.25, 1},
        {"not a number", 48000, std::nan(""), std::nullopt},
        {"minus infinity", 48000, -inf, std::nullopt},
        {"rate 0", 0, 1, std::nullopt},
        {"negative rate", -48000, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPToQVXAdapter::sampleIndex(c.rate, c.seconds), c.expected);
    }
}

TEST(RPPAutomationPointsTest, CollapseAtZeroForEveryForm) {
    const std::vector<QVXVolumePoint> volume = {
        {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {10, 4, 0}, {10, 5, 0}};
    EXPECT_EQ(RPPToQVXAdapter::collapseZeroPositionPoints(volume),
              (std::vector<QVXVolumePoint>{{0, 3, 0}, {10, 4, 0}, {10, 5, 0}}));
    const std::vector<QVXMutePoint> mute = {{5, true}, {0, true}, {0, false}};
    EXPECT_EQ(RPPToQVXAdapter::collapseZeroPositionPoints(mute),
              (std::vector<QVXMutePoint>{{5, true}, {0, false}}));
    const std::vector<QVXPanPoint> pan = {{0, -100, 0}, {0, 100, 1}};
    EXPECT_EQ(RPPToQVXAdapter::collapseZeroPositionPoints(pan),
              (std::vector<QVXPanPoint>{{0, 100, 1}}));
}

TEST(RPPAutomationPointsTest, LevelTenths) {
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(1.0), 0);
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(0.5), -60);
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(4.0), 120);
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(0.0), -1440);
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(1e-6), -1440);
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(std::nan("")), -1440);
    EXPECT_EQ(RPPToQVXAdapter::levelTenthsDB(std::numeric_limits<double>::infinity()), 120);
}

}  // namespace
}  // namespace mavrelund
