#pragma once

// The rules by which the model's records are read in their keyed form (`decodeKeyed`): the
// record walk (platform/json/RecordJSON.hpp) over the object keyed by the record's field
// names, strict, with the QVXReadingForm member readers for the leaves. Null stands for a
// missing member; a missing optional is absent, a missing required member is missingField,
// a value of the wrong JSON type typeMismatch and an integer outside its field's width
// invalidValue, each under the member's JSON path. Included by the sources that implement
// `decodeKeyed` only.

#include "core/model/QVXError.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "core/model/QVXReadingForm.hpp"
#include "platform/json/JSONValue.hpp"
#include "platform/json/RecordJSON.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace mavrelund::QVXKeyedReading {

// An integer narrower than 64 bits: as QVXReadingForm::integer, but a whole number outside
// the field's width, or beyond every 64-bit integer, is out of range for that width.
template <class T>
T narrowInteger(const JSONValue& value, const std::string& path) {
    static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t>,
                  "no width text for this integer type");
    const char* width =
        std::is_same_v<T, std::uint8_t> ? "an unsigned 8-bit integer" : "a signed 16-bit integer";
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
        throw QVXError::invalidValue(path, std::string("out of range for ") + width);
    }
    if (*exact < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        *exact > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        throw QVXError::invalidValue(path, std::string("out of range for ") + width);
    }
    return static_cast<T>(*exact);
}

struct Rules {
    static constexpr RecordJSON::NullMember nullMember = RecordJSON::NullMember::absent;

    bool decodeLeaf(const JSONValue& value, double& out, const std::string& path) const {
        out = QVXReadingForm::number(value, path);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, bool& out, const std::string& path) const {
        out = QVXReadingForm::boolean(value, path);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::string& out, const std::string& path) const {
        out = QVXReadingForm::string(value, path);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::int64_t& out, const std::string& path) const {
        out = QVXReadingForm::integer(value, path);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::int16_t& out, const std::string& path) const {
        out = narrowInteger<std::int16_t>(value, path);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::uint8_t& out, const std::string& path) const {
        out = narrowInteger<std::uint8_t>(value, path);
        return true;
    }
    // A fade curve has a keyed form of its own (the unity curve), also where it is nested.
    bool decodeLeaf(const JSONValue& value, QVXFadeCurve& out, const std::string& path) const {
        out = decodeKeyed<QVXFadeCurve>(value, path);
        return true;
    }

    [[noreturn]] void missing(const std::string& path) const { throw QVXError::missingField(path); }
    [[noreturn]] void mismatch(const std::string& path, JSONValue::Kind expected) const {
        throw QVXError::typeMismatch(path,
                                     expected == JSONValue::Kind::object ? "object" : "array");
    }
};

// The fields of `Record` from the object `value`, by the rules above.
template <class Record>
Record decodeFields(const JSONValue& value, const std::string& path) {
    Record record;
    RecordJSON::decodeObject(value, record, path, Rules{});
    return record;
}

}  // namespace mavrelund::QVXKeyedReading
