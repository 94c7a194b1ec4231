#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

// The roundings the item projection names besides the import's one rounding of halves away
// from zero (RPPNumericDomain::roundedInteger): to the nearest with ties to even, and toward
// zero. Each gives none when the value is not finite or its result does not fit 64 bits.
namespace mavrelund::RPPSampleRounding {

inline bool fitsInt64(double integral) {
    return integral >= -9223372036854775808.0 && integral < 9223372036854775808.0;
}

inline std::optional<std::int64_t> roundedEven(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = value - std::remainder(value, 1.0);  // ties to even, whatever the FP mode
    if (!fitsInt64(r))
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

inline std::optional<std::int64_t> truncated(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    if (!fitsInt64(t))
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

}  // namespace mavrelund::RPPSampleRounding
