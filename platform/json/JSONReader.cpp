#include "platform/json/JSONReader.hpp"

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/json/UTF8Validation.hpp"
#include "platform/text/Hex.hpp"

namespace mavrelund {

namespace detail {

struct JSONObjectAccess {
    // `members` must already have unique keys.
    static JSONObject adopt(std::vector<JSONObject::Member>&& members) {
        JSONObject object;
        object.members_ = std::move(members);
        return object;
    }
};

}  // namespace detail

namespace {

// The document as RapidJSON's input stream. Unlike its StringStream it is bounded by the
// length rather than a terminating zero, so a zero byte inside the document is read as what
// it is instead of ending the input early.
class BoundedStream {
  public:
    using Ch = char;

    BoundedStream(const char* begin, const char* end) : begin_(begin), current_(begin), end_(end) {}

    Ch Peek() const { return current_ != end_ ? *current_ : '\0'; }
    Ch Take() { return current_ != end_ ? *current_++ : '\0'; }
    std::size_t Tell() const { return static_cast<std::size_t>(current_ - begin_); }

    // Only needed for in-place parsing, which we do not use.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

  private:
    const char* begin_;
    const char* current_;
    const char* end_;
};

}  // namespace
}  // namespace mavrelund

namespace rapidjson {
// Lets the parser work on a local copy of the stream in its inner loops.
template <>
struct StreamTraits<mavrelund::BoundedStream> {
    enum { copyOptimization = 1 };
};
}  // namespace rapidjson

namespace mavrelund {

namespace {

using Kind = JSONReadError::Kind;

struct StringProblem {
    Kind kind;
    std::size_t offset;
};

// Finds why the string ending just before `stringEnd` (the offset after its closing quote)
// decoded to text that is not UTF-8: a malformed byte sequence in the document, or a lone
// low surrogate escape (\uDC00-\uDFFF), which RapidJSON decodes into surrogate bytes.
// Only runs on the error path, over a string whose escapes RapidJSON has already checked.
StringProblem diagnoseString(std::string_view text, std::size_t stringEnd) {
    if (stringEnd < 2 || stringEnd > text.size()) {
        return {Kind::invalidUTF8, std::min(stringEnd, text.size())};
    }
    const std::size_t closing = stringEnd - 1;
    // The opening quote is the nearest earlier quote not escaped by an odd run of backslashes.
    std::size_t opening = closing;
    while (opening > 0) {
        --opening;
        if (text[opening] != '"')
            continue;
        std::size_t backslashes = 0;
        while (backslashes < opening && text[opening - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            break;
    }
    auto readHex4 = [&](std::size_t at) -> long {
        if (at + 4 > closing)
            return -1;
        long value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int digit = Hex::digitValue(text[at + k]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = opening + 1;
    while (i < closing) {
        if (bytes[i] >= 0x80) {
            const std::size_t length = detail::utf8SequenceLength(bytes, i, closing);
            if (length == 0)
                return {Kind::invalidUTF8, i};
            i += length;
        } else if (text[i] == '\\' && i + 1 < closing) {
            if (text[i + 1] != 'u') {
                i += 2;
                continue;
            }
            const long unit = readHex4(i + 2);
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return {Kind::invalidUnicodeEscape, i};
            // A high half comes with its low half, as RapidJSON has checked.
            i += (unit >= 0xD800 && unit <= 0xDBFF) ? 12 : 6;
        } else {
            ++i;
        }
    }
    return {Kind::invalidUTF8, closing};
}

// Builds the tree from RapidJSON's events on two flat stacks (values and keys) rather than
// by recursion. A container's children sit on top of the stacks until it closes, then move
// into a vector of exactly the right size.
class TreeBuilder {
  public:
    explicit TreeBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    // Values are made in place on the stack: a JSONValue move is not free.
    bool Null() { return push(nullptr); }
    bool Bool(bool value) { return push(value); }
    // With numbers read as text these are not called; they complete the handler interface.
    bool Int(int value) { return push(value); }
    bool Uint(unsigned value) { return push(value); }
    bool Int64(std::int64_t value) { return push(JSONNumber(value)); }
    bool Uint64(std::uint64_t value) { return push(JSONNumber(value)); }
    bool Double(double value) { return push(value); }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        std::optional<JSONNumber> number = JSONNumber::fromText(std::string_view(text, length));
        if (!number)
            return fail(Kind::invalidNumber);
        // A double cannot carry the value, and the tree could not be written back.
        if (number->isFloating() && !std::isfinite(number->asDouble())) {
            return fail(Kind::numberOutOfRange);
        }
        return push(std::move(*number));
    }

    // RapidJSON copies strings byte for byte; their encoding is checked here, on the
    // decoded text, which is much faster than its own check of each character. The
    // decoded text also shows lone low surrogate escapes, which RapidJSON lets through.
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!detail::isValidUTF8(std::string_view(text, length)))
            return failString();
        return push(std::string_view(text, length));
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!detail::isValidUTF8(std::string_view(text, length)))
            return failString();
        keys_.emplace_back(text, length);
        return true;
    }

    bool StartObject() { return open(); }
    bool StartArray() { return open(); }

    bool EndArray(rapidjson::SizeType) {
        if (frames_.empty())
            return fail(Kind::invalidValue);
        const Frame frame = frames_.back();
        frames_.pop_back();
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart);
        JSONArray array;
        array.reserve(values_.size() - frame.valueStart);
        array.insert(array.end(), std::make_move_iterator(first),
                     std::make_move_iterator(values_.end()));
        values_.erase(first, values_.end());
        values_.emplace_back(std::move(array));
        return true;
    }

