#pragma once

#include <cstdint>

namespace mavrelund {

// What a plug-in message is about.
enum class PluginMessageRole : std::int64_t {
    occurrence = 0,   // the plug-in instance itself
    lane = 1,         // one automation lane of it
    staticValue = 2,  // a stored setting or value of it
    notice = 3,       // any other remark about it
};

}  // namespace mavrelund
