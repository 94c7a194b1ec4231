#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// sourceDefault: the track's colour is the source application's default colour for such a
// track rather than one chosen for it.
enum class QVXTrackColorIntent { sourceDefault };
MAVRELUND_ENUM_RAW(QVXTrackColorIntent, {QVXTrackColorIntent::sourceDefault, "sourceDefault"})

}  // namespace mavrelund
