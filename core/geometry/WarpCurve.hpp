#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"

#include <optional>
#include <span>
#include <vector>

namespace mavrelund {

// One anchor of a warp as floats: a source frame `x` and the position `y` where it plays.
struct WarpPair {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const WarpPair&) const = default;
};

// Whether a source time curve bends between its end points. Fewer than three points never
// bend; spans that overflow, are not finite or have no source extent count as bending.
// Points depart from the straight line when they miss it by more than 8 units in the last
// place of the larger of the expected and the actual value.
bool hasInternalWarp(const std::vector<QVXSourceTimeCurve::Point>& points);

// The piecewise-linear value at `t` of pairs in ascending `x`, continued with slope 1 beyond
// the first and last pair; `strict` answers none there instead. None for an empty list.
std::optional<double> interpolateWarpPoints(bool strict, std::span<const WarpPair> points,
                                            double t);

// Each pair component-wise at most (non-descending) or below (ascending) the next; true for
// fewer than two pairs.
bool pairsNonDescending(std::span<const WarpPair> pairs);
bool pairsAscending(std::span<const WarpPair> pairs);

// Ascending; NaN sorts after every number.
std::vector<double> sortedAscending(std::vector<double> values);

// By position, ascending, equal positions in their given order; NaN positions last.
std::vector<QVXExactGainBreakpoint> sortedByPosition(std::vector<QVXExactGainBreakpoint> points);

// The averages of corresponding elements of `values` and `following`, as many as the shorter
// list has. Passing a list and its own tail gives the midpoints between neighbours.
std::vector<double> neighbourMidpoints(std::span<const double> values,
                                       std::span<const double> following);

// A curve's anchors as (source frame, position) floats: the origin (exact start frame, else
// the integer one) plus each point's offset (exact twin first), at its position (exact
// twin first). Positions are timeline samples, or ticks when the curve says so.
std::vector<WarpPair> curvePairs(const QVXSourceTimeCurve& curve);

}  // namespace mavrelund
