#pragma once

// Small pieces the registry's decoders share: the one failure they throw, and exact key-set
// checks over a decoded object. Member names compare byte for byte: the strict reader has
// already refused names that collide.

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalog/store/CatalogJSON.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"

namespace mavrelund::PluginRegistryDecoding {

[[noreturn]] inline void fail(std::string detail) {
    throw PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, std::move(detail));
}

// "plug-in registry: " followed by the row and the field suffix.
[[noreturn]] inline void failRow(std::string_view rowID, std::string_view suffix) {
    std::string detail = "plug-in registry: ";
    detail.append(rowID);
    detail.append(suffix);
    fail(std::move(detail));
}

inline bool contains(std::initializer_list<std::string_view> names, std::string_view name) {
    for (const std::string_view candidate : names) {
        if (candidate == name)
            return true;
    }
    return false;
}

// Every member is one of `allowed`.
inline bool keysWithin(const JSONObject& object, std::initializer_list<std::string_view> allowed) {
    for (const auto& member : object) {
        if (!contains(allowed, member.first))
            return false;
    }
    return true;
}

// The members are exactly `names`.
inline bool hasExactKeys(const JSONObject& object, std::initializer_list<std::string_view> names) {
    if (object.size() != names.size())
        return false;
    for (const std::string_view name : names) {
        if (!object.contains(name))
            return false;
    }
    return true;
}

}  // namespace mavrelund::PluginRegistryDecoding
