#pragma once

// Byte strings and fixed-width bit patterns as the codec writes them: standard padded
// base64 text without line breaks, decoded strictly, and zero-padded hexadecimal text.
// Internal to the codec.

#include "core/qvxread/QVXJSONCodecFrame.hpp"
#include "platform/Bytes.hpp"
#include "platform/text/Base64.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund::QVXJSONCodec::detail {

inline JSONValue bytesToJSON(const Bytes& bytes) {
    return JSONValue(Base64::encode(bytes));
}

// A string that is valid base64 as a whole; anything else is none.
inline std::optional<Bytes> readBase64(const JSONValue* value) {
    const std::string* text = readString(value);
    if (text == nullptr)
        return std::nullopt;
    return Base64::decode(*text);
}

// `digits` upper-case hexadecimal digits of `bits`, zero-padded.
inline std::string hexText(std::uint64_t bits, int digits) {
    static constexpr char alphabet[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = alphabet[bits & 0xF];
        bits >>= 4;
    }
    return text;
}

// Exactly `digits` hexadecimal digits in either case; anything else is none.
inline std::optional<std::uint64_t> parseHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint64_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint64_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        else
            return std::nullopt;
        value = (value << 4) | digit;
    }
    return value;
}

}  // namespace mavrelund::QVXJSONCodec::detail
