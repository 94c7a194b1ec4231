#include "core/model/QVXReadAutomationPoint.hpp"

#include "core/model/QVXReadingForm.hpp"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace mavrelund {
namespace {

// The "C" locale, made once: the decimal separator is a period whatever the process locale.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// A whole text as a floating-point number; none when any part of it is not the number.
std::optional<double> parseWholeDouble(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    // strtod would skip leading white space; the text must begin with the number itself.
    const unsigned char first = static_cast<unsigned char>(text.front());
    if (first == ' ' || (first >= '\t' && first <= '\r'))
        return std::nullopt;
    const locale_t locale = cLocale();
    if (locale == static_cast<locale_t>(0))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, locale);
    // An embedded NUL ends the parse early and so leaves part of the text unread.
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

QVXReadAutomationPoint::AutoValue QVXReadAutomationPoint::AutoValue::fromJSON(
    const JSONValue& json) {
    if (const JSONNumber* number = json.getNumber()) {
        // A document number beyond the double range reads neither as a number nor as a
        // text, and so falls back to 0 like any other kind.
        const double value = number->asDouble();
        return double_(std::isfinite(value) ? value : 0.0);
    }
    if (const std::string* text = json.getString())
        return string(*text);
    return double_(0.0);
}

double QVXReadAutomationPoint::AutoValue::doubleValue() const {
    if (const double* number = std::get_if<double>(&value))
        return *number;
    const std::string& text = std::get<std::string>(value);
    if (text == "-inf")
        return -std::numeric_limits<double>::infinity();
    return parseWholeDouble(text).value_or(0.0);
}

QVXReadAutomationPoint QVXReadAutomationPoint::fromJSON(const JSONValue& json,
                                                        const std::string& path) {
    using namespace QVXReadingForm;
    const JSONObject& members = object(json, path);
    QVXReadAutomationPoint point;
    point.pos = requiredMember(members, "pos", path, integer);
    point.raw = optionalMember(members, "raw", path, integer);
    point.human = optionalMember(
        members, "human", path,
        [](const JSONValue& value, const std::string&) { return AutoValue::fromJSON(value); });
    point.norm = optionalMember(members, "norm", path, number);
    return point;
}

}  // namespace mavrelund
