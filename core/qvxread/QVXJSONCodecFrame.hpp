#pragma once

// The frame every object family of the QVX codec is built on: key tables that find an
// object's members in one pass, the value readers with their number rules, the value
// writers, and the state of one encode or decode call. Only the codec's own sources and the
// serialization entry include this header.

#include "core/model/QVXColor.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"
#include "platform/json/JSONValue.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Key lists are written once as X-macro lists; these turn a list into the key positions
// (`Keys::start`) and the key texts of a KeyTable.
#define MAVRELUND_QVX_KEY_ENUM(name) name,
#define MAVRELUND_QVX_KEY_TEXT(name) std::string_view(#name),

namespace mavrelund::QVXJSONCodec::detail {

// Clips nest through their takes: a take's clip lies one level below the clip that holds
// it. Documents and sessions with clips more than this many levels deep are refused by the
// serialization entry; the codec itself stops descending there.
inline constexpr std::int64_t maxClipNesting = 64;

// The JSON nesting a QVX document may have. The deepest legitimate path is a clip of a
// track alternative (9 levels), 63 further levels of takes (4 each) and a crossfade
// geometry point inside the deepest clip (7): 268. Anything deeper is refused before the
// tree is built.
inline constexpr std::size_t maxDocumentDepth = 320;

// The state of one encode or decode call: how deep in clips it is, and whether it met
// clips nested deeper than `maxClipNesting`. The public operations make a fresh one.
struct Context {
    std::int64_t clipDepth = 0;
    bool nestingExceeded = false;
};

// ---- Key tables --------------------------------------------------------------------------

// The keys of one object kind, found by text in constant time. Built once per kind.
class KeyTable {
  public:
    explicit KeyTable(std::span<const std::string_view> keys);

    // The position of `key` in the list, or -1.
    int find(std::string_view key) const;
    std::size_t size() const { return keys_.size(); }

  private:
    std::vector<std::string_view> keys_;
    // Open addressing: position + 1, 0 for an empty slot.
    std::vector<std::uint16_t> slots_;
    std::uint32_t mask_ = 0;
};

// The members of one object by key position, gathered in a single pass over the object.
template <std::size_t N>
class Members {
  public:
    Members(const JSONObject& object, const KeyTable& table) {
        values_.fill(nullptr);
        for (const JSONObject::Member& member : object) {
            const int position = table.find(member.first);
            if (position >= 0)
                values_[static_cast<std::size_t>(position)] = &member.second;
        }
    }

    // The value under the key at `position`, or null when the object does not have it.
    const JSONValue* operator[](std::size_t position) const { return values_[position]; }

