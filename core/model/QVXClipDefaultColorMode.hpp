#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// How clips without a colour of their own are coloured: not at all, or with their track's.
enum class QVXClipDefaultColorMode { none, trackColor };
MAVRELUND_ENUM_RAW(QVXClipDefaultColorMode, {QVXClipDefaultColorMode::none, "none"},
                   {QVXClipDefaultColorMode::trackColor, "trackColor"})

}  // namespace mavrelund
