#include "core/qvxread/QVXJSONCodecFrame.hpp"

#include "platform/CheckedArithmetic.hpp"

#include <algorithm>
#include <bit>
#include <charconv>

namespace mavrelund::QVXJSONCodec {
namespace detail {
namespace {

// 2^63 and 2^64 as doubles; both are exact.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

// The keys of one object kind differ in length or in a few characters, so a hash of the
// length and four characters spreads them well; the lookup compares the whole key anyway.
std::uint32_t hashKey(std::string_view key) {
    const std::size_t n = key.size();
    if (n == 0)
        return 0;
    const auto at = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(key[i]));
    };
    std::uint32_t hash = static_cast<std::uint32_t>(n) * 0x9E3779B1u;
    hash ^= at(0) * 0x85EBCA6Bu;
    hash ^= at(n - 1) * 0xC2B2AE35u;
    hash ^= at(n / 2) * 0x27D4EB2Fu;
    hash ^= at(n / 3) * 0x165667B1u;
    return hash ^ (hash >> 15);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number from the decimal text of a JSON number, exactly; none for a fraction, a
// negative value or one above 2^64 - 1.
std::optional<std::uint64_t> wholeFromText(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    std::string digits;
    std::int64_t fractionLength = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        digits += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            digits += text[i];
            ++fractionLength;
        }
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        for (; i < text.size() && isDigit(text[i]); ++i) {
            // Saturate: no whole number of 20 digits needs more.
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != text.size() || digits.empty())
        return std::nullopt;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return 0;  // zero, also written "-0.0"
    if (negative)
        return std::nullopt;
    std::size_t end = digits.size();
    std::int64_t scale = exponent - fractionLength;
    while (end > firstSignificant && digits[end - 1] == '0') {
        --end;
        ++scale;
    }
    if (scale < 0)
        return std::nullopt;
    const std::int64_t significant = static_cast<std::int64_t>(end - firstSignificant);
    if (significant + scale > 20)
        return std::nullopt;
    std::uint64_t result = 0;
    for (std::size_t k = firstSignificant; k < end; ++k) {
        const std::optional<std::uint64_t> shifted = checkedMul(result, 10u);
        if (!shifted)
            return std::nullopt;
        const std::optional<std::uint64_t> next =
            checkedAdd(*shifted, static_cast<std::uint64_t>(digits[k] - '0'));
        if (!next)
            return std::nullopt;
        result = *next;
    }
    for (std::int64_t k = 0; k < scale; ++k) {
        const std::optional<std::uint64_t> shifted = checkedMul(result, 10u);
        if (!shifted)
            return std::nullopt;
        result = *shifted;
    }
    return result;
}

std::uint8_t colorComponent(const JSONValue& value) {
    if (const bool* flag = value.getBool())
        return *flag ? 1 : 0;
    const JSONNumber& number = *value.getNumber();
    switch (number.kind()) {
        case JSONNumber::Kind::signedInteger: {
            const std::int64_t v = *number.asInt64();
            return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
        }
        case JSONNumber::Kind::unsignedInteger:
            // A tree built in memory may hold small unsigned values too.
            return static_cast<std::uint8_t>(std::min<std::uint64_t>(*number.asUInt64(), 255));
        case JSONNumber::Kind::floating: {
            const double v = number.asDouble();
            if (!(v > 0))
                return 0;
            if (v >= 255)
                return 255;
            return static_cast<std::uint8_t>(v);
        }
    }
    return 0;
}

}  // namespace

KeyTable::KeyTable(std::span<const std::string_view> keys) : keys_(keys.begin(), keys.end()) {
    const std::size_t size = std::max<std::size_t>(32, std::bit_ceil(keys_.size() * 4));
    slots_.assign(size, 0);
    mask_ = static_cast<std::uint32_t>(size - 1);
    for (std::size_t position = 0; position < keys_.size(); ++position) {
        std::uint32_t slot = hashKey(keys_[position]) & mask_;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<std::uint16_t>(position + 1);
    }
}

