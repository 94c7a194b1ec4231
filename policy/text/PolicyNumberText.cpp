#include "policy/text/PolicyNumberText.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace mavrelund {
namespace {

std::string nonFiniteText(double value) {
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string occurrenceNumberText(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Plain decimal has no exponent and no point for whole numbers: add ".0". Forms with an
    // exponent are left as they are; they still read back to the same value.
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

std::string fixedNumberText(double value, int decimals) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace mavrelund
