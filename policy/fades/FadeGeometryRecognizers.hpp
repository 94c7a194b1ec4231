#pragma once

// Recognizers of standard shapes among drawn fade curves. A fade a reader took over as a
// drawn curve (a QVXFadeGeometry: points in samples relative to the fade start and a frame
// [0, L, 0, 1] of the fade length L and the gain range) can often be written natively when
// it is in fact a straight ramp, the exact equal-power curve or a Cubase/Nuendo spline
// preset.
//
// Every recognizer but equalPowerCrossfadeSlot takes the direction: a fade-in rises from 0
// to 1, a fade-out falls from 1 to 0. Rounding is to the nearest whole sample with ties to
// even. None of them throws; anything outside its pattern, non-finite numbers and positions
// beyond the signed 64-bit sample range included, answers no or nothing.

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

struct QVXCurveSlot;
struct QVXFade;
struct QVXFadeCurve;
struct QVXFadeGeometry;

// The double nearest the square root of one half: the middle gain of the exact equal-power
// curve. One divided by the square root of two in doubles is one unit in the last place
// below it and is not this value.
inline constexpr double kEqualPowerMiddleGain = 0.7071067811865476;

// Whether every point lies on the straight ramp: a four-entry frame with L > 0, at least two
// points, every value finite in 0...1, and every position rounding to the same sample as L
// times the value (fade-in) or L times one minus the value (fade-out). The other frame
// entries are not examined.
bool isLinearFadeGeometry(const QVXFadeGeometry& geometry, bool fadeOut);

// Whether the curve is the exact three-point equal-power curve: interpolation
// "equal_power", frame exactly [0, L, 0, 1] with L > 0, points (0, start gain),
// (about L/2, kEqualPowerMiddleGain), (L, end gain), where the middle position plus
// `startSamples` rounds to the same sample as L/2 plus `startSamples`.
bool isExactEqualPowerGeometry(const QVXFadeGeometry& geometry, bool fadeOut);

// The number of the Cubase/Nuendo spline preset the points match at length L (see
// matchSplineFadePreset), for any four-entry frame; nothing otherwise.
std::optional<std::int64_t> steinbergFadePresetIndex(const QVXFadeGeometry& geometry, bool fadeOut);

// 21 gains evenly spaced over the ramp part of the curve's geometry, rising from 0 towards 1
// whatever the direction (a fade-out's are returned in reverse order). The ramp runs from
// the last point of the leading run at the start gain to the first point of the trailing
// run at the end gain, so flat ends are left out. Needs a frame [0, L, 0, 1] with L positive
// and finite and at least two finite points; points are sorted by position (stably) and
// clamped to 0...L, a point replacing the one kept before it at the same clamped position;
// the first kept point must carry the start gain and the last the end gain. Nothing
// otherwise, or when a sampled gain is not finite.
std::optional<std::vector<double>> fadeRampSamples(const QVXFadeCurve& curve, bool fadeOut);

// The one native curve slot (family 1) of a crossfade whose two sides are exact equal-power
// curves: linked "equal_power", no native slot of its own, the outgoing geometry exact as a
// fade-out and the incoming as a fade-in, each with an overlap fraction absent or 0.5 and
// start and end rounding to the fade's `start` and `start` + `duration`. Kind and value come
// from the fade curve law's projection of the equal-power gains as a fade-in, the mirror
// kind and value from their projection as a fade-out. Nothing otherwise, or when either
// projection finds no slot.
std::optional<QVXCurveSlot> equalPowerCrossfadeSlot(const QVXFade& fade);

}  // namespace mavrelund
