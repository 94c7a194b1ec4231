#include "catalog/decision/PluginDecision.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Placement = PluginDecision::Placement;
using LaneDecision = PluginDecision::LaneDecision;

TEST(PluginDecision, BuiltFromAPlacement) {
    const PluginDecision decision(Placement::Write{"Pro-Q 3"});
    EXPECT_EQ(decision.placement, Placement(Placement::Write{"Pro-Q 3"}));
    EXPECT_FALSE(decision.sourceLeg);
    EXPECT_FALSE(decision.targetLeg);
    EXPECT_FALSE(decision.targetName);
    EXPECT_FALSE(decision.bypass);
    EXPECT_FALSE(decision.hostBypassed);
    EXPECT_FALSE(decision.rackBypass);
    EXPECT_EQ(decision.activation, PluginDecision::Activation::active);
    EXPECT_FALSE(decision.buses);
    EXPECT_EQ(decision.sidechain,
              PluginDecision::SidechainDecision(PluginDecision::SidechainDecision::None{}));
    EXPECT_EQ(decision.provenance, PluginDecision::Provenance::official);
    EXPECT_TRUE(decision.lanes.empty());
    EXPECT_TRUE(decision.sourceLanes.empty());
    EXPECT_FALSE(decision.sourceRow);
    EXPECT_FALSE(decision.hub);
    EXPECT_FALSE(decision.reaperHost);
    EXPECT_FALSE(decision.localOfficialReason);
    EXPECT_TRUE(decision.notices.empty());
    EXPECT_TRUE(decision.parameterNotices.empty());
    EXPECT_FALSE(decision.projection);
    EXPECT_FALSE(decision.steinberg);
    EXPECT_FALSE(decision.proTools);
    EXPECT_TRUE(decision.customLanes.empty());
    EXPECT_FALSE(decision.refusalDetail);
    EXPECT_FALSE(decision.trackRefusal);
    EXPECT_TRUE(decision.customInvalid.empty());
    EXPECT_TRUE(decision.stateDependent.empty());
    EXPECT_FALSE(decision.localEligible);
    EXPECT_TRUE(decision.legacy.empty());
    EXPECT_TRUE(decision.trace.empty());
    EXPECT_EQ(fieldCountOf<PluginDecision>, 30u);
}

TEST(PluginDecision, Placements) {
    struct Case {
        const char* name;
        Placement placement;
        bool places;
        std::optional<PluginReason> reason;
    };
    const std::vector<Case> cases = {
        {"write", Placement::Write{"EQ"}, true, std::nullopt},
        {"passthrough", Placement::Passthrough{}, true, std::nullopt},
        {"refuse", Placement::Refuse{PluginReason::notInstalled}, false,
         PluginReason::notInstalled},
        {"no route", Placement::NoRoute{}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.placement.placesPlugin(), c.places);
        EXPECT_EQ(c.placement.refusalReason(), c.reason);
    }
    EXPECT_NE(Placement(Placement::Refuse{PluginReason::notInstalled}),
              Placement(Placement::Refuse{PluginReason::offlineInsert}));
    EXPECT_NE(Placement(Placement::Write{"A"}), Placement(Placement::Write{"B"}));
    EXPECT_TRUE(Placement().is<Placement::NoRoute>());
}

