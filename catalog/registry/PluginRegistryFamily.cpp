#include <cmath>

#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/PluginRegistryDecoding.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

namespace mavrelund {

using PluginRegistryDecoding::fail;
using PluginRegistryDecoding::hasExactKeys;
using PluginRegistryDecoding::keysWithin;

namespace {

// A McDSP parameter's default as a double: an integer of either kind, or a number text the
// full-text decimal parser accepts.
std::optional<double> defaultValue(const CatalogJSON& value) {
    const JSONNumber* number = value.getNumber();
    if (!number)
        return std::nullopt;
    if (number->isInteger() || number->text().empty())
        return number->asDouble();
    return PluginCatalogStrictJSON::parseDouble(number->text());
}

void checkMcDSPData(const CatalogJSON& data) {
    const JSONObject* object = data.getObject();
    if (!object || !object->contains("products") ||
        object->size() != (object->contains("defaultEvidenceSHA256") ? 2u : 1u))
        fail("plug-in registry: family data mcdsp");
    const JSONArray* products = object->find("products")->getArray();
    if (!products || products->empty())
        fail("plug-in registry: family data mcdsp");
    if (const CatalogJSON* evidence = object->find("defaultEvidenceSHA256")) {
        if (!evidence->isString() || !PluginRegistry::isSHA256Hex(*evidence->getString()))
            fail("plug-in registry: McDSP default evidence");
    }
    for (const CatalogJSON& element : *products) {
        const JSONObject* product = element.getObject();
        if (!product || !hasExactKeys(*product, {"cid", "controlState", "fxID", "name",
                                                 "parameters", "product", "prolog", "words"}))
            fail("plug-in registry: McDSP product");
        const JSONArray* parameters = product->find("parameters")->getArray();
        if (!parameters)
            fail("plug-in registry: McDSP product");
        for (const CatalogJSON& entry : *parameters) {
            const JSONObject* parameter = entry.getObject();
            if (!parameter)
                fail("plug-in registry: McDSP parameter");
            std::size_t optional = 0;
            optional += parameter->contains("indexMap") ? 1 : 0;
            optional += parameter->contains("defaultNormalized") ? 1 : 0;
            const bool requiredKeys =
                parameter->size() == 8 + optional &&
                keysWithin(*parameter, {"aaxValues", "hi", "kind", "lo", "name", "slot", "steps",
                                        "xmlID", "indexMap", "defaultNormalized"});
            const CatalogJSON* kind = parameter->find("kind");
            const std::string* kindText = kind ? kind->getString() : nullptr;
            if (!requiredKeys || !kindText ||
                (*kindText != "lin" && *kindText != "log" && *kindText != "pow4db" &&
                 *kindText != "index"))
                fail("plug-in registry: McDSP parameter");
            if (const CatalogJSON* fallback = parameter->find("defaultNormalized")) {
                const std::optional<double> value = defaultValue(*fallback);
                if (!value || !std::isfinite(*value) || *value < 0.0 || *value > 1.0)
                    fail("plug-in registry: McDSP default");
            }
        }
    }
}

}  // namespace

PluginRegistry::Family PluginRegistry::Family::decode(const CatalogJSON& value) {
    const JSONObject* object = value.getObject();
    if (!object || !keysWithin(*object, {"data", "id", "stage"}))
        fail("plug-in registry: family");
    const CatalogJSON* id = object->find("id");
    const CatalogJSON* stageText = object->find("stage");
    const std::optional<Stage> stage =
        stageText && stageText->isString() ? fromRaw<Stage>(*stageText->getString()) : std::nullopt;
    if (!id || !id->isString() || id->getString()->empty() || !stage)
        fail("plug-in registry: family");

    Family family{*id->getString(), *stage, std::nullopt};
    const CatalogJSON* data = object->find("data");
    if (!data)
        return family;
    if (family.id != "mcdsp")
        fail("plug-in registry: family data " + family.id);
    checkMcDSPData(*data);
    family.data = *data;
    return family;
}

}  // namespace mavrelund
