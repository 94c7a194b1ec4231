#pragma once

#include "core/model/QVXFade.hpp"

#include <optional>

// Fades cut to a window of the timeline, and the crossfade identities the clamp and the
// silent-clip pass use.
namespace mavrelund::QVXFadeRestriction {

// The part of `fade` inside [ceil(lower), floor(upper)] (no upper limit when absent), with
// crossfade curves rescaled so that they stay where they were on the timeline; none when the
// window and the fade share no sample. Bounds that are not finite or lie beyond 64 bits are
// clamped to the 64-bit range (not a number counts as no limit).
std::optional<QVXFade> restricted(const QVXFade& fade, double lower, std::optional<double> upper);

// `clamped` with `fade`'s crossfade side when `fade` is the same shared crossfade as
// `reference` (direction, start, duration and curves); otherwise `fade` unchanged.
std::optional<QVXFade> replacingSharedCrossfade(const QVXFade& fade, const QVXFade& reference,
                                                const std::optional<QVXFade>& clamped);

// Both are crossfades equal in every field but the side and the Steinberg flags word.
bool isSameCrossfade(const QVXFade& a, const QVXFade& b);

}  // namespace mavrelund::QVXFadeRestriction
