#include "core/geometry/ConstantRateEquivalent.hpp"

#include "core/geometry/ClipGeometry.hpp"
#include "core/geometry/WarpCurve.hpp"

#include <cmath>
#include <span>

namespace mavrelund {

std::optional<double> constantRateEquivalent(const QVXNestedClip& clip,
                                             const std::vector<std::int64_t>& tickPositions,
                                             const TimelineMapping& samplesToTicks,
                                             const TimelineMapping& ticksToSamples) {
    if (!(clip.playRate > 0.0) || !std::isfinite(clip.playRate))
        return std::nullopt;
    if (!clip.sourceTimeCurve || clip.sourceTimeCurve->points.size() < 2)
        return clip.playRate;
    const QVXSourceTimeCurve& curve = *clip.sourceTimeCurve;
    const bool ticks = curve.positionIsTicks;
    if (!ticks && !hasInternalWarp(curve.points))
        return clip.playRate;
    if (ticks && (!samplesToTicks || !ticksToSamples))
        return std::nullopt;

    const double span =
        exactSpanLength(clip.start, clip.end, clip.exactStartSamples, clip.exactEndSamples);
    const double sourceIn = clip.exactSourceInSamples.value_or(static_cast<double>(clip.sourceIn));
    if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(sourceIn))
        return std::nullopt;
    const double duration = clip.exactSourceDurationSamples.value_or(span * clip.playRate);
    if (!(duration > 0.0) || !std::isfinite(duration))
        return std::nullopt;
    const double sourceEnd = sourceIn + duration;

    const std::vector<WarpPair> pairs = curvePairs(curve);
    if (!(pairs.back().x > pairs.front().x) || !pairsNonDescending(pairs))
        return std::nullopt;

    double tickOffset = 0.0;
    if (ticks) {
        const auto anchor = interpolateWarpPoints(true, pairs, sourceIn);
        if (!anchor)
            return std::nullopt;
        const double start = clip.exactStartSamples.value_or(static_cast<double>(clip.start));
        tickOffset = samplesToTicks(start) - *anchor;
    }

    const auto inside = [&](double frame) { return frame > sourceIn && frame < sourceEnd; };
    std::vector<double> checks;
    for (const WarpPair& pair : pairs) {
        if (inside(pair.x))
            checks.push_back(pair.x);
    }
    if (ticks) {
        for (std::size_t i = 1; i < pairs.size(); ++i) {
            const WarpPair& p = pairs[i - 1];
            const WarpPair& q = pairs[i];
            if (!(p.y < q.y))
                continue;
            for (const std::int64_t tick : tickPositions) {
                const double u = static_cast<double>(tick) - tickOffset;
                if (!(p.y < u && u < q.y))
                    continue;
                const double frame = p.x + (u - p.y) * (q.x - p.x) / (q.y - p.y);
                if (inside(frame))
                    checks.push_back(frame);
            }
        }
    }
    checks.push_back(sourceIn);
    checks.push_back(sourceEnd);
    checks = sortedAscending(std::move(checks));
    if (ticks) {
        const std::span<const double> all(checks);
        const std::vector<double> midpoints = neighbourMidpoints(all, all.subspan(1));
        checks.insert(checks.end(), midpoints.begin(), midpoints.end());
    }

    const auto timelinePosition = [&](double frame) -> std::optional<double> {
        if (!ticks)
            return interpolateWarpPoints(false, pairs, frame);
        if (!(frame >= pairs.front().x && frame <= pairs.back().x))
            return std::nullopt;
        const auto position = interpolateWarpPoints(false, pairs, frame);
        if (!position)
            return std::nullopt;
        return ticksToSamples(*position + tickOffset);
    };
    const auto first = timelinePosition(sourceIn);
    const auto last = timelinePosition(sourceEnd);
    if (!first || !last || !std::isfinite(*first) || !std::isfinite(*last) || !(*first < *last))
        return std::nullopt;
    const double length = *last - *first;
    for (const double check : checks) {
        const auto position = timelinePosition(check);
        if (!position || !std::isfinite(*position))
            return std::nullopt;
        const double line = *first + (check - sourceIn) * length / duration;
        if (!(std::fabs(*position - line) <= 1.0))
            return std::nullopt;
    }
    return duration / length;
}

}  // namespace mavrelund
