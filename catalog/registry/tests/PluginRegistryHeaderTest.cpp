#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

using R = PluginRegistry;

const std::string digestA(64, 'a');
const std::string digestB(64, '0');

// Runs `action` and returns the detail of the semanticInvalid failure it throws, or "ok".
template <class F>
std::string outcome(F&& action) {
    try {
        action();
    } catch (const PluginCatalogFailure& failure) {
        if (failure.code != PluginCatalogErrorCode::semanticInvalid)
            return std::string("code ") + std::string(toRaw(failure.code));
        return failure.detail;
    }
    return "ok";
}

std::string header(const std::string& members) {
    return R"({"schema":"mavrelund.plugin-registry","schemaVersion":1,"registryVersion":"2026.09.1")" +
           members + "}";
}

std::string decodeHeader(const std::string& text, R::Layer layer) {
    const CatalogJSON document = PluginCatalogStrictJSON::parse(text);
    return outcome([&] { R::decodeDocumentHeader(*document.getObject(), layer); });
}

TEST(PluginRegistryHeader, DocumentHeaderChecks) {
    const std::string builtFrom =
        R"(,"builtFrom":{"src":{"path":"a/b","sha256":")" + digestA + R"("}})";
    struct Case {
        const char* name;
        std::string document;
        R::Layer layer;
        std::string expected;
    };
    const std::string wrongVersion =
        R"({"schema":"mavrelund.plugin-registry","registryVersion":"1","layer":"user","schemaVersion":)";
    const std::vector<Case> cases = {
        {"official", header(R"(,"layer":"official")" + builtFrom), R::Layer::official, "ok"},
        {"user without builtFrom", header(R"(,"layer":"user")"), R::Layer::user, "ok"},
        {"official without builtFrom", header(R"(,"layer":"official")"), R::Layer::official,
         "plug-in registry: official registry without builtFrom"},
        {"empty builtFrom official", header(R"(,"layer":"official","builtFrom":{})"),
         R::Layer::official, "ok"},
        {"empty path",
         header(R"(,"layer":"official","builtFrom":{"s":{"path":"","sha256":")" + digestA +
                R"("}})"),
         R::Layer::official, "ok"},
        {"schemaVersion 2", wrongVersion + "2}", R::Layer::user,
         "plug-in registry: document header"},
        {"schemaVersion text", wrongVersion + R"("1"})", R::Layer::user,
         "plug-in registry: document header"},
        {"schemaVersion 1.0", wrongVersion + "1.0}", R::Layer::user,
         "plug-in registry: document header"},
        {"schemaVersion 1", wrongVersion + "1}", R::Layer::user, "ok"},
        {"user layer expected official", header(R"(,"layer":"user")" + builtFrom),
         R::Layer::official, "plug-in registry: document header"},
        {"official layer expected user", header(R"(,"layer":"official")" + builtFrom),
         R::Layer::user, "plug-in registry: document header"},
        {"empty registryVersion",
         R"({"schema":"mavrelund.plugin-registry","schemaVersion":1,"registryVersion":"","layer":"user"})",
         R::Layer::user, "plug-in registry: document header"},
        {"wrong schema",
         R"({"schema":"mavrelund.plugin-registry2","schemaVersion":1,"registryVersion":"1","layer":"user"})",
         R::Layer::user, "plug-in registry: document header"},
        {"schema not a string",
         R"({"schema":1,"schemaVersion":1,"registryVersion":"1","layer":"user"})", R::Layer::user,
         "plug-in registry: document header"},
        {"builtFrom array", header(R"(,"layer":"user","builtFrom":[])"), R::Layer::user,
         "plug-in registry: builtFrom"},
        {"builtFrom upper-case digest",
         header(R"(,"layer":"official","builtFrom":{"src":{"path":"p","sha256":")" +
                std::string(63, 'a') + R"(A"}})"),
         R::Layer::official, "plug-in registry: builtFrom src"},
        {"builtFrom short digest",
         header(R"(,"layer":"official","builtFrom":{"src":{"path":"p","sha256":")" +
                std::string(63, 'a') + R"("}})"),
         R::Layer::official, "plug-in registry: builtFrom src"},
        {"builtFrom extra key",
         header(R"(,"layer":"official","builtFrom":{"src":{"path":"p","x":1,"sha256":")" + digestA +
                R"("}})"),
         R::Layer::official, "plug-in registry: builtFrom src"},
        {"builtFrom path number",
         header(R"(,"layer":"official","builtFrom":{"src":{"path":1,"sha256":")" + digestA +
                R"("}})"),
         R::Layer::official, "plug-in registry: builtFrom src"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeHeader(c.document, c.layer), c.expected);
    }
}