    bool EndObject(rapidjson::SizeType) {
        if (frames_.empty())
            return fail(Kind::invalidValue);
        const Frame frame = frames_.back();
        frames_.pop_back();
        const std::size_t count = values_.size() - frame.valueStart;
        if (keys_.size() - frame.keyStart != count)
            return fail(Kind::invalidValue);
        std::vector<JSONObject::Member> members;
        members.reserve(count);
        if (keysAscending(frame, count)) {
            // Strictly ascending keys are unique: the usual case, as writers sort them.
            for (std::size_t i = 0; i < count; ++i) {
                members.emplace_back(std::move(keys_[frame.keyStart + i]),
                                     std::move(values_[frame.valueStart + i]));
            }
        } else if (count <= linearLimit) {
            collectSmall(frame, count, members);
        } else {
            collectLarge(frame, count, members);
        }
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(frame.keyStart), keys_.end());
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(frame.valueStart),
                      values_.end());
        values_.emplace_back(detail::JSONObjectAccess::adopt(std::move(members)));
        return true;
    }

    Kind failure() const { return failure_; }
    // The failure is in the string just read; diagnoseString tells what and where.
    bool failedOnString() const { return failedOnString_; }

    JSONValue takeResult() {
        // RapidJSON reports success only after exactly one complete root value.
        if (values_.size() != 1 || !frames_.empty())
            return JSONValue();
        return std::move(values_.front());
    }

  private:
    struct Frame {
        std::size_t valueStart;
        std::size_t keyStart;
    };

    // Objects up to this size find duplicate keys by comparing with every earlier key;
    // larger ones sort their keys, which keeps hostile objects at n log n.
    static constexpr std::size_t linearLimit = 16;

    template <typename T>
    bool push(T&& value) {
        values_.emplace_back(std::forward<T>(value));
        return true;
    }

    bool open() {
        if (frames_.size() >= maxDepth_)
            return fail(Kind::nestingTooDeep);
        frames_.push_back(Frame{values_.size(), keys_.size()});
        return true;
    }

    bool fail(Kind kind) {
        failure_ = kind;
        return false;
    }

    bool failString() {
        failedOnString_ = true;
        return fail(Kind::invalidUTF8);
    }

    bool keysAscending(const Frame& frame, std::size_t count) const {
        const std::string* keys = keys_.data() + frame.keyStart;
        for (std::size_t i = 1; i < count; ++i) {
            const std::string& previous = keys[i - 1];
            const std::string& key = keys[i];
            // The first bytes usually decide; std::string compares bytes as unsigned char.
            if (!previous.empty() && !key.empty() && previous.front() != key.front()) {
                if (static_cast<unsigned char>(previous.front()) >
                    static_cast<unsigned char>(key.front()))
                    return false;
                continue;
            }
            if (!(previous < key))
                return false;
        }
        return true;
    }

    void collectSmall(const Frame& frame, std::size_t count,
                      std::vector<JSONObject::Member>& members) {
        for (std::size_t i = 0; i < count; ++i) {
            std::string& key = keys_[frame.keyStart + i];
            JSONValue& value = values_[frame.valueStart + i];
            auto existing =
                std::find_if(members.begin(), members.end(),
                             [&](const JSONObject::Member& m) { return m.first == key; });
            if (existing != members.end()) {
                existing->second = std::move(value);
            } else {
                members.emplace_back(std::move(key), std::move(value));
            }
        }
    }

    void collectLarge(const Frame& frame, std::size_t count,
                      std::vector<JSONObject::Member>& members) {
        const std::string* keys = keys_.data() + frame.keyStart;
        order_.resize(count);
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        // Equal keys end up adjacent, in document order.
        std::sort(order_.begin(), order_.end(), [keys](std::size_t a, std::size_t b) {
            const int c = keys[a].compare(keys[b]);
            return c < 0 || (c == 0 && a < b);
        });
        // Each key keeps the position of its first appearance and the value of its last.
        constexpr std::size_t dropped = std::numeric_limits<std::size_t>::max();
        source_.assign(count, dropped);
        for (std::size_t group = 0; group < count;) {
            std::size_t next = group + 1;
            while (next < count && keys[order_[next]] == keys[order_[group]])
                ++next;
            source_[order_[group]] = order_[next - 1];
            group = next;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (source_[i] == dropped)
                continue;
            members.emplace_back(std::move(keys_[frame.keyStart + i]),
                                 std::move(values_[frame.valueStart + source_[i]]));
        }
    }

    std::size_t maxDepth_;
    std::vector<JSONValue> values_;
    std::vector<std::string> keys_;
    std::vector<Frame> frames_;
    std::vector<std::size_t> order_;   // scratch for large objects
    std::vector<std::size_t> source_;  // scratch for large objects
    Kind failure_ = Kind::invalidValue;
    bool failedOnString_ = false;
};

