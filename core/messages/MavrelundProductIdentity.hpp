#pragma once

#include <string_view>

namespace mavrelund {

// The product version.
struct MavrelundProductIdentity {
    static constexpr std::string_view version = "1.8.8";
    // The same text, zero-terminated, for callers that need a C string.
    static constexpr char versionCString[] = "1.8.8";
};

}  // namespace mavrelund
