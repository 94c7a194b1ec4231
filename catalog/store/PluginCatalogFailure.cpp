#include "catalog/store/PluginCatalogFailure.hpp"

namespace mavrelund {

namespace {

std::string failureText(PluginCatalogErrorCode code, const std::string& detail) {
    std::string text(toRaw(code));
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

}  // namespace

PluginCatalogFailure::PluginCatalogFailure(PluginCatalogErrorCode code, std::string detail)
    : Error(failureText(code, detail)), code_(code), detail_(std::move(detail)) {}

}  // namespace mavrelund
