#pragma once

#include "platform/Bytes.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Standard base64 (RFC 4648 section 4 alphabet, "=" padding to a multiple of four, no line
// breaks).
namespace mavrelund::Base64 {

std::string encode(std::span<const std::uint8_t> bytes);

// Strict decoding: only the standard alphabet, a length that is a multiple of four, padding
// only as the last one or two characters, and the unused low bits of the last encoded
// character zero, so each byte string has exactly one accepted text. White space, the URL-safe
// alphabet, missing or misplaced padding all give none. The empty text is the empty byte
// string.
std::optional<Bytes> decode(std::string_view text);

}  // namespace mavrelund::Base64
