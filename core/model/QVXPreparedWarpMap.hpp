#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// A clip's warp as the Pro Tools target projections prepare it for the writer. Tick
// positions (anchor and points) carry an added offset of 1,000,000,000,000 ticks.
struct QVXPreparedWarpMap {
    struct Point {
        // Frames from `sourceStartFrame`.
        std::int64_t sourceFrame = 0;
        // In the units of `anchor`.
        std::int64_t position = 0;

        bool operator==(const Point&) const = default;
    };
    struct Pitch {
        std::int64_t semitones = 0;
        float cents = 0.0F;

        bool operator==(const Pitch&) const = default;
    };

    bool positionIsTicks = false;
    std::int64_t sourceStartFrame = 0;
    // Position (samples or ticks) of the curve's first point.
    std::int64_t anchor = 0;
    // The curve's points after the first.
    std::vector<Point> points;
    std::int64_t sourceIn = 0;
    std::int64_t sourceDuration = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::optional<bool> keepsPitch;
    std::optional<std::int64_t> syncAnchor;
    std::optional<std::int64_t> syncSource;
    std::optional<std::string> trackAlgorithm;
    std::optional<Pitch> pitch;

    bool operator==(const QVXPreparedWarpMap&) const = default;
};
MAVRELUND_FIELDS(QVXPreparedWarpMap::Point, sourceFrame, position)
MAVRELUND_FIELDS(QVXPreparedWarpMap::Pitch, semitones, cents)
MAVRELUND_FIELDS(QVXPreparedWarpMap, positionIsTicks, sourceStartFrame, anchor, points, sourceIn,
                 sourceDuration, start, end, keepsPitch, syncAnchor, syncSource, trackAlgorithm,
                 pitch)

}  // namespace mavrelund
