#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/tests/RegistryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using R = PluginRegistry;
using registrytest::json;

std::string column(const std::string& id, const std::string& values) {
    return R"({"id":")" + id + R"(","values":)" + values + "}";
}

std::string output(const std::string& count, const std::string& columns) {
    return R"({"aaxValueCount":)" + count + R"(,"vst3":[)" + columns + "]}";
}

std::string valuesOf(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "0" : ",1";
    return text + "]";
}

TEST(PluginRegistryDiscreteOutputs, Table) {
    const std::string pair = column("102", "[0,0.5]") + "," + column("103", R"([1,0.25])");
    struct Case {
        const char* name;
        std::string value;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"two values", output("2", pair), true},
        {"count 1", output("1", column("1", "[0]") + "," + column("2", "[1]")), false},
        {"count 65536",
         output("65536", column("1", valuesOf(65536)) + "," + column("2", valuesOf(65536))), true},
        {"count 65537",
         output("65537", column("1", valuesOf(65537)) + "," + column("2", valuesOf(65537))), false},
        {"count as number text", output("2.0", pair), false},
        {"single column", output("2", column("102", "[0,1]")), false},
        {"one value short", output("3", pair), false},
        {"value 1.5", output("2", column("1", "[0,1.5]") + "," + column("2", "[0,1]")), false},
        {"value -0.1", output("2", column("1", "[-0.1,1]") + "," + column("2", "[0,1]")), false},
        {"value as string", output("2", column("1", R"(["0.25",1])") + "," + column("2", "[0,1]")),
         false},
        {"value unsigned max",
         output("2", column("1", "[0,18446744073709551615]") + "," + column("2", "[0,1]")), false},
        {"extra key", R"({"id":"x","aaxValueCount":2,"vst3":[)" + pair + "]}", false},
        {"column extra key",
         output("2", R"({"id":"1","values":[0,1],"x":0},)" + column("2", "[0,1]")), false},
        {"empty column id", output("2", column("", "[0,1]") + "," + column("2", "[0,1]")), false},
        {"not an object", "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(R::isValidDiscreteTargetOutput(json(c.value)), c.valid);
    }
    // Values kept as number texts ("0.25") convert through their text.
    CatalogJSON texts = json(output("2", pair));
    JSONObject& first = *(*texts.getObject()->find("vst3")->getArray())[0].getObject();
    first.set("values", JSONArray{*JSONNumber::fromText("0.25"), *JSONNumber::fromText("1e0")});
    EXPECT_TRUE(R::isValidDiscreteTargetOutput(texts));
    first.set("values", JSONArray{*JSONNumber::fromText("0.25"), *JSONNumber::fromText("1e999")});
    EXPECT_FALSE(R::isValidDiscreteTargetOutput(texts));
}

