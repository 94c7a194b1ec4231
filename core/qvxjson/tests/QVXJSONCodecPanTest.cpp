// Mute and integer lanes, flat pan source state, inactive automation, surround pan and sends.

#include "core/qvxjson/QVXJSONCodecPan.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;
using QVXCodecTestText::value;

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

TEST(QVXJSONCodecLanes, MuteLaneReading) {
    const struct {
        const char* name;
        const char* input;
        std::optional<std::vector<QVXMutePoint>> expected;
    } cases[] = {
        {"plain", "[[0,1],[48000,0]]", std::vector<QVXMutePoint>{{0, true}, {48000, false}}},
        {"Boolean state", "[[0,true]]", std::vector<QVXMutePoint>{{0, true}}},
        {"any non-zero mutes", "[[0,2]]", std::vector<QVXMutePoint>{{0, true}}},
        {"short point skipped", "[[0]]", std::vector<QVXMutePoint>{}},
        {"text drops the lane", "[[0,1],[5,\"x\"]]", std::nullopt},
        {"not an array", "5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::readMuteLane(object(std::string(R"({"mute":)") + c.input + "}"), "mute"),
                  c.expected);
    }
    const auto lane = Codec::encodeMuteLane(std::vector<QVXMutePoint>{{0, true}, {48000, false}});
    ASSERT_TRUE(lane);
    EXPECT_EQ(text(*lane), "[[0,1],[48000,0]]");
    EXPECT_FALSE(Codec::encodeMuteLane(std::nullopt));
}

TEST(QVXJSONCodecLanes, IntegerLaneWritesTheShapeOnlyWhenNotZero) {
    const auto lane = Codec::readIntegerLane(object(R"({"pan":[[0,5,0],[10,-3,2]]})"), "pan");
    ASSERT_TRUE(lane);
    EXPECT_EQ(*lane, (std::vector<QVXPanPoint>{{0, 5, 0}, {10, -3, 2}}));
    EXPECT_EQ(text(*Codec::encodeIntegerLane(lane)), "[[0,5],[10,-3,2]]");
    EXPECT_EQ(text(*Codec::encodeIntegerLane(std::vector<QVXPanPoint>{})), "[]");
    EXPECT_FALSE(Codec::readIntegerLane(object("{}"), "pan"));
}

