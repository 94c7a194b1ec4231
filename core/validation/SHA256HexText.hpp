#pragma once

#include <string_view>

namespace mavrelund {

// True when any UTF-8 byte of `text` is neither a digit 0-9 nor a letter a-f.
bool containsNonLowerHexDigit(std::string_view text);

// True when `text` is a SHA-256 digest in its canonical spelling: exactly 64 bytes of 0-9
// and a-f.
bool isLowercaseSHA256Hex(std::string_view text);

}  // namespace mavrelund
