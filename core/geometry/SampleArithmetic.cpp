#include "core/geometry/SampleArithmetic.hpp"

#include <bit>
#include <cmath>
#include <limits>

namespace mavrelund::SampleArithmetic {
namespace {

// 2^63 as a double: the first value above the signed 64-bit range.
constexpr double kTwoTo63 = 9223372036854775808.0;

std::optional<std::int64_t> fromIntegral(double integral) {
    if (!(integral >= -kTwoTo63 && integral < kTwoTo63))
        return std::nullopt;
    return static_cast<std::int64_t>(integral);
}

}  // namespace

std::optional<std::int64_t> nearestEven(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double below = std::floor(value);
    // Exact: `value` and its floor lie within one binade of each other, or `value` is
    // already whole.
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5) {
        rounded = below + 1.0;
    } else if (fraction == 0.5) {
        // A tie only occurs below 2^52, where halving is exact.
        rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    }
    return fromIntegral(rounded);
}

std::optional<std::int64_t> floorToInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return fromIntegral(std::floor(value));
}

bool survivesDouble(std::int64_t value) {
    const auto converted = static_cast<double>(value);
    if (converted >= kTwoTo63)
        return false;
    return static_cast<std::int64_t>(converted) == value;
}

bool isWholeSample(double value) {
    const auto rounded = nearestEven(value);
    return rounded && static_cast<double>(*rounded) == value;
}

double unitInLastPlace(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto exponent = static_cast<int>((bits >> 52U) & 0x7FFU);
    if (exponent == 0)
        return std::numeric_limits<double>::denorm_min();
    return std::ldexp(1.0, exponent - 1075);
}

}  // namespace mavrelund::SampleArithmetic
