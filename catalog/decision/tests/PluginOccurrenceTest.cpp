#include "catalog/decision/PluginLegacyDefect.hpp"
#include "catalog/decision/PluginOccurrence.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(PluginOccurrence, DefaultsOfAnOccurrenceBuiltFromAnIdentity) {
    const PluginOccurrence occurrence(PluginOccurrence::Identity::VST3{"ABCDEF", std::nullopt});
    ASSERT_TRUE(occurrence.identity.is<PluginOccurrence::Identity::VST3>());
    EXPECT_EQ(occurrence.identity.as<PluginOccurrence::Identity::VST3>()->componentClassID,
              "ABCDEF");
    EXPECT_FALSE(occurrence.reaperDialect);
    EXPECT_EQ(occurrence.trackOrdinal, 0);
    EXPECT_EQ(occurrence.trackKind, PluginOccurrence::TrackKind::audio);
    EXPECT_FALSE(occurrence.masterBus);
    EXPECT_TRUE(occurrence.masterBusTargetRackAvailable);
    EXPECT_TRUE(occurrence.targetOwnerAvailable);
    EXPECT_EQ(occurrence.trackFormat, "mono");
    EXPECT_EQ(occurrence.trackFormatRaw, std::nullopt);
    EXPECT_FALSE(occurrence.trackHasDualPan);
    EXPECT_EQ(occurrence.slot, 0);
    EXPECT_EQ(occurrence.channelContext, std::nullopt);
    EXPECT_TRUE(occurrence.lanes.empty());

    // Every flag other than the two availability flags starts off.
    int flagsOn = 0;
    forEachField(occurrence, [&](std::string_view label, const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, bool>) {
            if (value) {
                ++flagsOn;
                EXPECT_TRUE(label == "masterBusTargetRackAvailable" ||
                            label == "targetOwnerAvailable")
                    << label;
            }
        }
    });
    EXPECT_EQ(flagsOn, 2);
    EXPECT_EQ(fieldCountOf<PluginOccurrence>, 26u);
}

TEST(PluginOccurrence, IdentityCases) {
    using Identity = PluginOccurrence::Identity;
    const Identity empty;
    EXPECT_TRUE(empty.is<Identity::Unobserved>());
    const Identity aax = Identity::AAX{};
    EXPECT_TRUE(aax.is<Identity::AAX>());
    EXPECT_FALSE(aax.is<Identity::Unobserved>());
    const Identity steinberg = Identity::SteinbergVST3{"ID", 2, 2, false, std::nullopt};
    ASSERT_NE(steinberg.as<Identity::SteinbergVST3>(), nullptr);
    EXPECT_EQ(steinberg.as<Identity::SteinbergVST3>()->busOutput, 2);
}

TEST(PluginOccurrence, MakerRowEquality) {
    using MakerRow = PluginOccurrence::MakerRow;
    const MakerRow base{"AcMe", "Prod", "Plug", 1, 2, 0x10, 0x20, std::nullopt};
    MakerRow emptyBlock = base;
    emptyBlock.stemBlock = std::vector<std::uint8_t>{};
    MakerRow block = base;
    block.stemBlock = std::vector<std::uint8_t>{1, 2};
    MakerRow reversed = base;
    reversed.stemBlock = std::vector<std::uint8_t>{2, 1};
    MakerRow otherHeader = base;
    otherHeader.outputStemHeader = 0x21;

    EXPECT_EQ(base, MakerRow(base));
    EXPECT_NE(base, emptyBlock);
    EXPECT_NE(block, reversed);
    EXPECT_EQ(block, MakerRow(block));
    EXPECT_NE(base, otherHeader);
}

TEST(PluginLegacyDefect, RawTextsAndOrder) {
    using Defect = PluginLegacyDefect;
    const std::vector<Defect> all = allCases<Defect>();
    std::vector<std::string> raws;
    for (const Defect defect : all)
        raws.emplace_back(toRaw(defect));
    EXPECT_EQ(raws, (std::vector<std::string>{"V1", "V2", "V3", "V4", "V6", "V7", "V11"}));
    EXPECT_EQ(fromRaw<Defect>("V4"), Defect::v4);
    EXPECT_EQ(fromRaw<Defect>("v4"), std::nullopt);
    EXPECT_EQ(fromRaw<Defect>("V5"), std::nullopt);

    std::vector<Defect> sorted = {Defect::v11, Defect::v2, Defect::v4};
    std::sort(sorted.begin(), sorted.end(), [](Defect a, Defect b) { return a < b; });
    EXPECT_EQ(sorted, (std::vector<Defect>{Defect::v2, Defect::v4, Defect::v11}));
    EXPECT_TRUE(Defect::v11 > Defect::v7);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](Defect a, Defect b) { return a < b; }));
    EXPECT_EQ(defectNumber(Defect::v11), 11);
}

}  // namespace
}  // namespace mavrelund
