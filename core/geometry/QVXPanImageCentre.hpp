#pragma once

#include "core/model/QVXPanPoint.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <vector>

namespace mavrelund {

// The pan of the centre of a stereo image from its left and right input pans, computed
// exactly: lanes are interpolated to exact rationals and the mean rounds to the nearest
// integer with ties to even. Pans run from -100 (left) to 100 (right).
namespace QVXPanImageCentre {

// An interpolated pan: exactly `integer` + `remainder` / `denominator`, with
// 0 <= remainder < denominator, and the same value computed in floating point.
struct Value {
    std::int64_t integer = 0;
    std::int64_t remainder = 0;
    std::int64_t denominator = 1;
    double approximation = 0.0;

    bool operator==(const Value&) const = default;
};
MAVRELUND_FIELDS(Value, integer, remainder, denominator, approximation)

struct CentrePoint {
    std::int64_t position = 0;
    // On the scale -1 to 1.
    double centre = 0.0;
    std::int64_t pan = 0;

    bool operator==(const CentrePoint&) const = default;
};
MAVRELUND_FIELDS(CentrePoint, position, centre, pan)

// The mean of two pans, rounded to the nearest integer with ties to even.
std::int64_t centre(std::int64_t left, std::int64_t right);

// The lane's pan at `position`, linear between points (shape codes are not used) and flat
// beyond its ends; 0 for an empty lane. Where positions are so far apart that the exact
// fraction cannot be held in 64 bits, the fraction is coarsened (the integer part stays
// exact).
Value value(const std::vector<QVXPanPoint>& lane, std::int64_t position);

// The image centre at every distinct position of either lane, ascending. An empty right
// lane mirrors the left one; an empty left lane counts as 0 everywhere.
std::vector<CentrePoint> centreLane(const std::vector<QVXPanPoint>& left,
                                    const std::vector<QVXPanPoint>& right);

}  // namespace QVXPanImageCentre

}  // namespace mavrelund
