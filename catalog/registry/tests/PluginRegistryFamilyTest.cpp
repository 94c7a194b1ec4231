#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/tests/RegistryTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

using R = PluginRegistry;
using registrytest::json;
using registrytest::outcome;

const std::string parameter =
    R"("aaxValues":[],"hi":1,"kind":"lin","lo":0,"name":"Gain","slot":1,"steps":0,"xmlID":"g")";

std::string mcdsp(const std::string& parameters, const std::string& extra = "") {
    return R"({"id":"mcdsp","stage":"vendorChunk","data":{)" + extra +
           R"("products":[{"cid":"C","controlState":"s","fxID":"f","name":"n","parameters":)" +
           parameters + R"(,"product":"p","prolog":"x","words":1}]}})";
}

std::string withDefault(const std::string& value) {
    return mcdsp("[{" + parameter + R"(,"defaultNormalized":)" + value + "}]");
}

TEST(PluginRegistryFamily, FailureTable) {
    struct Case {
        const char* name;
        std::string row;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain", R"({"id":"juce","stage":"vendorChunk"})", "ok"},
        {"user stage", R"({"id":"x","stage":"user"})", "ok"},
        {"data on juce", R"({"id":"juce","stage":"vendorChunk","data":{}})",
         "plug-in registry: family data juce"},
        {"empty id", R"({"id":"","stage":"waves"})", "plug-in registry: family"},
        {"capitalised stage", R"({"id":"w","stage":"Waves"})", "plug-in registry: family"},
        {"missing stage", R"({"id":"w"})", "plug-in registry: family"},
        {"foreign key", R"({"id":"w","stage":"waves","x":1})", "plug-in registry: family"},
        {"not an object", R"(["w"])", "plug-in registry: family"},
        {"id number", R"({"id":1,"stage":"waves"})", "plug-in registry: family"},
        {"mcdsp products empty", R"({"id":"mcdsp","stage":"vendorChunk","data":{"products":[]}})",
         "plug-in registry: family data mcdsp"},
        {"mcdsp data array", R"({"id":"mcdsp","stage":"vendorChunk","data":[]})",
         "plug-in registry: family data mcdsp"},
        {"mcdsp data foreign key", mcdsp("[]", R"("x":1,)"), "plug-in registry: family data mcdsp"},
        {"mcdsp without products",
         R"({"id":"mcdsp","stage":"vendorChunk","data":{"defaultEvidenceSHA256":")" +
             std::string(64, 'a') + R"("}})",
         "plug-in registry: family data mcdsp"},
        {"mcdsp evidence",
         mcdsp("[]", R"("defaultEvidenceSHA256":")" + std::string(64, 'a') + R"(",)"), "ok"},
        {"mcdsp evidence upper-case",
         mcdsp("[]", R"("defaultEvidenceSHA256":")" + std::string(64, 'A') + R"(",)"),
         "plug-in registry: McDSP default evidence"},
        {"empty parameters", mcdsp("[]"), "ok"},
        {"parameters object", mcdsp("{}"), "plug-in registry: McDSP product"},
        {"product extra key",
         R"({"id":"mcdsp","stage":"vendorChunk","data":{"products":[{"cid":"C","controlState":"s","fxID":"f","name":"n","parameters":[],"product":"p","prolog":"x","words":1,"more":0}]}})",
         "plug-in registry: McDSP product"},
        {"product missing key",
         R"({"id":"mcdsp","stage":"vendorChunk","data":{"products":[{"cid":"C","controlState":"s","fxID":"f","name":"n","parameters":[],"product":"p","prolog":"x"}]}})",
         "plug-in registry: McDSP product"},
        {"plain parameter", mcdsp("[{" + parameter + "}]"), "ok"},
        {"index map", mcdsp("[{" + parameter + R"(,"indexMap":[0]}])"), "ok"},
        {"kind exp",
         mcdsp(
             R"([{"aaxValues":[],"hi":1,"kind":"exp","lo":0,"name":"G","slot":1,"steps":0,"xmlID":"g"}])"),
         "plug-in registry: McDSP parameter"},
        {"kind missing",
         mcdsp(
             R"([{"aaxValues":[],"hi":1,"lo":0,"name":"G","slot":1,"steps":0,"xmlID":"g","unit":"dB"}])"),
         "plug-in registry: McDSP parameter"},
        {"extra key unit", mcdsp("[{" + parameter + R"(,"unit":"dB"}])"),
         "plug-in registry: McDSP parameter"},
        {"parameter not object", mcdsp("[1]"), "plug-in registry: McDSP parameter"},
        {"default 0", withDefault("0"), "ok"},
        {"default 1", withDefault("1"), "ok"},
        {"default 0.5", withDefault("0.5"), "ok"},
        {"default 1.0", withDefault("1.0"), "ok"},
        {"default 1.0000001", withDefault("1.0000001"), "plug-in registry: McDSP default"},
        {"default -0.0001", withDefault("-0.0001"), "plug-in registry: McDSP default"},
        {"default 2", withDefault("2"), "plug-in registry: McDSP default"},
        {"default string", withDefault(R"("0.5")"), "plug-in registry: McDSP default"},
        {"default null", withDefault("null"), "plug-in registry: McDSP default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome([&] { R::Family::decode(json(c.row)); }), c.expected);
    }
}

TEST(PluginRegistryFamily, DefaultThatOverflowsToInfinity) {
    // 1e999 is a valid number literal that is not finite once parsed.
    CatalogJSON row = json(withDefault("0"));
    JSONObject& data = *row.getObject()->find("data")->getObject();
    JSONObject& product = *(*data.find("products")->getArray())[0].getObject();
    JSONObject& entry = *(*product.find("parameters")->getArray())[0].getObject();
    entry.set("defaultNormalized", *JSONNumber::fromText("1e999"));
    EXPECT_EQ(outcome([&] { R::Family::decode(row); }), "plug-in registry: McDSP default");
}

TEST(PluginRegistryFamily, KeepsTheDataUnchanged) {
    const CatalogJSON row = json(mcdsp("[{" + parameter + "}]"));
    const R::Family family = R::Family::decode(row);
    EXPECT_EQ(family.id, "mcdsp");
    EXPECT_EQ(family.stage, R::Stage::vendorChunk);
    ASSERT_TRUE(family.data.has_value());
    EXPECT_TRUE(catalogJSONEqual(*family.data, *row.find("data")));
    EXPECT_FALSE(R::Family::decode(json(R"({"id":"waves","stage":"waves"})")).data.has_value());
}

}  // namespace
}  // namespace mavrelund
