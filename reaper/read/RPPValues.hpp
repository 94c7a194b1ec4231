#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The two conversions of REAPER project values. A token that does not convert gives none,
// and the caller leaves its field as it was.
namespace mavrelund::ContainerBReader {

// An optional "+" or "-" and one or more decimal digits, fitting a signed 64-bit integer.
std::optional<std::int64_t> integerValue(std::string_view token);

// The integer conversion limited to 0 through 4294967295 ("-0" is 0).
std::optional<std::uint32_t> u32Value(std::string_view token);

// A decimal or hexadecimal ("0x") floating-point number in the C locale with optional sign and
// exponent, or a word for infinity or not-a-number; the whole token must be used. A magnitude
// beyond the double range reads as infinity, one below it as zero.
std::optional<double> realValue(std::string_view token);

// Token `index` of a key line into `field`, when the line has that token and it converts; a
// short line or a token that does not convert leaves the field as it was.
void setInteger(const std::vector<std::string_view>& tokens, std::size_t index,
                std::int64_t& field);
void setInteger(const std::vector<std::string_view>& tokens, std::size_t index,
                std::optional<std::int64_t>& field);
void setReal(const std::vector<std::string_view>& tokens, std::size_t index, double& field);
void setReal(const std::vector<std::string_view>& tokens, std::size_t index,
             std::optional<double>& field);

}  // namespace mavrelund::ContainerBReader
