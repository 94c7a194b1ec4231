#include "core/geometry/ClipGeometry.hpp"

#include "core/geometry/SampleArithmetic.hpp"
#include "core/geometry/WarpCurve.hpp"
#include "core/model/QVXError.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <cmath>

namespace mavrelund {
namespace {

namespace Arithmetic = SampleArithmetic;

[[noreturn]] void fail(const char* path, const char* reason) {
    throw QVXError::invalidValue(path, reason);
}

[[noreturn]] void invalidRetainedGeometry() {
    fail("clip.exactSourceDurationSamples", "invalid retained source geometry");
}

double exactStartOf(const QVXNestedClip& clip) {
    return clip.exactStartSamples.value_or(static_cast<double>(clip.start));
}

double exactEndOf(const QVXNestedClip& clip) {
    return clip.exactEndSamples.value_or(static_cast<double>(clip.end));
}

double exactSourceInOf(const QVXNestedClip& clip) {
    return clip.exactSourceInSamples.value_or(static_cast<double>(clip.sourceIn));
}

bool isPositiveFinite(double value) {
    return value > 0.0 && std::isfinite(value);
}

// Linear cut, integer checks first; the whole-sample case keeps the clip free of exact
// twins.
void cutLinearly(const QVXNestedClip& clip, std::int64_t from, std::int64_t to,
                 QVXNestedClip& result) {
    const auto head = checkedSub(from, clip.start);
    const auto length = checkedSub(clip.end, clip.start);
    if (!head || !length)
        fail("clip.sourceWindow", "timeline overflow");
    if (clip.playRate == 1.0 && !clip.exactSourceInSamples && !clip.exactStartSamples &&
        !clip.exactSourceDurationSamples) {
        const auto sourceIn = checkedAdd(clip.sourceIn, *head);
        if (!sourceIn || *sourceIn < 0)
            fail("clip.sourceIn", "source head overflow");
        result.sourceIn = *sourceIn;
        if (clip.exactEndSamples && to != clip.end)
            result.exactEndSamples = static_cast<double>(to);
        return;
    }
    const double sourceIn = exactSourceInOf(clip);
    const double duration =
        clip.exactSourceDurationSamples.value_or(static_cast<double>(*length) * clip.playRate);
    const double start = exactStartOf(clip);
    if (!Arithmetic::isNonNegativeFinite(sourceIn) || !Arithmetic::isNonNegativeFinite(duration) ||
        !std::isfinite(start) || !isPositiveFinite(clip.playRate))
        invalidRetainedGeometry();
    const double headSource =
        from == clip.start ? 0.0 : (static_cast<double>(from) - start) * clip.playRate;
    const double endSource =
        to == clip.end ? duration : (static_cast<double>(to) - start) * clip.playRate;
    if (!std::isfinite(headSource) || !std::isfinite(endSource) || !(headSource >= 0.0) ||
        !(endSource <= duration) || !(headSource <= endSource) ||
        !std::isfinite(sourceIn + headSource) || !std::isfinite(endSource - headSource))
        invalidRetainedGeometry();
    const RoundedSourceWindow rounded =
        roundedSourceWindow(sourceIn + headSource, endSource - headSource);
    result.sourceIn = rounded.sourceIn;
    result.exactSourceInSamples = sourceIn + headSource;
    result.exactSourceDurationSamples = endSource - headSource;
    result.exactStartSamples = from == clip.start ? start : static_cast<double>(from);
    result.exactEndSamples =
        to == clip.end ? clip.exactEndSamples : std::optional<double>(static_cast<double>(to));
}

[[noreturn]] void outsideOwnCurve() {
    fail("clip.sourceTimeCurve", "retained window outside the clip's own curve");
}

void cutAlongCurve(const QVXNestedClip& clip, std::int64_t from, std::int64_t to,
                   const WarpContext& warp, QVXNestedClip& result) {
    const double span =
        exactSpanLength(clip.start, clip.end, clip.exactStartSamples, clip.exactEndSamples);
    const double sourceIn = exactSourceInOf(clip);
    const double duration = clip.exactSourceDurationSamples.value_or(span * clip.playRate);
    const std::optional<double> newSourceIn =
        from == clip.start ? std::optional<double>(sourceIn)
                           : sourcePosition(clip, static_cast<double>(from), warp);
    const std::optional<double> newSourceEnd =
        to == clip.end ? std::optional<double>(sourceIn + duration)
                       : sourcePosition(clip, static_cast<double>(to), warp);
    if (!newSourceIn || !newSourceEnd || !std::isfinite(*newSourceIn) ||
        !std::isfinite(*newSourceEnd) || *newSourceIn < 0.0 || *newSourceEnd <= *newSourceIn)
        outsideOwnCurve();
    const std::optional<double> newExactStart =
        from == clip.start ? clip.exactStartSamples
                           : std::optional<double>(static_cast<double>(from));
    const std::optional<double> newExactEnd =
        to == clip.end ? clip.exactEndSamples : std::optional<double>(static_cast<double>(to));
    double newSpan = 0.0;
    if (newExactStart || newExactEnd) {
        newSpan = newExactEnd.value_or(static_cast<double>(to)) -
                  newExactStart.value_or(static_cast<double>(from));
    } else if (const auto length = checkedSub(to, from)) {
        newSpan = static_cast<double>(*length);
    } else {
        newSpan = static_cast<double>(to) - static_cast<double>(from);
    }
    const double retainedSource = *newSourceEnd - *newSourceIn;
    const RoundedSourceWindow rounded = roundedSourceWindow(*newSourceIn, retainedSource);
    const double playRate = retainedSource / newSpan;
    // Exact twins that contradict their integers could leave an empty or reversed span; a
    // clip must keep a finite, positive rate.
    if (!isPositiveFinite(playRate))
        outsideOwnCurve();
    if (!checkedSub(from, clip.start))
        fail("clip.sourceWindow", "timeline overflow");
    result.sourceIn = rounded.sourceIn;
    result.exactSourceInSamples = *newSourceIn;
    result.exactSourceDurationSamples = retainedSource;
    result.exactStartSamples = newExactStart;
    result.exactEndSamples = newExactEnd;
    result.playRate = playRate;
}

}  // namespace

double exactSpanLength(std::int64_t start, std::int64_t end, std::optional<double> exactStart,
                       std::optional<double> exactEnd) {
    if (!exactStart && !exactEnd) {
        if (const auto length = checkedSub(end, start))
            return static_cast<double>(*length);
    }
    return exactEnd.value_or(static_cast<double>(end)) -
           exactStart.value_or(static_cast<double>(start));
}

RoundedSourceWindow roundedSourceWindow(double sourceIn, double duration) {
    if (!Arithmetic::isNonNegativeFinite(sourceIn) || !Arithmetic::isNonNegativeFinite(duration) ||
        !std::isfinite(sourceIn + duration))
        invalidRetainedGeometry();
    const auto start = Arithmetic::nearestEven(sourceIn);
    const auto end = Arithmetic::nearestEven(sourceIn + duration);
    if (!start || !end)
        invalidRetainedGeometry();
    // Both ends are non-negative, so the difference cannot overflow.
    return {*start, *end - *start};
}

namespace QVXSourceWindowProjection {

Window window(std::int64_t clipStart, std::int64_t clipEnd, std::int64_t cutStart,
              std::int64_t cutEnd, double exactSourceIn, double exactSourceDuration,
              double exactStart, double playRate) {
    if (!Arithmetic::isNonNegativeFinite(exactSourceIn) ||
        !Arithmetic::isNonNegativeFinite(exactSourceDuration) || !std::isfinite(exactStart) ||
        !isPositiveFinite(playRate) ||
        !(clipStart <= cutStart && cutStart < cutEnd && cutEnd <= clipEnd))
        invalidRetainedGeometry();
    const double head =
        cutStart == clipStart ? 0.0 : (static_cast<double>(cutStart) - exactStart) * playRate;
    const double tail = cutEnd == clipEnd ? exactSourceDuration
                                          : (static_cast<double>(cutEnd) - exactStart) * playRate;
    if (!std::isfinite(head) || !std::isfinite(tail) || !(head >= 0.0) ||
        !(tail <= exactSourceDuration) || !(head <= tail) || !std::isfinite(exactSourceIn + head) ||
        !std::isfinite(tail - head))
        invalidRetainedGeometry();
    return {exactSourceIn + head, tail - head,
            cutStart == clipStart ? exactStart : static_cast<double>(cutStart)};
}

}  // namespace QVXSourceWindowProjection

std::optional<double> sourcePosition(const QVXNestedClip& clip, double x, const WarpContext& warp) {
    const double sourceIn = exactSourceInOf(clip);
    const double start = exactStartOf(clip);
    if (!clip.sourceTimeCurve)
        return sourceIn + (x - start) * clip.playRate;
    const QVXSourceTimeCurve& curve = *clip.sourceTimeCurve;
    const std::vector<WarpPair> pairs = curvePairs(curve);
    if (pairs.size() < 2 || !pairsAscending(pairs))
        return std::nullopt;
    const auto anchor = interpolateWarpPoints(curve.positionIsTicks, pairs, sourceIn);
    if (!anchor)
        return std::nullopt;
    const WarpPair& first = pairs.front();
    const WarpPair& last = pairs.back();
    double position = 0.0;
    if (curve.positionIsTicks) {
        if (!warp)
            return std::nullopt;
        position = warp(x) + *anchor - warp(start);
        if (position < first.y || position > last.y)
            return std::nullopt;
    } else {
        position = x - start + *anchor;
        if (position > last.y)
            return last.x + (position - last.y);
        if (position < first.y)
            return first.x - (first.y - position);
    }
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const WarpPair& p = pairs[i - 1];
        const WarpPair& q = pairs[i];
        if (q.y >= position)
            return (position - p.y) * (q.x - p.x) / (q.y - p.y) + p.x;
    }
    return std::nullopt;
}

