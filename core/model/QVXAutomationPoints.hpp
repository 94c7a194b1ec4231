#pragma once

#include "core/model/QVXPanPoint.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>

namespace mavrelund {

// The points of the mixer automation lanes of tracks and sends (pan lanes hold QVXPanPoint).
// Positions are timeline sample positions; shapes are curve-shape codes as the source gave them,
// carried unchanged.

// A point of a volume lane; `dB` is negative infinity for silence.
struct QVXVolumePoint {
    std::int64_t pos = 0;
    double dB = 0;
    std::int64_t shape = 0;

    bool operator==(const QVXVolumePoint&) const = default;
};
MAVRELUND_FIELDS(QVXVolumePoint, pos, dB, shape)

// A point of a mute lane.
struct QVXMutePoint {
    std::int64_t pos = 0;
    bool muted = false;

    bool operator==(const QVXMutePoint&) const = default;
};
MAVRELUND_FIELDS(QVXMutePoint, pos, muted)

// A point of a track's MIDI volume lane: -1 to 127.
struct QVXMIDIVolumePoint {
    std::int64_t pos = 0;
    double value = 0;

    bool operator==(const QVXMIDIVolumePoint&) const = default;
};
MAVRELUND_FIELDS(QVXMIDIVolumePoint, pos, value)

}  // namespace mavrelund
