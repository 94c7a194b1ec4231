#include "platform/json/JSONValue.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace mavrelund {
namespace {

using NumberKind = JSONNumber::Kind;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t uint64Max = std::numeric_limits<std::uint64_t>::max();

TEST(JSONNumber, FromTextClassifiesByWhatFits) {
    struct Case {
        const char* text;
        NumberKind kind;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint64_t> asUInt64;
        double asDouble;
    };
    const Case cases[] = {
        {"0", NumberKind::signedInteger, 0, 0u, 0.0},
        {"-0", NumberKind::signedInteger, 0, 0u, 0.0},
        {"42", NumberKind::signedInteger, 42, 42u, 42.0},
        {"-7", NumberKind::signedInteger, -7, std::nullopt, -7.0},
        {"9223372036854775807", NumberKind::signedInteger, int64Max, 9223372036854775807u,
         9223372036854775808.0},
        {"-9223372036854775808", NumberKind::signedInteger, int64Min, std::nullopt,
         -9223372036854775808.0},
        {"9223372036854775808", NumberKind::unsignedInteger, std::nullopt, 9223372036854775808u,
         9223372036854775808.0},
        {"18446744073709551615", NumberKind::unsignedInteger, std::nullopt, uint64Max,
         18446744073709551616.0},
        // One past uint64: a double of exactly 2^64, which fits neither integer type.
        {"18446744073709551616", NumberKind::floating, std::nullopt, std::nullopt,
         18446744073709551616.0},
        // Rounds to the double -2^63, which is an integral value within int64.
        {"-9223372036854775809", NumberKind::floating, int64Min, std::nullopt,
         -9223372036854775808.0},
        {"1.5", NumberKind::floating, std::nullopt, std::nullopt, 1.5},
        {"1.0", NumberKind::floating, 1, 1u, 1.0},
        {"1E2", NumberKind::floating, 100, 100u, 100.0},
        {"-2.5e-3", NumberKind::floating, std::nullopt, std::nullopt, -0.0025},
        {"1e400", NumberKind::floating, std::nullopt, std::nullopt, inf},
        {"-1e400", NumberKind::floating, std::nullopt, std::nullopt, -inf},
        {"0.00000000001e-400", NumberKind::floating, 0, 0u, 0.0},
        {"123456789012345678901234567890e-40", NumberKind::floating, std::nullopt, std::nullopt,
         1.23456789012345678901234567890e-11},
        {"5e-324", NumberKind::floating, std::nullopt, std::nullopt, 5e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto number = JSONNumber::fromText(c.text);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->kind(), c.kind);
        EXPECT_EQ(number->asInt64(), c.asInt64);
        EXPECT_EQ(number->asUInt64(), c.asUInt64);
        EXPECT_EQ(number->asDouble(), c.asDouble);
        EXPECT_EQ(number->text(), c.text);
    }
}

// Short decimals take a quick conversion; it must give the correctly rounded double that
// the general conversion gives, right at the edges where it hands over.
TEST(JSONNumber, FromTextRoundsEveryDecimalCorrectly) {
    for (const char* text :
         {"0.1", "-0.3", "0.25", "1e22", "1e23", "-1e-22", "1e-23", "9007199254740992.5",
          "9007199254740993e0", "900719925474099.3", "4503599627370497.5", "1.7976931348623157e308",
          "2.2250738585072014e-308", "0.1000000000000000055511151231257827",
          "1.00000000000000000000001", "123456789012345678.0", "99999999999999999999e-2",
          "0.000000000000000000000000000001", "3.0000000000000004e0"}) {
        SCOPED_TRACE(text);
        const std::string_view view(text);
        double expected = 0;
        std::from_chars(view.data(), view.data() + view.size(), expected);
        const auto number = JSONNumber::fromText(view);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->kind(), NumberKind::floating);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(number->asDouble()),
                  std::bit_cast<std::uint64_t>(expected));
    }
    // Eighteen digits stay integers exactly; nineteen still do when they fit.
    EXPECT_EQ(JSONNumber::fromText("999999999999999999")->asInt64(), 999999999999999999);
    EXPECT_EQ(JSONNumber::fromText("-999999999999999999")->asInt64(), -999999999999999999);
    EXPECT_EQ(JSONNumber::fromText("1000000000000000000")->asInt64(), 1000000000000000000);
}

