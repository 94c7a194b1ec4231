#pragma once

// Small conversions of session values into REAPER project values: levels, tick positions,
// fade shape numbers, timecode rates and play-rate fields. Pure; the tables are built once.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXNestedClip;
struct QVXStretchAlgorithm;
struct QVXTempoPoint;

namespace RPPWriterValueConversions {

// REAPER's fade shape number of each source fade curve name.
const std::map<std::string, double>& fadeShapeByCurveName();

// REAPER's rate fields of a timecode rate label ("29.97 fps drop"): rate code, frames per
// second, and rate kind (0 whole, 1 drop frame, 2 slowed by 1000/1001 without drop frame).
const std::map<std::string, std::array<std::int64_t, 3>>& timecodeRateTable();

// 10^(dB / 20); exactly 0 for minus infinity.
double gainFromDecibels(double decibels);

// The time in seconds of a tick position (960000 per quarter note) on the tempo map; a point's
// `linear` flag ramps the tempo up to the next point. 0 for an empty map.
double secondsAtTick(double tick, const std::vector<QVXTempoPoint>& tempoMap);

// REAPER's fade shape number: `shape` unless the curve name decides; an "s_curve" nearer the
// full slope than to 0 is 6, else 5; other names through fadeShapeByCurveName (absent counts
// as "standard", unknown gives 0).
double reaperFadeShape(const std::optional<std::string>& curveName, double shape,
                       bool usesCurveName, double slope);

// The REAPER fade family for the same inputs, only when the fade curve law draws that family;
// none otherwise, and for an absent or unknown name when the name decides.
std::optional<double> reaperFadeFamily(double shape, bool usesCurveName,
                                       const std::optional<std::string>& curveName, double slope);

// Whether the clip keeps its pitch, and its play-rate fields, as its stretch character (or
// `fallback`'s) asks; a REAPER-native setting and clips without one keep their own.
std::pair<bool, std::optional<std::vector<double>>> playRateFields(
    const QVXNestedClip& clip, const std::optional<QVXStretchAlgorithm>& fallback);

}  // namespace RPPWriterValueConversions
}  // namespace mavrelund
