#pragma once

#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

// One raw point of a source surround panner lane.
struct QVXSurroundSourcePoint {
    std::int64_t position = 0;
    std::int64_t value = 0;

    bool operator==(const QVXSurroundSourcePoint&) const = default;
};
MAVRELUND_FIELDS(QVXSurroundSourcePoint, position, value)

// One raw lane of the source panner, by the panner's own lane number.
struct QVXSurroundSourceLane {
    std::int64_t index = 0;
    std::vector<QVXSurroundSourcePoint> points;

    bool operator==(const QVXSurroundSourceLane&) const = default;
};
MAVRELUND_FIELDS(QVXSurroundSourceLane, index, points)

// The raw lanes of one input side of the source panner.
struct QVXSurroundSourceOwner {
    enum class Side { left, right };

    Side side = Side::left;
    std::vector<QVXSurroundSourceLane> lanes;

    bool operator==(const QVXSurroundSourceOwner&) const = default;
};
MAVRELUND_FIELDS(QVXSurroundSourceOwner, side, lanes)
MAVRELUND_ENUM_RAW(QVXSurroundSourceOwner::Side, {QVXSurroundSourceOwner::Side::left, "left"},
                   {QVXSurroundSourceOwner::Side::right, "right"})

// The source's own surround panner automation, kept so that a target of the same family can
// write it back instead of the projected lanes.
struct QVXSurroundSourceState {
    std::string destinationFormat;
    std::vector<QVXSurroundSourceOwner> owners;

    bool operator==(const QVXSurroundSourceState&) const = default;
};
MAVRELUND_FIELDS(QVXSurroundSourceState, destinationFormat, owners)

}  // namespace mavrelund
