#pragma once

// Declares the keyed-coding template `decodeKeyed` that every model record specialises.
#include "core/model/QVXFadeCurve.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// A clip's warp as the source authored it: source frames mapped to positions through a list
// of anchor points in non-decreasing source order.
struct QVXSourceTimeCurve {
    struct Point {
        // Source frames from `sourceStartFrame`.
        std::int64_t sourceFrameOffset = 0;
        // Samples or ticks, per `positionIsTicks`.
        std::int64_t position = 0;
        std::optional<double> exactSourceFrameOffset;
        std::optional<double> exactPosition;

        bool operator==(const Point&) const = default;
    };

    // In frames of the medium's own sample rate; never negative.
    std::int64_t sourceStartFrame = 0;
    std::optional<double> exactSourceStartFrame;
    bool positionIsTicks = false;
    // The first point has frame offset 0.
    std::vector<Point> points;

    bool operator==(const QVXSourceTimeCurve&) const = default;
};
MAVRELUND_FIELDS(QVXSourceTimeCurve::Point, sourceFrameOffset, position, exactSourceFrameOffset,
                 exactPosition)
MAVRELUND_FIELDS(QVXSourceTimeCurve, sourceStartFrame, exactSourceStartFrame, positionIsTicks,
                 points)

// Keyed reading, the QVX codec's object, keys the field names: optional fields are read as
// absent when missing or null; the others are required. Throws QVXError under `path`:
// missingField, typeMismatch, or invalidValue for an integer out of range or a number no
// double holds.
template <>
QVXSourceTimeCurve decodeKeyed<QVXSourceTimeCurve>(const JSONValue& value, const std::string& path);

}  // namespace mavrelund
