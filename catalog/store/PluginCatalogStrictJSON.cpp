#include "catalog/store/PluginCatalogStrictJSON.hpp"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "catalog/store/PluginCatalogFailure.hpp"
#include "platform/json/UTF8Validation.hpp"
#include "platform/text/TextKey.hpp"

namespace mavrelund {

namespace {

using Code = PluginCatalogErrorCode;

[[noreturn]] void fail(Code code, const char* detail = "") {
    throw PluginCatalogFailure(code, detail);
}

// `count` > `limit` for an inclusive limit that may be negative.
bool exceeds(std::size_t count, std::int64_t limit) {
    return limit < 0 || count > static_cast<std::uint64_t>(limit);
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isASCII(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

bool startsWithByteOrderMark(const unsigned char* s, std::size_t n) {
    return n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
}

void appendUTF8(std::string& out, std::uint32_t scalar) {
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

// The member names of one object being read, by identity. Names that are all ASCII are their
// own keys and are compared in place; the first other name switches to a list of keys, and
// a large object to a hash set, so that neither the common case nor a hostile wide object is
// slow.
class NameIndex {
  public:
    // True when `name` collides with a name already in `object`; otherwise records it.
    bool collides(const std::string& name, const JSONObject& object) {
        const bool ascii = isASCII(name);
        if (allASCII_ && ascii && !hashed_) {
            for (const auto& member : object.members())
                if (member.first == name)
                    return true;
            if (object.size() + 1 > linearLimit) {
                hashed_ = true;
                for (const auto& member : object.members())
                    set_.insert(member.first);
                set_.insert(name);
            }
            return false;
        }
        std::string key = ascii ? name : TextKey(name).text();
        if (allASCII_) {
            allASCII_ = false;
            if (!hashed_) {
                keys_.reserve(object.size() + 1);
                for (const auto& member : object.members())
                    keys_.push_back(member.first);
            }
        }
        if (hashed_)
            return !set_.insert(std::move(key)).second;
        for (const std::string& existing : keys_)
            if (existing == key)
                return true;
        keys_.push_back(std::move(key));
        if (keys_.size() > linearLimit) {
            hashed_ = true;
            set_.insert(keys_.begin(), keys_.end());
            keys_.clear();
        }
        return false;
    }

  private:
    static constexpr std::size_t linearLimit = 32;

    bool allASCII_ = true;
    bool hashed_ = false;
    std::vector<std::string> keys_;
    std::unordered_set<std::string> set_;
};

// One parse: the input, the limits and the position, local to the call.
class Parser {
  public:
    Parser(const unsigned char* bytes, std::size_t size, const PluginCatalogJSONLimits& limits)
        : s_(bytes), n_(size), limits_(limits) {}

    CatalogJSON document() {
        CatalogJSON result = value(0);
        skipWhiteSpace();
        if (pos_ < n_)
            fail(Code::invalidJSON, "trailing data");
        return result;
    }

  private:
    void skipWhiteSpace() {
        while (pos_ < n_) {
            const unsigned char c = s_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++pos_;
        }
    }

    CatalogJSON value(std::int64_t depth) {
        if (depth > limits_.depth)
            fail(Code::resourceLimit, "depth");
        skipWhiteSpace();
        if (pos_ >= n_)
            fail(Code::invalidJSON, "EOF");
        switch (s_[pos_]) {
            case '"':
                ++pos_;
                return CatalogJSON(string());
            case '[':
                ++pos_;
                return array(depth);
            case '{':
                ++pos_;
                return object(depth);
            case 't':
                literal("true");
                return CatalogJSON(true);
            case 'f':
                literal("false");
                return CatalogJSON(false);
            case 'n':
                literal("null");
                return CatalogJSON();
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return number();
            default:
                fail(Code::invalidJSON, "token");
        }
    }

    void literal(const char* text) {
        const std::size_t length = std::strlen(text);
        if (n_ - pos_ < length || std::memcmp(s_ + pos_, text, length) != 0)
            fail(Code::invalidJSON, text);
        pos_ += length;
    }

    CatalogJSON array(std::int64_t depth) {
        skipWhiteSpace();
        if (pos_ < n_ && s_[pos_] == ']') {
            ++pos_;
            return CatalogJSON(JSONArray{});
        }
        if (limits_.arrayItems == 0)
            fail(Code::resourceLimit, "array");
        JSONArray items;
        for (;;) {
            items.push_back(value(depth + 1));
            skipWhiteSpace();
            if (pos_ >= n_)
                fail(Code::invalidJSON);
            const unsigned char c = s_[pos_];
            if (c == ',') {
                ++pos_;
                if (static_cast<std::int64_t>(items.size()) >= limits_.arrayItems)
                    fail(Code::resourceLimit, "array");
                continue;
            }
            if (c == ']') {
                ++pos_;
                return CatalogJSON(std::move(items));
            }
            fail(Code::invalidJSON);
        }
    }

    CatalogJSON object(std::int64_t depth) {
        skipWhiteSpace();
        if (pos_ < n_ && s_[pos_] == '}') {
            ++pos_;
            return CatalogJSON(JSONObject{});
        }
        if (limits_.objectFields == 0)
            fail(Code::resourceLimit, "object");
        JSONObject members;
        NameIndex names;
        for (;;) {
            skipWhiteSpace();
            if (pos_ >= n_ || s_[pos_] != '"')
                fail(Code::invalidJSON, "key");
            ++pos_;
            std::string name = string();
            if (names.collides(name, members))
                throw PluginCatalogFailure(Code::duplicateKey, std::move(name));
            skipWhiteSpace();
            if (pos_ >= n_ || s_[pos_] != ':')
                fail(Code::invalidJSON);
            ++pos_;
            CatalogJSON member = value(depth + 1);
            members.appendUnique(std::move(name), std::move(member));
            skipWhiteSpace();
            if (pos_ >= n_)
                fail(Code::invalidJSON);
            const unsigned char c = s_[pos_];
            if (c == ',') {
                ++pos_;
                if (static_cast<std::int64_t>(members.size()) >= limits_.objectFields)
                    fail(Code::resourceLimit, "object");
                continue;
            }
            if (c == '}') {
                ++pos_;
                return CatalogJSON(std::move(members));
            }
            fail(Code::invalidJSON);
        }
    }

    // After the opening quotation mark.
    std::string string() {
        const std::size_t start = pos_;
        std::size_t i = start;
        while (i < n_) {
            const unsigned char c = s_[i];
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++i;
        }
        if (i < n_ && s_[i] == '"') {
            const std::size_t length = i - start;
            if (exceeds(length, limits_.stringBytes))
                fail(Code::resourceLimit, "string");
            if (!(length > 2 && startsWithByteOrderMark(s_ + start, length))) {
                pos_ = i + 1;
                // The whole input is already known to be valid UTF-8.
                return std::string(reinterpret_cast<const char*>(s_ + start), length);
            }
        }
        return escapedString(start);
    }

    std::string escapedString(std::size_t start) {
        std::string buffer;
        pos_ = start;
        for (;;) {
            // A run of plain bytes at once: the limit would have been crossed inside it.
            std::size_t run = pos_;
            while (run < n_) {
                const unsigned char c = s_[run];
                if (c == '"' || c == '\\' || c < 0x20)
                    break;
                ++run;
            }
            if (run > pos_) {
                if (exceeds(buffer.size() + (run - pos_), limits_.stringBytes))
                    fail(Code::resourceLimit, "string");
                buffer.append(reinterpret_cast<const char*>(s_ + pos_), run - pos_);
                pos_ = run;
            }
            if (pos_ >= n_)
                fail(Code::invalidJSON, "unterminated string");
            const unsigned char c = s_[pos_++];
            if (c == '"')
                break;
            if (c < 0x20)
                fail(Code::invalidJSON, "control");
            // A backslash.
            if (pos_ >= n_)
                fail(Code::invalidJSON, "escape");
            const unsigned char escape = s_[pos_++];
            switch (escape) {
                case '"':
                case '/':
                case '\\':
                    buffer.push_back(static_cast<char>(escape));
                    break;
                case 'b':
                    buffer.push_back('\b');
                    break;
                case 'f':
                    buffer.push_back('\f');
                    break;
                case 'n':
                    buffer.push_back('\n');
                    break;
                case 'r':
                    buffer.push_back('\r');
                    break;
                case 't':
                    buffer.push_back('\t');
                    break;
                case 'u':
                    appendUTF8(buffer, unicodeEscape());
                    break;
                default:
                    fail(Code::invalidJSON, "escape");
            }
            if (exceeds(buffer.size(), limits_.stringBytes))
                fail(Code::resourceLimit, "string");
        }
        if (!detail::isValidUTF8(buffer))
            fail(Code::invalidJSON, "string");
        // The strict decoding drops one leading byte-order mark.
        if (startsWithByteOrderMark(reinterpret_cast<const unsigned char*>(buffer.data()),
                                    buffer.size()))
            buffer.erase(0, 3);
        return buffer;
    }

    std::uint32_t hexQuad() {
        if (n_ - pos_ < 4)
            fail(Code::invalidJSON, "unicode");
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const unsigned char c = s_[pos_ + k];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                fail(Code::invalidJSON, "unicode");
            value = value * 16 + digit;
        }
        pos_ += 4;
        return value;
    }

    // After the "\u".
    std::uint32_t unicodeEscape() {
        const std::uint32_t unit = hexQuad();
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            fail(Code::invalidJSON, "surrogate");
        if (unit < 0xD800 || unit > 0xDBFF)
            return unit;
        if (n_ - pos_ < 2 || s_[pos_] != '\\' || s_[pos_ + 1] != 'u')
            fail(Code::invalidJSON, "surrogate");
        pos_ += 2;
        const std::uint32_t low = hexQuad();
        if (low < 0xDC00 || low > 0xDFFF)
            fail(Code::invalidJSON, "surrogate");
        return 0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00);
    }

    CatalogJSON number() {
        const std::size_t start = pos_;
        const bool negative = s_[pos_] == '-';
        if (negative)
            ++pos_;
        if (pos_ >= n_ || !isDigit(s_[pos_]))
            fail(Code::invalidJSON, "number");
        const std::size_t integerStart = pos_;
        if (s_[pos_] == '0') {
            ++pos_;
            if (pos_ < n_ && isDigit(s_[pos_]))
                fail(Code::nonCanonical, "leading zero");
        } else {
            while (pos_ < n_ && isDigit(s_[pos_]))
                ++pos_;
        }
        const std::size_t integerDigits = pos_ - integerStart;
        const bool more = pos_ < n_ && (s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E');
        if (integerDigits <= 18 && !more) {
            std::int64_t magnitude = 0;
            for (std::size_t k = integerStart; k < pos_; ++k)
                magnitude = magnitude * 10 + (s_[k] - '0');
            return CatalogJSON(JSONNumber(negative ? -magnitude : magnitude));
        }
        bool hasFractionOrExponent = false;
        if (pos_ < n_ && s_[pos_] == '.') {
            hasFractionOrExponent = true;
            ++pos_;
            const std::size_t fractionStart = pos_;
            while (pos_ < n_ && isDigit(s_[pos_]))
                ++pos_;
            const std::size_t fractionDigits = pos_ - fractionStart;
            if (fractionDigits == 0)
                fail(Code::invalidJSON, "fraction");
            if (fractionDigits >= 2 && s_[pos_ - 1] == '0')
                fail(Code::nonCanonical, "trailing fractional zero");
        }
        if (pos_ < n_ && s_[pos_] == 'E')
            fail(Code::nonCanonical, "uppercase exponent");
        if (pos_ < n_ && s_[pos_] == 'e') {
            hasFractionOrExponent = true;
            ++pos_;
            if (pos_ < n_ && (s_[pos_] == '+' || s_[pos_] == '-'))
                ++pos_;
            const std::size_t exponentStart = pos_;
            while (pos_ < n_ && isDigit(s_[pos_]))
                ++pos_;
            if (pos_ == exponentStart)
                fail(Code::invalidJSON, "exponent");
        }
        const std::string_view text(reinterpret_cast<const char*>(s_ + start), pos_ - start);
        const auto converted = PluginCatalogStrictJSON::parseDouble(text);
        if (!converted || !std::isfinite(*converted))
            fail(Code::resourceLimit, "number");
        if (hasFractionOrExponent) {
            auto number = JSONNumber::fromText(text);
            if (!number)  // not reached: the text is a JSON number
                fail(Code::invalidJSON, "number");
            return CatalogJSON(std::move(*number));
        }
        const char* first = text.data();
        const char* last = text.data() + text.size();
        std::int64_t signedValue = 0;
        if (auto [end, error] = std::from_chars(first, last, signedValue);
            error == std::errc() && end == last)
            return CatalogJSON(JSONNumber(signedValue));
        if (negative)
            fail(Code::resourceLimit, "integer");
        std::uint64_t unsignedValue = 0;
        if (auto [end, error] = std::from_chars(first, last, unsignedValue);
            error == std::errc() && end == last)
            return CatalogJSON(JSONNumber(unsignedValue));
        fail(Code::resourceLimit, "integer");
    }

    const unsigned char* s_;
    std::size_t n_;
    std::size_t pos_ = 0;
    const PluginCatalogJSONLimits& limits_;
};

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

namespace PluginCatalogStrictJSON {

CatalogJSON parse(std::span<const std::uint8_t> bytes, const PluginCatalogJSONLimits& limits) {
    if (exceeds(bytes.size(), limits.totalBytes))
        fail(Code::catalogTooLarge);
    const auto* s = bytes.data();
    std::size_t n = bytes.size();
    if (!detail::isValidUTF8(std::string_view(reinterpret_cast<const char*>(s), n)))
        fail(Code::invalidJSON, "UTF-8");
    if (startsWithByteOrderMark(s, n)) {
        s += 3;
        n -= 3;
    }
    return Parser(s, n, limits).document();
}

CatalogJSON parse(std::string_view bytes, const PluginCatalogJSONLimits& limits) {
    return parse(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size()),
                 limits);
}

void requireFields(const JSONObject& object, const std::set<std::string>& allowed,
                   const std::set<std::string>& required) {
    for (const auto& member : object.members()) {
        if (allowed.count(member.first) != 0)
            continue;
        const std::string key = catalogMemberKey(member.first);
        bool found = false;
        for (const std::string& name : allowed)
            if (catalogMemberKey(name) == key) {
                found = true;
                break;
            }
        if (!found)
            throw PluginCatalogFailure(Code::unknownField, member.first);
    }
    for (const std::string& name : required)
        if (catalogMember(object, name) == nullptr)
            fail(Code::semanticInvalid, "missing field");
}

std::optional<std::string> stringMember(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    if (member == nullptr || !member->isString())
        return std::nullopt;
    return *member->getString();
}

const JSONArray* arrayMember(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    return member == nullptr ? nullptr : member->getArray();
}

const JSONObject* objectMember(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    return member == nullptr ? nullptr : member->getObject();
}

std::optional<bool> boolMember(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    if (member == nullptr || !member->isBool())
        return std::nullopt;
    return *member->getBool();
}

std::optional<std::int64_t> int64Member(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    const JSONNumber* number = member == nullptr ? nullptr : member->getNumber();
    if (number == nullptr || number->kind() != JSONNumber::Kind::signedInteger)
        return std::nullopt;
    return number->asInt64();
}

std::optional<std::uint64_t> unsignedMember(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    const JSONNumber* number = member == nullptr ? nullptr : member->getNumber();
    if (number == nullptr || number->kind() == JSONNumber::Kind::floating)
        return std::nullopt;
    return number->asUInt64();
}

std::optional<double> doubleMember(const JSONObject& object, std::string_view name) {
    const CatalogJSON* member = catalogMember(object, name);
    const JSONNumber* number = member == nullptr ? nullptr : member->getNumber();
    if (number == nullptr)
        return std::nullopt;
    if (number->isInteger())
        return number->asDouble();
    if (number->text().empty())
        return number->asDouble();
    return parseDouble(number->text());
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    switch (text.front()) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case '\0':
            return std::nullopt;
        default:
            break;
    }
    // strtod needs a terminated copy; number texts are short.
    std::array<char, 64> small{};
    std::string large;
    const char* terminated = nullptr;
    if (text.size() < small.size()) {
        std::memcpy(small.data(), text.data(), text.size());
        terminated = small.data();
    } else {
        large.assign(text);
        terminated = large.c_str();
    }
    char* end = nullptr;
    const double value = strtod_l(terminated, &end, cLocale());
    if (end != terminated + text.size())
        return std::nullopt;
    return value;
}

}  // namespace PluginCatalogStrictJSON

}  // namespace mavrelund
