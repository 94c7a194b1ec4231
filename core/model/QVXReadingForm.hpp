#pragma once

#include "core/model/QVXError.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// Member readers shared by the JSON reading forms of the model's records. Every failure is a
// QVXError naming the JSON path of the member: missingField for a required member that is
// missing or null, typeMismatch for a value of the wrong JSON type, invalidValue for a number
// outside its field's range.
namespace QVXReadingForm {

const JSONObject& object(const JSONValue& value, const std::string& path);
// The member at `key`; none when it is missing or JSON null.
const JSONValue* member(const JSONObject& object, std::string_view key);

// A number with an integral value within the signed 64-bit range (1.0 reads as 1).
std::int64_t integer(const JSONValue& value, const std::string& path);
std::uint8_t byte(const JSONValue& value, const std::string& path);
// Any finite number; a document number beyond the double range is refused.
double number(const JSONValue& value, const std::string& path);
bool boolean(const JSONValue& value, const std::string& path);
std::string string(const JSONValue& value, const std::string& path);

// The member read by `read(value, path)`, or none when missing or null.
template <class Read>
auto optionalMember(const JSONObject& object, std::string_view key, const std::string& path,
                    Read read) -> std::optional<decltype(read(object.begin()->second, path))> {
    const JSONValue* value = member(object, key);
    if (value == nullptr)
        return std::nullopt;
    return read(*value, memberPath(path, key));
}

// The member read by `read(value, path)`; missingField when missing or null.
template <class Read>
auto requiredMember(const JSONObject& object, std::string_view key, const std::string& path,
                    Read read) -> decltype(read(object.begin()->second, path)) {
    const JSONValue* value = member(object, key);
    const std::string at = memberPath(path, key);
    if (value == nullptr)
        throw QVXError::missingField(at);
    return read(*value, at);
}

// The elements of an array, each read by `read(element, path)`.
template <class Read>
auto array(const JSONValue& value, const std::string& path, Read read)
    -> std::vector<decltype(read(value, path))> {
    const JSONArray* elements = value.getArray();
    if (elements == nullptr)
        throw QVXError::typeMismatch(path, "array");
    std::vector<decltype(read(value, path))> result;
    result.reserve(elements->size());
    for (std::size_t index = 0; index < elements->size(); ++index)
        result.push_back(read((*elements)[index], elementPath(path, index)));
    return result;
}

}  // namespace QVXReadingForm

}  // namespace mavrelund
