#include "core/validation/QVXFieldRuleSupport.hpp"

#include <cmath>
#include <limits>

namespace mavrelund::QVXModelValidation::detail {

bool isFinite(double value) {
    return std::isfinite(value);
}

bool isGainValue(double value) {
    return std::isfinite(value) || value == -std::numeric_limits<double>::infinity();
}

bool hasByteLengthIn(std::string_view text, std::size_t minimum, std::size_t maximum) {
    return text.size() >= minimum && text.size() <= maximum;
}

std::optional<std::int64_t> nearestEvenInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1.0;
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(rounded >= -kLimit && rounded < kLimit))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

}  // namespace mavrelund::QVXModelValidation::detail
