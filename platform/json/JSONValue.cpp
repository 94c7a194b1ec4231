#include "platform/json/JSONValue.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace mavrelund {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// 2^63 and 2^64 as doubles; both are exact. A double converts to int64 (uint64) without
// undefined behaviour only when it lies strictly below these.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

// from_chars leaves the value untouched when the result is out of range, so decide
// between infinity and zero from the decimal magnitude of the text: the power of ten of
// its first significant digit. `text` is already known to be a valid JSON number.
double outOfRangeValue(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::size_t i = negative ? 1 : 0;
    std::int64_t integerDigits = 0;
    std::int64_t firstSignificant = -1;  // index among all mantissa digits
    std::int64_t mantissaIndex = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaIndex, ++integerDigits) {
        if (firstSignificant < 0 && text[i] != '0')
            firstSignificant = mantissaIndex;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++mantissaIndex) {
            if (firstSignificant < 0 && text[i] != '0')
                firstSignificant = mantissaIndex;
        }
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        // Saturate: any exponent beyond a billion decides the outcome on its own.
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    const double zero = negative ? -0.0 : 0.0;
    if (firstSignificant < 0)
        return zero;
    const std::int64_t magnitude = integerDigits - firstSignificant - 1 + exponent;
    if (magnitude > 0) {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    return zero;
}

}  // namespace

