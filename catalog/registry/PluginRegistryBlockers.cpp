#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/PluginRegistryDecoding.hpp"

namespace mavrelund {

using PluginRegistryDecoding::failRow;
using PluginRegistryDecoding::keysWithin;

namespace {

template <class E>
std::optional<E> enumMember(const JSONObject& object, std::string_view key) {
    const CatalogJSON* value = object.find(key);
    if (!value || !value->isString())
        return std::nullopt;
    return fromRaw<E>(*value->getString());
}

}  // namespace

std::vector<PluginRegistry::Blocker> PluginRegistry::decodeBlockers(const CatalogJSON* value,
                                                                    Layer layer,
                                                                    std::string_view rowID) {
    std::vector<Blocker> blockers;
    if (!value)
        return blockers;
    const JSONArray* elements = value->getArray();
    if (!elements || elements->empty())
        failRow(rowID, ": blockers");
    blockers.reserve(elements->size());
    for (const CatalogJSON& element : *elements)
        blockers.push_back(Blocker::decode(element, layer, rowID));
    return blockers;
}

PluginRegistry::Blocker PluginRegistry::Blocker::decode(const CatalogJSON& element, Layer layer,
                                                        std::string_view rowID) {
    const auto reject = [&] { failRow(rowID, ": blocker"); };
    const JSONObject* object = element.getObject();
    if (!object || object->empty() ||
        !keysWithin(*object, {"scope", "direction", "reason", "class", "stage", "seq", "family",
                              "name", "layout", "aaxPlugin", "input", "output", "harvest"}))
        reject();

    const std::optional<BlockerScope> scope = enumMember<BlockerScope>(*object, "scope");
    const std::optional<BlockerDirection> direction =
        enumMember<BlockerDirection>(*object, "direction");
    const std::optional<BlockerReason> reason = enumMember<BlockerReason>(*object, "reason");
    if (!scope || !direction || !reason)
        reject();
    const ReasonClass reasonClassOf = reasonClass(*reason);
    const CatalogJSON* classText = object->find("class");
    if (!classText || !classText->isString() || *classText->getString() != toRaw(reasonClassOf))
        reject();

    Blocker blocker;
    blocker.scope = *scope;
    blocker.direction = *direction;
    blocker.reason = *reason;
    if (object->contains("stage")) {
        const std::optional<Stage> stage = enumMember<Stage>(*object, "stage");
        if (!stage || (layer == Layer::user) != (*stage == Stage::user))
            reject();
        blocker.stage = stage;
    }
    if (const CatalogJSON* seq = object->find("seq")) {
        const std::optional<std::int64_t> value = integerValue(*seq);
        if (!value || *value < 0)
            reject();
        blocker.seq = value;
    }
    const auto text = [&](std::string_view key, std::optional<std::string>& field) {
        if (const CatalogJSON* value = object->find(key)) {
            if (!value->isString())
                reject();
            field = *value->getString();
        }
    };
    text("family", blocker.family);
    text("name", blocker.name);
    text("layout", blocker.layout);
    text("aaxPlugin", blocker.aaxPlugin);
    for (const std::string_view key : {"input", "output"}) {
        const CatalogJSON* value = object->find(key);
        if (value && !integerValue(*value))
            reject();
    }
    if ((*scope == BlockerScope::layout) != (reasonClassOf == ReasonClass::layout))
        reject();
    if (const CatalogJSON* harvest = object->find("harvest")) {
        const JSONObject* facts = harvest->getObject();
        if (!facts ||
            !keysWithin(*facts, {"className", "familyNativeEvidence", "familyRegistry",
                                 "hostArchitecture", "version"}) ||
            !allValuesAreStrings(*facts))
            failRow(rowID, ": blocker harvest");
    }
    return blocker;
}

}  // namespace mavrelund
