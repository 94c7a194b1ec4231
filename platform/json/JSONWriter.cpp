#include "platform/json/JSONWriter.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/CheckedArithmetic.hpp"
#include "platform/json/UTF8Validation.hpp"

namespace mavrelund {

namespace {

// The output text, written through a raw cursor: one capacity check per piece instead of
// one per character. The storage grows with realloc, which moves large blocks by remapping
// their pages rather than copying and clearing them; the text is copied out once at the end.
class OutputBuffer {
  public:
    OutputBuffer() { grow(initialCapacity); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Room for `count` more bytes at the returned cursor; `commit` says how far was written.
    char* reserve(std::size_t count) {
        if (static_cast<std::size_t>(end_ - cursor_) < count)
            grow(count);
        return cursor_;
    }
    void commit(char* cursor) { cursor_ = cursor; }

    void put(char c) {
        reserve(1);
        *cursor_++ = c;
    }
    void append(const char* data, std::size_t count) {
        char* at = reserve(count);
        std::memcpy(at, data, count);
        cursor_ = at + count;
    }

    const char* data() const { return storage_.get(); }
    std::size_t size() const { return static_cast<std::size_t>(cursor_ - storage_.get()); }

  private:
    static constexpr std::size_t initialCapacity = 4096;

    struct Free {
        void operator()(char* p) const { std::free(p); }
    };

    void grow(std::size_t count) {
        const std::size_t used = static_cast<std::size_t>(cursor_ - storage_.get());
        const std::size_t capacity = static_cast<std::size_t>(end_ - storage_.get());
        const std::optional<std::size_t> wanted = checkedAdd(used, count);
        if (!wanted)
            throw std::bad_alloc();
        const std::size_t newCapacity =
            std::max(*wanted, capacity <= SIZE_MAX / 2 ? capacity * 2 : SIZE_MAX);
        char* grown = static_cast<char*>(std::realloc(storage_.get(), newCapacity));
        if (grown == nullptr)
            throw std::bad_alloc();
        static_cast<void>(storage_.release());
        storage_.reset(grown);
        cursor_ = grown + used;
        end_ = grown + newCapacity;
    }

    std::unique_ptr<char, Free> storage_;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
};

// Byte order of UTF-8 keys, which is code-point order; the first bytes usually decide.
bool keyLess(const std::string& a, const std::string& b) {
    if (!a.empty() && !b.empty() && a.front() != b.front())
        return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
    return a < b;
}

class TreeWriter {
  public:
    explicit TreeWriter(const JSONWriteOptions& options) : options_(options) {
        for (unsigned c = 0; c < 0x20; ++c)
            escaped_[c] = true;
        escaped_['"'] = true;
        escaped_['\\'] = true;
        escaped_['/'] = options.escapeSlashes;
        for (unsigned c = 0x80; c < 0x100; ++c)
            escaped_[c] = true;  // not an escape: the start of a sequence to check
    }

    // Walks the tree with an explicit stack, so depth costs heap, not call stack.
    const OutputBuffer& write(const JSONValue& root) {
        begin(root);
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            if (frame.next == frame.count) {
                const bool isObject = frame.object != nullptr;
                order_.resize(frame.orderStart);
                frames_.pop_back();
                if (options_.pretty)
                    newline(frames_.size());
                out_.put(isObject ? '}' : ']');
                continue;
            }
            if (frame.next > 0)
                out_.put(',');
            if (options_.pretty)
                newline(frames_.size());
            const JSONValue* child = nullptr;
            if (frame.object != nullptr) {
                const JSONObject::Member& member = frame.sorted
                                                       ? *order_[frame.orderStart + frame.next]
                                                       : frame.object->members()[frame.next];
                writeString(member.first);
                if (options_.pretty)
                    out_.append(" : ", 3);
                else
                    out_.put(':');
                child = &member.second;
            } else {
                child = &(*frame.array)[frame.next];
            }
            ++frame.next;
            begin(*child);  // may push, so `frame` is not used past here
        }
        return out_;
    }

  private:
    struct Frame {
        const JSONArray* array = nullptr;
        const JSONObject* object = nullptr;
        std::size_t next = 0;
        std::size_t count = 0;
        std::size_t orderStart = 0;
        // Members are written through `order_` rather than in the object's own order.
        bool sorted = false;
    };

    // Writes a scalar whole, or opens a container and pushes it.
    void begin(const JSONValue& value) {
        switch (value.kind()) {
            case JSONValue::Kind::null:
                out_.append("null", 4);
                return;
            case JSONValue::Kind::boolean:
                if (*value.getBool())
                    out_.append("true", 4);
                else
                    out_.append("false", 5);
                return;
            case JSONValue::Kind::number:
                writeNumber(*value.getNumber());
                return;
            case JSONValue::Kind::string:
                writeString(*value.getString());
                return;
            case JSONValue::Kind::array: {
                const JSONArray& array = *value.getArray();
                if (array.empty()) {
                    out_.append("[]", 2);
                    return;
                }
                out_.put('[');
                for (const JSONValue& element : array)
                    prefetchChildren(element);
                frames_.push_back(Frame{&array, nullptr, 0, array.size(), order_.size(), false});
                return;
            }
            case JSONValue::Kind::object: {
                const JSONObject& object = *value.getObject();
                if (object.empty()) {
                    out_.append("{}", 2);
                    return;
                }
                out_.put('{');
                const std::size_t orderStart = order_.size();
                bool sorted = false;
                for (const JSONObject::Member& member : object)
                    prefetchChildren(member.second);
                if (options_.sortedKeys && !inKeyOrder(object)) {
                    for (const JSONObject::Member& member : object)
                        order_.push_back(&member);
                    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(orderStart),
                              order_.end(),
                              [](const JSONObject::Member* a, const JSONObject::Member* b) {
                                  return keyLess(a->first, b->first);
                              });
                    sorted = true;
                }
                frames_.push_back(Frame{nullptr, &object, 0, object.size(), orderStart, sorted});
                return;
            }
        }
    }

