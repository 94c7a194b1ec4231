#include "catalog/decision/PluginLegacyDefect.hpp"

#include <charconv>
#include <string_view>

namespace mavrelund {

std::int64_t defectNumber(PluginLegacyDefect defect) {
    const std::string_view raw = toRaw(defect);
    std::int64_t number = 0;
    if (raw.size() > 1)
        std::from_chars(raw.data() + 1, raw.data() + raw.size(), number);
    return number;
}

}  // namespace mavrelund