TEST(JSONNumber, FromTextTellsSignOfZeroAndUnderflow) {
    EXPECT_TRUE(std::signbit(JSONNumber::fromText("-0.0")->asDouble()));
    EXPECT_TRUE(std::signbit(JSONNumber::fromText("-1e-400")->asDouble()));
    EXPECT_FALSE(std::signbit(JSONNumber::fromText("1e-400")->asDouble()));
}

TEST(JSONNumber, FromTextRefusesWhatIsNoJSONNumber) {
    for (const char* text :
         {"",     "-",     "+1",  "01", "-01", "1.",  ".5",  "1e",       "1e+",   "1E-",
          "0x10", "1.5.2", "--1", " 1", "1 ",  "inf", "NaN", "Infinity", "1_000", "١"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JSONNumber::fromText(text));
    }
}

TEST(JSONNumber, NumbersMadeInMemoryHaveNoText) {
    EXPECT_EQ(JSONNumber(std::int64_t{3}).text(), "");
    EXPECT_EQ(JSONNumber(2.5).text(), "");
}

// Short texts sit in the number itself, long ones on the heap; both must survive copies,
// moves and assignments between the two kinds unchanged, and leave a moved-from number empty.
TEST(JSONNumber, TextSurvivesCopyAndMoveWhateverItsLength) {
    for (const char* text : {"7", "-1.2345678901234567e-30", "-1.23456789012345678e-300",
                             "123456789012345678901234567890e-40"}) {
        SCOPED_TRACE(text);
        JSONNumber original = *JSONNumber::fromText(text);
        JSONNumber copy = original;
        EXPECT_EQ(copy.text(), text);
        EXPECT_EQ(original.text(), text);
        JSONNumber moved = std::move(copy);
        EXPECT_EQ(moved.text(), text);
        EXPECT_EQ(copy.text(), "");  // NOLINT(bugprone-use-after-move): a moved-from number
        JSONNumber shortTarget = *JSONNumber::fromText("1");
        shortTarget = original;
        EXPECT_EQ(shortTarget.text(), text);
        JSONNumber longTarget = *JSONNumber::fromText("1.000000000000000000000000001");
        longTarget = std::move(shortTarget);
        EXPECT_EQ(longTarget.text(), text);
        EXPECT_EQ(longTarget.asDouble(), original.asDouble());
        longTarget = JSONNumber(2.5);
        EXPECT_EQ(longTarget.text(), "");
        EXPECT_EQ(longTarget.asDouble(), 2.5);
    }
}