QVXNestedClip retainingTimeline(const QVXNestedClip& clip, std::int64_t from, std::int64_t to,
                                const WarpContext& warp) {
    if (!(clip.start <= from && from < to && to <= clip.end))
        fail("clip.sourceWindow", "retained timeline outside original placement");
    if (from == clip.start && to == clip.end)
        return clip;
    QVXNestedClip result = clip;
    const bool alongCurve =
        warp && clip.sourceTimeCurve && !clip.loop &&
        (clip.sourceTimeCurve->positionIsTicks || hasInternalWarp(clip.sourceTimeCurve->points));
    if (alongCurve)
        cutAlongCurve(clip, from, to, warp, result);
    else
        cutLinearly(clip, from, to, result);
    // Both cuts have checked that the head fits.
    const std::int64_t head = *checkedSub(from, clip.start);
    result.start = from;
    result.end = to;
    if (clip.syncOffsetSamples) {
        const auto sync = checkedSub(*clip.syncOffsetSamples, head);
        if (!sync)
            fail("clip.syncOffset", "sync overflow");
        result.syncOffsetSamples = *sync;
    }
    if (clip.exactSyncOffsetSamples)
        result.exactSyncOffsetSamples = *clip.exactSyncOffsetSamples - static_cast<double>(head);
    return result;
}

