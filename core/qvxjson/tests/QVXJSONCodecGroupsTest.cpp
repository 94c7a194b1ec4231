// Groups, memberships and group globals.

#include "core/qvxjson/QVXJSONCodecGroups.hpp"

#include "core/model/QVXSession.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;

TEST(QVXJSONCodecGroups, DefaultGroupAndBooleans) {
    const QVXGroup defaults = Codec::decodeGroup(object("{}"));
    EXPECT_TRUE(defaults.isEditGroup);
    EXPECT_FALSE(defaults.isMixGroup);
    EXPECT_TRUE(defaults.editEnabled);
    EXPECT_TRUE(defaults.mixEnabled);
    EXPECT_EQ(text(Codec::encodeGroup(defaults)), R"({"name":"","tracks":[]})");

    QVXGroup group("G", {"t1"}, false, true);
    EXPECT_EQ(text(Codec::encodeGroup(group)),
              R"({"isEditGroup":false,"isMixGroup":true,"name":"G","tracks":["t1"]})");
    EXPECT_FALSE(Codec::decodeGroup(object(R"({"editEnabled":0})")).editEnabled);
}

TEST(QVXJSONCodecGroups, ControlListsAreSortedAndReadLeniently) {
    QVXGroup group;
    group.isEditGroup = true;
    group.controls = {QVXGroupControl::volume, QVXGroupControl::mute, QVXGroupControl::eq};
    EXPECT_EQ(text(*Codec::encodeGroup(group).find("controls")), R"(["eq","mute","volume"])");
    const struct {
        const char* name;
        const char* input;
        std::set<QVXGroupControl> expected;
    } cases[] = {
        {"unknown and repeated names", R"(["mute","Volume","mute"])", {QVXGroupControl::mute}},
        {"a number empties the set", R"(["mute",3])", {}},
        {"not an array", R"("mute")", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            Codec::decodeGroup(object(std::string(R"({"controls":)") + c.input + "}")).controls,
            c.expected);
    }
}

TEST(QVXJSONCodecGroups, SlotControlsAreTakenWhole) {
    const struct {
        const char* name;
        const char* input;
        QVXGroupSlotControls expected;
    } cases[] = {
        {"repeats collapse, unknown keys skipped",
         R"({"sendLevel":[3,1,3],"Volume":[2]})",
         {{QVXGroupSlotControl::sendLevel, {1, 3}}}},
        {"a text value empties all", R"({"sendLevel":[1],"sendMute":"2"})", {}},
        {"a fraction empties all", R"({"sendLevel":[1.5]})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXGroup group =
            Codec::decodeGroup(object(std::string(R"({"slotControls":)") + c.input + "}"));
        EXPECT_EQ(group.slotControls, c.expected);
    }
    QVXGroupGlobals globals;
    globals.slotControls = {{QVXGroupSlotControl::sendLevel, {3, 1}},
                            {QVXGroupSlotControl::insertBypass, {}}};
    EXPECT_EQ(text(Codec::encodeGroupGlobals(globals)),
              R"({"slotControls":{"insertBypass":[],"sendLevel":[1,3]}})");
}

TEST(QVXJSONCodecGroups, Memberships) {
    EXPECT_EQ(text(Codec::encodeGroupMembership(QVXGroupMembership("T1"))), R"({"trackID":"T1"})");
    EXPECT_TRUE(
        Codec::decodeGroup(object(R"({"members":[{"trackID":"T1"},"T2"]})")).members.empty());
    QVXGroupMembership member("T1");
    member.lead = {QVXGroupControl::solo, QVXGroupControl::automationMode};
    member.vcaFollowIsPreFX = true;
    EXPECT_EQ(Codec::decodeGroupMembership(Codec::encodeGroupMembership(member)), member);
}

TEST(QVXJSONCodecGroups, SessionGlobalsPresentOrAbsent) {
    QVXSession session;
    session.groupGlobals = QVXGroupGlobals();
    const JSONObject encoded = Codec::encodeSession(session);
    EXPECT_EQ(text(*encoded.find("groupGlobals")), "{}");
    EXPECT_TRUE(Codec::decodeSession(encoded).groupGlobals);
    EXPECT_FALSE(Codec::decodeSession(object(R"({"groupGlobals":[]})")).groupGlobals);
}

}  // namespace
}  // namespace mavrelund
