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

// Digits in either case; none for an odd length or any other character.
std::optional<Bytes> decode(std::string_view text);

}  // namespace mavrelund::Hex
