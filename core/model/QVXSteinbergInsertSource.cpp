#include "core/model/QVXSteinbergInsertSource.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace mavrelund {
namespace {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

// IEEE conversion of a double to single precision (round to nearest, ties to even),
// written out where a plain cast leaves the result undefined: NaN and magnitudes beyond
// the largest float.
float toSingle(double value) {
    if (std::isnan(value)) {
        // Keep the sign and the leading payload bits and make the NaN quiet, as the
        // hardware conversion does.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        const auto sign = static_cast<std::uint32_t>(bits >> 63) << 31;
        const auto payload = static_cast<std::uint32_t>((bits >> 29) & 0x3FFFFFu);
        return std::bit_cast<float>(sign | 0x7FC00000u | payload);
    }
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    const double magnitude = std::fabs(value);
    if (magnitude > largest) {
        // Halfway between the largest float and 2^128 rounds to infinity (the largest
        // float's significand is odd); below it, down to the largest float.
        const double halfway = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        const float rounded = magnitude >= halfway ? std::numeric_limits<float>::infinity()
                                                   : std::numeric_limits<float>::max();
        return std::signbit(value) ? -rounded : rounded;
    }
    return static_cast<float>(value);
}

}  // namespace

QVXSteinbergInsertSource::AutomationPoint
QVXSteinbergInsertSource::AutomationPoint::fromPositionValue(double position, double value) {
    const float single = toSingle(value);
    AutomationPoint point;
    point.position = position;
    point.value = static_cast<double>(single);
    point.positionBits = std::bit_cast<std::uint64_t>(position);
    point.valueBits = std::bit_cast<std::uint32_t>(single);
    return point;
}

QVXSteinbergInsertSource::AutomationPoint QVXSteinbergInsertSource::AutomationPoint::fromBits(
    std::uint64_t positionBits, std::uint32_t valueBits) {
    AutomationPoint point;
    point.position = std::bit_cast<double>(positionBits);
    point.value = static_cast<double>(std::bit_cast<float>(valueBits));
    point.positionBits = positionBits;
    point.valueBits = valueBits;
    return point;
}

QVXSteinbergInsertSource::AutomationLane::AutomationLane(std::uint32_t parameterID,
                                                         AutomationTimeDomain timeDomain,
                                                         std::vector<AutomationPoint> points,
                                                         Bytes basisPrefix, bool active)
    : parameterID(parameterID),
      timeDomain(timeDomain),
      basisPrefix(std::move(basisPrefix)),
      points(std::move(points)),
      active(active) {}

}  // namespace mavrelund
