#include "core/files/PlatformNumber.hpp"

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONValue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

JSONNumber read(const char* text) {
    const std::optional<JSONNumber> number = JSONNumber::fromText(text);
    EXPECT_TRUE(number.has_value()) << text;
    return number.value_or(JSONNumber());
}

TEST(PlatformNumberTest, ExactDoubleOfDocumentTextIsTheCorrectlyRoundedDouble) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"0.1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"48000", 48000.0},
        {"-0", -0.0},
        {"9007199254740993", 9007199254740992.0},  // halfway: to even
        {"12345678901234567890123", 1.2345678901234568e22},
        {"2.2250738585072011e-308", 2.2250738585072009e-308},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double value = PlatformNumber::exactDouble(read(c.text));
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected));
    }
}

TEST(PlatformNumberTest, ExactDoubleOfNumbersMadeInMemoryIsTheirPlainValue) {
    struct Case {
        const char* name;
        JSONNumber number;
        double expected;
    };
    const Case cases[] = {
        {"signed", JSONNumber(std::int64_t{-3}), -3.0},
        {"unsigned", JSONNumber(std::numeric_limits<std::uint64_t>::max()), 18446744073709551616.0},
        {"double", JSONNumber(0.1), 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformNumber::exactDouble(c.number), c.expected);
    }
}

TEST(PlatformNumberTest, ExactDoubleOfAParsedDocumentNumber) {
    const JSONValue document = JSONReader::parse(R"({"rate": 0.1, "large": 1e23})");
    EXPECT_EQ(PlatformNumber::exactDouble(*document.find("rate")->getNumber()), 0.1);
    EXPECT_EQ(PlatformNumber::exactDouble(*document.find("large")->getNumber()), 1e23);
}

TEST(PlatformNumberTest, ClassifiesBooleansAndFloatingNumbers) {
    const JSONValue document = JSONReader::parse(R"([true, false, 1, 0, 1.5, "true", null])");
    const JSONArray& values = *document.getArray();
    const bool expectedBoolean[] = {true, true, false, false, false, false, false};
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlatformNumber::isBoolean(values[i]), expectedBoolean[i]);
    }

    struct Case {
        const char* name;
        JSONNumber number;
        bool floating;
    };
    const Case cases[] = {
        {"document integer", read("7"), false},
        {"document fraction", read("2.5"), true},
        {"document exponent", read("1e3"), true},
        {"signed", JSONNumber(std::int64_t{1}), false},
        {"unsigned", JSONNumber(std::uint64_t{1}), false},
        {"double", JSONNumber(1.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformNumber::isFloatingPoint(c.number), c.floating);
    }
}

}  // namespace
}  // namespace mavrelund
