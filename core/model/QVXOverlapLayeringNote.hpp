#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <string>

namespace mavrelund {

// A track whose overlapping clips were spread over several layers.
struct QVXOverlapLayeringNote {
    // The track's name.
    std::string track;
    // Layers including the track itself: the track and two extra lanes make 3.
    std::int64_t layers = 0;

    bool operator==(const QVXOverlapLayeringNote&) const = default;
};
MAVRELUND_FIELDS(QVXOverlapLayeringNote, track, layers)

}  // namespace mavrelund