QVXNestedClip extendingTimeline(const QVXNestedClip& clip, std::int64_t from, std::int64_t to) {
    if (clip.exactStartSamples || clip.exactEndSamples ||
        !(from <= clip.start && clip.start < clip.end && clip.end <= to && from < to) ||
        !isPositiveFinite(clip.playRate))
        fail("clip.sourceWindow", "invalid extended integer geometry");
    if (from == clip.start && to == clip.end)
        return clip;
    if (Arithmetic::survivesDouble(from) && Arithmetic::survivesDouble(to) &&
        Arithmetic::survivesDouble(clip.start) && Arithmetic::survivesDouble(clip.end))
        return extendingExactTimeline(clip, static_cast<double>(from), static_cast<double>(to));

    const auto window = checkedSub(to, from);
    const auto length = checkedSub(clip.end, clip.start);
    const auto tail = checkedSub(to, clip.end);
    const auto head = checkedSub(clip.start, from);
    if (!window || !length || !tail || !head)
        fail("clip.sourceWindow", "extended timeline overflow");
    QVXNestedClip result = clip;
    if (clip.playRate == 1.0 && !clip.exactSourceInSamples && !clip.exactSourceDurationSamples) {
        const auto sourceIn = checkedSub(clip.sourceIn, *head);
        if (!sourceIn || *sourceIn < 0 || !checkedAdd(*sourceIn, *window))
            fail("clip.sourceIn", "extended source overflow");
        result.sourceIn = *sourceIn;
    } else {
        if (!Arithmetic::survivesDouble(*head) || !Arithmetic::survivesDouble(*tail) ||
            (!clip.exactSourceDurationSamples && !Arithmetic::survivesDouble(*length)) ||
            (!clip.exactSourceInSamples && !Arithmetic::survivesDouble(clip.sourceIn)))
            fail("clip.sourceWindow", "unrepresentable relative source geometry");
        const double rate = clip.playRate;
        const double sourceIn = exactSourceInOf(clip);
        const double duration =
            clip.exactSourceDurationSamples.value_or(static_cast<double>(*length) * rate);
        const double newDuration =
            static_cast<double>(*tail) * rate + (static_cast<double>(*head) * rate + duration);
        const double newSourceIn = sourceIn - static_cast<double>(*head) * rate;
        const RoundedSourceWindow rounded = roundedSourceWindow(newSourceIn, newDuration);
        result.sourceIn = rounded.sourceIn;
        result.exactSourceInSamples = newSourceIn;
        result.exactSourceDurationSamples = newDuration;
    }
    if (clip.syncOffsetSamples) {
        const auto sync = checkedAdd(*clip.syncOffsetSamples, *head);
        if (!sync)
            fail("clip.syncOffsetSamples", "extended sync overflow");
        result.syncOffsetSamples = *sync;
    }
    if (clip.exactSyncOffsetSamples) {
        const double sync = *clip.exactSyncOffsetSamples + static_cast<double>(*head);
        if (!Arithmetic::nearestEven(sync))
            fail("clip.exactSyncOffsetSamples", "extended sync overflow");
        result.exactSyncOffsetSamples = sync;
    }
    result.start = from;
    result.end = to;
    result.exactStartSamples.reset();
    result.exactEndSamples.reset();
    return result;
}

