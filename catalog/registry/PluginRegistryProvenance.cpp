#include "catalog/registry/PluginRegistry.hpp"
#include "catalog/registry/PluginRegistryCanonicalJSON.hpp"
#include "catalog/registry/PluginRegistryDecoding.hpp"
#include "catalog/store/PluginCatalogCanonicalJSON.hpp"
#include "catalog/userlayer/PluginUserLayer.hpp"

namespace mavrelund {

using PluginRegistryDecoding::failRow;
using PluginRegistryDecoding::hasExactKeys;
using PluginRegistryDecoding::keysWithin;

namespace {

// The forms a base pin may name: an identity id ("<api>:<key>"), a relation id, or a row of
// a legacy table ("official:<table>:<row key>" with a "#").
bool isPinnableID(std::string_view id) {
    if (id.starts_with("rel:"))
        return true;
    constexpr std::string_view tablePrefix = "official:";
    if (id.starts_with(tablePrefix)) {
        return id.find('#') != std::string_view::npos &&
               PluginUserLayer::isTableRowKey(id.substr(tablePrefix.size()));
    }
    const std::size_t colon = id.find(':');
    return colon != std::string_view::npos &&
           fromRaw<PluginRegistry::API>(id.substr(0, colon)).has_value();
}

}  // namespace

std::string PluginRegistry::rowDigestOf(const JSONObject& row) {
    JSONObject content;
    content.reserve(row.size());
    for (const auto& [key, value] : row) {
        if (key != "source" && key != "rowDigest")
            content.appendUnique(key, value);
    }
    const Bytes text = PluginRegistryCanonicalJSON::data(CatalogJSON(std::move(content)));
    return PluginCatalogDigest::hexDigest(std::span<const std::uint8_t>(text));
}

PluginRegistry::RowProvenance PluginRegistry::decodeRowProvenance(const JSONObject& row,
                                                                  Layer layer,
                                                                  std::string_view context,
                                                                  bool verify) {
    RowProvenance provenance;
    const CatalogJSON* source = row.find("source");
    const std::optional<RowSource> rowSource =
        source && source->isString() ? fromRaw<RowSource>(*source->getString()) : std::nullopt;
    const RowSource expected = layer == Layer::official ? RowSource::official : RowSource::user;
    if (rowSource != expected)
        failRow(context, ": source / rowDigest");
    const CatalogJSON* rowDigest = row.find("rowDigest");
    if (!rowDigest || !rowDigest->isString() || !isSHA256Hex(*rowDigest->getString()))
        failRow(context, ": source / rowDigest");
    provenance.source = *rowSource;
    provenance.rowDigest = *rowDigest->getString();

    if ((verify || layer == Layer::user) && rowDigestOf(row) != provenance.rowDigest)
        failRow(context, ": row digest");

    if (const CatalogJSON* base = row.find("base")) {
        if (layer == Layer::official)
            failRow(context, ": base pin");
        const JSONObject* pin = base->getObject();
        if (!pin || !hasExactKeys(*pin, {"officialID", "registryVersion", "rowDigest"}))
            failRow(context, ": base pin");
        const std::string* officialID = pin->find("officialID")->getString();
        const std::string* pinnedDigest = pin->find("rowDigest")->getString();
        const std::string* registryVersion = pin->find("registryVersion")->getString();
        if (!officialID || !isPinnableID(*officialID) || !pinnedDigest ||
            !isSHA256Hex(*pinnedDigest) || !registryVersion || registryVersion->empty())
            failRow(context, ": base pin");
        provenance.base = BasePin{*officialID, *pinnedDigest, *registryVersion};
    }

    if (const CatalogJSON* evidence = row.find("evidence")) {
        const JSONArray* items = evidence->getArray();
        if (!items)
            failRow(context, ": evidence");
        for (const CatalogJSON& element : *items) {
            const JSONObject* item = element.getObject();
            if (!item || !keysWithin(*item, {"kind", "ref", "sha256", "tier"}))
                failRow(context, ": evidence item");
            const CatalogJSON* kind = item->find("kind");
            const CatalogJSON* ref = item->find("ref");
            const CatalogJSON* tierText = item->find("tier");
            if (!kind || !kind->isString() || !ref || !ref->isString() || !tierText ||
                !tierText->isString())
                failRow(context, ": evidence item");
            const std::optional<Evidence::Tier> tier =
                fromRaw<Evidence::Tier>(*tierText->getString());
            if (!tier || (layer == Layer::official &&
                          (*tier == Evidence::Tier::claimed || *tier == Evidence::Tier::observed)))
                failRow(context, ": evidence item");
            Evidence decoded{*kind->getString(), *ref->getString(), std::nullopt, *tier};
            if (const CatalogJSON* sha256 = item->find("sha256")) {
                if (!sha256->isString() || !isSHA256Hex(*sha256->getString()))
                    failRow(context, ": evidence sha");
                decoded.sha256 = *sha256->getString();
            }
            provenance.evidence.push_back(std::move(decoded));
        }
    }
    return provenance;
}

}  // namespace mavrelund
