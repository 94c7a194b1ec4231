#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// What a muted clip lying on top of other audio does in a track's overlap layering.
enum class QVXMutedTopPolicy { opaque, veto };
MAVRELUND_ENUM_RAW(QVXMutedTopPolicy, {QVXMutedTopPolicy::opaque, "opaque"},
                   {QVXMutedTopPolicy::veto, "veto"})

}  // namespace mavrelund
