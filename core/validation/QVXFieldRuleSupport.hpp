#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Number and text tests shared by the pre-encode field rules.
namespace mavrelund::QVXModelValidation::detail {

// Neither NaN nor an infinity.
bool isFinite(double value);
// A level in decibels: finite, or exactly negative infinity for silence.
bool isGainValue(double value);

// Whether the text's UTF-8 length lies in minimum...maximum.
bool hasByteLengthIn(std::string_view text, std::size_t minimum, std::size_t maximum);

// `value` rounded to the nearest integer with ties to even, when that integer fits a signed
// 64-bit integer; none for NaN, infinities and values out of range.
std::optional<std::int64_t> nearestEvenInteger(double value);

}  // namespace mavrelund::QVXModelValidation::detail
