#pragma once

#include <string>

#include "catalog/store/CatalogJSON.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogStrictJSON.hpp"

namespace mavrelund::registrytest {

// Runs `action`: "ok" when it returns, else the detail of the semanticInvalid failure it
// throws (another code is named as such so that the comparison fails visibly).
template <class F>
std::string outcome(F&& action) {
    try {
        action();
    } catch (const PluginCatalogFailure& failure) {
        if (failure.code != PluginCatalogErrorCode::semanticInvalid)
            return "code " + std::string(toRaw(failure.code)) + ": " + failure.detail;
        return failure.detail;
    }
    return "ok";
}

// Read under limits wide enough for the largest tables the tests build.
inline CatalogJSON json(const std::string& text) {
    PluginCatalogJSONLimits limits;
    limits.totalBytes = 25'165'824;
    limits.arrayItems = 100'000;
    limits.objectFields = 256;
    return PluginCatalogStrictJSON::parse(text, limits);
}

}  // namespace mavrelund::registrytest