TEST(PluginRegistryHexBytes, HexTextToBytes) {
    EXPECT_EQ(R::hexByte("0aFF", 0), 10);
    EXPECT_EQ(R::hexByte("0aFF", 2), 255);
    EXPECT_EQ(R::hexBytes("0aFF", 0, 4, 2), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(R::hexBytes("", 0, 0, 2), Bytes{});
    // A broken precondition is a logic error, never a read out of bounds.
    EXPECT_THROW(R::hexByte("0aF", 2), std::logic_error);
    EXPECT_THROW(R::hexByte("0a", 3), std::logic_error);
    EXPECT_THROW(R::hexByte("0g", 0), std::logic_error);
    EXPECT_THROW(R::hexBytes("0aF", 0, 3, 2), std::logic_error);
    EXPECT_THROW(R::hexBytes("0a", 0, 2, 0), std::logic_error);
}

TEST(PluginRegistryHexBytes, TextToHexPairs) {
    EXPECT_EQ(R::hexBytes("VST"), (std::vector<std::string>{"56", "53", "54"}));
    EXPECT_EQ(R::hexBytes("\xC3\xA9"), (std::vector<std::string>{"C3", "A9"}));
    EXPECT_EQ(R::hexBytes(std::string("\0\n", 2)), (std::vector<std::string>{"00", "0A"}));
    EXPECT_TRUE(R::hexBytes("").empty());
}

TEST(PluginRegistryValues, JSONConversions) {
    const CatalogJSON values =
        json(R"([4294967295,4294967296,-1,"7",7.5,12,5.0,18446744073709551615,0,true,null])");
    const JSONArray& array = *values.getArray();
    EXPECT_EQ(R::jsonUInt32s(array), (std::vector<std::uint32_t>{4294967295u, 12, 0}));
    EXPECT_EQ(R::decodeCodecVersions(array), (std::vector<std::uint32_t>{4294967295u, 12, 0}));
    EXPECT_EQ(R::jsonStrings(array), std::vector<std::string>{"7"});
    EXPECT_EQ(R::jsonDoubles(array), (std::vector<double>{4294967295.0, 4294967296.0, -1.0, 7.5,
                                                          12.0, 5.0, 18446744073709551615.0, 0.0}));

    const CatalogJSON thousand = json("1e3");
    EXPECT_EQ(R::jsonDouble(&thousand), 1000.0);
    const CatalogJSON largest = json("18446744073709551615");
    EXPECT_EQ(R::jsonDouble(&largest), 1.8446744073709552e19);
    for (const char* text : {"true", "null", R"("5")", "[]"}) {
        SCOPED_TRACE(text);
        const CatalogJSON value = json(text);
        EXPECT_EQ(R::jsonDouble(&value), std::nullopt);
    }
    EXPECT_EQ(R::jsonDouble(nullptr), std::nullopt);
}

TEST(PluginRegistryValues, StepGrid) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::int64_t count;
        bool expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"thirds", {0, 0.5, 1}, 3, true},
        {"0.3 of 3", {0.3}, 3, false},
        {"above one", {1.0000001}, 2, false},
        {"empty", {}, 7, true},
        {"empty count 1", {}, 1, true},
        {"count 1", {0}, 1, false},
        {"negative zero", {-0.0}, 2, true},
        {"negative", {-0.5}, 3, false},
        {"NaN", {nan}, 3, false},
        {"infinity", {inf}, 3, false},
        {"tenths", {0.1, 0.2, 0.7}, 11, true},
        {"first fails", {0.25, 0.5}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(R::isOnStepGrid(c.values, c.count), c.expected);
    }
    EXPECT_EQ(R::normalizedSteps({0, 1, 2}, 3), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_TRUE(R::normalizedSteps({}, 0).empty());
}

TEST(PluginRegistryValues, LanesAndSmallChecks) {
    const std::vector<R::Lane> lanes = {
        {"a", "1", std::nullopt, {}, std::nullopt},
        {"b", "2", 4, {}, std::nullopt},
        {"a", "3", std::nullopt, {}, std::nullopt},
    };
    EXPECT_EQ(R::laneTargets(lanes), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_TRUE(R::laneFrom(lanes, "a").has_value());
    EXPECT_EQ(R::laneFrom(lanes, "a")->to, "1");
    EXPECT_EQ(R::laneFrom(lanes, "c"), std::nullopt);
    EXPECT_EQ(R::sourceIDs({{"x", 0, "y", 1}, {"z", 2, "w", 3}}),
              (std::vector<std::string>{"x", "z"}));

    EXPECT_TRUE(R::isLowercaseHex(""));
    EXPECT_TRUE(R::isLowercaseHex("09af"));
    EXPECT_FALSE(R::isLowercaseHex("09aF"));
    EXPECT_FALSE(R::isSHA256Hex(std::string(63, 'a')));
    EXPECT_TRUE(R::isSHA256Hex(std::string(64, 'a')));
    EXPECT_TRUE(R::allValuesAreStrings(*json(R"({"a":"x","b":""})").getObject()));
    EXPECT_TRUE(R::allValuesAreStrings(*json("{}").getObject()));
    EXPECT_FALSE(R::allValuesAreStrings(*json(R"({"a":"x","b":1})").getObject()));
    EXPECT_EQ(R::integerValue(json("-5")), -5);
    EXPECT_EQ(R::integerValue(json("9223372036854775808")), std::nullopt);
    EXPECT_EQ(R::integerValue(json("1.0")), std::nullopt);
}

}  // namespace
}  // namespace mavrelund
