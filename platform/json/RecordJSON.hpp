#pragma once

// One walk between a record and the JSON object keyed by its own field labels, driven by the
// record's field list (MAVRELUND_FIELDS). Every field is a member under its label, written in
// declaration order; an absent optional is left out on encoding and read back as absent. The
// walk writes a std::vector as an array and a record with a field list as an object, and reads
// them back from those; everything else is a leaf.
//
// What differs between the uses of the walk is a policy the use passes in, a small type with:
//
//   Encoding
//     JSONValue encodeLeaf(const T&) const
//         for every type the use writes itself: its leaves, and any vector or record whose
//         form is its own. The walk asks the policy first. Declare it for exactly the types
//         meant, e.g. `template <OneOf<bool, std::string> T> JSONValue encodeLeaf(const T&)`:
//         an overload that takes another type by conversion would catch that type too.
//   Decoding
//     bool decodeLeaf(const JSONValue& value, T& out, const Path& path) const
//         for every type the use reads itself, asked first as on encoding. Returns whether
//         `out` was read; a lenient use returns false for a value it cannot read and leaves
//         `out` as it was, a strict use throws its own error instead.
//     void missing(const Path& path) const
//         a required field has no member. A strict use throws; a lenient one returns, and the
//         field keeps what it has (the record's default).
//     void mismatch(const Path& path, JSONValue::Kind expected) const
//         a value is not the array or object the walk reads a vector or record from. A strict
//         use throws; a lenient one returns, and the value keeps what it has.
//     static constexpr NullMember nullMember
//         what a member whose value is null stands for.
//     template <class Record> Lookup memberLookup(const JSONObject& object) const   (optional)
//         how the members of one object are found: `lookup(index, label)` gives the member of
//         the field at `index` (declaration order) or null. Without it each member is found
//         by its label; a use on a hot path gathers them all in one pass instead.
//
// `Path` is whatever the use names a value by: the JSON path text (std::string, stepped by
// memberPath / elementPath of JSONPath.hpp) for a use whose errors carry one, NoPath for a use
// that names nothing and so pays nothing for it.

#include "platform/FieldList.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/json/JSONValue.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace mavrelund::RecordJSON {

// What a member whose value is JSON null stands for.
enum class NullMember : std::uint8_t {
    // A value like any other: the rules for the field's type judge it.
    value,
    // Absent for an optional field (it is reset); a value for any other field.
    absentForOptional,
    // Absent for every field: an optional is reset, a required field is missing.
    absent,
};

// The path of a use that names no values: every step is free.
struct NoPath {
    friend constexpr NoPath memberPath(NoPath, std::string_view) { return {}; }
    friend constexpr NoPath elementPath(NoPath, std::size_t) { return {}; }
};

template <class T, class... Types>
concept OneOf = (std::same_as<T, Types> || ...);

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <class T>
inline constexpr bool isVector = false;
template <class T, class Allocator>
inline constexpr bool isVector<std::vector<T, Allocator>> = true;

template <class Policy, class T>
concept EncodesLeaf = requires(const Policy& policy, const T& value) {
    { policy.encodeLeaf(value) } -> std::convertible_to<JSONValue>;
};

template <class Policy, class T, class Path>
concept DecodesLeaf = requires(const Policy& policy, const JSONValue& value, T& out,
                               const Path& path) {
    { policy.decodeLeaf(value, out, path) } -> std::same_as<bool>;
};

// ---- Encoding ----------------------------------------------------------------------------

template <class Record, class Policy>
JSONObject encodeFields(const Record& record, const Policy& policy);

// `value` as JSON: the policy's leaf form when it has one for T, otherwise an array of the
// elements of a vector or the object of a record.
template <class T, class Policy>
JSONValue encodeValue(const T& value, const Policy& policy) {
    if constexpr (EncodesLeaf<Policy, T>) {
        return policy.encodeLeaf(value);
    } else if constexpr (isVector<T>) {
        JSONArray array;
        array.reserve(value.size());
        for (const auto& element : value)
            array.emplace_back(encodeValue(element, policy));
        return array;
    } else {
        static_assert(hasFieldList<T>, "the policy has no leaf form for this type");
        return encodeFields(value, policy);
    }
}