Kind kindForError(rapidjson::ParseErrorCode code, std::size_t offset, std::string_view text,
                  const TreeBuilder& builder) {
    const bool atEnd = offset >= text.size();
    switch (code) {
        case rapidjson::kParseErrorDocumentEmpty:
        case rapidjson::kParseErrorValueInvalid:
            return atEnd ? Kind::unexpectedEnd : Kind::invalidValue;
        case rapidjson::kParseErrorObjectMissName:
            return atEnd ? Kind::unexpectedEnd : Kind::expectedKey;
        case rapidjson::kParseErrorObjectMissColon:
            return atEnd ? Kind::unexpectedEnd : Kind::expectedColon;
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return atEnd ? Kind::unexpectedEnd : Kind::expectedCommaOrBrace;
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return atEnd ? Kind::unexpectedEnd : Kind::expectedCommaOrBracket;
        case rapidjson::kParseErrorStringMissQuotationMark:
            // Short of the end, RapidJSON stops on a zero byte inside the string.
            return atEnd ? Kind::unexpectedEnd : Kind::controlCharacter;
        case rapidjson::kParseErrorStringEscapeInvalid:
            if (atEnd)
                return Kind::unexpectedEnd;
            // RapidJSON reports raw control characters as bad escapes.
            if (static_cast<unsigned char>(text[offset]) < 0x20)
                return Kind::controlCharacter;
            if (offset + 1 >= text.size())
                return Kind::unexpectedEnd;
            return Kind::invalidEscape;
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return Kind::invalidUnicodeEscape;
        case rapidjson::kParseErrorStringInvalidEncoding:
            return Kind::invalidUTF8;
        case rapidjson::kParseErrorNumberTooBig:
            return Kind::numberOutOfRange;
        case rapidjson::kParseErrorNumberMissFraction:
        case rapidjson::kParseErrorNumberMissExponent:
            return Kind::invalidNumber;
        case rapidjson::kParseErrorDocumentRootNotSingular:
            return Kind::trailingData;
        case rapidjson::kParseErrorTermination:
            return builder.failure();
        default:
            return atEnd ? Kind::unexpectedEnd : Kind::invalidValue;
    }
}

