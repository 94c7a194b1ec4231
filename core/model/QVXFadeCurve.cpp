#include "core/model/QVXFadeCurve.hpp"

#include "core/model/QVXError.hpp"
#include "platform/json/JSONPath.hpp"

#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

namespace mavrelund {
namespace {

template <class T>
struct OptionalTraits : std::false_type {};
template <class T>
struct OptionalTraits<std::optional<T>> : std::true_type {
    using Inner = T;
};

template <class T>
struct VectorTraits : std::false_type {};
template <class T>
struct VectorTraits<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
constexpr const char* integerWidth() {
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return "an unsigned 8-bit integer";
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return "a signed 16-bit integer";
    } else {
        static_assert(std::is_same_v<T, std::int64_t>, "no width text for this integer type");
        return "a signed 64-bit integer";
    }
}

// ---- Decoding ----

template <class T>
T decodeValue(const JSONValue& value, const std::string& path);

template <class T>
T decodeInteger(const JSONValue& value, const std::string& path) {
    const JSONNumber* number = value.getNumber();
    if (number == nullptr)
        throw QVXError::typeMismatch(path, "integer");
    const std::optional<std::int64_t> exact = number->asInt64();
    if (!exact) {
        const double approximate = number->asDouble();
        const bool integral = number->isInteger() || (std::isfinite(approximate) &&
                                                      std::trunc(approximate) == approximate);
        if (!integral)
            throw QVXError::typeMismatch(path, "integer");
        throw QVXError::invalidValue(path, std::string("out of range for ") + integerWidth<T>());
    }
    if (*exact < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        *exact > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        throw QVXError::invalidValue(path, std::string("out of range for ") + integerWidth<T>());
    }
    return static_cast<T>(*exact);
}

// The members of `Record` from an object; the member named `skip` keeps its default.
template <class Record>
Record decodeFields(const JSONValue& value, const std::string& path, std::string_view skip = {}) {
    const JSONObject* object = value.getObject();
    if (object == nullptr)
        throw QVXError::typeMismatch(path, "object");
    Record record;
    forEachFieldDescriptor<Record>([&](const auto& field) {
        using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
        if (field.label == skip)
            return;
        const JSONValue* entry = object->find(field.label);
        const bool missing = entry == nullptr || entry->isNull();
        const std::string at = memberPath(path, field.label);
        if constexpr (OptionalTraits<Member>::value) {
            if (missing) {
                field.of(record) = std::nullopt;
            } else {
                field.of(record) = decodeValue<typename OptionalTraits<Member>::Inner>(*entry, at);
            }
        } else {
            if (missing)
                throw QVXError::missingField(at);
            field.of(record) = decodeValue<Member>(*entry, at);
        }
    });
    return record;
}

template <class T>
T decodeValue(const JSONValue& value, const std::string& path) {
    if constexpr (std::is_same_v<T, double>) {
        const JSONNumber* number = value.getNumber();
        if (number == nullptr)
            throw QVXError::typeMismatch(path, "number");
        const double result = number->asDouble();
        // A document number beyond the double range reads as infinite.
        if (!std::isfinite(result))
            throw QVXError::invalidValue(path, "must be finite");
        return result;
    } else if constexpr (std::is_same_v<T, bool>) {
        const bool* flag = value.getBool();
        if (flag == nullptr)
            throw QVXError::typeMismatch(path, "boolean");
        return *flag;
    } else if constexpr (std::is_same_v<T, std::string>) {
        const std::string* text = value.getString();
        if (text == nullptr)
            throw QVXError::typeMismatch(path, "string");
        return *text;
    } else if constexpr (std::is_integral_v<T>) {
        return decodeInteger<T>(value, path);
    } else if constexpr (VectorTraits<T>::value) {
        const JSONArray* array = value.getArray();
        if (array == nullptr)
            throw QVXError::typeMismatch(path, "array");
        T result;
        result.reserve(array->size());
        for (std::size_t index = 0; index < array->size(); ++index) {
            result.push_back(decodeValue<typename VectorTraits<T>::Element>(
                (*array)[index], elementPath(path, index)));
        }
        return result;
    } else {
        return decodeKeyed<T>(value, path);
    }
}

}  // namespace

template <>
QVXFadeSourceCurve decodeKeyed<QVXFadeSourceCurve>(const JSONValue& value,
                                                   const std::string& path) {
    return decodeFields<QVXFadeSourceCurve>(value, path);
}

template <>
QVXTransitionSourceCurves decodeKeyed<QVXTransitionSourceCurves>(const JSONValue& value,
                                                                 const std::string& path) {
    return decodeFields<QVXTransitionSourceCurves>(value, path);
}

template <>
QVXCurveSlot decodeKeyed<QVXCurveSlot>(const JSONValue& value, const std::string& path) {
    return decodeFields<QVXCurveSlot>(value, path);
}

template <>
QVXFadeGeometry decodeKeyed<QVXFadeGeometry>(const JSONValue& value, const std::string& path) {
    return decodeFields<QVXFadeGeometry>(value, path);
}

template <>
QVXFadeGeometry::Point decodeKeyed<QVXFadeGeometry::Point>(const JSONValue& value,
                                                           const std::string& path) {
    return decodeFields<QVXFadeGeometry::Point>(value, path);
}

template <>
QVXCrossfadeCurves decodeKeyed<QVXCrossfadeCurves>(const JSONValue& value,
                                                   const std::string& path) {
    return decodeFields<QVXCrossfadeCurves>(value, path);
}

template <>
QVXFadeCurve decodeKeyed<QVXFadeCurve>(const JSONValue& value, const std::string& path) {
    const JSONObject* object = value.getObject();
    if (object == nullptr)
        throw QVXError::typeMismatch(path, "object");
    const JSONValue* unity = object->find("unity");
    if (unity != nullptr && !unity->isNull()) {
        const bool* flag = unity->getBool();
        if (flag == nullptr)
            throw QVXError::typeMismatch(memberPath(path, "unity"), "boolean");
        if (*flag) {
            // Nothing else is read: the unity curve has no parameters of its own.
            QVXFadeCurve curve;
            curve.unity = true;
            return curve;
        }
    }
    // `unity` stays absent, also when the input said false.
    return decodeFields<QVXFadeCurve>(value, path, "unity");
}

}  // namespace mavrelund
