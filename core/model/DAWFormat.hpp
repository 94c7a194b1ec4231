#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// The session format of one side of a conversion; the raw text is the file extension
// without its dot.
enum class DAWFormat { ptx, rpp, cpr, npr };
MAVRELUND_ENUM_RAW(DAWFormat, {DAWFormat::ptx, "ptx"}, {DAWFormat::rpp, "rpp"},
                   {DAWFormat::cpr, "cpr"}, {DAWFormat::npr, "npr"})

}  // namespace mavrelund
