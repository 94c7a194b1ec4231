#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"
#include "catalog/userlayer/PluginUserLayer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

using R = PluginRegistry;

const std::string digestA(64, 'a');

JSONObject parseObject(const std::string& text) {
    return *PluginCatalogStrictJSON::parse(text).getObject();
}

// A row of `layer` with the members of `text` and a correct row digest.
JSONObject signedRow(const std::string& text, R::Layer layer) {
    JSONObject row = parseObject(text);
    row.set("source", std::string(toRaw(layer)));
    row.set("rowDigest", R::rowDigestOf(row));
    return row;
}

std::string decode(const JSONObject& row, R::Layer layer, bool verify = true) {
    try {
        R::decodeRowProvenance(row, layer, "vst3:ABC", verify);
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_EQ(failure.code, PluginCatalogErrorCode::semanticInvalid);
        return failure.detail;
    }
    return "ok";
}

TEST(PluginRegistryProvenance, RowDigestIsTakenOverTheCanonicalText) {
    const JSONObject row = signedRow(
        R"({"id":"vst3:ABC","evidence":[{"kind":"k","ref":"r","tier":"proven"}],"zz":{"b":1,"a":"\u00e9"}})",
        R::Layer::official);
    EXPECT_EQ(decode(row, R::Layer::official), "ok");

    // Same members, other order and white space: the digest still holds.
    JSONObject reordered = parseObject(
        " { \"zz\" : { \"a\" : \"\xC3\xA9\", \"b\" : 1 } , \"rowDigest\" : \"" +
        *row.find("rowDigest")->getString() +
        "\", \"evidence\" : [ { \"tier\" : \"proven\", \"ref\" : \"r\", \"kind\" : \"k\" } ], "
        "\"source\":\"official\", \"id\" : \"vst3:ABC\" }");
    EXPECT_EQ(decode(reordered, R::Layer::official), "ok");

    struct Change {
        const char* name;
        const char* key;
        CatalogJSON value;
    };
    const std::vector<Change> changes = {
        {"evidence value", "evidence",
         CatalogJSON(
             JSONArray{CatalogJSON(JSONObject{{"kind", "k"}, {"ref", "r2"}, {"tier", "proven"}})})},
        {"added key", "extra", CatalogJSON(true)},
        {"changed id", "id", CatalogJSON("vst3:ABD")},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        JSONObject edited = row;
        edited.set(change.key, change.value);
        EXPECT_EQ(decode(edited, R::Layer::official), "plug-in registry: vst3:ABC: row digest");
        EXPECT_EQ(decode(edited, R::Layer::official, false), "ok");
    }
    JSONObject removed = row;
    removed.erase("zz");
    EXPECT_EQ(decode(removed, R::Layer::official), "plug-in registry: vst3:ABC: row digest");

    // A user row is verified whatever the flag says.
    JSONObject user = signedRow(R"({"id":"u-1"})", R::Layer::user);
    EXPECT_EQ(decode(user, R::Layer::user, false), "ok");
    user.set("id", "u-2");
    EXPECT_EQ(decode(user, R::Layer::user, false), "plug-in registry: vst3:ABC: row digest");
}

TEST(PluginRegistryProvenance, FailureTable) {
    const std::string pin = R"("registryVersion":"2026.09.1","rowDigest":")" + digestA + R"(")";
    struct Case {
        const char* name;
        std::string row;
        R::Layer layer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"base vst3 id", R"({"base":{"officialID":"vst3:ABC",)" + pin + "}}", R::Layer::user, "ok"},
        {"base relation id", R"({"base":{"officialID":"rel:0123456789abcdef",)" + pin + "}}",
         R::Layer::user, "ok"},
        {"base table row", R"({"base":{"officialID":"official:waves:X#1",)" + pin + "}}",
         R::Layer::user, "ok"},
        {"base steinberg-builtin", R"({"base":{"officialID":"steinberg-builtin:x",)" + pin + "}}",
         R::Layer::user, "ok"},
        {"base unknown api", R"({"base":{"officialID":"vst5:ABC",)" + pin + "}}", R::Layer::user,
         ": base pin"},
        {"base table row without #", R"({"base":{"officialID":"official:waves:X",)" + pin + "}}",
         R::Layer::user, ": base pin"},
        {"base unknown table", R"({"base":{"officialID":"official:other:X#1",)" + pin + "}}",
         R::Layer::user, ": base pin"},
        {"base in official row", R"({"base":{"officialID":"vst3:ABC",)" + pin + "}}",
         R::Layer::official, ": base pin"},
        {"base extra key", R"({"base":{"x":1,"officialID":"vst3:ABC",)" + pin + "}}",
         R::Layer::user, ": base pin"},
        {"base upper-case digest",
         R"({"base":{"officialID":"vst3:A","registryVersion":"1","rowDigest":")" +
             std::string(63, 'a') + R"(B"}})",
         R::Layer::user, ": base pin"},
        {"base empty version",
         R"({"base":{"officialID":"vst3:A","registryVersion":"","rowDigest":")" + digestA +
             R"("}})",
         R::Layer::user, ": base pin"},
        {"base not an object", R"({"base":"vst3:ABC"})", R::Layer::user, ": base pin"},
        {"observed in user row", R"({"evidence":[{"kind":"k","ref":"r","tier":"observed"}]})",
         R::Layer::user, "ok"},
        {"claimed in user row", R"({"evidence":[{"kind":"k","ref":"r","tier":"claimed"}]})",
         R::Layer::user, "ok"},
        {"observed in official row", R"({"evidence":[{"kind":"k","ref":"r","tier":"observed"}]})",
         R::Layer::official, ": evidence item"},
        {"claimed in official row", R"({"evidence":[{"kind":"k","ref":"r","tier":"claimed"}]})",
         R::Layer::official, ": evidence item"},
        {"derivedLaw in official row",
         R"({"evidence":[{"kind":"k","ref":"r","tier":"derivedLaw"}]})", R::Layer::official, "ok"},
        {"evidence extra key user",
         R"({"evidence":[{"kind":"k","ref":"r","tier":"observed","note":"x"}]})", R::Layer::user,
         ": evidence item"},
        {"evidence extra key official",
         R"({"evidence":[{"kind":"k","ref":"r","tier":"proven","note":"x"}]})", R::Layer::official,
         ": evidence item"},
        {"evidence unknown tier", R"({"evidence":[{"kind":"k","ref":"r","tier":"Proven"}]})",
         R::Layer::user, ": evidence item"},
        {"evidence without ref", R"({"evidence":[{"kind":"k","tier":"proven"}]})", R::Layer::user,
         ": evidence item"},
        {"evidence kind number", R"({"evidence":[{"kind":1,"ref":"r","tier":"proven"}]})",
         R::Layer::user, ": evidence item"},
        {"evidence element not object", R"({"evidence":["x"]})", R::Layer::user, ": evidence item"},
        {"evidence not array", R"({"evidence":{}})", R::Layer::user, ": evidence"},
        {"evidence empty", R"({"evidence":[]})", R::Layer::user, "ok"},
        {"evidence sha 63 digits",
         R"({"evidence":[{"kind":"k","ref":"r","tier":"proven","sha256":")" + std::string(63, 'a') +
             R"("}]})",
         R::Layer::user, ": evidence sha"},
        {"evidence sha upper-case",
         R"({"evidence":[{"kind":"k","ref":"r","tier":"proven","sha256":")" + std::string(63, 'a') +
             R"(A"}]})",
         R::Layer::user, ": evidence sha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected =
            c.expected == "ok" ? "ok" : "plug-in registry: vst3:ABC" + c.expected;
        EXPECT_EQ(decode(signedRow(c.row, c.layer), c.layer), expected);
    }
}

