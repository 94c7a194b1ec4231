#include "core/geometry/QVXPanImageCentre.hpp"

#include <limits>
#include <set>

namespace mavrelund::QVXPanImageCentre {
namespace {

using Wide = __int128;
using WideUnsigned = unsigned __int128;

constexpr Wide kInt64Max = std::numeric_limits<std::int64_t>::max();

Wide floorHalf(Wide value) {
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

bool isOdd(Wide value) {
    return value % 2 != 0;
}

WideUnsigned magnitude(Wide value) {
    return value < 0 ? static_cast<WideUnsigned>(-value) : static_cast<WideUnsigned>(value);
}

// Keeps a fraction remainder / denominator (remainder < denominator) within 64 bits: reduced
// first, then coarsened bit by bit when the span of the segment is wider than 2^63.
void fitFraction(WideUnsigned& remainder, WideUnsigned& denominator) {
    if (denominator <= static_cast<WideUnsigned>(kInt64Max))
        return;
    WideUnsigned a = remainder;
    WideUnsigned b = denominator;
    while (b != 0) {
        const WideUnsigned next = a % b;
        a = b;
        b = next;
    }
    if (a > 1) {
        remainder /= a;
        denominator /= a;
    }
    while (denominator > static_cast<WideUnsigned>(kInt64Max)) {
        remainder >>= 1U;
        denominator >>= 1U;
    }
    if (remainder >= denominator)
        remainder = denominator - 1;
}

Value whole(std::int64_t pan) {
    return {pan, 0, 1, static_cast<double>(pan)};
}

// The exact mean of two interpolated pans, rounded to the nearest integer, ties to even.
std::int64_t roundedMean(Wide integerSum, const Value& left, std::int64_t rightRemainder,
                         std::int64_t rightDenominator) {
    const Wide half = floorHalf(integerSum);
    Wide rounded = half;
    if (isOdd(integerSum)) {
        if (left.remainder != 0 || rightRemainder != 0 || isOdd(half))
            rounded = half + 1;
    } else {
        const Wide fractions = static_cast<Wide>(left.remainder) * rightDenominator;
        const Wide rest = static_cast<Wide>(rightDenominator - rightRemainder) * left.denominator;
        if (fractions > rest || (fractions == rest && isOdd(half)))
            rounded = half + 1;
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::int64_t centre(std::int64_t left, std::int64_t right) {
    const Wide sum = static_cast<Wide>(left) + right;
    const Wide half = floorHalf(sum);
    return static_cast<std::int64_t>(isOdd(sum) && isOdd(half) ? half + 1 : half);
}

Value value(const std::vector<QVXPanPoint>& lane, std::int64_t position) {
    if (lane.empty())
        return {0, 0, 1, 0.0};
    if (lane.front().pos >= position)
        return whole(lane.front().pan);
    std::size_t later = 1;
    while (later < lane.size() && lane[later].pos < position)
        ++later;
    if (later == lane.size())
        return whole(lane.back().pan);
    // Every point before `later` lies before `position`, so 0 < dt <= dx.
    const QVXPanPoint& a = lane[later - 1];
    const QVXPanPoint& b = lane[later];
    const Wide dy = static_cast<Wide>(b.pan) - a.pan;
    const Wide dx = static_cast<Wide>(b.pos) - a.pos;
    const Wide dt = static_cast<Wide>(position) - a.pos;
    const double fraction = dx == 0 ? 0.0 : static_cast<double>(dt) / static_cast<double>(dx);
    const double approximation = static_cast<double>(a.pan) + static_cast<double>(dy) * fraction;
    if (position == b.pos)
        return {b.pan, 0, 1, approximation};
    const WideUnsigned product = magnitude(dy) * static_cast<WideUnsigned>(dt);
    const WideUnsigned span = static_cast<WideUnsigned>(dx);
    const WideUnsigned quotient = product / span;
    WideUnsigned remainder = product % span;
    WideUnsigned denominator = span;
    Wide integer = 0;
    if (dy >= 0) {
        integer = a.pan + static_cast<Wide>(quotient);
    } else if (remainder == 0) {
        integer = a.pan - static_cast<Wide>(quotient);
    } else {
        integer = a.pan - static_cast<Wide>(quotient) - 1;
        remainder = span - remainder;
    }
    fitFraction(remainder, denominator);
    return {static_cast<std::int64_t>(integer), static_cast<std::int64_t>(remainder),
            static_cast<std::int64_t>(denominator), approximation};
}

std::vector<CentrePoint> centreLane(const std::vector<QVXPanPoint>& left,
                                    const std::vector<QVXPanPoint>& right) {
    std::set<std::int64_t> positions;
    for (const QVXPanPoint& point : left)
        positions.insert(point.pos);
    for (const QVXPanPoint& point : right)
        positions.insert(point.pos);
    std::vector<CentrePoint> centres;
    centres.reserve(positions.size());
    for (const std::int64_t position : positions) {
        const Value leftValue = value(left, position);
        if (right.empty()) {
            centres.push_back({position, leftValue.approximation / 100.0,
                               roundedMean(static_cast<Wide>(leftValue.integer) * 2, leftValue,
                                           leftValue.remainder, leftValue.denominator)});
            continue;
        }
        const Value rightValue = value(right, position);
        centres.push_back({position, (leftValue.approximation + rightValue.approximation) / 200.0,
                           roundedMean(static_cast<Wide>(leftValue.integer) + rightValue.integer,
                                       leftValue, rightValue.remainder, rightValue.denominator)});
    }
    return centres;
}

}  // namespace mavrelund::QVXPanImageCentre
