#include "catalog/userlayer/PluginUserLayer.hpp"

#include <array>

#include "catalog/registry/PluginRegistry.hpp"

namespace mavrelund {

bool PluginUserLayer::isTableRowKey(std::string_view text) {
    static constexpr std::array<std::string_view, 5> tables = {"waves", "brainworx", "soundtoys",
                                                               "vendorChunk", "fabfilter"};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view table = text.substr(0, colon);
    const std::string_view rowKey = text.substr(colon + 1);
    bool known = false;
    for (const std::string_view candidate : tables)
        known = known || candidate == table;
    if (!known || rowKey.empty() || rowKey.size() > 64)
        return false;
    for (const char c : rowKey) {
        if (c < 0x20 || c > 0x7E || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// The user layer names its own rows "user-" and 16 lower-case hex digits.
bool PluginRegistry::isUserRowID(std::string_view text) {
    constexpr std::string_view prefix = "user-";
    return text.size() == prefix.size() + 16 && text.starts_with(prefix) &&
           isLowercaseHex(text.substr(prefix.size()));
}

}  // namespace mavrelund
