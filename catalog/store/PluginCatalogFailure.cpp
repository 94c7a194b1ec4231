#include "catalog/store/PluginCatalogFailure.hpp"

#include <utility>

namespace mavrelund {

std::string PluginCatalogFailure::descriptionText(PluginCatalogErrorCode code,
                                                  std::string_view detail) {
    std::string text(toRaw(code));
    if (!detail.empty()) {
        text += ": ";
        text += detail;
    }
    return text;
}

PluginCatalogFailure::PluginCatalogFailure(PluginCatalogErrorCode code, std::string detail)
    : Error(descriptionText(code, detail)), code(code), detail(std::move(detail)) {}

}  // namespace mavrelund