    // The tree's containers lie scattered over the heap; asking for their storage as soon
    // as the parent opens overlaps the cache misses instead of taking them one by one.
    static void prefetchChildren(const JSONValue& value) {
        if (const JSONObject* object = value.getObject()) {
            __builtin_prefetch(object->members().data());
        } else if (const JSONArray* array = value.getArray()) {
            __builtin_prefetch(array->data());
        }
    }

    // Keys are unique, so members already in ascending order need no sorting.
    static bool inKeyOrder(const JSONObject& object) {
        const std::vector<JSONObject::Member>& members = object.members();
        for (std::size_t i = 1; i < members.size(); ++i) {
            if (!keyLess(members[i - 1].first, members[i].first))
                return false;
        }
        return true;
    }

    void writeNumber(const JSONNumber& number) {
        constexpr std::size_t room = 32;
        char* at = out_.reserve(room);
        std::to_chars_result result{};
        switch (number.kind()) {
            case JSONNumber::Kind::signedInteger:
                result = std::to_chars(at, at + room, number.asInt64().value_or(0));
                break;
            case JSONNumber::Kind::unsignedInteger:
                result = std::to_chars(at, at + room, number.asUInt64().value_or(0));
                break;
            case JSONNumber::Kind::floating: {
                const double value = number.asDouble();
                if (!std::isfinite(value)) {
                    throw JSONWriteError(JSONWriteError::Kind::nonFiniteNumber);
                }
                result = std::to_chars(at, at + room, value);
                break;
            }
        }
        out_.commit(result.ptr);
    }

    void writeString(const std::string& text) {
        static constexpr char hex[] = "0123456789abcdef";
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t n = text.size();
        // Plain text is copied in runs; an escape takes at most six bytes per input byte,
        // but is rare, so room is asked for per escape.
        char* at = out_.reserve(n + 2);
        *at++ = '"';
        std::size_t runStart = 0;
        std::size_t i = 0;
        while (i < n) {
            const unsigned char c = bytes[i];
            if (!escaped_[c]) {
                ++i;
                continue;
            }
            if (c >= 0x80) {
                const std::size_t length = detail::utf8SequenceLength(bytes, i, n);
                if (length == 0)
                    throw JSONWriteError(JSONWriteError::Kind::invalidUTF8);
                i += length;
                continue;
            }
            std::memcpy(at, bytes + runStart, i - runStart);
            at += i - runStart;
            out_.commit(at);
            // This byte becomes at most six, the rest of the text at most itself.
            at = out_.reserve(6 + (n - i) + 1);
            *at++ = '\\';
            switch (c) {
                case '"':
                    *at++ = '"';
                    break;
                case '\\':
                    *at++ = '\\';
                    break;
                case '/':
                    *at++ = '/';
                    break;
                case '\b':
                    *at++ = 'b';
                    break;
                case '\f':
                    *at++ = 'f';
                    break;
                case '\n':
                    *at++ = 'n';
                    break;
                case '\r':
                    *at++ = 'r';
                    break;
                case '\t':
                    *at++ = 't';
                    break;
                default:
                    *at++ = 'u';
                    *at++ = '0';
                    *at++ = '0';
                    *at++ = hex[c >> 4];
                    *at++ = hex[c & 0xF];
                    break;
            }
            ++i;
            runStart = i;
        }
        std::memcpy(at, bytes + runStart, n - runStart);
        at += n - runStart;
        *at++ = '"';
        out_.commit(at);
    }

    void newline(std::size_t depth) {
        const std::size_t width = depth * 2;
        char* at = out_.reserve(width + 1);
        *at++ = '\n';
        std::memset(at, ' ', width);
        out_.commit(at + width);
    }

    const JSONWriteOptions& options_;
    OutputBuffer out_;
    std::array<bool, 256> escaped_{};
    std::vector<Frame> frames_;
    std::vector<const JSONObject::Member*> order_;
};

}  // namespace

JSONWriteError::JSONWriteError(Kind kind) : Error(std::string(reasonText(kind))), kind(kind) {}

std::string_view JSONWriteError::reasonText(Kind kind) {
    switch (kind) {
        case Kind::nonFiniteNumber:
            return "non-finite number";
        case Kind::invalidUTF8:
            return "invalid UTF-8 in string";
    }
    return "non-finite number";
}

std::string JSONWriter::write(const JSONValue& value, const JSONWriteOptions& options) {
    TreeWriter writer(options);
    const OutputBuffer& out = writer.write(value);
    return std::string(out.data(), out.size());
}

Bytes JSONWriter::writeBytes(const JSONValue& value, const JSONWriteOptions& options) {
    TreeWriter writer(options);
    const OutputBuffer& out = writer.write(value);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    return Bytes(bytes, bytes + out.size());
}

}  // namespace mavrelund
