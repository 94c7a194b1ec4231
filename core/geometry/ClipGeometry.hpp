#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSourceWindowProjection.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace mavrelund {

// Maps a timeline sample position to a tick position. Empty means no warp context; only
// clips whose source time curve is positioned in ticks need one.
using WarpContext = std::function<double(double)>;

// The geometry that every cut and widening of a clip goes through. Each operation returns
// a new clip and never changes the one it is given; every field it does not name is copied.
// Failures are QVXError invalidValue with a clip-relative path ("clip.sourceWindow", ...).
// Rounding is to the nearest integer with ties to even, and a rounded value must fit 64 bits.

// The placement's exact length: `end` - `start` on integers when no exact twin is given and
// the difference fits, else (exact end, else end) - (exact start, else start) on floats.
double exactSpanLength(std::int64_t start, std::int64_t end, std::optional<double> exactStart,
                       std::optional<double> exactEnd);

// Whole-sample form of an exact source window.
struct RoundedSourceWindow {
    std::int64_t sourceIn = 0;
    // The difference of the rounded ends, not the rounded duration.
    std::int64_t length = 0;

    bool operator==(const RoundedSourceWindow&) const = default;
};

// Rounds the window [sourceIn, sourceIn + duration). Both must be zero or positive and
// finite, with a finite end; throws at "clip.exactSourceDurationSamples" otherwise.
RoundedSourceWindow roundedSourceWindow(double sourceIn, double duration);

namespace QVXSourceWindowProjection {

// The source window that remains when the clip [clipStart, clipEnd) is cut to
// [cutStart, cutEnd), for an exact source window (sourceIn, duration), exact clip start and
// play rate. Throws at "clip.exactSourceDurationSamples" for a cut outside the clip, an
// empty cut, or a window that leaves the original.
Window window(std::int64_t clipStart, std::int64_t clipEnd, std::int64_t cutStart,
              std::int64_t cutEnd, double exactSourceIn, double exactSourceDuration,
              double exactStart, double playRate);

}  // namespace QVXSourceWindowProjection

// The source position that plays at timeline position `x`: through the play rate, or
// through the clip's source time curve (continued with slope 1 beyond a sample-positioned
// curve's ends). None when the curve is unusable, or is in ticks and no warp context is
// given or `x` falls outside it.
std::optional<double> sourcePosition(const QVXNestedClip& clip, double x,
                                     const WarpContext& warp = {});

// The clip cut to [from, to), which must lie inside its placement. Cuts along the source
// time curve when a warp context is given and the curve is in ticks or bends (and the clip
// does not loop); otherwise linearly by the play rate. The sync offset moves with the start.
QVXNestedClip retainingTimeline(const QVXNestedClip& clip, std::int64_t from, std::int64_t to,
                                const WarpContext& warp = {});

// The clip widened to the integer window [from, to) around its placement, revealing more of
// its source. A clip without exact placement twins whose positions survive doubles widens
// through extendingExactTimeline.
QVXNestedClip extendingTimeline(const QVXNestedClip& clip, std::int64_t from, std::int64_t to);

// The clip widened to the exact window [from, to) around its exact placement.
QVXNestedClip extendingExactTimeline(const QVXNestedClip& clip, double from, double to);

}  // namespace mavrelund