// The object of `record`: each field under its label in declaration order, an absent optional
// left out.
template <class Record, class Policy>
JSONObject encodeFields(const Record& record, const Policy& policy) {
    JSONObject object;
    object.reserve(fieldCountOf<Record>);
    // Labels are unique within a record, so members are appended without a lookup.
    forEachField(record, [&](std::string_view label, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (isOptional<Field>) {
            if (field)
                object.appendUnique(std::string(label), encodeValue(*field, policy));
        } else {
            object.appendUnique(std::string(label), encodeValue(field, policy));
        }
    });
    return object;
}

// ---- Decoding ----------------------------------------------------------------------------

template <class Record, class Path, class Policy>
void decodeFields(const JSONObject& object, Record& record, const Path& path, const Policy& policy);

// `record` from an object by its fields, whatever leaf rule the policy has for Record: the
// entry for a policy whose leaf rule for a record calls back into the walk. Returns false
// (after the policy's `mismatch`) when `value` is no object.
template <class Record, class Path, class Policy>
bool decodeObject(const JSONValue& value, Record& record, const Path& path, const Policy& policy) {
    const JSONObject* object = value.getObject();
    if (object == nullptr) {
        policy.mismatch(path, JSONValue::Kind::object);
        return false;
    }
    decodeFields(*object, record, path, policy);
    return true;
}

// Reads `value` into `out`: by the policy's leaf rule when it has one for T, otherwise a
// vector from an array (each element in place) or a record from an object. Returns whether
// `out` was read; when not, it keeps what it had.
template <class T, class Path, class Policy>
bool decodeValue(const JSONValue& value, T& out, const Path& path, const Policy& policy) {
    if constexpr (DecodesLeaf<Policy, T, Path>) {
        return policy.decodeLeaf(value, out, path);
    } else if constexpr (isVector<T>) {
        const JSONArray* array = value.getArray();
        if (array == nullptr) {
            policy.mismatch(path, JSONValue::Kind::array);
            return false;
        }
        out.clear();
        out.resize(array->size());
        for (std::size_t index = 0; index < array->size(); ++index) {
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool element = false;
                decodeValue((*array)[index], element, elementPath(path, index), policy);
                out[index] = element;
            } else {
                decodeValue((*array)[index], out[index], elementPath(path, index), policy);
            }
        }
        return true;
    } else {
        static_assert(hasFieldList<T>, "the policy has no leaf rule for this type");
        return decodeObject(value, out, path, policy);
    }
}

namespace detail {

template <class Record, class Policy>
auto memberLookup(const JSONObject& object, const Policy& policy) {
    if constexpr (requires { policy.template memberLookup<Record>(object); }) {
        return policy.template memberLookup<Record>(object);
    } else {
        return [&object](std::size_t, std::string_view label) { return object.find(label); };
    }
}

template <class Field, class Path, class Policy>
void decodeMember(const JSONValue* member, Field& field, const Path& path, const Policy& policy) {
    constexpr NullMember nullMember = Policy::nullMember;
    if constexpr (nullMember == NullMember::absent ||
                  (nullMember == NullMember::absentForOptional && isOptional<Field>)) {
        if (member != nullptr && member->isNull())
            member = nullptr;
    }
    if constexpr (isOptional<Field>) {
        if (member == nullptr) {
            field.reset();
            return;
        }
        field.emplace();
        if (!decodeValue(*member, *field, path, policy))
            field.reset();
    } else {
        if (member == nullptr) {
            policy.missing(path);
            return;
        }
        decodeValue(*member, field, path, policy);
    }
}

}  // namespace detail

// Reads the members of `object` into the fields of `record`, in declaration order; members
// under other keys are ignored. An optional without a member is reset; a required field
// without one is the policy's `missing`. `path` names the object.
template <class Record, class Path, class Policy>
void decodeFields(const JSONObject& object, Record& record, const Path& path,
                  const Policy& policy) {
    const auto lookup = detail::memberLookup<Record>(object, policy);
    withFieldsOf<Record>([&](const auto&... fields) {
        std::size_t index = 0;
        (detail::decodeMember(lookup(index++, fields.label), fields.of(record),
                              memberPath(path, fields.label), policy),
         ...);
    });
}

}  // namespace mavrelund::RecordJSON
