#pragma once

#include "catalog/decision/PluginTarget.hpp"
#include "core/model/DAWFormat.hpp"

#include <vector>

namespace mavrelund {

// The host family of a format.
PluginTarget target(DAWFormat format);

// The formats of a host family, in DAWFormat order.
std::vector<DAWFormat> formats(PluginTarget target);

}  // namespace mavrelund