bool isJSONWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <unsigned Flags>
rapidjson::ParseResult run(BoundedStream& stream, TreeBuilder& builder) {
    rapidjson::Reader reader;
    return reader.Parse<Flags>(stream, builder);
}

}  // namespace

JSONReadError::JSONReadError(Kind kind, std::size_t offset)
    : Error(std::string(reasonText(kind)) + " at byte " + std::to_string(offset)),
      kind(kind),
      offset(offset),
      reason(reasonText(kind)) {}

std::string_view JSONReadError::reasonText(Kind kind) {
    switch (kind) {
        case Kind::unexpectedEnd:
            return "unexpected end of input";
        case Kind::invalidValue:
            return "invalid value";
        case Kind::expectedKey:
            return "expected a string key";
        case Kind::expectedColon:
            return "expected ':'";
        case Kind::expectedCommaOrBrace:
            return "expected ',' or '}'";
        case Kind::expectedCommaOrBracket:
            return "expected ',' or ']'";
        case Kind::invalidEscape:
            return "invalid escape";
        case Kind::invalidUnicodeEscape:
            return "invalid Unicode escape";
        case Kind::controlCharacter:
            return "unescaped control character in string";
        case Kind::invalidUTF8:
            return "invalid UTF-8";
        case Kind::invalidNumber:
            return "invalid number";
        case Kind::numberOutOfRange:
            return "number out of range";
        case Kind::nestingTooDeep:
            return "nesting too deep";
        case Kind::trailingData:
            return "unexpected data after value";
        case Kind::documentTooLarge:
            return "document too large";
    }
    return "invalid value";
}

JSONValue JSONReader::parse(std::string_view text, const JSONReadOptions& options) {
    // RapidJSON measures strings in 32 bits; a longer document could have one cut short.
    if (text.size() >= std::numeric_limits<rapidjson::SizeType>::max()) {
        throw JSONReadError(Kind::documentTooLarge, 0);
    }
    // No kParseValidateEncodingFlag: TreeBuilder checks the encoding of every string.
    constexpr unsigned baseFlags = rapidjson::kParseIterativeFlag |
                                   rapidjson::kParseNumbersAsStringsFlag |
                                   rapidjson::kParseStopWhenDoneFlag;
    BoundedStream stream(text.data(), text.data() + text.size());
    TreeBuilder builder(options.maxDepth);
    const rapidjson::ParseResult result =
        options.allowTrailingCommas
            ? run<baseFlags | rapidjson::kParseTrailingCommasFlag>(stream, builder)
            : run<baseFlags>(stream, builder);
    if (result.IsError()) {
        if (result.Code() == rapidjson::kParseErrorTermination && builder.failedOnString()) {
            const StringProblem problem = diagnoseString(text, result.Offset());
            throw JSONReadError(problem.kind, problem.offset);
        }
        throw JSONReadError(kindForError(result.Code(), result.Offset(), text, builder),
                            result.Offset());
    }
    // The parser stops after the root value; only whitespace may follow it.
    std::size_t position = stream.Tell();
    while (position < text.size() && isJSONWhitespace(text[position]))
        ++position;
    if (position != text.size())
        throw JSONReadError(Kind::trailingData, position);
    return builder.takeResult();
}

}  // namespace mavrelund
