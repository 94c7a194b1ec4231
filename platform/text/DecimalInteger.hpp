#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mavrelund {

// The strict reading of a decimal integer: the whole text is an optional "+" or "-" followed
// by one or more ASCII digits (leading zeros allowed), and its value fits a signed 64-bit
// integer. None for anything else: empty text, a sign alone, white space, any other character
// or a value out of range.
std::optional<std::int64_t> parseDecimalInteger(std::string_view text);

}  // namespace mavrelund
