#include "core/files/PlatformNumber.hpp"

#include "platform/json/JSONValue.hpp"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace mavrelund::PlatformNumber {

namespace {

// Out-of-range texts: strtod in the C locale gives the infinity or the zero (or the
// subnormal) that the text rounds to.
double parseOutOfRange(const std::string& text) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr))
        return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double value = ::strtod_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size())
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

}  // namespace

double exactDouble(const JSONNumber& number) {
    const std::string_view text = number.text();
    if (text.empty())
        return number.asDouble();
    double value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::invalid_argument || stop != end) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (error == std::errc::result_out_of_range)
        return parseOutOfRange(std::string(text));
    return value;
}

bool isBoolean(const JSONValue& value) {
    return value.isBool();
}

bool isFloatingPoint(const JSONNumber& number) {
    return number.isFloating();
}

}  // namespace mavrelund::PlatformNumber
