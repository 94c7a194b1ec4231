#include "core/automation/QVXAutomationSamplePositions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using Positions = std::vector<std::int64_t>;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(QVXAutomationSamplePositions, StrictlyIncreasing) {
    struct Case {
        const char* name;
        Positions positions;
        std::int64_t limit;
        std::optional<Positions> expected;
    };
    const std::vector<Case> cases = {
        {"coincident points move earlier", {5, 5, 5}, 10, Positions{3, 4, 5}},
        {"leading zeros spread, the rest move earlier",
         {0, 0, 5, 5, 5},
         10,
         Positions{0, 1, 3, 4, 5}},
        {"all zeros spread", {0, 0, 0}, 10, Positions{0, 1, 2}},
        {"zeros that would spread past the limit", {0, 0, 0}, 1, std::nullopt},
        {"no free sample before the last point", {0, 0, 1}, 10, std::nullopt},
        {"two coincident points", {1, 1}, 10, Positions{0, 1}},
        {"already increasing", {0, 1}, 10, Positions{0, 1}},
        {"untouched gaps", {2, 7, 9}, 10, Positions{2, 7, 9}},
        {"decreasing input is pulled down", {9, 4}, 10, Positions{3, 4}},
        {"a point above the limit", {3, 12}, 10, std::nullopt},
        {"a negative point", {-1, 4}, 10, std::nullopt},
        {"a negative limit", {}, -1, std::nullopt},
        {"a single point is returned as it is", {7}, 10, Positions{7}},
        {"a single point at sample 0", {0}, 0, Positions{0}},
        {"a single point outside the limit", {11}, 10, std::nullopt},
        {"an empty lane", {}, 0, Positions{}},
        {"points at the largest integer", {kMax, kMax}, kMax, Positions{kMax - 1, kMax}},
        {"cascade down to zero", {2, 2, 2}, 10, Positions{0, 1, 2}},
        {"cascade below zero", {1, 1, 1}, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXAutomationSamplePositions::strictlyIncreasing(c.positions, c.limit),
                  c.expected);
    }
}

TEST(QVXAutomationSamplePositions, ResultIsStrictlyIncreasingAndNeverLater) {
    const Positions authored = {0, 0, 0, 40, 40, 41, 41, 41, 100};
    const auto adjusted = QVXAutomationSamplePositions::strictlyIncreasing(authored, 100);
    ASSERT_TRUE(adjusted.has_value());
    ASSERT_EQ(adjusted->size(), authored.size());
    EXPECT_EQ(adjusted->back(), authored.back());
    for (std::size_t i = 0; i < authored.size(); ++i) {
        if (i > 0) {
            EXPECT_LT((*adjusted)[i - 1], (*adjusted)[i]) << i;
        }
        if (authored[i] != 0) {
            EXPECT_LE((*adjusted)[i], authored[i]) << i;
        }
    }
}

}  // namespace
}  // namespace mavrelund
