#include "reaper/import/RPPSampleRounding.hpp"
#include "reaper/import/RPPTakeCalculationsDetail.hpp"
#include "reaper/import/RPPToQVXItemProjection.hpp"
#include "reaper/read/RPPItem.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace mavrelund::RPPToQVXItemProjection {

namespace {

using RPPSampleRounding::roundedEven;

bool whole(double x) {
    return std::isfinite(x) && x == std::trunc(x);
}

std::string decimalText(double value) {
    if (whole(value) && RPPSampleRounding::fitsInt64(value))
        return std::to_string(static_cast<std::int64_t>(value));
    char buffer[64];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, done.ptr);
}

struct CurvePoint {
    double position;
    double source;
};

}  // namespace

double unitInLastPlace(double x) {
    if (!std::isfinite(x))
        return std::numeric_limits<double>::infinity();
    if (x == 0 || std::fpclassify(x) == FP_SUBNORMAL)
        return std::numeric_limits<double>::denorm_min();
    return std::ldexp(1.0, std::ilogb(x) - 52);
}

bool equalWithinEightUlps(double x, double y) {
    return std::abs(x - y) <= 8 * std::max(unitInLastPlace(x), unitInLastPlace(y));
}

void stretchAndPitchState(QVXNestedClip& clip,
                          const std::optional<std::vector<double>>& defaultPitchMode) {
    const double mode = clip.rppPlayRateFields && !clip.rppPlayRateFields->empty()
                            ? clip.rppPlayRateFields->front()
                            : -1.0;
    double effective = mode;
    if (mode == -1.0 && defaultPitchMode)
        effective = defaultPitchMode->empty() ? -1.0 : defaultPitchMode->front();

    using Character = QVXStretchAlgorithm::Character;
    Character character = Character::other;
    if (!clip.preservePitch) {
        character = Character::varispeed;
    } else if (whole(effective) && effective >= 0 && effective <= 2147483647.0) {
        const auto value = static_cast<std::int64_t>(effective);
        switch (value / 65536) {
            case 9:
                character = Character::polyphonic;
                break;
            case 10:
                character = Character::rhythmic;
                break;
            case 11:
                character = (value & 0xFFFF) == 0 ? Character::monophonic : Character::other;
                break;
            default:
                break;
        }
    }
    QVXStretchAlgorithm algorithm;
    algorithm.character = character;
    QVXStretchAlgorithm::Native native;
    native.family = QVXAudioNativeFamily::rpp;
    native.identifier = decimalText(effective);
    native.numbers = {{"mode", mode}, {"effectiveMode", effective}};
    native.texts = {{"binding", mode != -1.0 ? "take" : "project"}};
    algorithm.native = std::move(native);
    clip.stretchAlgorithm = std::move(algorithm);

    QVXPitchState pitch;
    pitch.active = true;
    pitch.native = QVXPitchState::Native{QVXAudioNativeFamily::rpp, {clip.pitchSemis}};
    clip.pitchState = std::move(pitch);
}

std::optional<QVXSourceTimeCurve> sourceTimeCurve(const RPPItem& item, std::int64_t a,
                                                  std::int64_t b, std::int64_t c, std::int64_t d,
                                                  bool suppress, double sourceOffset,
                                                  std::int64_t sourceLimit, bool waive) {
    const auto& markers = item.stretchMarkers;
    const double r = item.playRate;
    if (markers.empty() || item.stretchMarkersMalformed || c < 1 || d < 1 ||
        !(std::isfinite(r) && r > 0) || suppress || a >= b)
        return std::nullopt;
    for (const auto& marker : markers)
        if (marker.slope != 0)
            return std::nullopt;

    const double da = static_cast<double>(a);
    const double dc = static_cast<double>(c);
    const double dd = static_cast<double>(d);
    std::vector<CurvePoint> points;
    if (markers.front().pos > 0)
        points.push_back({da, (markers.front().src - markers.front().pos) * dd});
    for (const auto& marker : markers)
        points.push_back({marker.pos / r * dc + da, marker.src * dd});
    const double e = (static_cast<double>(b) - da) / dc * r;
    if (markers.back().pos < e)
        points.push_back({e / r * dc + da, (e + markers.back().src - markers.back().pos) * dd});
    for (const auto& point : points)
        for (const double v : {point.position, point.source})
            if (!std::isfinite(v) || std::abs(v) >= 9e15)
                return std::nullopt;

    bool ok =
        item.soffs == 0 && equalWithinEightUlps(points.front().source, sourceOffset * dd / dc);
    if (r == 1.0 && (waive || static_cast<double>(sourceLimit) >= points.back().source))
        ok = true;
    if (points.size() < 2 || points.front().position != da || !ok || points.front().source < 0)
        return std::nullopt;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (!(points[i].position > points[i - 1].position &&
              points[i].source > points[i - 1].source))
            return std::nullopt;

    // Below 9e15 in magnitude every rounding fits.
    const double first = points.front().source;
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame = *roundedEven(first);
    if (!whole(first))
        curve.exactSourceStartFrame = first;
    curve.positionIsTicks = false;
    for (const auto& point : points) {
        QVXSourceTimeCurve::Point made;
        const double offset = point.source - first;
        made.sourceFrameOffset = *roundedEven(offset);
        made.position = *roundedEven(point.position);
        if (!whole(offset))
            made.exactSourceFrameOffset = offset;
        if (!whole(point.position))
            made.exactPosition = point.position;
        curve.points.push_back(made);
    }
    return curve;
}