TEST(PluginDecision, Capability) {
    using Capability = PluginDecision::Capability;
    const auto lanes = [](std::vector<LaneDecision> decisions) {
        std::vector<PluginDecision::LaneEntry> entries;
        for (LaneDecision& decision : decisions)
            entries.push_back({"lane", std::move(decision)});
        return entries;
    };
    const LaneDecision refused = LaneDecision::Refuse{PluginReason::noTargetValue};
    const LaneDecision leftOut = LaneDecision::LeftOut{};
    const LaneDecision carried = LaneDecision::Carry{"gain"};
    struct Case {
        const char* name;
        Placement placement;
        std::vector<LaneDecision> lanes;
        Capability capability;
    };
    const std::vector<Case> cases = {
        {"passthrough without lanes", Placement::Passthrough{}, {}, {true, true, false}},
        {"write, refused and left-out lanes",
         Placement::Write{"EQ"},
         {refused, leftOut},
         {true, true, false}},
        {"write, one carried lane",
         Placement::Write{"EQ"},
         {refused, leftOut, carried},
         {true, true, true}},
        {"write, family law lane",
         Placement::Write{"EQ"},
         {LaneDecision::FamilyLaw{}},
         {true, true, true}},
        {"refused whatever the lanes",
         Placement::Refuse{PluginReason::notInstalled},
         {carried},
         {false, false, false}},
        {"no route whatever the lanes", Placement::NoRoute{}, {carried}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginDecision decision(c.placement);
        decision.lanes = lanes(c.lanes);
        // Lanes as the hub made them do not count.
        decision.sourceLanes = lanes({carried});
        EXPECT_EQ(decision.capability(), c.capability);
    }
}

TEST(PluginDecision, LawRawTexts) {
    std::vector<std::string> sources;
    for (const auto law : allCases<PluginDecision::SourceLaw>()) {
        sources.emplace_back(toRaw(law));
        EXPECT_EQ(fromRaw<PluginDecision::SourceLaw>(toRaw(law)), law);
    }
    EXPECT_EQ(sources, (std::vector<std::string>{"aaxInverseWaves", "aaxInverseVendorChunk",
                                                 "aaxInverseSaturn", "aaxInverseBrainworx",
                                                 "aaxInverseSoundtoys", "reaperVST3", "auReframe",
                                                 "nativeReframe", "steinbergVST3", "verbatim"}));
    std::vector<std::string> targets;
    for (const auto law : allCases<PluginDecision::TargetLaw>()) {
        targets.emplace_back(toRaw(law));
        EXPECT_EQ(fromRaw<PluginDecision::TargetLaw>(toRaw(law)), law);
    }
    EXPECT_EQ(targets,
              (std::vector<std::string>{
                  "reaperHost", "steinbergWaves", "steinbergVendorChunk", "steinbergSaturn",
                  "steinbergSoundtoys", "steinbergBrainworx", "steinbergSameClass", "aaxWaves",
                  "aaxVendorChunk", "aaxSaturn", "aaxBrainworx", "aaxSoundtoys", "verbatim"}));
    EXPECT_EQ(fromRaw<PluginDecision::SourceLaw>("ReaperVST3"), std::nullopt);
    EXPECT_EQ(fromRaw<PluginDecision::TargetLaw>("steinberg"), std::nullopt);
}

TEST(PluginDecision, NestedRecordEquality) {
    using ReaperHost = PluginDecision::ReaperHost;
    const ReaperHost host{"VST3: EQ (Maker)", 1, {1, 2}, {3}, 0, 2};
    ReaperHost swapped = host;
    swapped.pinsIn = {2, 1};
    EXPECT_EQ(host, ReaperHost(host));
    EXPECT_NE(host, swapped);

    using Sidechain = PluginDecision::SidechainDecision;
    EXPECT_NE(Sidechain(Sidechain::Routed{std::nullopt}), Sidechain(Sidechain::Routed{0}));
    EXPECT_EQ(Sidechain(Sidechain::Routed{2}), Sidechain(Sidechain::Routed{2}));
    EXPECT_NE(Sidechain(Sidechain::Unrouted{2}), Sidechain(Sidechain::Routed{2}));

    using Bypass = PluginDecision::BypassDecision;
    EXPECT_EQ(Bypass(Bypass::Parameter{5}), Bypass(Bypass::Parameter{5}));
    EXPECT_NE(Bypass(Bypass::Parameter{5}), Bypass(Bypass::Host{}));

    using Buses = PluginDecision::BusDecision;
    EXPECT_NE((Buses{2, 2, std::nullopt, false, {1, 2}, {}}),
              (Buses{2, 2, std::nullopt, false, {2, 1}, {}}));
    EXPECT_NE((PluginDecision::TrackProjection{"stereo", PluginReason::trackWidthConflict}),
              (PluginDecision::TrackProjection{"stereo", PluginReason::trackFormatUnsupported}));
}

TEST(PluginDecision, HoldsRegistryRowsAndCustomLanes) {
    PluginDecision decision(Placement::Write{"EQ"});
    WavesPTXRegistry::Row row;
    row.componentClassID = "ABC";
    decision.sourceRow = PluginDecision::SourceRow::WavesMultiMono{row, row};
    decision.proTools = PluginDecision::ProToolsRow::Soundtoys{SoundtoysPTXRegistry::Row{}};
    decision.steinberg = PluginDecision::SteinbergClass{
        "CLASS", PluginDecision::SteinbergClass::StateLaw::WavesXPst{"sub"}, {{"5.1", "k51"}}};
    decision.customLanes["12"] = PluginResolvedParameter{PluginResolvedParameter::Invalid{"bad"}};
    decision.legacy = {PluginLegacyDefect::v11, PluginLegacyDefect::v4};

    ASSERT_TRUE(decision.sourceRow);
    const auto* multiMono =
        std::get_if<PluginDecision::SourceRow::WavesMultiMono>(&decision.sourceRow->value);
    ASSERT_NE(multiMono, nullptr);
    EXPECT_EQ(multiMono->target.componentClassID, "ABC");
    EXPECT_EQ(decision.customLanes.at("12"),
              PluginResolvedParameter{PluginResolvedParameter::Invalid{"bad"}});
}

}  // namespace
}  // namespace mavrelund