  private:
    std::array<const JSONValue*, N> values_;
};

// ---- Number rules ------------------------------------------------------------------------

// The number a value stands for: a JSON number, or a Boolean as 1 or 0.
inline bool isNumeric(const JSONValue* value) {
    return value != nullptr && (value->isNumber() || value->isBool());
}
// Arrays whose every element passes a check; null for a missing value, another type or any
// failing element.
// - every element numeric (a Boolean counting as one):
const JSONArray* numberArray(const JSONValue* value);
// - every element an array of numbers:
const JSONArray* arrayOfNumberArrays(const JSONValue* value);
// - every element an object:
const JSONArray* objectArray(const JSONValue* value);
// The object a possibly missing value holds; null for anything else.
const JSONObject* objectAt(const JSONValue* value);
// A JSON number whose value is exactly a signed or an unsigned 64-bit integer; none for
// anything else, a Boolean included.
std::optional<std::int64_t> exactInt64(const JSONValue& value);
std::optional<std::uint64_t> exactUInt64(const JSONValue& value);
// Integer conversion: the fraction is dropped; values beyond the signed 64-bit range
// saturate at its bounds. None when the value is not numeric.
std::optional<std::int64_t> toInt64(const JSONValue* value);
// Unsigned conversions: exact whole values in range only (the fraction of a double is
// dropped); anything else is none.
std::optional<std::uint64_t> toUInt64(const JSONValue* value);
std::optional<std::uint32_t> toUInt32(const JSONValue* value);
// The decimal rule: the double nearest to the number's decimal text.
std::optional<double> toDouble(const JSONValue* value);
// The unsigned text parse: a whole number 0...2^64-1 taken exactly from its decimal text.
std::optional<std::uint64_t> toUnsignedExact(const JSONValue* value);

// ---- Readers over a value that may be missing (null pointer) ------------------------------

bool readBool(const JSONValue* value, bool fallback);
// A JSON Boolean, or a number exactly 0 or 1.
std::optional<bool> readStrictBool(const JSONValue* value);
inline std::optional<double> readDouble(const JSONValue* value) {
    return toDouble(value);
}
inline std::optional<std::int64_t> readInt64(const JSONValue* value) {
    return toInt64(value);
}
inline const std::string* readString(const JSONValue* value) {
    return value != nullptr ? value->getString() : nullptr;
}
std::optional<std::string> readOptionalString(const JSONValue* value);
std::string readStringOr(const JSONValue* value, std::string_view fallback);
std::optional<QVXColor> readColor(const JSONValue* value);
// The elements when the value is an array of objects only; otherwise empty.
std::span<const JSONValue> readObjectArray(const JSONValue* value);
std::vector<std::int64_t> readIntArray(const JSONValue* value);
// An array of numbers only, each by the decimal rule; otherwise none.
std::optional<std::vector<double>> readNumberList(const JSONValue* value);
// An array of strings only; otherwise none.
std::optional<std::vector<std::string>> readStringList(const JSONValue* value);
// An object whose values are all strings; otherwise none.
std::optional<std::map<std::string, std::string>> readStringMap(const JSONValue* value);
// A gain: "-inf" for minus infinity, or a number by the decimal rule.
std::optional<double> readGain(const JSONValue* value);

// The raw-value rule: a string equal to one of the enumeration's raw texts.
template <class E>
std::optional<E> readRaw(const JSONValue* value) {
    const std::string* text = readString(value);
    if (text == nullptr)
        return std::nullopt;
    return fromRaw<E>(*text);
}

// ---- Writers -----------------------------------------------------------------------------

inline JSONValue toJSON(std::int64_t value) {
    return JSONValue(JSONNumber(value));
}
inline JSONValue toJSON(std::uint64_t value) {
    return JSONValue(JSONNumber(value));
}
inline JSONValue toJSON(double value) {
    return JSONValue(JSONNumber(value));
}
inline JSONValue toJSON(bool value) {
    return JSONValue(value);
}
inline JSONValue toJSON(const std::string& value) {
    return JSONValue(value);
}
JSONValue toJSON(const QVXColor& color);
template <class E>
requires std::is_enum_v<E> JSONValue toJSON(E value) {
    return JSONValue(std::string(toRaw(value)));
}
// Minus infinity (and below) as "-inf", every other value as a number.
JSONValue gainToJSON(double value);
JSONValue toJSON(const std::vector<double>& values);
JSONValue toJSON(const std::vector<std::string>& values);

// Every object the codec builds writes each of its keys once, so members are appended
// without a lookup.
inline void put(JSONObject& object, std::string_view key, JSONValue value) {
    object.appendUnique(std::string(key), std::move(value));
}
template <class T>
void putIf(JSONObject& object, std::string_view key, const std::optional<T>& value) {
    if (value)
        put(object, key, toJSON(*value));
}
inline void putIfTrue(JSONObject& object, std::string_view key, bool value) {
    if (value)
        put(object, key, JSONValue(true));
}
// A list under `key`, each element through `encode`; nothing for an empty list.
template <class Element, class Encode>
void putArray(JSONObject& object, std::string_view key, const std::vector<Element>& elements,
              Encode encode) {
    if (elements.empty())
        return;
    JSONArray array;
    array.reserve(elements.size());
    for (const Element& element : elements)
        array.emplace_back(encode(element));
    put(object, key, std::move(array));
}

// ---- Records coded field by field ----------------------------------------------------------

// Records whose keys are their field labels, whose plain fields are always written and
// whose optional fields only when present, and whose reader defaults are the record's own
// defaults. Their element types code through `encodeRecord` / `decodeRecord` overloads.
template <class Record>
const KeyTable& fieldKeyTable() {
    static const std::array<std::string_view, fieldCountOf<Record>> labels = [] {
        std::array<std::string_view, fieldCountOf<Record>> result{};
        std::size_t position = 0;
        forEachFieldDescriptor<Record>(
            [&](const auto& field) { result[position++] = field.label; });
        return result;
    }();
    static const KeyTable table(labels);
    return table;
}

}  // namespace mavrelund::QVXJSONCodec::detail
