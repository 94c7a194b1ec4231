#include "platform/json/JSONWriter.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/json/UTF8Validation.hpp"

namespace mavrelund {

namespace {

class TreeWriter {
  public:
    TreeWriter(const JSONWriteOptions& options, std::string& out) : options_(options), out_(out) {
        for (unsigned c = 0; c < 0x20; ++c)
            escaped_[c] = true;
        escaped_['"'] = true;
        escaped_['\\'] = true;
        escaped_['/'] = options.escapeSlashes;
    }

    // Walks the tree with an explicit stack, so depth costs heap, not call stack.
    void write(const JSONValue& root) {
        begin(root);
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            if (frame.next == frame.count) {
                const bool isObject = frame.object != nullptr;
                order_.resize(frame.orderStart);
                frames_.pop_back();
                if (options_.pretty)
                    newline(frames_.size());
                out_ += isObject ? '}' : ']';
                continue;
            }
            if (frame.next > 0)
                out_ += ',';
            if (options_.pretty)
                newline(frames_.size());
            const JSONValue* child = nullptr;
            if (frame.object != nullptr) {
                const JSONObject::Member& member = options_.sortedKeys
                                                       ? *order_[frame.orderStart + frame.next]
                                                       : frame.object->members()[frame.next];
                writeString(member.first);
                out_ += options_.pretty ? " : " : ":";
                child = &member.second;
            } else {
                child = &(*frame.array)[frame.next];
            }
            ++frame.next;
            begin(*child);  // may push, so `frame` is not used past here
        }
    }

  private:
    struct Frame {
        const JSONArray* array = nullptr;
        const JSONObject* object = nullptr;
        std::size_t next = 0;
        std::size_t count = 0;
        std::size_t orderStart = 0;
    };

    // Writes a scalar whole, or opens a container and pushes it.
    void begin(const JSONValue& value) {
        switch (value.kind()) {
            case JSONValue::Kind::null:
                out_ += "null";
                return;
            case JSONValue::Kind::boolean:
                out_ += *value.getBool() ? "true" : "false";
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
                    out_ += "[]";
                    return;
                }
                out_ += '[';
                frames_.push_back(Frame{&array, nullptr, 0, array.size(), order_.size()});
                return;
            }
            case JSONValue::Kind::object: {
                const JSONObject& object = *value.getObject();
                if (object.empty()) {
                    out_ += "{}";
                    return;
                }
                out_ += '{';
                const std::size_t orderStart = order_.size();
                if (options_.sortedKeys) {
                    for (const JSONObject::Member& member : object)
                        order_.push_back(&member);
                    // std::string compares bytes as unsigned char, which for UTF-8 is
                    // code-point order.
                    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(orderStart),
                              order_.end(),
                              [](const JSONObject::Member* a, const JSONObject::Member* b) {
                                  return a->first < b->first;
                              });
                }
                frames_.push_back(Frame{nullptr, &object, 0, object.size(), orderStart});
                return;
            }
        }
    }

    void writeNumber(const JSONNumber& number) {
        std::array<char, 32> buffer{};
        std::to_chars_result result{};
        switch (number.kind()) {
            case JSONNumber::Kind::signedInteger:
                result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       number.asInt64().value_or(0));
                break;
            case JSONNumber::Kind::unsignedInteger:
                result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       number.asUInt64().value_or(0));
                break;
            case JSONNumber::Kind::floating: {
                const double value = number.asDouble();
                if (!std::isfinite(value)) {
                    throw JSONWriteError(JSONWriteError::Kind::nonFiniteNumber);
                }
                result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
                break;
            }
        }
        out_.append(buffer.data(), result.ptr);
    }

    void writeString(const std::string& text) {
        static constexpr char hex[] = "0123456789abcdef";
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t n = text.size();
        out_ += '"';
        std::size_t runStart = 0;
        std::size_t i = 0;
        while (i < n) {
            const unsigned char c = bytes[i];
            if (c >= 0x80) {
                const std::size_t length = detail::utf8SequenceLength(bytes, i, n);
                if (length == 0)
                    throw JSONWriteError(JSONWriteError::Kind::invalidUTF8);
                i += length;
                continue;
            }
            if (!escaped_[c]) {
                ++i;
                continue;
            }
            out_.append(text, runStart, i - runStart);
            out_ += '\\';
            switch (c) {
                case '"':
                    out_ += '"';
                    break;
                case '\\':
                    out_ += '\\';
                    break;
                case '/':
                    out_ += '/';
                    break;
                case '\b':
                    out_ += 'b';
                    break;
                case '\f':
                    out_ += 'f';
                    break;
                case '\n':
                    out_ += 'n';
                    break;
                case '\r':
                    out_ += 'r';
                    break;
                case '\t':
                    out_ += 't';
                    break;
                default:
                    out_ += "u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 0xF];
                    break;
            }
            ++i;
            runStart = i;
        }
        out_.append(text, runStart, n - runStart);
        out_ += '"';
    }

    void newline(std::size_t depth) {
        out_ += '\n';
        out_.append(depth * 2, ' ');
    }

    const JSONWriteOptions& options_;
    std::string& out_;
    std::array<bool, 128> escaped_{};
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
    std::string out;
    TreeWriter(options, out).write(value);
    return out;
}

Bytes JSONWriter::writeBytes(const JSONValue& value, const JSONWriteOptions& options) {
    const std::string text = write(value, options);
    return Bytes(text.begin(), text.end());
}

}  // namespace mavrelund
