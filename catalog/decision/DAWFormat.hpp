#pragma once

#include "catalog/decision/PluginTarget.hpp"
#include "platform/EnumRaw.hpp"

#include <vector>

namespace mavrelund {

// The session format of one side of a conversion; the raw text is the file extension
// without its dot.
enum class DAWFormat { ptx, rpp, cpr, npr };
MAVRELUND_ENUM_RAW(DAWFormat, {DAWFormat::ptx, "ptx"}, {DAWFormat::rpp, "rpp"},
                   {DAWFormat::cpr, "cpr"}, {DAWFormat::npr, "npr"})

// The host family of a format.
PluginTarget target(DAWFormat format);

// The formats of a host family, in DAWFormat order.
std::vector<DAWFormat> formats(PluginTarget target);

}  // namespace mavrelund
