#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>

namespace mavrelund {

// One point of a flat pan lane (`pan`, `panR` of a track or send): a timeline sample
// position, a pan from -100 (left) to 100 (right) and a shape code for the segment that
// follows.
struct QVXPanPoint {
    std::int64_t pos = 0;
    std::int64_t pan = 0;
    std::int64_t shape = 0;

    bool operator==(const QVXPanPoint&) const = default;
};
MAVRELUND_FIELDS(QVXPanPoint, pos, pan, shape)

}  // namespace mavrelund
