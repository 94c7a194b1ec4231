#pragma once

// JSON objects for the carrier's small audit records, derived from their field lists: each
// field is a member under its own label. Absent optionals are left out and read back as
// absent (also from null); unknown members are ignored. Records nest.

#include "platform/Error.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"
#include "platform/json/RecordJSON.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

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

// The carrier's rules for the record walk: Booleans, signed 64-bit integers and strings as
// leaves, strict reading, null an absent optional.
struct Rules {
    static constexpr RecordJSON::NullMember nullMember = RecordJSON::NullMember::absentForOptional;

    template <RecordJSON::OneOf<bool, std::int64_t, std::string> T>
    JSONValue encodeLeaf(const T& value) const {
        if constexpr (std::is_same_v<T, std::int64_t>)
            return JSONValue(JSONNumber(value));
        else
            return JSONValue(value);
    }

    bool decodeLeaf(const JSONValue& value, bool& out, const std::string& path) const {
        const bool* flag = value.getBool();
        if (flag == nullptr)
            throw Error(Error::Kind::wrongType, path);
        out = *flag;
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::int64_t& out, const std::string& path) const {
        const JSONNumber* number = value.getNumber();
        const std::optional<std::int64_t> integer =
            number != nullptr ? number->asInt64() : std::nullopt;
        if (!integer)
            throw Error(Error::Kind::wrongType, path);
        out = *integer;
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::string& out, const std::string& path) const {
        const std::string* text = value.getString();
        if (text == nullptr)
            throw Error(Error::Kind::wrongType, path);
        out = *text;
        return true;
    }

    [[noreturn]] void missing(const std::string& path) const {
        throw Error(Error::Kind::missingMember, path);
    }
    [[noreturn]] void mismatch(const std::string& path, JSONValue::Kind) const {
        throw Error(Error::Kind::wrongType, path);
    }
};

}  // namespace detail

// The record as a JSON object.
template <class Record>
requires hasFieldList<Record> JSONValue encode(const Record& record) {
    return RecordJSON::encodeFields(record, detail::Rules{});
}

// The record from a JSON object. Throws Error with the path of the first problem.
template <class Record>
requires hasFieldList<Record> Record decode(const JSONValue& value) {
    Record record{};
    RecordJSON::decodeObject(value, record, std::string("$"), detail::Rules{});
    return record;
}

}  // namespace mavrelund::CarrierRecordJSON