QVXNestedClip extendingExactTimeline(const QVXNestedClip& clip, double from, double to) {
    const double start = exactStartOf(clip);
    const double end = exactEndOf(clip);
    if (from == start && to == end)
        return clip;
    const auto roundedFrom = Arithmetic::nearestEven(from);
    const auto roundedTo = Arithmetic::nearestEven(to);
    if (!std::isfinite(start) || !std::isfinite(end) || !isPositiveFinite(clip.playRate) ||
        !(from <= start) || !(to >= end) || !(from < to) || !roundedFrom || !roundedTo)
        fail("clip.sourceWindow", "invalid extended geometry");
    if (!checkedSub(*roundedTo, *roundedFrom))
        fail("clip.sourceWindow", "extended timeline overflow");
    const double rate = clip.playRate;
    const double sourceIn = exactSourceInOf(clip);
    const double duration = clip.exactSourceDurationSamples.value_or((end - start) * rate);
    const double newDuration = (to - end + (start - from)) * rate + duration;
    const double newSourceIn = sourceIn - (start - from) * rate;
    const RoundedSourceWindow rounded = roundedSourceWindow(newSourceIn, newDuration);

    QVXNestedClip result = clip;
    const auto head = checkedSub(clip.start, *roundedFrom);
    if (!head)
        fail("clip.syncOffsetSamples", "extended sync overflow");
    if (clip.syncOffsetSamples) {
        const auto sync = checkedAdd(*clip.syncOffsetSamples, *head);
        if (!sync)
            fail("clip.syncOffsetSamples", "extended sync overflow");
        result.syncOffsetSamples = *sync;
    }
    if (clip.exactSyncOffsetSamples) {
        const double sync = *clip.exactSyncOffsetSamples + (start - from);
        if (!Arithmetic::nearestEven(sync))
            fail("clip.exactSyncOffsetSamples", "extended sync overflow");
        result.exactSyncOffsetSamples = sync;
    }
    result.start = *roundedFrom;
    result.end = *roundedTo;
    result.exactStartSamples = from;
    result.exactEndSamples = to;
    result.sourceIn = rounded.sourceIn;
    result.exactSourceInSamples = newSourceIn;
    result.exactSourceDurationSamples = newDuration;
    return result;
}

}  // namespace mavrelund
