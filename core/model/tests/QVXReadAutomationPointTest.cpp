#include "core/model/QVXAutomationLane.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXReadAutomationPoint.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using AutoValue = QVXReadAutomationPoint::AutoValue;

QVXReadAutomationPoint read(const std::string& json) {
    return QVXReadAutomationPoint::fromJSON(JSONReader::parse(json));
}

TEST(QVXReadAutomationPoint, ReadsTheObjectForm) {
    struct Case {
        const char* json;
        QVXReadAutomationPoint expected;
    };
    const std::vector<Case> cases = {
        {R"({"pos":0})", {0, std::nullopt, std::nullopt, std::nullopt}},
        {R"({"pos":480,"raw":-7,"human":"-inf","norm":0.25,"other":[1]})",
         {480, -7, AutoValue::string("-inf"), 0.25}},
        {R"({"pos":1,"human":3})", {1, std::nullopt, AutoValue::double_(3), std::nullopt}},
        {R"({"pos":1,"human":true})", {1, std::nullopt, AutoValue::double_(0), std::nullopt}},
        {R"({"pos":1,"human":{"a":1}})", {1, std::nullopt, AutoValue::double_(0), std::nullopt}},
        {R"({"pos":1,"human":[]})", {1, std::nullopt, AutoValue::double_(0), std::nullopt}},
        {R"({"pos":1,"raw":null,"human":null,"norm":null})",
         {1, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json), c.expected);
    }

    // A number beyond the double range (our reader refuses one in a document; a tree made
    // in memory can hold it) reads as neither number nor text.
    const std::optional<JSONNumber> huge = JSONNumber::fromText("1e400");
    ASSERT_TRUE(huge.has_value());
    const JSONValue tree(JSONObject{{"pos", 1}, {"human", JSONValue(*huge)}});
    EXPECT_EQ(QVXReadAutomationPoint::fromJSON(tree).human, AutoValue::double_(0));
}

TEST(QVXReadAutomationPoint, RefusesMissingOrMistypedMembers) {
    struct Case {
        const char* json;
        QVXError::Case errorCase;
        const char* path;
    };
    const std::vector<Case> cases = {
        {R"({})", QVXError::Case::missingField, "$.pos"},
        {R"({"pos":null})", QVXError::Case::missingField, "$.pos"},
        {R"({"pos":"1"})", QVXError::Case::typeMismatch, "$.pos"},
        {R"({"pos":1.5})", QVXError::Case::typeMismatch, "$.pos"},
        {R"({"pos":1,"raw":"2"})", QVXError::Case::typeMismatch, "$.raw"},
        {R"({"pos":1,"norm":"0.5"})", QVXError::Case::typeMismatch, "$.norm"},
        {R"([])", QVXError::Case::typeMismatch, "$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            read(c.json);
            ADD_FAILURE() << "no error";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase);
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

TEST(QVXReadAutomationPoint, DoubleValueOfHumanValues) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        AutoValue value;
        double expected;
    };
    const std::vector<Case> cases = {
        {"number", AutoValue::double_(-12.5), -12.5},
        {"silence sentinel", AutoValue::string("-inf"), -infinity},
        {"decimal text", AutoValue::string("-6.0"), -6.0},
        {"plus sign", AutoValue::string("+2.5"), 2.5},
        {"exponent", AutoValue::string("1e3"), 1000.0},
        {"hexadecimal", AutoValue::string("0x1p3"), 8.0},
        {"infinity word", AutoValue::string("inf"), infinity},
        {"not a number", AutoValue::string("dB"), 0.0},
        {"leading space", AutoValue::string(" 3"), 0.0},
        {"leading tab", AutoValue::string("\t3"), 0.0},
        {"trailing text", AutoValue::string("3 dB"), 0.0},
        {"comma decimal", AutoValue::string("3,5"), 0.0},
        {"embedded NUL",
         AutoValue::string(std::string("3\0"
                                       "1",
                                       3)),
         0.0},
        {"empty", AutoValue::string(""), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.doubleValue(), c.expected);
    }
    EXPECT_TRUE(std::isnan(AutoValue::string("nan").doubleValue()));
}

TEST(QVXAutomationLane, HasMovement) {
    using Lane = std::optional<std::vector<QVXVolumePoint>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Lane points;
        std::optional<double> staticValue;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no lane", std::nullopt, 0.0, false},
        {"empty lane", std::vector<QVXVolumePoint>{}, 0.0, false},
        {"one point at 0 equal to static", std::vector<QVXVolumePoint>{{0, 0.0, 0}}, 0.0, false},
        {"one point at 0 without static", std::vector<QVXVolumePoint>{{0, -6.0, 0}}, std::nullopt,
         false},
        {"one point at 0 differing", std::vector<QVXVolumePoint>{{0, -6.0, 0}}, 0.0, true},
        {"NaN differs from itself", std::vector<QVXVolumePoint>{{0, nan, 0}}, nan, true},
        {"one point later", std::vector<QVXVolumePoint>{{480, 0.0, 0}}, 0.0, true},
        {"two identical points", std::vector<QVXVolumePoint>{{0, 0.0, 0}, {0, 0.0, 0}}, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXAutomationLane::hasMovement(c.points, c.staticValue), c.expected);
    }

    // The integer form: only position and value matter, not the shape.
    const std::optional<std::vector<QVXPanPoint>> pan = std::vector<QVXPanPoint>{{0, 30, 5}};
    EXPECT_FALSE(QVXAutomationLane::hasMovement(pan, std::optional<std::int64_t>(30)));
    EXPECT_TRUE(QVXAutomationLane::hasMovement(pan, std::optional<std::int64_t>(-30)));
    const std::optional<std::vector<QVXMIDIVolumePoint>> midi =
        std::vector<QVXMIDIVolumePoint>{{0, 100.0}};
    EXPECT_TRUE(QVXAutomationLane::hasMovement(midi, std::optional<double>(90.0)));
}

}  // namespace
}  // namespace mavrelund
