#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mavrelund {

// The section of the conversion report a message belongs to; serialised as its integer.
enum class UserMessageSection : std::int64_t {
    files = 0,
    plugins = 1,
    worthALook = 2,
    automatic = 3,
    mustFix = 4,
};

// The section title shown in the report.
std::string_view title(UserMessageSection section);

// The section of integer `value` (0 to 4); none for any other integer.
std::optional<UserMessageSection> userMessageSectionFromInteger(std::int64_t value);

}  // namespace mavrelund
