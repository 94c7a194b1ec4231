#pragma once

#include "platform/Bytes.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Hexadecimal text of byte strings, two digits per byte, most significant digit first.
namespace mavrelund::Hex {

// Lower-case digits.
std::string encode(std::span<const std::uint8_t> bytes);

// Upper-case digits.
std::string encodeUpper(std::span<const std::uint8_t> bytes);

// The value of one hexadecimal digit in either case, or -1 for any other character.
constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits in either case; none for an odd length or any other character.
std::optional<Bytes> decode(std::string_view text);

}  // namespace mavrelund::Hex
