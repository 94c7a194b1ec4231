#pragma once

#include "platform/EnumRaw.hpp"

#include <optional>
#include <string_view>

namespace mavrelund {

enum class UserMessageTarget;

// The session format of one side of a conversion; the raw text is the file extension
// without its dot.
enum class DAWFormat { ptx, rpp, cpr, npr };
MAVRELUND_ENUM_RAW(DAWFormat, {DAWFormat::ptx, "ptx"}, {DAWFormat::rpp, "rpp"},
                   {DAWFormat::cpr, "cpr"}, {DAWFormat::npr, "npr"})

// The format whose raw text `text` is in any ASCII letter case ("ptx", "PTX", "cPr"); none
// for any other text, the empty one included.
std::optional<DAWFormat> fromRawIgnoringCase(std::string_view text);

// The code by which user-visible texts name a format: "PTX", "RPP", "CPR" or "NPR".
std::string_view upperCaseCode(DAWFormat format);

// Cubase or Nuendo.
bool isSteinberg(DAWFormat format);

// The application that a user message about a target in `format` names, and back.
UserMessageTarget messageTarget(DAWFormat format);
DAWFormat formatOf(UserMessageTarget target);

}  // namespace mavrelund
