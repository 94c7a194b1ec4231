#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace mavrelund {

// One output connection of a track to a bus, with its level, pan, tap point and channel
// slice. The default is a plain stereo connection at unity.
struct QVXOutputEdge {
    std::string bus;
    // Absent when the connection names its bus by `bus` only.
    std::optional<std::int64_t> busId;
    bool isMain = false;
    // Linear amplitude factor; 1 is unity.
    double gain = 1.0;
    // -1 (left) through 0 (centre) to 1 (right).
    double pan = 0.0;
    bool muted = false;
    bool preFader = false;
    bool preFX = false;
    // Channel ranges count from 0.
    std::int64_t destinationStart = 0;
    std::int64_t destinationWidth = 2;
    std::int64_t sourceStart = 0;
    std::int64_t sourceWidth = 2;
    bool polarityInverted = false;

    QVXOutputEdge() = default;
    explicit QVXOutputEdge(std::string bus) : bus(std::move(bus)) {}

    bool operator==(const QVXOutputEdge&) const = default;
};
MAVRELUND_FIELDS(QVXOutputEdge, bus, busId, isMain, gain, pan, muted, preFader, preFX,
                 destinationStart, destinationWidth, sourceStart, sourceWidth, polarityInverted)

}  // namespace mavrelund
