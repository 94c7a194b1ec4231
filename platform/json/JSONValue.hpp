#pragma once

// The one JSON value tree of the program. Objects keep their members in document (or
// insertion) order with unique keys; writers sort keys. Numbers remember whether they are
// signed 64-bit, unsigned 64-bit or double, and a number read from a document also keeps
// its decimal text, so readers that need the exact decimal can have it.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mavrelund {

class JSONValue;

namespace detail {
// Lets the reader hand over members it has already made unique, without a second check.
struct JSONObjectAccess;
}  // namespace detail

class JSONNumber {
  public:
    enum class Kind : std::uint8_t { signedInteger, unsignedInteger, floating };

    JSONNumber() = default;
    explicit JSONNumber(std::int64_t value) : kind_(Kind::signedInteger) { value_.signed_ = value; }
    explicit JSONNumber(std::uint64_t value) : kind_(Kind::unsignedInteger) {
        value_.unsigned_ = value;
    }
    explicit JSONNumber(double value) : kind_(Kind::floating) { value_.double_ = value; }
    // Tree nodes are copied and moved a great deal, so the common case (no text on the heap)
    // stays inline.
    JSONNumber(const JSONNumber& other)
        : value_(other.value_), kind_(other.kind_), textLength_(other.textLength_) {
        if (textLength_ == heapText)
            copyHeapText(other);
        else
            std::memcpy(text_, other.text_, inlineCapacity);
    }
    JSONNumber(JSONNumber&& other) noexcept
        : value_(other.value_), kind_(other.kind_), textLength_(other.textLength_) {
        std::memcpy(text_, other.text_, inlineCapacity);
        other.textLength_ = 0;
    }
    JSONNumber& operator=(const JSONNumber& other) {
        if (this != &other) {
            JSONNumber copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    JSONNumber& operator=(JSONNumber&& other) noexcept {
        if (this != &other) {
            releaseText();
            value_ = other.value_;
            kind_ = other.kind_;
            textLength_ = other.textLength_;
            std::memcpy(text_, other.text_, inlineCapacity);
            other.textLength_ = 0;
        }
        return *this;
    }
    ~JSONNumber() { releaseText(); }

    // A number read from a document: `text` is its decimal text as written there.
    // Integers that fit int64 are signed, others that fit uint64 unsigned, the rest double.
    // Returns none when `text` is not a JSON number.
    static std::optional<JSONNumber> fromText(std::string_view text);

    Kind kind() const { return kind_; }
    bool isInteger() const { return kind_ != Kind::floating; }
    bool isFloating() const { return kind_ == Kind::floating; }

    // The decimal text read from a document; empty for numbers made in memory. Valid while
    // the number lives unchanged.
    std::string_view text() const;

    // The value as a signed 64-bit integer when it is one exactly: an integer kind within
    // range, or a double with an integral value within range. Otherwise none.
    std::optional<std::int64_t> asInt64() const;
    // The same for unsigned 64-bit.
    std::optional<std::uint64_t> asUInt64() const;
    // The value as a double (integers converted, possibly rounding). Read numbers too large
    // for a double are infinite, as strtod gives them.
    double asDouble() const;

    // Numbers compare by value: integers exactly, a double with an integer when the double
    // is integral and equal to it. The document text does not take part.
    bool operator==(const JSONNumber& other) const;

  private:
    // Texts up to this length are held in the number itself; a document's numbers almost
    // always are, so reading one allocates nothing.
    static constexpr std::size_t inlineCapacity = 22;
    // `textLength_` of a text held on the heap, whose pointer and length then sit in `text_`.
    static constexpr std::uint8_t heapText = 0xFF;

    void setText(std::string_view text);
    void releaseText() {
        if (textLength_ == heapText)
            freeHeapText();
        textLength_ = 0;
    }
    void freeHeapText();
    // Gives this number (whose text is not set yet) its own copy of the heap text of `other`.
    void copyHeapText(const JSONNumber& other);

    // Only the member named by `kind_` is meaningful; sharing the storage keeps tree nodes
    // small, which matters for large documents.
    union Value {
        std::int64_t signed_ = 0;
        std::uint64_t unsigned_;
        double double_;
    };
    Value value_;
    Kind kind_ = Kind::signedInteger;
    std::uint8_t textLength_ = 0;
    char text_[inlineCapacity] = {};
};

using JSONArray = std::vector<JSONValue>;

// Members in document or insertion order; keys are unique (setting an existing key
// replaces its value in place).
class JSONObject {
  public:
    using Member = std::pair<std::string, JSONValue>;

    JSONObject() = default;
    JSONObject(std::initializer_list<Member> members);

    std::size_t size() const;
    bool empty() const;

    const JSONValue* find(std::string_view key) const;
    JSONValue* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Inserts or replaces; returns the stored value.
    JSONValue& set(std::string key, JSONValue value);
    // Appends a member whose key the caller knows is not in the object yet, without looking
    // it up: for writers that build large trees key by key. A repeated key breaks the
    // object's invariant.
    JSONValue& appendUnique(std::string key, JSONValue value);
    // Room for `count` members without reallocating.
    void reserve(std::size_t count);
    // Returns the value at `key`, inserting null when it is missing.
    JSONValue& operator[](std::string_view key);
    bool erase(std::string_view key);

    const std::vector<Member>& members() const { return members_; }
    std::vector<Member>::const_iterator begin() const;
    std::vector<Member>::const_iterator end() const;

    // Same keys with equal values, whatever the order.
    bool operator==(const JSONObject& other) const;

  private:
    friend struct detail::JSONObjectAccess;

    std::vector<Member> members_;
};

class JSONValue {
  public:
    enum class Kind : std::uint8_t { null, boolean, number, string, array, object };

    JSONValue() = default;  // null
    JSONValue(std::nullptr_t) {}
    JSONValue(bool value) : storage_(value) {}
    JSONValue(int value) : storage_(JSONNumber(static_cast<std::int64_t>(value))) {}
    JSONValue(long value) : storage_(JSONNumber(static_cast<std::int64_t>(value))) {}
    JSONValue(long long value) : storage_(JSONNumber(static_cast<std::int64_t>(value))) {}
    JSONValue(unsigned value) : storage_(JSONNumber(static_cast<std::int64_t>(value))) {}
    JSONValue(unsigned long value) : storage_(JSONNumber(static_cast<std::uint64_t>(value))) {}
    JSONValue(unsigned long long value) : storage_(JSONNumber(static_cast<std::uint64_t>(value))) {}
    JSONValue(double value) : storage_(JSONNumber(value)) {}
    JSONValue(JSONNumber value) : storage_(std::move(value)) {}
    JSONValue(const char* value) : storage_(std::string(value)) {}
    JSONValue(std::string_view value) : storage_(std::string(value)) {}
    JSONValue(std::string value) : storage_(std::move(value)) {}
    JSONValue(JSONArray value) : storage_(std::move(value)) {}
    JSONValue(JSONObject value) : storage_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isNull() const { return kind() == Kind::null; }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isNumber() const { return kind() == Kind::number; }
    bool isString() const { return kind() == Kind::string; }
    bool isArray() const { return kind() == Kind::array; }
    bool isObject() const { return kind() == Kind::object; }

    // Typed access: a pointer to the value when it has that kind, else null.
    const bool* getBool() const { return std::get_if<bool>(&storage_); }
    const JSONNumber* getNumber() const { return std::get_if<JSONNumber>(&storage_); }
    const std::string* getString() const { return std::get_if<std::string>(&storage_); }
    const JSONArray* getArray() const { return std::get_if<JSONArray>(&storage_); }
    const JSONObject* getObject() const { return std::get_if<JSONObject>(&storage_); }
    JSONArray* getArray() { return std::get_if<JSONArray>(&storage_); }
    JSONObject* getObject() { return std::get_if<JSONObject>(&storage_); }

    // Member of an object, or null when this is no object or has no such member.
    const JSONValue* find(std::string_view key) const;

    bool operator==(const JSONValue& other) const = default;

  private:
    std::variant<std::nullptr_t, bool, JSONNumber, std::string, JSONArray, JSONObject> storage_;
};

// JSONObject's inline accessors need JSONValue complete.
inline std::size_t JSONObject::size() const {
    return members_.size();
}
inline bool JSONObject::empty() const {
    return members_.empty();
}
inline std::vector<JSONObject::Member>::const_iterator JSONObject::begin() const {
    return members_.begin();
}
inline std::vector<JSONObject::Member>::const_iterator JSONObject::end() const {
    return members_.end();
}

}  // namespace mavrelund
