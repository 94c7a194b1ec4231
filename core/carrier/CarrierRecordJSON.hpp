#pragma once

// JSON objects for the carrier's small audit records, derived from their field lists: each
// field is a member under its own label. Absent optionals are left out and read back as
// absent (also from null); unknown members are ignored. Records nest.

#include "platform/Error.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mavrelund::CarrierRecordJSON {

class Error final : public mavrelund::Error {
  public:
    enum class Kind {
        // A required member is not there.
        missingMember,
        // A member, or the value itself, has another JSON type than the field needs.
        wrongType,
    };

    Error(Kind kind, std::string path);

    Kind kind() const { return kind_; }
    // Where: "$" and then "." + member or "[" + index + "]" per step.
    const std::string& path() const { return path_; }

  private:
    Kind kind_;
    std::string path_;
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
JSONValue encodeValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return JSONValue(JSONNumber(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JSONValue(value);
    } else if constexpr (IsVector<T>::value) {
        JSONArray array;
        array.reserve(value.size());
        for (const auto& element : value)
            array.push_back(encodeValue(element));
        return JSONValue(std::move(array));
    } else {
        static_assert(hasFieldList<T>, "no JSON form for this field type");
        JSONObject object;
        forEachField(value, [&object](std::string_view label, const auto& member) {
            using Member = std::remove_cvref_t<decltype(member)>;
            if constexpr (IsOptional<Member>::value) {
                if (member)
                    object.set(std::string(label), encodeValue(*member));
            } else {
                object.set(std::string(label), encodeValue(member));
            }
        });
        return JSONValue(std::move(object));
    }
}

template <class T>
T decodeValue(const JSONValue& value, const std::string& path) {
    const auto wrongType = [&path] { return Error(Error::Kind::wrongType, path); };
    if constexpr (std::is_same_v<T, bool>) {
        if (const bool* flag = value.getBool())
            return *flag;
        throw wrongType();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (const JSONNumber* number = value.getNumber()) {
            if (const auto integer = number->asInt64())
                return *integer;
        }
        throw wrongType();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (const std::string* text = value.getString())
            return *text;
        throw wrongType();
    } else if constexpr (IsVector<T>::value) {
        const JSONArray* array = value.getArray();
        if (!array)
            throw wrongType();
        T result;
        result.reserve(array->size());
        for (std::size_t index = 0; index < array->size(); ++index) {
            result.push_back(
                decodeValue<typename T::value_type>((*array)[index], elementPath(path, index)));
        }
        return result;
    } else {
        static_assert(hasFieldList<T>, "no JSON form for this field type");
        const JSONObject* object = value.getObject();
        if (!object)
            throw wrongType();
        T result{};
        forEachField(result, [&](std::string_view label, auto& member) {
            using Member = std::remove_cvref_t<decltype(member)>;
            const std::string at = memberPath(path, label);
            const JSONValue* found = object->find(label);
            if constexpr (IsOptional<Member>::value) {
                if (found && !found->isNull())
                    member = decodeValue<typename Member::value_type>(*found, at);
                else
                    member.reset();
            } else {
                if (!found)
                    throw Error(Error::Kind::missingMember, at);
                member = decodeValue<Member>(*found, at);
            }
        });
        return result;
    }
}

}  // namespace detail

// The record as a JSON object.
template <class Record>
requires hasFieldList<Record> JSONValue encode(const Record& record) {
    return detail::encodeValue(record);
}

// The record from a JSON object. Throws Error with the path of the first problem.
template <class Record>
requires hasFieldList<Record> Record decode(const JSONValue& value) {
    return detail::decodeValue<Record>(value, "$");
}

}  // namespace mavrelund::CarrierRecordJSON
