#pragma once

// The spline fade presets of the Cubase/Nuendo template and the exact match of a fade's
// points against them. This table is the one copy of the preset data in the program: the
// Cubase/Nuendo reader and the target writers match against it.

#include "core/model/QVXFadeCurve.hpp"
#include "platform/EnumRaw.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mavrelund {

// The preset lists, under their template keys: fade-ins, fade-ins of crossfades, fade-outs.
enum class SplineFadePresetList { in, inCrossfade, out };
MAVRELUND_ENUM_RAW(SplineFadePresetList, {SplineFadePresetList::in, "SPLINE_POINTS_IN"},
                   {SplineFadePresetList::inCrossfade, "SPLINE_POINTS_IN_XF"},
                   {SplineFadePresetList::out, "SPLINE_POINTS_OUT"})

// One point of a preset: the fraction of the fade length (0 to 1) and the gain there.
struct SplineFadePresetPoint {
    double position = 0;
    double value = 0;

    bool operator==(const SplineFadePresetPoint&) const = default;
};

// The presets of one list in template order; preset j is at position j - 1.
const std::vector<std::vector<SplineFadePresetPoint>>& splineFadePresets(SplineFadePresetList list);

// The number, counted from 1 within its list, of the first preset that `points` (positions in
// samples) match at a fade length of `lengthSamples`: "SPLINE_POINTS_OUT" for a fade-out,
// else "SPLINE_POINTS_IN" and then "SPLINE_POINTS_IN_XF". A preset matches when it has as
// many points and, point by point, its position times the length and the point's position
// round to the same whole sample (nearest, ties to even) and the values are equal as doubles.
// The number does not say which fade-in list matched. None when no preset matches; a value
// that is not a number, or a position that does not round to a signed 64-bit sample, never
// matches.
std::optional<std::int64_t> matchSplineFadePreset(std::span<const QVXFadeGeometry::Point> points,
                                                  bool fadeOut, double lengthSamples);

}  // namespace mavrelund
