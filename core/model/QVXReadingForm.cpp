#include "core/model/QVXReadingForm.hpp"

#include <cmath>

namespace mavrelund::QVXReadingForm {

const JSONObject& object(const JSONValue& value, const std::string& path) {
    const JSONObject* members = value.getObject();
    if (members == nullptr)
        throw QVXError::typeMismatch(path, "object");
    return *members;
}

const JSONValue* member(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    if (value == nullptr || value->isNull())
        return nullptr;
    return value;
}

std::int64_t integer(const JSONValue& value, const std::string& path) {
    const JSONNumber* number = value.getNumber();
    if (number == nullptr)
        throw QVXError::typeMismatch(path, "integer");
    if (const std::optional<std::int64_t> exact = number->asInt64())
        return *exact;
    const double approximate = number->asDouble();
    const bool integral = number->isInteger() ||
                          (std::isfinite(approximate) && std::trunc(approximate) == approximate);
    if (!integral)
        throw QVXError::typeMismatch(path, "integer");
    throw QVXError::invalidValue(path, "out of range for a signed 64-bit integer");
}

std::uint8_t byte(const JSONValue& value, const std::string& path) {
    const std::int64_t whole = integer(value, path);
    if (whole < 0 || whole > 255)
        throw QVXError::invalidValue(path, "out of range for an unsigned 8-bit integer");
    return static_cast<std::uint8_t>(whole);
}

double number(const JSONValue& value, const std::string& path) {
    const JSONNumber* number = value.getNumber();
    if (number == nullptr)
        throw QVXError::typeMismatch(path, "number");
    const double result = number->asDouble();
    if (!std::isfinite(result))
        throw QVXError::invalidValue(path, "must be finite");
    return result;
}

bool boolean(const JSONValue& value, const std::string& path) {
    const bool* flag = value.getBool();
    if (flag == nullptr)
        throw QVXError::typeMismatch(path, "boolean");
    return *flag;
}

std::string string(const JSONValue& value, const std::string& path) {
    const std::string* text = value.getString();
    if (text == nullptr)
        throw QVXError::typeMismatch(path, "string");
    return *text;
}

}  // namespace mavrelund::QVXReadingForm
