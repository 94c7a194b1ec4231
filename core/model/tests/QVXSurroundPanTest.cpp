#include "core/model/QVXSurroundPan.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXSurroundAxis, ListsTheAxesInTheirOwnOrder) {
    const std::vector<std::string_view> expected = {
        "frontPan",
        "rearPan",
        "frontRear",
        "divergenceFront",
        "divergenceRear",
        "divergenceFR",
        "centerPercent",
        "sidePercent",
        "heightL",
        "size",
        "lfe",
        "frontPanR",
        "rearPanR",
        "frontRearR",
        "divergenceFrontR",
        "divergenceRearR",
        "divergenceFRR",
        "centerPercentR",
        "sidePercentR",
        "heightR",
        "sizeR",
        "lfeR",
    };
    std::vector<std::string_view> listed;
    for (QVXSurroundAxis axis : allCases<QVXSurroundAxis>())
        listed.push_back(toRaw(axis));
    EXPECT_EQ(listed, expected);
    for (std::string_view raw : expected) {
        SCOPED_TRACE(raw);
        const std::optional<QVXSurroundAxis> axis = fromRaw<QVXSurroundAxis>(raw);
        ASSERT_TRUE(axis);
        EXPECT_EQ(toRaw(*axis), raw);
    }
}

TEST(QVXSurroundAxis, MatchesExactly) {
    struct Case {
        const char* text;
        std::optional<QVXSurroundAxis> axis;
    };
    const std::vector<Case> cases = {
        {"divergenceFR", QVXSurroundAxis::divergenceFR},
        {"divergenceFRR", QVXSurroundAxis::divergenceFRR},
        {"frontpan", std::nullopt},
        {"FrontPan", std::nullopt},
        {"frontPan ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fromRaw<QVXSurroundAxis>(c.text), c.axis);
    }
    EXPECT_EQ(fromRaw<QVXLinkedStereoControlAxis>("rotation"),
              QVXLinkedStereoControlAxis::rotation);
    EXPECT_EQ(fromRaw<QVXLinkedStereoControlAxis>("Width"), std::nullopt);
}

TEST(QVXSurroundPan, DefaultHasNothingButAMonoSource) {
    const QVXSurroundPan pan;
    EXPECT_FALSE(pan.isStereo);
    EXPECT_TRUE(pan.automationControls.empty());
    EXPECT_FALSE(pan.sourceFXSlot || pan.sourceCarrier || pan.outputFormat ||
                 pan.sourceProjectionSHA256 || pan.sourceState || pan.linkedStereoControls ||
                 pan.panDepthDB);
    // Every lane starts absent, which differs from an empty lane.
    std::size_t lanes = 0;
    forEachField(pan, [&](std::string_view label, const auto& member) {
        using Member = std::remove_cvref_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, QVXSurroundPan::Lane> ||
                      std::is_same_v<Member, QVXSurroundPan::LFELane>) {
            EXPECT_FALSE(member.has_value()) << label;
            EXPECT_TRUE(fromRaw<QVXSurroundAxis>(label)) << label << " names no axis";
            ++lanes;
        }
    });
    EXPECT_EQ(lanes, 22U);
    QVXSurroundPan withEmptyLane;
    withEmptyLane.heightR = std::vector<QVXSurroundPan::LanePoint>{};
    EXPECT_NE(withEmptyLane, pan);
}

}  // namespace
}  // namespace mavrelund
