#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// The automation mode of a track; the raw value is its text form everywhere.
enum class QVXTrackAutomationMode { off, read, touch, latch, touchLatch, write, latchPreview };
MAVRELUND_ENUM_RAW(QVXTrackAutomationMode, {QVXTrackAutomationMode::off, "off"},
                   {QVXTrackAutomationMode::read, "read"}, {QVXTrackAutomationMode::touch, "touch"},
                   {QVXTrackAutomationMode::latch, "latch"},
                   {QVXTrackAutomationMode::touchLatch, "touchLatch"},
                   {QVXTrackAutomationMode::write, "write"},
                   {QVXTrackAutomationMode::latchPreview, "latchPreview"})

}  // namespace mavrelund
