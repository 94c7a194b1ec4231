#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// What a value transform does with a value outside its range.
enum class PluginOutOfRangePolicy { blocker, clamp };
MAVRELUND_ENUM_RAW(PluginOutOfRangePolicy, {PluginOutOfRangePolicy::blocker, "blocker"},
                   {PluginOutOfRangePolicy::clamp, "clamp"})

}  // namespace mavrelund
