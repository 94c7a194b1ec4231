#include "core/tempo/CPRTempoAnchor.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund {

namespace {

constexpr double secondsPerMinute = 60.0;

bool usable(double bpm) {
    return std::isfinite(bpm) && bpm > CPRTempoAnchor::tolerance;
}

double normalisedFallback(double fallbackBPM) {
    return usable(fallbackBPM) ? fallbackBPM : CPRTempoAnchor::defaultBPM;
}

// Ascending order in which NaN sorts after every number: anchors made by callers may hold
// NaN coordinates, and a plain `<` is no ordering over those.
bool before(double a, double b) {
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

double tempoFor(double pointBPM, const std::vector<CPRTempoAnchor>& built, double fallback) {
    if (usable(pointBPM))
        return pointBPM;
    return built.empty() ? fallback : built.back().bpm;
}

}  // namespace

std::vector<CPRTempoAnchor> CPRTempoAnchor::anchors(const std::vector<TickPoint>& points,
                                                    double fallbackBPM) {
    std::vector<TickPoint> kept;
    kept.reserve(points.size());
    for (const TickPoint& point : points)
        if (std::isfinite(point.tick480))
            kept.push_back(point);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TickPoint& a, const TickPoint& b) { return a.tick480 < b.tick480; });

    const double fallback = normalisedFallback(fallbackBPM);
    std::vector<CPRTempoAnchor> built;
    built.reserve(kept.size());
    for (const TickPoint& point : kept) {
        const double bpm = tempoFor(point.bpm, built, fallback);
        if (built.empty()) {
            built.push_back({0.0, bpm, point.tick480, false});
            continue;
        }
        const CPRTempoAnchor& previous = built.back();
        const double tick = std::max(point.tick480, previous.tick480);
        const double p = previous.bpm;
        const double q = bpm;
        const double beats = (tick - previous.tick480) / ticksPerQuarter;
        double duration = 0.0;
        if (!point.ramp)
            duration = beats * secondsPerMinute / p;
        else if (!(beats > 0 && std::isfinite(beats)))
            duration = 0.0;
        else if (std::fabs(q - p) <= tolerance || p <= 0 || q <= 0)
            duration = beats * secondsPerMinute / p;
        else
            duration = std::log(q / p) * (beats * secondsPerMinute) / (q - p);
        built.push_back({previous.seconds + duration, bpm, tick, point.ramp});
    }
    return built;
}

std::vector<CPRTempoAnchor> CPRTempoAnchor::anchors(const std::vector<SecondsPoint>& secondsPoints,
                                                    double fallbackBPM) {
    std::vector<SecondsPoint> kept;
    kept.reserve(secondsPoints.size());
    for (const SecondsPoint& point : secondsPoints)
        if (std::isfinite(point.seconds))
            kept.push_back(point);
    std::stable_sort(kept.begin(), kept.end(), [](const SecondsPoint& a, const SecondsPoint& b) {
        return a.seconds < b.seconds;
    });

    const double fallback = normalisedFallback(fallbackBPM);
    std::vector<CPRTempoAnchor> built;
    built.reserve(kept.size());
    for (const SecondsPoint& point : kept) {
        const double bpm = tempoFor(point.bpm, built, fallback);
        if (built.empty()) {
            built.push_back({point.seconds, bpm, 0.0, false});
            continue;
        }
        const CPRTempoAnchor& previous = built.back();
        const double seconds = std::max(point.seconds, previous.seconds);
        const double p = previous.bpm;
        const double q = bpm;
        const double span = seconds - previous.seconds;
        double beats = 0.0;
        if (!point.ramp)
            beats = span * p / secondsPerMinute;
        else if (!(span > 0 && std::isfinite(span)))
            beats = 0.0;
        else if (std::fabs(q - p) <= tolerance || p <= 0 || q <= 0)
            beats = span * p / secondsPerMinute;
        else
            beats = span * (q - p) / (std::log(q / p) * secondsPerMinute);
        built.push_back({seconds, bpm, previous.tick480 + beats * ticksPerQuarter, point.ramp});
    }
    return built;
}

double CPRTempoAnchor::secondsAtTick480(double tick480, const std::vector<CPRTempoAnchor>& anchors,
                                        double fallbackBPM) {
    const double fallback = normalisedFallback(fallbackBPM);
    std::vector<CPRTempoAnchor> sorted = anchors;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CPRTempoAnchor& a, const CPRTempoAnchor& b) {
                         return before(a.tick480, b.tick480);
                     });
    const double t = tick480;
    if (sorted.empty())
        return t / ticksPerQuarter * secondsPerMinute / fallback;

    const CPRTempoAnchor& first = sorted.front();
    if (t <= first.tick480)
        return (t - first.tick480) / ticksPerQuarter * secondsPerMinute / first.bpm + first.seconds;

    for (std::size_t index = 1; index < sorted.size(); ++index) {
        const CPRTempoAnchor& a = sorted[index - 1];
        const CPRTempoAnchor& n = sorted[index];
        if (!(t <= n.tick480))
            continue;
        const double beats = (t - a.tick480) / ticksPerQuarter;
        const double length = (n.tick480 - a.tick480) / ticksPerQuarter;
        double offset = beats * secondsPerMinute / a.bpm;
        if (n.ramp && length > tolerance) {
            const double k = (n.bpm - a.bpm) / length;
            if (std::fabs(k) > tolerance)
                offset = (secondsPerMinute / k) *
                         std::log(std::max(beats * k + a.bpm, tolerance) / a.bpm);
        }
        return a.seconds + offset;
    }

    const CPRTempoAnchor& last = sorted.back();
    return (t - last.tick480) / ticksPerQuarter * secondsPerMinute / last.bpm + last.seconds;
}

double CPRTempoAnchor::tick480AtSeconds(double seconds, const std::vector<CPRTempoAnchor>& anchors,
                                        double fallbackBPM) {
    const double fallback = normalisedFallback(fallbackBPM);
    std::vector<CPRTempoAnchor> sorted = anchors;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CPRTempoAnchor& a, const CPRTempoAnchor& b) {
                         return before(a.seconds, b.seconds);
                     });
    const double s = seconds;
    if (sorted.empty())
        return fallback * s / secondsPerMinute * ticksPerQuarter;

    const CPRTempoAnchor& first = sorted.front();
    if (s <= first.seconds)
        return (s - first.seconds) * first.bpm / secondsPerMinute * ticksPerQuarter + first.tick480;

    for (std::size_t index = 1; index < sorted.size(); ++index) {
        const CPRTempoAnchor& a = sorted[index - 1];
        const CPRTempoAnchor& n = sorted[index];
        if (!(s <= n.seconds))
            continue;
        const double d = s - a.seconds;
        const double length = (n.tick480 - a.tick480) / ticksPerQuarter;
        double beats = d * a.bpm / secondsPerMinute;
        if (n.ramp && length > tolerance) {
            const double k = (n.bpm - a.bpm) / length;
            if (std::fabs(k) > tolerance)
                beats = (a.bpm / k) * (std::exp(d * k / secondsPerMinute) - 1.0);
        }
        return a.tick480 + beats * ticksPerQuarter;
    }

    const CPRTempoAnchor& last = sorted.back();
    return (s - last.seconds) * last.bpm / secondsPerMinute * ticksPerQuarter + last.tick480;
}

}  // namespace mavrelund