TEST(QVXJSONCodecFlatPan, LawsWriteTheirOwnPointForms) {
    const struct {
        const char* name;
        const char* input;
        std::vector<QVXFlatPanCurvePoint> read;
        const char* written;
    } cases[] = {
        {"saturateRaw adds the shape",
         R"({"law":"saturateRaw","left":[[0,0.25]]})",
         {{0, 0.25, 0}},
         R"({"law":"saturateRaw","left":[[0,0.25,0]]})"},
        {"saturateRaw reads minus infinity",
         R"({"law":"saturateRaw","left":[[0,"-inf",2]]})",
         {{0, minusInfinity, 2}},
         nullptr},
        {"ptKnotClamp drops the shape",
         R"({"law":"ptKnotClamp","left":[[0,3,7]]})",
         {{0, 3, 0}},
         R"({"law":"ptKnotClamp","left":[[0,3]]})"},
        {"ptKnotClamp truncates fractions",
         R"({"law":"ptKnotClamp","left":[[4,1.5]]})",
         {{4, 1, 0}},
         R"({"law":"ptKnotClamp","left":[[4,1]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        const auto state = Codec::decodeFlatPanSourceState(&input);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->left, c.read);
        EXPECT_FALSE(state->right);
        if (c.written) {
            EXPECT_EQ(text(Codec::encodeFlatPanSourceState(*state)), c.written);
        }
    }
    QVXFlatPanSourceState state;
    state.law = QVXFlatPanSourceState::Law::ptKnotClamp;
    state.balance = std::vector<QVXFlatPanCurvePoint>{{0, 1.5, 4}, {1, 3.0, 0}};
    EXPECT_EQ(text(Codec::encodeFlatPanSourceState(state)),
              R"({"balance":[[0,1.5],[1,3]],"law":"ptKnotClamp"})");
    // A present curve is written even when it is empty; an absent one is not.
    QVXFlatPanSourceState empty;
    empty.law = QVXFlatPanSourceState::Law::saturateRaw;
    empty.left = std::vector<QVXFlatPanCurvePoint>{};
    empty.right = std::vector<QVXFlatPanCurvePoint>{};
    empty.balance = std::vector<QVXFlatPanCurvePoint>{};
    EXPECT_EQ(text(Codec::encodeFlatPanSourceState(empty)),
              R"({"balance":[],"law":"saturateRaw","left":[],"right":[]})");
}

TEST(QVXJSONCodecFlatPan, UnknownLawDropsTheState) {
    for (const char* input : {R"({"left":[[0,1]]})", R"({"law":"SaturateRaw","left":[[0,1]]})",
                              R"([{"law":"saturateRaw"}])"}) {
        SCOPED_TRACE(input);
        const JSONValue parsed = value(input);
        EXPECT_FALSE(Codec::decodeFlatPanSourceState(&parsed));
    }
}

TEST(QVXJSONCodecInactiveAutomation, LanesInDeclaredOrder) {
    QVXInactiveAutomation automation;
    automation.lanes = {QVXAutomationLaneKind::mute, QVXAutomationLaneKind::volume};
    EXPECT_EQ(text(Codec::encodeInactiveAutomation(automation)), R"({"lanes":["volume","mute"]})");
    EXPECT_EQ(text(Codec::encodeInactiveAutomation(QVXInactiveAutomation())), R"({"lanes":[]})");
    const struct {
        const char* name;
        const char* input;
        std::optional<std::set<QVXAutomationLaneKind>> expected;
    } cases[] = {
        {"repeats and unknown texts", R"({"lanes":["pan","pan","Pan","echo"]})",
         std::set<QVXAutomationLaneKind>{QVXAutomationLaneKind::pan}},
        {"no lanes key", "{}", std::set<QVXAutomationLaneKind>{}},
        {"lanes holding a number", R"({"lanes":["pan",1]})", std::set<QVXAutomationLaneKind>{}},
        {"an array", "[]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        const auto decoded = Codec::decodeInactiveAutomation(&input);
        ASSERT_EQ(decoded.has_value(), c.expected.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->lanes, *c.expected);
        }
    }
}

TEST(QVXJSONCodecSurroundPan, DefaultIsTheEmptyObject) {
    EXPECT_EQ(text(Codec::encodeSurroundPan(QVXSurroundPan())), "{}");
    EXPECT_EQ(Codec::decodeSurroundPan(object("{}")), QVXSurroundPan());
}

TEST(QVXJSONCodecSurroundPan, AutomationControls) {
    QVXSurroundPan pan;
    pan.automationControls[QVXSurroundAxis::frontPan] = {true, std::nullopt};
    EXPECT_EQ(text(Codec::encodeSurroundPan(pan)),
              R"({"automationControls":{"frontPan":{"active":true}}})");
    const struct {
        const char* name;
        const char* input;
        std::size_t entries;
    } cases[] = {
        {"valid", R"({"frontPan":{"active":1,"saved":0.5},"lfe":{"active":false}})", 2},
        {"a member that is a number empties the map", R"({"frontPan":{"active":true},"lfe":3})", 0},
        {"wrong letter case dropped", R"({"FrontPan":{"active":true},"lfe":{"active":true}})", 1},
        {"unknown axis dropped", R"({"tilt":{"active":true},"lfe":{"active":true}})", 1},
        {"active 2 dropped", R"({"frontPan":{"active":2},"lfe":{"active":true}})", 1},
        {"active text dropped", R"({"frontPan":{"active":"true"},"lfe":{"active":true}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSurroundPan decoded = Codec::decodeSurroundPan(
            object(std::string(R"({"automationControls":)") + c.input + "}"));
        EXPECT_EQ(decoded.automationControls.size(), c.entries);
    }
}

TEST(QVXJSONCodecSurroundPan, LinkedStereoControls) {
    const std::string controls =
        R"("controls":{"width":{"saved":0.5,"active":true,"points":[[0,0.5],[10,0.25,1]]},"centerX":{"saved":"x","active":true,"points":[]}})";
    const struct {
        const char* name;
        std::string input;
        bool present;
    } cases[] = {
        {"valid", R"({"law":"quadraticLinkedStereo","projectionSHA256":"ab",)" + controls + "}",
         true},
        {"law missing", R"({"projectionSHA256":"ab",)" + controls + "}", false},
        {"other law", R"({"law":"linear","projectionSHA256":"ab",)" + controls + "}", false},
        {"empty controls",
         R"({"law":"quadraticLinkedStereo","projectionSHA256":"ab","controls":{}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSurroundPan pan =
            Codec::decodeSurroundPan(object("{\"linkedStereoControls\":" + c.input + "}"));
        EXPECT_EQ(pan.linkedStereoControls.has_value(), c.present);
    }
    const QVXSurroundPan pan = Codec::decodeSurroundPan(object(
        R"({"linkedStereoControls":{"law":"quadraticLinkedStereo","projectionSHA256":"ab",)" +
        controls + "}}"));
    ASSERT_TRUE(pan.linkedStereoControls);
    const auto& lanes = pan.linkedStereoControls->controls;
    ASSERT_EQ(lanes.size(), 1u);
    EXPECT_EQ(lanes.at(QVXLinkedStereoControlAxis::width).points,
              (std::vector<QVXLinkedStereoControlPoint>{{0, 0.5}}));
}

TEST(QVXJSONCodecSurroundPan, SourceStateIsAllOrNothing) {
    const struct {
        const char* name;
        const char* input;
        bool present;
    } cases[] = {
        {"no owners", R"({"destinationFormat":"5.1","owners":[]})", true},
        {"owner without lanes",
         R"({"destinationFormat":"5.1","owners":[{"side":"left","lanes":[]}]})", true},
        {"whole points",
         R"({"destinationFormat":"5.1","owners":[{"side":"right","lanes":[{"index":2.0,"points":[[10,2]]}]}]})",
         true},
        {"unknown side", R"({"destinationFormat":"5.1","owners":[{"side":"Left","lanes":[]}]})",
         false},
        {"one fractional point",
         R"({"destinationFormat":"5.1","owners":[{"side":"left","lanes":[{"index":0,"points":[[10,2.5]]}]}]})",
         false},
        {"format missing", R"({"owners":[]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSurroundPan pan =
            Codec::decodeSurroundPan(object(std::string(R"({"sourceState":)") + c.input + "}"));
        EXPECT_EQ(pan.sourceState.has_value(), c.present);
    }
}

TEST(QVXJSONCodecSurroundPan, LanesAndDigestInput) {
    const QVXSurroundPan pan = Codec::decodeSurroundPan(
        object(R"({"lfe":[[0,"-inf"]],"frontPan":[[0,5,0]],"heightR":[],"sourceFXSlot":3})"));
    ASSERT_TRUE(pan.lfe);
    EXPECT_EQ(pan.lfe->at(0).dB, minusInfinity);
    EXPECT_EQ(text(Codec::encodeSurroundPan(pan)),
              R"({"frontPan":[[0,5]],"heightR":[],"lfe":[[0,"-inf"]],"sourceFXSlot":3})");

    // The projection digest is taken of the text without slot and digest: two panners that
    // differ only there give the same text.
    QVXSurroundPan a = pan;
    QVXSurroundPan b = pan;
    b.sourceFXSlot = 9;
    b.sourceProjectionSHA256 = "ff";
    a.sourceFXSlot.reset();
    b.sourceFXSlot.reset();
    b.sourceProjectionSHA256.reset();
    EXPECT_EQ(text(Codec::encodeSurroundPan(a)), text(Codec::encodeSurroundPan(b)));
}

TEST(QVXJSONCodecSend, BusOnlySendAndDefaults) {
    const QVXSend send("FX");
    EXPECT_EQ(text(Codec::encodeSend(send)), R"({"bus":"FX"})");
    EXPECT_EQ(Codec::decodeSend(Codec::encodeSend(send)), send);
    EXPECT_EQ(Codec::decodeSend(object("{}")), QVXSend(""));
}

TEST(QVXJSONCodecSend, ActiveAndVolumeStatic) {
    const struct {
        const char* name;
        const char* input;
        bool active;
        std::optional<double> volumeStatic;
    } cases[] = {
        {"missing active", "{}", true, std::nullopt},
        {"active 0", R"({"active":0})", false, std::nullopt},
        {"active as text", R"({"active":"false"})", true, std::nullopt},
        {"-inf", R"({"volumeStatic":"-inf"})", true, minusInfinity},
        {"-INF", R"({"volumeStatic":"-INF"})", true, std::nullopt},
        {"-infinity", R"({"volumeStatic":"-infinity"})", true, std::nullopt},
        {"number", R"({"volumeStatic":-6.5})", true, -6.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSend send = Codec::decodeSend(object(c.input));
        EXPECT_EQ(send.active, c.active);
        EXPECT_EQ(send.volumeStatic, c.volumeStatic);
    }
    QVXSend send("FX");
    send.active = false;
    send.volumeStatic = minusInfinity;
    EXPECT_EQ(text(Codec::encodeSend(send)),
              R"({"active":false,"bus":"FX","volumeStatic":"-inf"})");
}

TEST(QVXJSONCodecSend, PresentEmptyValuesSurvive) {
    const QVXSend send = Codec::decodeSend(object(
        R"({"destinationPluginInput":{},"mute":[],"pan":[],"volume":[],"surround":{},"panSourceState":{"law":"cubic"},"slot":2})"));
    ASSERT_TRUE(send.destinationPluginInput);
    EXPECT_EQ(*send.destinationPluginInput, QVXPluginInputEndpoint());
    EXPECT_EQ(send.mute, std::vector<QVXMutePoint>{});
    EXPECT_EQ(send.pan, std::vector<QVXPanPoint>{});
    EXPECT_EQ(send.volume, std::vector<QVXVolumePoint>{});
    EXPECT_FALSE(send.panR);
    EXPECT_EQ(send.surround, QVXSurroundPan());
    EXPECT_FALSE(send.panSourceState);
    EXPECT_EQ(send.slot, 2);
    EXPECT_EQ(
        text(Codec::encodeSend(send)),
        R"({"bus":"","destinationPluginInput":{"inputIndex":0,"insertInstanceID":"","insertSlot":0,"ownerTrackID":""},"mute":[],"pan":[],"slot":2,"surround":{},"volume":[]})");
    for (const char* surround : {R"({"surround":[]})", R"({"surround":true})"}) {
        SCOPED_TRACE(surround);
        EXPECT_FALSE(Codec::decodeSend(object(surround)).surround);
    }
}

}  // namespace
}  // namespace mavrelund
