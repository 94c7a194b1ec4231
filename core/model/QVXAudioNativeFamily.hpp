#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// The workstation family whose native settings a record carries: "ptx" Pro Tools, "rpp"
// REAPER, "steinberg" Cubase/Nuendo.
enum class QVXAudioNativeFamily { ptx, rpp, steinberg };
MAVRELUND_ENUM_RAW(QVXAudioNativeFamily, {QVXAudioNativeFamily::ptx, "ptx"},
                   {QVXAudioNativeFamily::rpp, "rpp"},
                   {QVXAudioNativeFamily::steinberg, "steinberg"})

}  // namespace mavrelund
