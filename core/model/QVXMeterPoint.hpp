#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>

namespace mavrelund {

// A time signature of `num`/`denom` from `tick` on, which falls on bar number `bar`.
struct QVXMeterPoint {
    std::int64_t tick = 0;
    std::int64_t bar = 0;
    std::int64_t num = 0;
    std::int64_t denom = 0;

    bool operator==(const QVXMeterPoint&) const = default;
};
MAVRELUND_FIELDS(QVXMeterPoint, tick, bar, num, denom)

}  // namespace mavrelund