TEST(PluginRegistryProvenance, SourceAndDigestForm) {
    const std::string failure = "plug-in registry: vst3:ABC: source / rowDigest";
    // A user source in the official layer fails before any digest is computed.
    JSONObject userInOfficial =
        parseObject(R"({"source":"user","rowDigest":")" + digestA + R"("})");
    EXPECT_EQ(decode(userInOfficial, R::Layer::official), failure);
    JSONObject officialInUser =
        parseObject(R"({"source":"official","rowDigest":")" + digestA + R"("})");
    EXPECT_EQ(decode(officialInUser, R::Layer::user), failure);
    EXPECT_EQ(decode(parseObject(R"({"rowDigest":")" + digestA + R"("})"), R::Layer::official),
              failure);
    EXPECT_EQ(decode(parseObject(R"({"source":"official"})"), R::Layer::official), failure);
    EXPECT_EQ(decode(parseObject(R"({"source":"official","rowDigest":")" + std::string(63, 'a') +
                                 R"(A"})"),
                     R::Layer::official, false),
              failure);
    EXPECT_EQ(decode(parseObject(R"({"source":"official","rowDigest":")" + digestA + R"("})"),
                     R::Layer::official, false),
              "ok");
}

TEST(PluginRegistryProvenance, Result) {
    const JSONObject row = signedRow(
        R"({"base":{"officialID":"vst3:ABC","registryVersion":"v1","rowDigest":")" + digestA +
            R"("},"evidence":[{"kind":"k","ref":"r","tier":"observed","sha256":")" + digestA +
            R"("},{"kind":"k2","ref":"r2","tier":"proven"}]})",
        R::Layer::user);
    const R::RowProvenance result = R::decodeRowProvenance(row, R::Layer::user, "u", false);
    EXPECT_EQ(result.source, R::RowSource::user);
    EXPECT_EQ(result.rowDigest, *row.find("rowDigest")->getString());
    EXPECT_EQ(result.base, (R::BasePin{"vst3:ABC", digestA, "v1"}));
    EXPECT_EQ(result.evidence,
              (std::vector<R::Evidence>{{"k", "r", digestA, R::Evidence::Tier::observed},
                                        {"k2", "r2", std::nullopt, R::Evidence::Tier::proven}}));
}

TEST(PluginUserLayerNames, TableRowKeysAndUserRowIDs) {
    struct Case {
        std::string text;
        bool expected;
    };
    const std::vector<Case> keys = {
        {"waves:X", true},
        {"vendorChunk:a b#1", true},
        {"fabfilter:" + std::string(64, 'k'), true},
        {"fabfilter:" + std::string(65, 'k'), false},
        {"waves:", false},
        {"waves", false},
        {"other:X", false},
        {"Waves:X", false},
        {"waves:a/b", false},
        {"waves:a\\b", false},
        {"waves:a\tb", false},
        {"waves:\xC3\xA9", false},
        {"soundtoys:a:b", true},
        {"brainworx:~", true},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PluginUserLayer::isTableRowKey(c.text), c.expected);
    }
    const std::vector<Case> ids = {
        {"user-0123456789abcdef", true}, {"user-0123456789ABCDEF", false},
        {"user-0123456789abcde", false}, {"user-0123456789abcdef0", false},
        {"u-0123456789abcdef", false},   {"user-0123456789abcdeg", false},
    };
    for (const Case& c : ids) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(R::isUserRowID(c.text), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
