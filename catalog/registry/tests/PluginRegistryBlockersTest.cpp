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

std::string decodeOne(const std::string& text, R::Layer layer) {
    return outcome([&] { R::Blocker::decode(json(text), layer, "aax:A/B/C"); });
}

TEST(PluginRegistryBlockers, FailureTable) {
    const std::string base = R"("direction":"aax<->vst3",)";
    struct Case {
        const char* name;
        std::string blocker;
        R::Layer layer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"notice",
         R"({"scope":"identity",)" + base + R"("reason":"familyRegistryRow","class":"notice"})",
         R::Layer::official, "ok"},
        {"notice with class class",
         R"({"scope":"identity",)" + base + R"("reason":"familyRegistryRow","class":"class"})",
         R::Layer::official, ": blocker"},
        {"layout reason at identity scope",
         R"({"scope":"identity",)" + base +
             R"("reason":"trackFormatUnsupported","class":"layout"})",
         R::Layer::official, ": blocker"},
        {"layout reason at layout scope",
         R"({"scope":"layout",)" + base +
             R"("reason":"trackFormatUnsupported","class":"layout","layout":"7.1.4"})",
         R::Layer::official, "ok"},
        {"class reason at layout scope",
         R"({"scope":"layout",)" + base + R"("reason":"notInstalled","class":"class"})",
         R::Layer::official, ": blocker"},
        {"missing class", R"({"scope":"identity",)" + base + R"("reason":"notInstalled"})",
         R::Layer::official, ": blocker"},
        {"case name direction",
         R"({"scope":"direction","direction":"aaxVST3","reason":"notInstalled","class":"class"})",
         R::Layer::official, ": blocker"},
        {"steinberg direction",
         R"({"scope":"direction","direction":"*->steinberg","reason":"notInstalled","class":"class"})",
         R::Layer::official, "ok"},
        {"unknown reason", R"({"scope":"identity",)" + base + R"("reason":"gone","class":"class"})",
         R::Layer::official, ": blocker"},
        {"unknown scope",
         R"({"scope":"all",)" + base + R"("reason":"notInstalled","class":"class"})",
         R::Layer::official, ": blocker"},
        {"seq -1",
         R"({"scope":"lane",)" + base + R"("reason":"notInstalled","class":"class","seq":-1})",
         R::Layer::official, ": blocker"},
        {"seq 0",
         R"({"scope":"lane",)" + base + R"("reason":"notInstalled","class":"class","seq":0})",
         R::Layer::official, "ok"},
        {"seq 1.0",
         R"({"scope":"lane",)" + base + R"("reason":"notInstalled","class":"class","seq":1.0})",
         R::Layer::official, ": blocker"},
        {"user stage vendorChunk",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","stage":"vendorChunk"})",
         R::Layer::user, ": blocker"},
        {"user stage user",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","stage":"user"})",
         R::Layer::user, "ok"},
        {"official stage user",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","stage":"user"})",
         R::Layer::official, ": blocker"},
        {"official stage waves",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","stage":"waves"})",
         R::Layer::official, "ok"},
        {"name number",
         R"({"scope":"identity",)" + base + R"("reason":"notInstalled","class":"class","name":1})",
         R::Layer::official, ": blocker"},
        {"input text",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","input":"2"})",
         R::Layer::official, ": blocker"},
        {"input beyond int64",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","input":18446744073709551615})",
         R::Layer::official, ": blocker"},
        {"input and output",
         R"({"scope":"identity",)" + base +
             R"("reason":"notInstalled","class":"class","input":2,"output":-1})",
         R::Layer::official, "ok"},
        {"foreign key",
         R"({"scope":"identity",)" + base + R"("reason":"notInstalled","class":"class","x":1})",
         R::Layer::official, ": blocker"},
        {"empty object", "{}", R::Layer::official, ": blocker"},
        {"not an object", R"("notInstalled")", R::Layer::official, ": blocker"},
        {"harvest strings",
         R"({"scope":"identity",)" + base +
             R"("reason":"notHarvested","class":"class","harvest":{"version":"1.2","className":"X"}})",
         R::Layer::official, "ok"},
        {"harvest numeric version",
         R"({"scope":"identity",)" + base +
             R"("reason":"notHarvested","class":"class","harvest":{"version":1}})",
         R::Layer::official, ": blocker harvest"},
        {"harvest foreign key",
         R"({"scope":"identity",)" + base +
             R"("reason":"notHarvested","class":"class","harvest":{"other":"x"}})",
         R::Layer::official, ": blocker harvest"},
        {"harvest array",
         R"({"scope":"identity",)" + base +
             R"("reason":"notHarvested","class":"class","harvest":[]})",
         R::Layer::official, ": blocker harvest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected =
            c.expected == "ok" ? "ok" : "plug-in registry: aax:A/B/C" + c.expected;
        EXPECT_EQ(decodeOne(c.blocker, c.layer), expected);
    }
}

TEST(PluginRegistryBlockers, ArraysAndResult) {
    const auto decodeAll = [](const CatalogJSON* value) {
        return outcome([&] { R::decodeBlockers(value, R::Layer::official, "r"); });
    };
    EXPECT_TRUE(R::decodeBlockers(nullptr, R::Layer::official, "r").empty());
    const CatalogJSON empty = json("[]");
    EXPECT_EQ(decodeAll(&empty), "plug-in registry: r: blockers");
    const CatalogJSON null = json("null");
    EXPECT_EQ(decodeAll(&null), "plug-in registry: r: blockers");
    const CatalogJSON object = json("{}");
    EXPECT_EQ(decodeAll(&object), "plug-in registry: r: blockers");

    const CatalogJSON list = json(
        R"([{"scope":"layout","direction":"*->steinberg","reason":"stemUnproven","class":"layout","stage":"vendorChunk","seq":3,"family":"","name":"n","layout":"7.1.4","aaxPlugin":"ABCD","input":1,"harvest":{"version":"1"}},
            {"scope":"identity","direction":"aax<->vst3","reason":"notInstalled","class":"class"}])");
    const std::vector<R::Blocker> blockers = R::decodeBlockers(&list, R::Layer::official, "r");
    ASSERT_EQ(blockers.size(), 2u);
    EXPECT_EQ(blockers[0],
              (R::Blocker{R::BlockerScope::layout, R::BlockerDirection::steinbergTarget,
                          R::BlockerReason::stemUnproven, R::Stage::vendorChunk, 3, "", "n",
                          "7.1.4", "ABCD"}));
    R::Blocker plain;
    plain.reason = R::BlockerReason::notInstalled;
    EXPECT_EQ(blockers[1], plain);
    const CatalogJSON bad = json(
        R"([{"scope":"identity","direction":"aax<->vst3","reason":"notInstalled","class":"class"},{"scope":"x"}])");
    EXPECT_EQ(decodeAll(&bad), "plug-in registry: r: blocker");
}

}  // namespace
}  // namespace mavrelund