double itemTimeToSourceTime(const RPPItem& item, double t) {
    const auto& m = item.stretchMarkers;
    if (m.empty())
        return t + item.soffs;
    if (t <= m.front().pos)
        return t + m.front().src - m.front().pos;
    for (std::size_t k = 1; k < m.size(); ++k)
        if (t <= m[k].pos)
            return (t - m[k - 1].pos) * (m[k].src - m[k - 1].src) / (m[k].pos - m[k - 1].pos) +
                   m[k - 1].src;
    return m.back().src + t - m.back().pos;
}

double sourceTimeToItemTime(const RPPItem& item, double s) {
    const auto& m = item.stretchMarkers;
    if (m.empty())
        return s - item.soffs;
    if (s <= m.front().src)
        return s + m.front().pos - m.front().src;
    for (std::size_t k = 1; k < m.size(); ++k)
        if (s <= m[k].src)
            return (s - m[k - 1].src) * (m[k].pos - m[k - 1].pos) / (m[k].src - m[k - 1].src) +
                   m[k - 1].pos;
    return m.back().pos + s - m.back().src;
}

double envelopeValue(const std::vector<RPPEnvPoint>& points, double x) {
    if (x <= points.front().position)
        return points.front().value;
    if (x >= points.back().position)
        return points.back().value;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const auto& p = points[k];
        if (x > p.position)
            continue;
        const auto& q = points[k - 1];
        if (p.position <= q.position)
            return p.value;
        return q.value + (p.value - q.value) * (x - q.position) / (p.position - q.position);
    }
    return points.back().value;
}

std::optional<std::vector<QVXGainBreakpoint>> takeGainBreakpoints(
    const std::vector<RPPEnvPoint>& points, const QVXNestedClip& clip, const RPPItem& item,
    std::int64_t sampleRate, std::int64_t sourceIn, std::vector<QVXExactGainBreakpoint>& exact,
    double w0, double w1) {
    if (!(w1 == 0 || (std::isfinite(w1) && w1 > 0)))
        return std::nullopt;
    struct Candidate {
        double time;
        double value;
    };
    std::vector<Candidate> candidates{{w0, envelopeValue(points, w0)}};
    for (const auto& point : points)
        if (point.position > w0 && point.position < w1)
            candidates.push_back({point.position, point.value});
    candidates.push_back({w1, envelopeValue(points, w1)});
    if (clip.sourceTimeCurve) {
        for (const auto& marker : item.stretchMarkers) {
            if (!(marker.pos > w0 && marker.pos < w1))
                continue;
            const bool known =
                std::any_of(candidates.begin(), candidates.end(),
                            [&](const Candidate& c) { return c.time == marker.pos; });
            if (!known)
                candidates.push_back({marker.pos, envelopeValue(points, marker.pos)});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.time < y.time; });

    const double rate = static_cast<double>(sampleRate);
    std::vector<QVXGainBreakpoint> result;
    for (const auto& candidate : candidates) {
        const double dB = candidate.value > 0 ? 20 * std::log10(candidate.value) : -144.0;
        std::optional<std::int64_t> pos;
        double exactPosition = 0;
        if (clip.sourceTimeCurve) {
            const double s = itemTimeToSourceTime(item, candidate.time) * rate;
            pos = roundedEven(s);
            exactPosition = s;
        } else {
            const double s = candidate.time * rate;
            if (const auto whole = RPPSampleRounding::truncated(s)) {
                std::int64_t sum = 0;
                if (!__builtin_add_overflow(*whole, sourceIn, &sum))
                    pos = sum;
            }
            exactPosition = s + clip.exactSourceInSamples.value_or(static_cast<double>(sourceIn));
        }
        if (!pos)
            return std::nullopt;
        result.push_back({*pos, dB, 0});
        exact.push_back({exactPosition, dB, 0});
    }
    return result;
}

}  // namespace mavrelund::RPPToQVXItemProjection
