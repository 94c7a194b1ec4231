#pragma once

#include <cstdint>
#include <optional>

#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPProject.hpp"

// Whether numbers read from a REAPER project survive the integer conversion that later stages
// apply: times become sample positions and ticks (960,000 per quarter note), so a value times
// the project's conversion rate must stay finite and below 2^63 in magnitude.
namespace mavrelund::RPPNumericDomain {

inline constexpr double ticksPerQuarterNote = 960000.0;

// True when value and factor are finite, the factor is positive and |value x factor| < 2^63.
bool scaledMagnitude(double value, double factor);

// True when both are finite and |pan x 100| < 2^63.
bool levelAndPanConvertible(double volume, double pan);

// True when the item's length is not negative and its position, length, source offset, end
// and source start (and MIDI offset in quarter notes) convert at `rate`.
bool itemConvertible(const RPPItem& item, double rate);

// Units per second: the larger of the sample rate (at least 1) and the tick rate at the
// project's fastest tempo. Always finite and at least 1.
double conversionRate(const RPPProject& project);
double conversionRate(std::int64_t sampleRate, double tempo);

// The one rounding of a double to a signed 64-bit sample, tick, frame or level: the nearest
// integer, halves away from zero. None when the value is not finite or its rounding does not
// fit, where a plain cast would be undefined.
std::optional<std::int64_t> roundedInteger(double value);

}  // namespace mavrelund::RPPNumericDomain
