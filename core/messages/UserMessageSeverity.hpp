#pragma once

#include <cstdint>
#include <optional>

namespace mavrelund {

// How much a message matters: blockers stop a conversion, losses report what was left out
// or changed, notices report plug-ins left out by the user's own settings, automatic
// entries report what the system handled by itself. Serialised as its integer.
enum class UserMessageSeverity : std::int64_t {
    blocker = 0,
    loss = 1,
    notice = 2,
    automatic = 3,
};

// The severity of integer `value` (0 to 3); none for any other integer.
std::optional<UserMessageSeverity> userMessageSeverityFromInteger(std::int64_t value);

}  // namespace mavrelund
