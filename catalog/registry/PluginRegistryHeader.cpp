#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/PluginRegistryDecoding.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

namespace mavrelund {

using PluginRegistryDecoding::fail;
using PluginRegistryDecoding::hasExactKeys;

PluginRegistry::DocumentHeader PluginRegistry::decodeDocumentHeader(const JSONObject& document,
                                                                    Layer layer) {
    const auto textOf = [&](std::string_view key) -> const std::string* {
        const CatalogJSON* value = document.find(key);
        return value ? value->getString() : nullptr;
    };
    const std::string* schema = textOf("schema");
    const CatalogJSON* schemaVersion = document.find("schemaVersion");
    const std::string* layerText = textOf("layer");
    const std::string* registryVersion = textOf("registryVersion");
    if (!schema || *schema != schemaID || !schemaVersion ||
        integerValue(*schemaVersion) != std::optional<std::int64_t>(1) || !layerText ||
        *layerText != toRaw(layer) || !registryVersion || registryVersion->empty())
        fail("plug-in registry: document header");

    DocumentHeader header;
    header.registryVersion = *registryVersion;
    const CatalogJSON* builtFrom = document.find("builtFrom");
    if (!builtFrom) {
        if (layer == Layer::official)
            fail("plug-in registry: official registry without builtFrom");
        return header;
    }
    const JSONObject* entries = builtFrom->getObject();
    if (!entries)
        fail("plug-in registry: builtFrom");
    for (const auto& [name, value] : *entries) {
        const JSONObject* entry = value.getObject();
        const CatalogJSON* path = entry ? entry->find("path") : nullptr;
        const CatalogJSON* sha256 = entry ? entry->find("sha256") : nullptr;
        if (!entry || !hasExactKeys(*entry, {"path", "sha256"}) || !path->isString() ||
            !sha256->isString() || !isSHA256Hex(*sha256->getString()))
            fail("plug-in registry: builtFrom " + name);
        header.builtFrom.insert_or_assign(name,
                                          BuiltFromEntry{*path->getString(), *sha256->getString()});
    }
    return header;
}

PluginRegistryManifest PluginRegistry::decodeManifest(std::string_view bytes, Layer layer) {
    PluginCatalogJSONLimits limits;
    limits.totalBytes = 25'165'824;
    limits.depth = 20;
    limits.stringBytes = 1'048'576;
    limits.arrayItems = 50'000;
    limits.objectFields = 256;
    const CatalogJSON document = PluginCatalogStrictJSON::parse(bytes, limits);

    const JSONObject* object = document.getObject();
    if (!object || !hasExactKeys(*object, {"builtFrom", "layer", "registryVersion", "schema",
                                           "schemaVersion", "sha256", "shards"}))
        fail("plug-in registry: manifest");
    const JSONArray* shards = object->find("shards")->getArray();
    const std::string* sha256 = object->find("sha256")->getString();
    if (!shards || shards->empty() || !sha256 || !isSHA256Hex(*sha256))
        fail("plug-in registry: manifest");

    DocumentHeader header = decodeDocumentHeader(*object, layer);

    PluginRegistryManifest manifest;
    manifest.registryVersion = std::move(header.registryVersion);
    manifest.builtFrom = std::move(header.builtFrom);
    manifest.sha256 = *sha256;
    for (const CatalogJSON& element : *shards) {
        const JSONObject* entry = element.getObject();
        if (!entry || !hasExactKeys(*entry, {"bytes", "name", "sha256"}))
            fail("plug-in registry: manifest shard");
        const std::string* name = entry->find("name")->getString();
        const std::optional<std::int64_t> length = integerValue(*entry->find("bytes"));
        const std::string* digest = entry->find("sha256")->getString();
        if (!name || name->empty() || !length || !digest || !isSHA256Hex(*digest))
            fail("plug-in registry: manifest shard");
        for (const ShardDigest& earlier : manifest.shards) {
            if (earlier.name == *name)
                fail("plug-in registry: manifest shard");
        }
        manifest.shards.push_back(ShardDigest{*name, *length, *digest});
    }
    return manifest;
}

}  // namespace mavrelund
