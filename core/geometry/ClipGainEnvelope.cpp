#include "core/geometry/ClipGainEnvelope.hpp"

#include "core/geometry/SampleArithmetic.hpp"
#include "core/geometry/WarpCurve.hpp"
#include "core/model/QVXError.hpp"

#include <cmath>

namespace mavrelund {
namespace {

[[noreturn]] void unqualifiedBoundary() {
    throw QVXError::invalidValue("clip.gainBreakpoints", "unqualified source-gain window boundary");
}

}  // namespace

std::optional<std::vector<QVXExactGainBreakpoint>> resolvedExactGainBreakpoints(
    const QVXNestedClip& clip) {
    if (clip.exactGainBreakpoints)
        return clip.exactGainBreakpoints;
    if (!clip.gainBreakpoints)
        return std::nullopt;
    std::vector<QVXExactGainBreakpoint> resolved;
    resolved.reserve(clip.gainBreakpoints->size());
    for (const QVXGainBreakpoint& point : *clip.gainBreakpoints)
        resolved.push_back({static_cast<double>(point.pos), point.dB, point.shape});
    return resolved;
}

SplitGainBreakpoints splitExactGainBreakpoints(const std::vector<QVXExactGainBreakpoint>& points) {
    SplitGainBreakpoints split;
    split.integer.reserve(points.size());
    bool allWhole = true;
    for (const QVXExactGainBreakpoint& point : points) {
        const auto rounded = SampleArithmetic::nearestEven(point.pos);
        if (!rounded)
            throw QVXError::invalidValue("clip.exactGainBreakpoints",
                                         "source gain coordinate exceeds the supported range");
        allWhole = allWhole && static_cast<double>(*rounded) == point.pos;
        split.integer.push_back({*rounded, point.dB, point.shape});
    }
    if (!allWhole)
        split.exact = points;
    return split;
}

void setExactGainBreakpoints(QVXNestedClip& clip,
                             const std::vector<QVXExactGainBreakpoint>& points) {
    SplitGainBreakpoints split = splitExactGainBreakpoints(points);
    clip.gainBreakpoints = std::move(split.integer);
    clip.exactGainBreakpoints = std::move(split.exact);
}

QVXExactGainBreakpoint gainValueAtBoundary(double position,
                                           std::span<const QVXExactGainBreakpoint> sorted) {
    if (sorted.empty())
        unqualifiedBoundary();
    const QVXExactGainBreakpoint& first = sorted.front();
    const QVXExactGainBreakpoint& last = sorted.back();
    if (position <= first.pos)
        return {position, first.dB, first.shape};
    if (position >= last.pos)
        return {position, last.dB, last.shape};
    const QVXExactGainBreakpoint* before = nullptr;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (it->pos <= position) {
            before = &*it;
            break;
        }
    }
    const QVXExactGainBreakpoint* after = nullptr;
    for (const QVXExactGainBreakpoint& point : sorted) {
        if (point.pos > position) {
            after = &point;
            break;
        }
    }
    if (before == nullptr || after == nullptr)
        unqualifiedBoundary();
    if (position == before->pos || after->dB == before->dB)
        return {position, before->dB, before->shape};
    if (before->shape != 0 || !std::isfinite(before->dB) || !std::isfinite(after->dB))
        unqualifiedBoundary();
    const double level =
        (position - before->pos) * (after->dB - before->dB) / (after->pos - before->pos) +
        before->dB;
    if (!std::isfinite(level))
        unqualifiedBoundary();
    return {position, level, 0};
}

std::vector<QVXExactGainBreakpoint> gainBreakpointsInWindow(
    const std::vector<QVXExactGainBreakpoint>& points, double from, double to) {
    const std::vector<QVXExactGainBreakpoint> sorted = sortedByPosition(points);
    if (sorted.empty())
        return {};
    std::vector<QVXExactGainBreakpoint> window;
    for (const QVXExactGainBreakpoint& point : sorted) {
        if (point.pos >= from && point.pos <= to)
            window.push_back(point);
    }
    if (window.empty() || window.front().pos != from)
        window.insert(window.begin(), gainValueAtBoundary(from, sorted));
    if (window.back().pos != to)
        window.push_back(gainValueAtBoundary(to, sorted));
    return window;
}

}  // namespace mavrelund
