#pragma once

#include "platform/EnumRaw.hpp"

#include <string_view>

namespace mavrelund {

// The application a user message speaks of; compared and serialised by its string form.
enum class UserMessageTarget { proTools, reaper, cubase, nuendo };
MAVRELUND_ENUM_RAW(UserMessageTarget, {UserMessageTarget::proTools, "proTools"},
                   {UserMessageTarget::reaper, "reaper"}, {UserMessageTarget::cubase, "cubase"},
                   {UserMessageTarget::nuendo, "nuendo"})

// "Pro Tools", "REAPER", "Cubase" or "Nuendo".
std::string_view displayName(UserMessageTarget target);

}  // namespace mavrelund