std::optional<JSONNumber> JSONNumber::fromText(std::string_view text) {
    // Check the JSON grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    // On the way, gather up to 19 significant digits and the decimal exponent, so that the
    // common numbers need no second pass.
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = i < n && text[i] == '-';
    if (negative)
        ++i;
    if (i >= n)
        return std::nullopt;
    std::uint64_t mantissa = 0;
    int mantissaDigits = 0;     // digits in `mantissa`, leading zeros excluded
    bool mantissaExact = true;  // no non-zero digit was left out of `mantissa`
    std::int64_t dropped = 0;   // integer digits left out of `mantissa`
    std::int64_t fraction = 0;  // fraction digits taken into `mantissa`
    auto take = [&](char c, bool inFraction) {
        if (mantissaDigits < 19) {
            if (mantissaDigits > 0 || c != '0')
                ++mantissaDigits;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (inFraction)
                ++fraction;
        } else {
            if (c != '0')
                mantissaExact = false;
            if (!inFraction)
                ++dropped;
        }
    };
    if (text[i] == '0') {
        ++i;
    } else if (text[i] >= '1' && text[i] <= '9') {
        while (i < n && isDigit(text[i]))
            take(text[i++], false);
    } else {
        return std::nullopt;
    }
    bool integral = true;
    if (i < n && text[i] == '.') {
        integral = false;
        ++i;
        if (i >= n || !isDigit(text[i]))
            return std::nullopt;
        while (i < n && isDigit(text[i]))
            take(text[i++], true);
    }
    std::int64_t exponent = 0;
    bool exponentSmall = true;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        integral = false;
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        if (i >= n || !isDigit(text[i]))
            return std::nullopt;
        while (i < n && isDigit(text[i])) {
            if (exponent < 1000)
                exponent = exponent * 10 + (text[i] - '0');
            else
                exponentSmall = false;
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    JSONNumber number;
    // Up to 18 digits always fit int64, and `mantissa` holds them exactly.
    if (integral && dropped == 0 && mantissaDigits <= 18) {
        const auto magnitude = static_cast<std::int64_t>(mantissa);
        number = JSONNumber(negative ? -magnitude : magnitude);
        number.setText(text);
        return number;
    }
    // Exact in a double on both sides, so one correctly rounded operation gives the
    // correctly rounded value, as from_chars would.
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::int64_t scale = exponent - fraction;
    if (!integral && mantissaExact && dropped == 0 && exponentSmall &&
        mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        double value = static_cast<double>(mantissa);
        value = scale < 0 ? value / powersOfTen[-scale] : value * powersOfTen[scale];
        number = JSONNumber(negative ? -value : value);
        number.setText(text);
        return number;
    }

    const char* first = text.data();
    const char* last = text.data() + n;
    if (integral) {
        std::int64_t signedValue = 0;
        auto [ptr, ec] = std::from_chars(first, last, signedValue);
        if (ec == std::errc() && ptr == last) {
            number = JSONNumber(signedValue);
            number.setText(text);
            return number;
        }
        if (text.front() != '-') {
            std::uint64_t unsignedValue = 0;
            auto [uptr, uec] = std::from_chars(first, last, unsignedValue);
            if (uec == std::errc() && uptr == last) {
                number = JSONNumber(unsignedValue);
                number.setText(text);
                return number;
            }
        }
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        value = outOfRangeValue(text);
    } else if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    number = JSONNumber(value);
    number.setText(text);
    return number;
}

namespace {

// A text on the heap: its storage and length, kept in the inline bytes of the number.
struct HeapText {
    char* data;
    std::size_t size;
};

HeapText loadHeapText(const char* bytes) {
    HeapText heap{};
    std::memcpy(&heap, bytes, sizeof heap);
    return heap;
}

}  // namespace

std::string_view JSONNumber::text() const {
    if (textLength_ == heapText) {
        const HeapText heap = loadHeapText(text_);
        return std::string_view(heap.data, heap.size);
    }
    return std::string_view(text_, textLength_);
}

void JSONNumber::setText(std::string_view text) {
    static_assert(sizeof(HeapText) <= inlineCapacity);
    releaseText();
    if (text.size() <= inlineCapacity) {
        if (!text.empty())
            std::memcpy(text_, text.data(), text.size());
        textLength_ = static_cast<std::uint8_t>(text.size());
        return;
    }
    auto storage = std::make_unique<char[]>(text.size());
    std::memcpy(storage.get(), text.data(), text.size());
    const HeapText heap{storage.release(), text.size()};
    std::memcpy(text_, &heap, sizeof heap);
    textLength_ = heapText;
}

void JSONNumber::freeHeapText() {
    std::unique_ptr<char[]>(loadHeapText(text_).data).reset();
}

void JSONNumber::copyHeapText(const JSONNumber& other) {
    textLength_ = 0;
    setText(other.text());
}

std::optional<std::int64_t> JSONNumber::asInt64() const {
    switch (kind_) {
        case Kind::signedInteger:
            return value_.signed_;
        case Kind::unsignedInteger:
            if (value_.unsigned_ >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(value_.unsigned_);
        case Kind::floating:
            if (!std::isfinite(value_.double_) || std::trunc(value_.double_) != value_.double_)
                return std::nullopt;
            if (value_.double_ < -twoTo63 || value_.double_ >= twoTo63)
                return std::nullopt;
            return static_cast<std::int64_t>(value_.double_);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> JSONNumber::asUInt64() const {
    switch (kind_) {
        case Kind::signedInteger:
            if (value_.signed_ < 0)
                return std::nullopt;
            return static_cast<std::uint64_t>(value_.signed_);
        case Kind::unsignedInteger:
            return value_.unsigned_;
        case Kind::floating:
            if (!std::isfinite(value_.double_) || std::trunc(value_.double_) != value_.double_)
                return std::nullopt;
            if (value_.double_ < 0.0 || value_.double_ >= twoTo64)
                return std::nullopt;
            return static_cast<std::uint64_t>(value_.double_);
    }
    return std::nullopt;
}

double JSONNumber::asDouble() const {
    switch (kind_) {
        case Kind::signedInteger:
            return static_cast<double>(value_.signed_);
        case Kind::unsignedInteger:
            return static_cast<double>(value_.unsigned_);
        case Kind::floating:
            return value_.double_;
    }
    return value_.double_;
}

bool JSONNumber::operator==(const JSONNumber& other) const {
    if (kind_ == Kind::floating && other.kind_ == Kind::floating)
        return value_.double_ == other.value_.double_;
    // An integer on either side: compare exactly in the integer domain, so that a double
    // only equals an integer it represents without rounding.
    const JSONNumber& a = kind_ == Kind::floating ? other : *this;
    const JSONNumber& b = kind_ == Kind::floating ? *this : other;
    if (a.kind_ == Kind::signedInteger) {
        const auto value = b.asInt64();
        return value && *value == a.value_.signed_;
    }
    const auto value = b.asUInt64();
    return value && *value == a.value_.unsigned_;
}

JSONObject::JSONObject(std::initializer_list<Member> members) {
    members_.reserve(members.size());
    for (const Member& member : members)
        set(member.first, member.second);
}

namespace {

// Lookups walk every member before a match; length and first byte settle most misses
// without a call to memcmp.
bool sameKey(const std::string& stored, std::string_view key) {
    const std::size_t n = key.size();
    return stored.size() == n &&
           (n == 0 || (stored[0] == key[0] && std::memcmp(stored.data(), key.data(), n) == 0));
}

}  // namespace

const JSONValue* JSONObject::find(std::string_view key) const {
    for (const Member& member : members_) {
        if (sameKey(member.first, key))
            return &member.second;
    }
    return nullptr;
}

JSONValue* JSONObject::find(std::string_view key) {
    for (Member& member : members_) {
        if (sameKey(member.first, key))
            return &member.second;
    }
    return nullptr;
}

JSONValue& JSONObject::set(std::string key, JSONValue value) {
    if (JSONValue* existing = find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    return members_.emplace_back(std::move(key), std::move(value)).second;
}

JSONValue& JSONObject::appendUnique(std::string key, JSONValue value) {
    return members_.emplace_back(std::move(key), std::move(value)).second;
}

void JSONObject::reserve(std::size_t count) {
    members_.reserve(count);
}

JSONValue& JSONObject::operator[](std::string_view key) {
    if (JSONValue* existing = find(key))
        return *existing;
    return members_.emplace_back(std::string(key), JSONValue()).second;
}

bool JSONObject::erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->first == key) {
            members_.erase(it);
            return true;
        }
    }
    return false;
}

bool JSONObject::operator==(const JSONObject& other) const {
    if (members_.size() != other.members_.size())
        return false;
    // Keys are unique on both sides, so equal sizes plus every key of this one found with an
    // equal value means the same member set.
    constexpr std::size_t linearLimit = 16;
    if (members_.size() <= linearLimit) {
        for (const Member& member : members_) {
            const JSONValue* theirs = other.find(member.first);
            if (theirs == nullptr || !(*theirs == member.second))
                return false;
        }
        return true;
    }
    std::unordered_map<std::string_view, const JSONValue*> index;
    index.reserve(other.members_.size());
    for (const Member& member : other.members_)
        index.emplace(member.first, &member.second);
    for (const Member& member : members_) {
        const auto it = index.find(member.first);
        if (it == index.end() || !(*it->second == member.second))
            return false;
    }
    return true;
}

const JSONValue* JSONValue::find(std::string_view key) const {
    const JSONObject* object = getObject();
    return object != nullptr ? object->find(key) : nullptr;
}

}  // namespace mavrelund
