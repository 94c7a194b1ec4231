#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// Whether a media file is audio or video, or not known.
enum class QVXMediaKind { audio, video, unknown };
MAVRELUND_ENUM_RAW(QVXMediaKind, {QVXMediaKind::audio, "audio"}, {QVXMediaKind::video, "video"},
                   {QVXMediaKind::unknown, "unknown"})

}  // namespace mavrelund
