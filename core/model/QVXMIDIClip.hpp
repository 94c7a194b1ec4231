#pragma once

#include "core/model/QVXColor.hpp"
#include "core/model/QVXTimebaseMode.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {

// A window of a pooled MIDI source placed on a timeline. Ticks are always present; sample
// twins are absent when the reader did not know them. The source coordinate
// `sourceOffsetTick` plays at `positionTick`.
struct QVXMIDIClip {
    // `id` of the QVXMIDISource the clip plays.
    std::string sourceID;
    std::string name;
    std::int64_t positionTick = 0;
    std::int64_t lengthTick = 0;
    std::int64_t sourceOffsetTick = 0;
    std::optional<std::int64_t> sourceOffsetSamples;
    std::optional<std::int64_t> positionSamples;
    std::optional<std::int64_t> lengthSamples;
    // Absent: the owner's timebase.
    std::optional<QVXTimebaseMode> timebaseMode;
    bool muted = false;
    std::optional<QVXColor> color;
    // The source window repeats to fill the clip length.
    bool loop = false;
    // The source lane index the reader recorded; absent for formats without lanes.
    std::optional<std::int64_t> sourceLane;

    bool operator==(const QVXMIDIClip&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXMIDIClip();
    QVXMIDIClip(const QVXMIDIClip&);
    QVXMIDIClip(QVXMIDIClip&&) noexcept;
    QVXMIDIClip& operator=(const QVXMIDIClip&);
    QVXMIDIClip& operator=(QVXMIDIClip&&) noexcept;
    ~QVXMIDIClip();
};
MAVRELUND_FIELDS(QVXMIDIClip, sourceID, name, positionTick, lengthTick, sourceOffsetTick,
                 sourceOffsetSamples, positionSamples, lengthSamples, timebaseMode, muted, color,
                 loop, sourceLane)
}  // namespace mavrelund
