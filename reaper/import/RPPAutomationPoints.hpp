#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "reaper/read/RPPRecords.hpp"

namespace mavrelund {

// Shared conversions of REAPER envelope points into session automation: points before the
// project start folded into one at 0, seconds into a bounded sample index, runs at sample 0
// collapsed, and linear gain into tenths of a decibel.
namespace RPPToQVXAdapter {

struct FoldedPrerollPoints {
    std::vector<RPPEnvPoint> points;
    // How many points lay before 0.
    std::int64_t prerollCount = 0;
    // The value at 0 was taken on a straight line under a curved shape.
    bool approximated = false;

    bool operator==(const FoldedPrerollPoints&) const = default;
};

// The points from 0 on, those before 0 folded into one point at 0 (none when a point lies
// exactly at 0). `points` in time order.
FoldedPrerollPoints foldPrerollPoints(const std::vector<RPPEnvPoint>& points);

// max(seconds, 0) x rate rounded half away from zero; none past min(4294967295 / rate,
// 86400) s, for a time that is not finite, and for a rate below 1.
std::optional<std::int64_t> sampleIndex(std::int64_t rate, double seconds);

// A breakpoint at position 0 that follows an appended one at 0 replaces it; every other
// breakpoint is appended. For every breakpoint form with a `pos` field.
template <class Point>
std::vector<Point> collapseZeroPositionPoints(const std::vector<Point>& points) {
    std::vector<Point> result;
    result.reserve(points.size());
    for (const Point& point : points) {
        if (point.pos == 0 && !result.empty() && result.back().pos == 0)
            result.back() = point;
        else
            result.push_back(point);
    }
    return result;
}

// 200 x log10(gain) rounded half away from zero, limited to -1440 ... 120; -1440 for a gain
// of 1e-6 or less and for one that is not a number.
std::int64_t levelTenthsDB(double gain);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
