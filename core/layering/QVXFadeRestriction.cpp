#include "core/layering/QVXFadeRestriction.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mavrelund::QVXFadeRestriction {

namespace {

constexpr std::int64_t maxPosition = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minPosition = std::numeric_limits<std::int64_t>::min();

// A rounded bound as a position; values beyond the 64-bit range are clamped.
std::int64_t toPosition(double rounded) {
    if (rounded >= 9.2233720368547758e18)
        return maxPosition;
    if (rounded <= -9.2233720368547758e18)
        return minPosition;
    return static_cast<std::int64_t>(rounded);
}

void rescale(QVXFadeCurve& curve, double oldStart, double oldEnd, double duration, double newStart,
             double newEnd) {
    const double curveStart = oldStart + curve.startFraction * duration;
    const double curveEnd = oldEnd - curve.endTrimFraction * duration;
    const double cs = std::min(std::max(newStart, curveStart), newEnd);
    const double ce = std::max(cs, std::min(curveEnd, newEnd));
    const double span = newEnd - newStart;
    curve.startFraction = (cs - newStart) / span;
    curve.endTrimFraction = (newEnd - ce) / span;
    if (!(cs == curveStart && ce == curveEnd))
        curve.geometry.reset();
}

}  // namespace

std::optional<QVXFade> restricted(const QVXFade& fade, double lower, std::optional<double> upper) {
    const __int128 wideEnd = static_cast<__int128>(fade.start) + fade.duration;
    const std::int64_t end = wideEnd > maxPosition   ? maxPosition
                             : wideEnd < minPosition ? minPosition
                                                     : static_cast<std::int64_t>(wideEnd);
    const std::int64_t lo = std::isnan(lower) ? minPosition : toPosition(std::ceil(lower));
    const std::int64_t hi = upper && !std::isnan(*upper) ? toPosition(std::floor(*upper)) : end;
    const std::int64_t newStart = std::max(lo, fade.start);
    const std::int64_t newEnd = std::min(end, hi);
    if (newStart >= newEnd)
        return std::nullopt;
    if (fade.start >= lo && end <= hi)
        return fade;
    QVXFade result = fade;
    result.start = newStart;
    result.duration = newEnd - newStart;
    if (result.crossfadeCurves) {
        const auto oldStart = static_cast<double>(fade.start);
        const auto oldEnd = static_cast<double>(end);
        const auto duration = static_cast<double>(fade.duration);
        rescale(result.crossfadeCurves->outgoing, oldStart, oldEnd, duration,
                static_cast<double>(newStart), static_cast<double>(newEnd));
        rescale(result.crossfadeCurves->incoming, oldStart, oldEnd, duration,
                static_cast<double>(newStart), static_cast<double>(newEnd));
    }
    return result;
}

std::optional<QVXFade> replacingSharedCrossfade(const QVXFade& fade, const QVXFade& reference,
                                                const std::optional<QVXFade>& clamped) {
    if (fade.direction != "crossfade" || fade.start != reference.start ||
        fade.duration != reference.duration || fade.crossfadeCurves != reference.crossfadeCurves)
        return fade;
    if (!clamped)
        return std::nullopt;
    QVXFade result = *clamped;
    result.crossfadeSide = fade.crossfadeSide;
    return result;
}

bool isSameCrossfade(const QVXFade& a, const QVXFade& b) {
    return a.direction == "crossfade" && b.direction == "crossfade" && a.start == b.start &&
           a.duration == b.duration && a.crossfadeCurves == b.crossfadeCurves &&
           a.sourceIndex == b.sourceIndex && a.curveSlope == b.curveSlope && a.shape == b.shape &&
           a.curvature == b.curvature && a.curvatureIsKnown == b.curvatureIsKnown &&
           a.rppFamily == b.rppFamily && a.nativeCurveSlot == b.nativeCurveSlot &&
           a.sourceTransitionCurves == b.sourceTransitionCurves &&
           a.crossfadeMid == b.crossfadeMid && a.exactDurationSamples == b.exactDurationSamples &&
           a.crossfadeForm == b.crossfadeForm && a.presetType == b.presetType &&
           a.region == b.region;
}

}  // namespace mavrelund::QVXFadeRestriction