TEST(JSONNumber, DoubleToIntegerIsExactAtTheBoundaries) {
    struct Case {
        const char* name;
        double value;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint64_t> asUInt64;
    };
    const Case cases[] = {
        {"2^63 is one past int64", 9223372036854775808.0, std::nullopt, 9223372036854775808u},
        {"largest double below 2^63", 9223372036854774784.0, 9223372036854774784,
         9223372036854774784u},
        {"-2^63 is int64 min", -9223372036854775808.0, int64Min, std::nullopt},
        {"2^64 is one past uint64", 18446744073709551616.0, std::nullopt, std::nullopt},
        {"largest double below 2^64", 18446744073709549568.0, std::nullopt, 18446744073709549568u},
        {"fraction", 0.5, std::nullopt, std::nullopt},
        {"negative zero", -0.0, 0, 0u},
        {"negative integer", -1.0, -1, std::nullopt},
        {"infinity", inf, std::nullopt, std::nullopt},
        {"NaN", std::nan(""), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONNumber number(c.value);
        EXPECT_EQ(number.asInt64(), c.asInt64);
        EXPECT_EQ(number.asUInt64(), c.asUInt64);
    }
}

TEST(JSONNumber, EqualityComparesValuesExactly) {
    struct Case {
        const char* name;
        JSONNumber a;
        JSONNumber b;
        bool equal;
    };
    const Case cases[] = {
        {"integer and integral double", JSONNumber(std::int64_t{1}), JSONNumber(1.0), true},
        {"signed and unsigned", JSONNumber(std::int64_t{5}), JSONNumber(std::uint64_t{5}), true},
        {"-1 is not uint64 max", JSONNumber(std::int64_t{-1}), JSONNumber(uint64Max), false},
        {"unsigned 2^63 and double 2^63", JSONNumber(std::uint64_t{9223372036854775808u}),
         JSONNumber(9223372036854775808.0), true},
        // int64 max converts to the double 2^63; the values still differ.
        {"int64 max is not double 2^63", JSONNumber(int64Max), JSONNumber(9223372036854775808.0),
         false},
        {"2^53+1 is not double 2^53", JSONNumber(std::int64_t{9007199254740993}),
         JSONNumber(9007199254740992.0), false},
        {"double with fraction", JSONNumber(std::int64_t{1}), JSONNumber(1.5), false},
        {"zero and negative zero", JSONNumber(0.0), JSONNumber(-0.0), true},
        {"NaN never equal", JSONNumber(std::nan("")), JSONNumber(std::nan("")), false},
        {"text does not take part", *JSONNumber::fromText("10"), *JSONNumber::fromText("1e1"),
         true},
        {"read and made", *JSONNumber::fromText("1.50"), JSONNumber(1.5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

std::vector<std::string> keysOf(const JSONObject& object) {
    std::vector<std::string> keys;
    for (const auto& member : object)
        keys.push_back(member.first);
    return keys;
}

TEST(JSONObject, InitializerListLaterDuplicateReplacesInFirstPosition) {
    const JSONObject object{{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_EQ(keysOf(object), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*object.find("a"), JSONValue(3));
}

TEST(JSONObject, SetIndexAndEraseKeepOrderAndUniqueness) {
    JSONObject object{{"x", 1}, {"y", 2}};
    object.set("x", "replaced");
    object.set("z", true);
    EXPECT_EQ(keysOf(object), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(*object.find("x"), JSONValue("replaced"));

    EXPECT_TRUE(object["new"].isNull());
    object["y"] = 20;
    EXPECT_EQ(keysOf(object), (std::vector<std::string>{"x", "y", "z", "new"}));
    EXPECT_EQ(*object.find("y"), JSONValue(20));

    EXPECT_TRUE(object.erase("y"));
    EXPECT_FALSE(object.erase("y"));
    EXPECT_EQ(keysOf(object), (std::vector<std::string>{"x", "z", "new"}));
    EXPECT_FALSE(object.contains("y"));
    EXPECT_EQ(object.find("missing"), nullptr);
}

TEST(JSONObject, EqualityIgnoresOrder) {
    struct Case {
        const char* name;
        std::size_t size;
        bool changeValue;
        bool changeKey;
        bool equal;
    };
    // Small and large objects (large ones compare through an index).
    const Case cases[] = {
        {"small same", 5, false, false, true},
        {"small value differs", 5, true, false, false},
        {"small key differs", 5, false, true, false},
        {"large same", 40, false, false, true},
        {"large value differs", 40, true, false, false},
        {"large key differs", 40, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JSONObject forward;
        JSONObject backward;
        for (std::size_t i = 0; i < c.size; ++i)
            forward.set("k" + std::to_string(i), int(i));
        for (std::size_t i = c.size; i-- > 0;) {
            std::string key = "k" + std::to_string(i);
            if (i == 0 && c.changeKey)
                key = "other";
            backward.set(key, (i == 0 && c.changeValue) ? JSONValue(-1) : JSONValue(int(i)));
        }
        EXPECT_EQ(forward == backward, c.equal);
        EXPECT_EQ(backward == forward, c.equal);
    }
    EXPECT_FALSE((JSONObject{{"a", 1}} == JSONObject{{"a", 1}, {"b", 2}}));
}

TEST(JSONValue, FindLooksOnlyIntoObjects) {
    const JSONValue object = JSONObject{{"a", JSONArray{1, "two"}}};
    ASSERT_NE(object.find("a"), nullptr);
    EXPECT_EQ(*object.find("a"), JSONValue(JSONArray{1, "two"}));
    EXPECT_EQ(object.find("b"), nullptr);
    EXPECT_EQ(JSONValue(JSONArray{}).find("a"), nullptr);
    EXPECT_EQ(JSONValue("a").find("a"), nullptr);
}

TEST(JSONValue, EqualityNeedsSameKind) {
    EXPECT_NE(JSONValue(0), JSONValue(false));
    EXPECT_NE(JSONValue("1"), JSONValue(1));
    EXPECT_NE(JSONValue(), JSONValue(JSONObject{}));
    EXPECT_NE(JSONValue(JSONArray{}), JSONValue(JSONObject{}));
    EXPECT_EQ(JSONValue(JSONArray{1, 2.0}), JSONValue(JSONArray{1.0, 2}));
}

}  // namespace
}  // namespace mavrelund
