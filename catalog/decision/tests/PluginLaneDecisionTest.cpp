#include "catalog/decision/PluginLaneDecision.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace mavrelund {
namespace {

using LaneDecision = PluginLaneDecision;
using LanePlan = PluginLanePlan;

LanePlan plan(std::uint32_t nativeID, std::string label) {
    return LanePlan{LanePlan::Target::Parameter{nativeID, std::nullopt},
                    false,
                    std::nullopt,
                    std::nullopt,
                    std::move(label),
                    LanePlan::ValueLaw::Normalized{}};
}

TEST(PluginLaneDecision, DecisionPerChannel) {
    const LanePlan left = plan(1, "L"), middle = plan(2, "C"), right = plan(3, "R");
    const LaneDecision threePlans = LaneDecision::Plans{{left, middle, right}};
    const LaneDecision unproven = LaneDecision::Refuse{PluginReason::laneLawUnproven};
    const LaneDecision carry = LaneDecision::Carry{"gain"};
    const LaneDecision refused = LaneDecision::Refuse{PluginReason::valueOutOfRange};
    const LaneDecision single = LaneDecision::Plan{left};
    const LaneDecision family = LaneDecision::FamilyLaw{};
    const LaneDecision leftOut = LaneDecision::LeftOut{};
    struct Case {
        const char* name;
        LaneDecision decision;
        std::int64_t channel;
        LaneDecision expected;
    };
    const std::vector<Case> cases = {
        {"plans, first channel", threePlans, 0, LaneDecision::Plan{left}},
        {"plans, third channel", threePlans, 2, LaneDecision::Plan{right}},
        {"plans, past the end", threePlans, 3, unproven},
        {"plans, negative channel", threePlans, -1, unproven},
        {"plans, largest channel", threePlans, std::numeric_limits<std::int64_t>::max(), unproven},
        {"empty plans", LaneDecision::Plans{}, 0, unproven},
        {"carry, channel 0", carry, 0, carry},
        {"carry, channel 1", carry, 1, unproven},
        {"plan, channel 0", single, 0, single},
        {"plan, channel 2", single, 2, unproven},
        {"family law, channel 1", family, 1, unproven},
        {"left out, channel 5", leftOut, 5, leftOut},
        {"refused keeps its reason", refused, 7, refused},
        {"refused, negative channel", refused, -3, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decision.channelDecision(c.channel), c.expected);
    }
}

TEST(PluginLaneDecision, PlanList) {
    const LanePlan first = plan(1, "A"), second = plan(2, "B");
    EXPECT_EQ(LaneDecision(LaneDecision::Plan{first}).planList(), std::vector<LanePlan>{first});
    EXPECT_EQ(LaneDecision(LaneDecision::Plans{{first, second}}).planList(),
              (std::vector<LanePlan>{first, second}));
    EXPECT_EQ(LaneDecision(LaneDecision::Plans{}).planList(), std::nullopt);
    EXPECT_EQ(LaneDecision(LaneDecision::Carry{"x"}).planList(), std::nullopt);
    EXPECT_EQ(LaneDecision(LaneDecision::LeftOut{}).planList(), std::nullopt);
}

TEST(PluginLaneDecision, Equality) {
    EXPECT_EQ(LaneDecision(LaneDecision::Refuse{PluginReason::noTargetValue}),
              LaneDecision(LaneDecision::Refuse{PluginReason::noTargetValue}));
    EXPECT_NE(LaneDecision(LaneDecision::Refuse{PluginReason::noTargetValue}),
              LaneDecision(LaneDecision::Refuse{PluginReason::valueOutOfRange}));
    EXPECT_NE(LaneDecision(LaneDecision::FamilyLaw{}), LaneDecision(LaneDecision::LeftOut{}));
    EXPECT_NE(LaneDecision(LaneDecision::Plans{{plan(1, "A"), plan(2, "B")}}),
              LaneDecision(LaneDecision::Plans{{plan(2, "B"), plan(1, "A")}}));
    EXPECT_TRUE(LaneDecision().is<LaneDecision::LeftOut>());
}

TEST(PluginLanePlan, TargetsEqualityAndHash) {
    using Target = LanePlan::Target;
    struct Case {
        const char* name;
        Target left;
        Target right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same id, no index", Target::Parameter{7, std::nullopt},
         Target::Parameter{7, std::nullopt}, true},
        {"same id and index", Target::Parameter{7, 0}, Target::Parameter{7, 0}, true},
        {"index 0 against none", Target::Parameter{7, 0}, Target::Parameter{7, std::nullopt},
         false},
        {"different ids", Target::Parameter{7, 1}, Target::Parameter{8, 1}, false},
        {"host bypass", Target::HostBypass{}, Target::HostBypass{}, true},
        {"host bypass against parameter", Target::HostBypass{}, Target::Parameter{0, std::nullopt},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
        if (c.equal) {
            EXPECT_EQ(c.left.hashValue(), c.right.hashValue());
        }
    }
    const std::unordered_set<Target> targets = {Target::Parameter{7, 0}, Target::Parameter{7, 0},
                                                Target::Parameter{7, std::nullopt},
                                                Target::HostBypass{}};
    EXPECT_EQ(targets.size(), 3u);
}

TEST(PluginLanePlan, ValueLawEquality) {
    using Law = LanePlan::ValueLaw;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Law(Law::RawDiscrete{{0.0, nan}}), Law(Law::RawDiscrete{{0.0, nan}}));
    EXPECT_EQ(Law(Law::RawDiscrete{{0.0, 0.5}}), Law(Law::RawDiscrete{{0.0, 0.5}}));
    EXPECT_NE(Law(Law::RawDiscrete{{0.0, 0.5}}), Law(Law::RawDiscrete{{0.5, 0.0}}));

    Law::Custom custom;
    custom.target.id = "gain";
    Law::Custom clamped = custom;
    clamped.outOfRange = PluginOutOfRangePolicy::clamp;
    Law::Custom otherTarget = custom;
    otherTarget.target.kind.value = PluginRelationTable::Kind::Stepped{4};
    EXPECT_EQ(Law(custom), Law(custom));
    EXPECT_NE(Law(custom), Law(clamped));
    EXPECT_NE(Law(custom), Law(otherTarget));

    EXPECT_EQ(Law(Law::ProQ{5, 30}), Law(Law::ProQ{5, 30}));
    EXPECT_NE(Law(Law::ProQ{5, 30}), Law(Law::ProQ{5, 31}));
    EXPECT_NE(Law(Law::WavesBypass{}), Law(Law::Normalized{}));

    PTXAAXParameterDeclaration declaration{"Gain", "Gain", 3, false, true, true, 0};
    PTXAAXParameterDeclaration otherCount = declaration;
    otherCount.valueCount = 2;
    EXPECT_NE(Law(Law::Declaration{declaration}), Law(Law::Saturn{declaration}));
    EXPECT_NE(Law(Law::Declaration{declaration}), Law(Law::Declaration{otherCount}));
}

TEST(PluginLanePlan, ThresholdsStartAbsent) {
    LanePlan stepped = plan(1, "Mode");
    EXPECT_EQ(stepped.sourceThresholdsFloat32, std::nullopt);
    LanePlan withThresholds = stepped;
    withThresholds.sourceThresholdsFloat32 = std::vector<std::uint32_t>{0x3F000000};
    EXPECT_NE(stepped, withThresholds);
    EXPECT_EQ(fieldCountOf<LanePlan>, 6u);
}

}  // namespace
}  // namespace mavrelund
