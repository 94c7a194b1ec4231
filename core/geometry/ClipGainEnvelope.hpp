#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <optional>
#include <span>
#include <vector>

namespace mavrelund {

// A clip's gain envelope lives on its source clock: breakpoint positions are source
// positions on the axis of `sourceIn`. The clip stores it as whole-sample positions in
// `gainBreakpoints` (each the nearest-even view of the exact one) and, only when some
// position is fractional, the exact envelope in `exactGainBreakpoints`.

// The envelope with exact positions: the exact list when present, else the integer list
// as floats; none when the clip has neither.
std::optional<std::vector<QVXExactGainBreakpoint>> resolvedExactGainBreakpoints(
    const QVXNestedClip& clip);

// The two stored forms of an exact envelope.
struct SplitGainBreakpoints {
    std::vector<QVXGainBreakpoint> integer;
    // Present only when some position is not a whole sample; then the input unchanged.
    std::optional<std::vector<QVXExactGainBreakpoint>> exact;

    bool operator==(const SplitGainBreakpoints&) const = default;
};

// Throws QVXError invalidValue at "clip.exactGainBreakpoints" when a position is not
// finite or its nearest-even view does not fit 64 bits.
SplitGainBreakpoints splitExactGainBreakpoints(const std::vector<QVXExactGainBreakpoint>& points);

// Stores the split of `points` in both gain fields; on failure throws as the split does and
// leaves the clip unchanged.
void setExactGainBreakpoints(QVXNestedClip& clip,
                             const std::vector<QVXExactGainBreakpoint>& points);

// The envelope's breakpoint at `position`, over breakpoints sorted by position: the first or
// last level outside them, a breakpoint's own level on it or across a flat segment, else the
// straight-line value of a shape-0 segment (shape 0 in the result). Throws QVXError
// invalidValue at "clip.gainBreakpoints" for an empty list, a curved segment or a level
// that cannot be interpolated.
QVXExactGainBreakpoint gainValueAtBoundary(double position,
                                           std::span<const QVXExactGainBreakpoint> sorted);

// The envelope cut to the closed source window [from, to], with a breakpoint on each
// boundary; positions stay on the same source axis. Empty in, empty out. Throws as the
// boundary evaluation does.
std::vector<QVXExactGainBreakpoint> gainBreakpointsInWindow(
    const std::vector<QVXExactGainBreakpoint>& points, double from, double to);

}  // namespace mavrelund
