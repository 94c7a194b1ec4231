#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// Whether the session's samples are integer PCM or floating point.
enum class QVXSampleEncoding { integer, floatingPoint };
MAVRELUND_ENUM_RAW(QVXSampleEncoding, {QVXSampleEncoding::integer, "integer"},
                   {QVXSampleEncoding::floatingPoint, "float"})

}  // namespace mavrelund
