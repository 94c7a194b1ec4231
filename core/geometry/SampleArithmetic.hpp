#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace mavrelund::SampleArithmetic {

// Sample positions are signed 64-bit integers; every conversion from a floating-point
// position names its rounding and refuses what does not fit instead of clamping. A value
// fits when it is finite, at least -2^63 and below 2^63.

// Nearest integer, a tie going to the even neighbour (2.5 -> 2, -2.5 -> -2, 3.5 -> 4);
// none for NaN, infinity or a result outside the signed 64-bit range. Independent of the
// floating-point rounding mode.
std::optional<std::int64_t> nearestEven(double value);

// The largest integer not above `value`; none when it does not fit.
std::optional<std::int64_t> floorToInteger(double value);

// Whether `value` converts to a double and back without change.
bool survivesDouble(std::int64_t value);

// Whether `value` is a whole number (its nearest-even integer view, as a double, is itself).
bool isWholeSample(double value);

// The spacing of doubles at `value`: 2^(E - 1075) for a biased exponent field E, and the
// smallest subnormal for zero and the subnormals.
double unitInLastPlace(double value);

// Zero of either sign, or a positive finite value.
inline bool isNonNegativeFinite(double value) {
    return value >= 0.0 && std::isfinite(value);
}

}  // namespace mavrelund::SampleArithmetic
