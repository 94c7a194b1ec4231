#pragma once

#include "platform/EnumRaw.hpp"

#include <compare>
#include <cstdint>

namespace mavrelund {

// Numbered legacy-defect markers that decisions carry. There is no V5, V8, V9 or V10.
enum class PluginLegacyDefect { v1, v2, v3, v4, v6, v7, v11 };
MAVRELUND_ENUM_RAW(PluginLegacyDefect, {PluginLegacyDefect::v1, "V1"},
                   {PluginLegacyDefect::v2, "V2"}, {PluginLegacyDefect::v3, "V3"},
                   {PluginLegacyDefect::v4, "V4"}, {PluginLegacyDefect::v6, "V6"},
                   {PluginLegacyDefect::v7, "V7"}, {PluginLegacyDefect::v11, "V11"})

// The marker's number: its raw text without the leading "V".
std::int64_t defectNumber(PluginLegacyDefect defect);

// Markers order by their number, so V4 comes before V11; this equals declaration order.
// The relational operators are spelled out so that they, not the enumeration's built-in
// ones, decide.
inline std::strong_ordering operator<=>(PluginLegacyDefect left, PluginLegacyDefect right) {
    return defectNumber(left) <=> defectNumber(right);
}
inline bool operator<(PluginLegacyDefect left, PluginLegacyDefect right) {
    return (left <=> right) < 0;
}
inline bool operator>(PluginLegacyDefect left, PluginLegacyDefect right) {
    return (left <=> right) > 0;
}
inline bool operator<=(PluginLegacyDefect left, PluginLegacyDefect right) {
    return (left <=> right) <= 0;
}
inline bool operator>=(PluginLegacyDefect left, PluginLegacyDefect right) {
    return (left <=> right) >= 0;
}

}  // namespace mavrelund
