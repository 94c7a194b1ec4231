#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>

namespace mavrelund {

// An explicit colour of a clip, track, group or ruler: red, green and blue.
struct QVXColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const QVXColor&) const = default;
};
MAVRELUND_FIELDS(QVXColor, r, g, b)

}  // namespace mavrelund
