#include "core/model/QVXGroup.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXGroup, ExtendedExactlyWhenAFieldLeavesItsBasicDefault) {
    struct Case {
        const char* name;
        std::function<void(QVXGroup&)> change;
        bool extended;
    };
    const std::vector<Case> cases = {
        {"basic group", [](QVXGroup&) {}, false},
        {"basic fields only",
         [](QVXGroup& g) {
             g.name = "Drums";
             g.tracks = {"t1", "t2"};
             g.isEditGroup = true;
             g.isMixGroup = true;
         },
         false},
        {"empty id counts as present", [](QVXGroup& g) { g.id = ""; }, true},
        {"members", [](QVXGroup& g) { g.members.push_back(QVXGroupMembership{"t1"}); }, true},
        {"VCA track", [](QVXGroup& g) { g.vcaTrackID = "vca"; }, true},
        {"controls", [](QVXGroup& g) { g.controls.insert(QVXGroupControl::mute); }, true},
        {"slot controls with no ordinals",
         [](QVXGroup& g) { g.slotControls[QVXGroupSlotControl::sendLevel]; }, true},
        {"colour",
         [](QVXGroup& g) {
             g.color = QVXColor{0, 0, 0};
         },
         true},
        {"edit disabled", [](QVXGroup& g) { g.editEnabled = false; }, true},
        {"mix disabled", [](QVXGroup& g) { g.mixEnabled = false; }, true},
        {"follows global attributes", [](QVXGroup& g) { g.followsGlobalAttributes = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXGroup group("Group", {"a", "b"}, false, true);
        c.change(group);
        EXPECT_EQ(group.hasExtendedAttributes(), c.extended);
    }
}

TEST(QVXGroup, ControlRawValuesAreCaseSensitiveAndInDeclaredOrder) {
    const auto controls = allCases<QVXGroupControl>();
    ASSERT_EQ(controls.size(), 22u);
    EXPECT_EQ(controls.front(), QVXGroupControl::volume);
    EXPECT_EQ(controls.back(), QVXGroupControl::sends);
    const auto slotControls = allCases<QVXGroupSlotControl>();
    ASSERT_EQ(slotControls.size(), 6u);
    EXPECT_EQ(slotControls.front(), QVXGroupSlotControl::insertControls);
    EXPECT_EQ(slotControls.back(), QVXGroupSlotControl::sendLFE);

    struct Case {
        const char* raw;
        std::optional<QVXGroupControl> expected;
    };
    const std::vector<Case> cases = {
        {"vcaVolume", QVXGroupControl::vcaVolume},
        {"heatPrePost", QVXGroupControl::heatPrePost},
        {"recordEnable", QVXGroupControl::recordEnable},
        {"Volume", std::nullopt},
        {"", std::nullopt},
        {"volume ", std::nullopt},
        {"sendLFE", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(fromRaw<QVXGroupControl>(c.raw), c.expected);
    }
    for (const QVXGroupControl control : controls)
        EXPECT_EQ(fromRaw<QVXGroupControl>(toRaw(control)), control);
    for (const QVXGroupSlotControl control : slotControls)
        EXPECT_EQ(fromRaw<QVXGroupSlotControl>(toRaw(control)), control);
}

}  // namespace
}  // namespace mavrelund
