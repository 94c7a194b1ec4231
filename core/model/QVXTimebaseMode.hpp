#pragma once

#include "platform/EnumRaw.hpp"

#include <cstdint>
#include <optional>

namespace mavrelund {

// Which clock a track, playlist, clip or the project runs on.
enum class QVXTimebaseMode {
    // Take the session's project timebase.
    inherit,
    // Positions, lengths and rates follow absolute time.
    time,
    // Positions, lengths and rates follow musical time.
    beatsPositionLengthRate,
    // Only positions follow musical time.
    beatsPositionOnly,
};
MAVRELUND_ENUM_RAW(QVXTimebaseMode, {QVXTimebaseMode::inherit, "inherit"},
                   {QVXTimebaseMode::time, "time"},
                   {QVXTimebaseMode::beatsPositionLengthRate, "beatsPositionLengthRate"},
                   {QVXTimebaseMode::beatsPositionOnly, "beatsPositionOnly"})

// True for the two musical modes; a track's tick flag must agree with this value of its
// resolved timebase.
bool isBeatBased(QVXTimebaseMode mode);

// REAPER numbers its timebases from -1 (inherit) in the order of the cases.
std::int64_t reaperTimebaseCode(QVXTimebaseMode mode);
// The timebase of a REAPER code; none for every code outside -1...2.
std::optional<QVXTimebaseMode> timebaseModeFromReaperCode(std::int64_t code);

}  // namespace mavrelund