TEST(PluginRegistryHeader, DocumentHeaderResult) {
    const CatalogJSON document = PluginCatalogStrictJSON::parse(
        header(R"(,"layer":"official","other":[1],"builtFrom":{"src":{"path":"a","sha256":")" +
               digestA + R"("}})"));
    const R::DocumentHeader result =
        R::decodeDocumentHeader(*document.getObject(), R::Layer::official);
    EXPECT_EQ(result.registryVersion, "2026.09.1");
    ASSERT_EQ(result.builtFrom.size(), 1u);
    EXPECT_EQ(result.builtFrom.at("src"), (R::BuiltFromEntry{"a", digestA}));
}

std::string shardEntry(const std::string& name, const std::string& bytes = "10",
                       const std::string& sha = digestB) {
    return R"({"bytes":)" + bytes + R"(,"name":")" + name + R"(","sha256":")" + sha + R"("})";
}

std::string manifest(const std::string& shards, const std::string& sha = digestA,
                     const std::string& extra = R"("builtFrom":{},)") {
    return "{" + extra +
           R"("layer":"official","registryVersion":"2026.09.1","schema":"mavrelund.plugin-registry","schemaVersion":1,"sha256":")" +
           sha + R"(","shards":)" + shards + "}";
}

TEST(PluginRegistryHeader, ManifestChecks) {
    struct Case {
        const char* name;
        std::string document;
        R::Layer layer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"valid", manifest("[" + shardEntry("waves") + "," + shardEntry("waves-2") + "]"),
         R::Layer::official, "ok"},
        {"not an object", "[]", R::Layer::official, "plug-in registry: manifest"},
        {"no builtFrom", manifest("[" + shardEntry("waves") + "]", digestA, ""), R::Layer::official,
         "plug-in registry: manifest"},
        {"no builtFrom as user",
         R"({"layer":"user","registryVersion":"1","schema":"mavrelund.plugin-registry","schemaVersion":1,"sha256":")" +
             digestA + R"(","shards":[)" + shardEntry("w") + "]}",
         R::Layer::user, "plug-in registry: manifest"},
        {"extra key",
         manifest("[" + shardEntry("waves") + "]", digestA, R"("builtFrom":{},"x":1,)"),
         R::Layer::official, "plug-in registry: manifest"},
        {"empty shards", manifest("[]"), R::Layer::official, "plug-in registry: manifest"},
        {"shards object", manifest("{}"), R::Layer::official, "plug-in registry: manifest"},
        {"upper-case digest", manifest("[" + shardEntry("waves") + "]", std::string(63, 'a') + "F"),
         R::Layer::official, "plug-in registry: manifest"},
        {"65-digit digest", manifest("[" + shardEntry("waves") + "]", digestA + "a"),
         R::Layer::official, "plug-in registry: manifest"},
        {"header layer", manifest("[" + shardEntry("waves") + "]"), R::Layer::user,
         "plug-in registry: document header"},
        {"repeated shard name",
         manifest("[" + shardEntry("waves") + "," + shardEntry("waves") + "]"), R::Layer::official,
         "plug-in registry: manifest shard"},
        {"empty shard name", manifest("[" + shardEntry("") + "]"), R::Layer::official,
         "plug-in registry: manifest shard"},
        {"shard bytes as number text", manifest("[" + shardEntry("w", "1.0") + "]"),
         R::Layer::official, "plug-in registry: manifest shard"},
        {"shard bytes beyond int64", manifest("[" + shardEntry("w", "18446744073709551615") + "]"),
         R::Layer::official, "plug-in registry: manifest shard"},
        {"shard upper-case digest",
         manifest("[" + shardEntry("w", "1", std::string(63, '0') + "A") + "]"), R::Layer::official,
         "plug-in registry: manifest shard"},
        {"shard extra key",
         manifest(R"([{"bytes":1,"name":"w","sha256":")" + digestB + R"(","x":0}])"),
         R::Layer::official, "plug-in registry: manifest shard"},
        {"shard not an object", manifest("[1]"), R::Layer::official,
         "plug-in registry: manifest shard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome([&] { R::decodeManifest(c.document, c.layer); }), c.expected);
    }
}

TEST(PluginRegistryHeader, ManifestResultAndParserLimits) {
    const PluginRegistryManifest result = R::decodeManifest(
        manifest("[" + shardEntry("waves", "12") + "," + shardEntry("common", "7") + "]"),
        R::Layer::official);
    EXPECT_EQ(result.registryVersion, "2026.09.1");
    EXPECT_TRUE(result.builtFrom.empty());
    EXPECT_EQ(result.sha256, digestA);
    EXPECT_EQ(result.shards,
              (std::vector<R::ShardDigest>{{"waves", 12, digestB}, {"common", 7, digestB}}));

    // Nested deeper than 20 levels: the strict reader refuses before any check here.
    std::string deep =
        manifest("[" + shardEntry("w") + "]", digestA,
                 R"("builtFrom":{},"x":)" + std::string(21, '[') + std::string(21, ']') + ",");
    try {
        R::decodeManifest(deep, R::Layer::official);
        FAIL() << "accepted";
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_NE(failure.code, PluginCatalogErrorCode::semanticInvalid);
    }
}

}  // namespace
}  // namespace mavrelund
