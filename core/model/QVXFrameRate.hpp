#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>

namespace mavrelund {

// A timecode frame rate: num / den frames per second with a drop-frame flag. Rates are equal
// only when all three fields are (24/1 differs from 24000/1000).
struct QVXFrameRate {
    std::int64_t num = 0;
    // 1 for whole rates, 1001 for the NTSC family.
    std::int64_t den = 0;
    bool drop = false;

    bool operator==(const QVXFrameRate&) const = default;
};
MAVRELUND_FIELDS(QVXFrameRate, num, den, drop)

}  // namespace mavrelund
