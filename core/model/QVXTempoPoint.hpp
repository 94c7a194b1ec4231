#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>

namespace mavrelund {

// A point of the tempo map, in quarter notes per minute from `tick` on (960,000 ticks per
// quarter note). `linear` ramps the tempo to the next point instead of stepping.
struct QVXTempoPoint {
    std::int64_t tick = 0;
    double bpm = 0.0;
    bool linear = false;

    bool operator==(const QVXTempoPoint&) const = default;
};
MAVRELUND_FIELDS(QVXTempoPoint, tick, bpm, linear)

}  // namespace mavrelund