int KeyTable::find(std::string_view key) const {
    std::uint32_t slot = hashKey(key) & mask_;
    while (true) {
        const std::uint16_t entry = slots_[slot];
        if (entry == 0)
            return -1;
        if (keys_[entry - 1] == key)
            return entry - 1;
        slot = (slot + 1) & mask_;
    }
}

namespace {

// `value` as an array whose every element satisfies `accept`; otherwise null.
template <class Accept>
const JSONArray* arrayWhere(const JSONValue* value, Accept accept) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return nullptr;
    for (const JSONValue& element : *array) {
        if (!accept(element))
            return nullptr;
    }
    return array;
}

}  // namespace

const JSONArray* numberArray(const JSONValue* value) {
    return arrayWhere(value, [](const JSONValue& element) { return isNumeric(&element); });
}

const JSONArray* arrayOfNumberArrays(const JSONValue* value) {
    return arrayWhere(value,
                      [](const JSONValue& element) { return numberArray(&element) != nullptr; });
}

const JSONArray* objectArray(const JSONValue* value) {
    return arrayWhere(value, [](const JSONValue& element) { return element.isObject(); });
}

std::optional<std::int64_t> toInt64(const JSONValue* value) {
    if (value == nullptr)
        return std::nullopt;
    if (const bool* flag = value->getBool())
        return *flag ? 1 : 0;
    const JSONNumber* number = value->getNumber();
    if (number == nullptr)
        return std::nullopt;
    switch (number->kind()) {
        case JSONNumber::Kind::signedInteger:
            return *number->asInt64();
        case JSONNumber::Kind::unsignedInteger:
            // Only values above the signed range are stored unsigned.
            return number->asInt64().value_or(std::numeric_limits<std::int64_t>::max());
        case JSONNumber::Kind::floating: {
            const double v = number->asDouble();
            if (std::isnan(v))
                return 0;
            if (v <= -twoTo63)
                return std::numeric_limits<std::int64_t>::min();
            if (v >= twoTo63)
                return std::numeric_limits<std::int64_t>::max();
            return static_cast<std::int64_t>(v);
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> toUInt64(const JSONValue* value) {
    if (value == nullptr)
        return std::nullopt;
    if (const bool* flag = value->getBool())
        return *flag ? 1 : 0;
    const JSONNumber* number = value->getNumber();
    if (number == nullptr)
        return std::nullopt;
    if (number->isInteger())
        return number->asUInt64();
    const double v = std::trunc(number->asDouble());
    if (!(v >= 0) || v >= twoTo64)
        return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

std::optional<std::uint32_t> toUInt32(const JSONValue* value) {
    const std::optional<std::uint64_t> wide = toUInt64(value);
    if (!wide || *wide > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*wide);
}

std::optional<double> toDouble(const JSONValue* value) {
    if (value == nullptr)
        return std::nullopt;
    if (const JSONNumber* number = value->getNumber()) {
        // A number read from a document was converted from its decimal text to the nearest
        // double already; an integer converts to its nearest double here. The writer gives
        // minus zero as "-0", which reads as the integer 0: its sign is in the text alone.
        if (number->kind() == JSONNumber::Kind::signedInteger && *number->asInt64() == 0 &&
            !number->text().empty() && number->text().front() == '-') {
            return -0.0;
        }
        return number->asDouble();
    }
    if (const bool* flag = value->getBool())
        return *flag ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::uint64_t> toUnsignedExact(const JSONValue* value) {
    if (value == nullptr)
        return std::nullopt;
    if (const bool* flag = value->getBool())
        return *flag ? 1 : 0;
    const JSONNumber* number = value->getNumber();
    if (number == nullptr)
        return std::nullopt;
    if (number->isInteger())
        return number->asUInt64();
    if (!number->text().empty())
        return wholeFromText(number->text());
    // A double made in memory: exact when it is whole and in range.
    return number->asUInt64();
}

bool readBool(const JSONValue* value, bool fallback) {
    if (value == nullptr)
        return fallback;
    if (const bool* flag = value->getBool())
        return *flag;
    if (const JSONNumber* number = value->getNumber()) {
        switch (number->kind()) {
            case JSONNumber::Kind::signedInteger:
                return *number->asInt64() != 0;
            case JSONNumber::Kind::unsignedInteger:
                return *number->asUInt64() != 0;
            case JSONNumber::Kind::floating:
                return number->asDouble() != 0.0;
        }
    }
    return fallback;
}

std::optional<bool> readStrictBool(const JSONValue* value) {
    if (value == nullptr)
        return std::nullopt;
    if (const bool* flag = value->getBool())
        return *flag;
    if (const JSONNumber* number = value->getNumber()) {
        const double v = number->asDouble();
        if (v == 0.0)
            return false;
        if (v == 1.0)
            return true;
    }
    return std::nullopt;
}

std::optional<std::string> readOptionalString(const JSONValue* value) {
    if (const std::string* text = readString(value))
        return *text;
    return std::nullopt;
}

std::string readStringOr(const JSONValue* value, std::string_view fallback) {
    if (const std::string* text = readString(value))
        return *text;
    return std::string(fallback);
}

std::optional<QVXColor> readColor(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr || array->size() != 3)
        return std::nullopt;
    for (const JSONValue& component : *array) {
        if (!isNumeric(&component))
            return std::nullopt;
    }
    return QVXColor{colorComponent((*array)[0]), colorComponent((*array)[1]),
                    colorComponent((*array)[2])};
}

std::span<const JSONValue> readObjectArray(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return {};
    for (const JSONValue& element : *array) {
        if (!element.isObject())
            return {};
    }
    return *array;
}

std::vector<std::int64_t> readIntArray(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return {};
    std::vector<std::int64_t> result;
    result.reserve(array->size());
    for (const JSONValue& element : *array) {
        const std::optional<std::int64_t> integer = toInt64(&element);
        if (!integer)
            return {};
        result.push_back(*integer);
    }
    return result;
}

std::optional<std::vector<double>> readNumberList(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return std::nullopt;
    std::vector<double> result;
    result.reserve(array->size());
    for (const JSONValue& element : *array) {
        const std::optional<double> number = toDouble(&element);
        if (!number)
            return std::nullopt;
        result.push_back(*number);
    }
    return result;
}

std::optional<std::vector<std::string>> readStringList(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return std::nullopt;
    std::vector<std::string> result;
    result.reserve(array->size());
    for (const JSONValue& element : *array) {
        const std::string* text = element.getString();
        if (text == nullptr)
            return std::nullopt;
        result.push_back(*text);
    }
    return result;
}

std::optional<std::map<std::string, std::string>> readStringMap(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    std::map<std::string, std::string> result;
    for (const JSONObject::Member& member : *object) {
        const std::string* text = member.second.getString();
        if (text == nullptr)
            return std::nullopt;
        result.emplace(member.first, *text);
    }
    return result;
}

std::optional<double> readGain(const JSONValue* value) {
    if (const std::string* text = readString(value)) {
        if (*text == "-inf")
            return -std::numeric_limits<double>::infinity();
        return std::nullopt;
    }
    return toDouble(value);
}

JSONValue toJSON(const QVXColor& color) {
    JSONArray components;
    components.reserve(3);
    components.emplace_back(toJSON(static_cast<std::int64_t>(color.r)));
    components.emplace_back(toJSON(static_cast<std::int64_t>(color.g)));
    components.emplace_back(toJSON(static_cast<std::int64_t>(color.b)));
    return components;
}

JSONValue gainToJSON(double value) {
    if (value <= -std::numeric_limits<double>::infinity())
        return JSONValue("-inf");
    return toJSON(value);
}

JSONValue toJSON(const std::vector<double>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const double value : values)
        array.emplace_back(toJSON(value));
    return array;
}

JSONValue toJSON(const std::vector<std::string>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const std::string& value : values)
        array.emplace_back(value);
    return array;
}

const JSONObject* objectAt(const JSONValue* value) {
    return value != nullptr ? value->getObject() : nullptr;
}

std::optional<std::int64_t> exactInt64(const JSONValue& value) {
    const JSONNumber* number = value.getNumber();
    return number != nullptr ? number->asInt64() : std::nullopt;
}

std::optional<std::uint64_t> exactUInt64(const JSONValue& value) {
    const JSONNumber* number = value.getNumber();
    return number != nullptr ? number->asUInt64() : std::nullopt;
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
