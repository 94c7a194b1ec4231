#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// Whether a media file can be reached. `unknown` is what a reader reports when nothing in
// its input says either way.
enum class QVXMediaAvailability { unknown, online, offline };

MAVRELUND_ENUM_RAW(QVXMediaAvailability, {QVXMediaAvailability::unknown, "unknown"},
                   {QVXMediaAvailability::online, "online"},
                   {QVXMediaAvailability::offline, "offline"})

}  // namespace mavrelund
