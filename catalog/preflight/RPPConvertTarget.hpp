#pragma once

#include "core/model/DAWFormat.hpp"
#include "platform/EnumRaw.hpp"

#include <optional>
#include <string_view>

namespace mavrelund {

// The target of a conversion whose source is a REAPER project.
enum class RPPConvertTarget { ptx, cpr, npr };
MAVRELUND_ENUM_RAW(RPPConvertTarget, {RPPConvertTarget::ptx, "ptx"}, {RPPConvertTarget::cpr, "cpr"},
                   {RPPConvertTarget::npr, "npr"})

// The target named by a file extension without its dot, in any letter case; none for any
// other text, the empty one included.
std::optional<RPPConvertTarget> convertTargetFromPathExtension(std::string_view extension);

// The session format of a target; an absent target counts as Pro Tools.
DAWFormat dawFormat(std::optional<RPPConvertTarget> target);

}  // namespace mavrelund
