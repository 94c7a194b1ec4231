#include "policy/fades/FadeGeometryRecognizers.hpp"

#include "core/fades/QVXFadeCurveLaw.hpp"
#include "core/geometry/SampleArithmetic.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "policy/fades/SplineFadePresets.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

namespace mavrelund {
namespace {

using Point = QVXFadeGeometry::Point;

// Both round to the same whole sample; a value without one (not finite, beyond 64 bits)
// never matches.
bool sameSample(double a, double b) {
    const auto roundedA = SampleArithmetic::nearestEven(a);
    const auto roundedB = SampleArithmetic::nearestEven(b);
    return roundedA && roundedB && *roundedA == *roundedB;
}

bool roundsTo(double value, std::int64_t sample) {
    const auto rounded = SampleArithmetic::nearestEven(value);
    return rounded && *rounded == sample;
}

// The fade length of a normalised frame [0, L, 0, 1] with L > 0, compared exactly.
std::optional<double> normalisedLength(const std::vector<double>& frame) {
    if (frame.size() != 4 || frame[0] != 0.0 || frame[2] != 0.0 || frame[3] != 1.0 ||
        !(frame[1] > 0.0))
        return std::nullopt;
    return frame[1];
}

// The kept points of a ramp: sorted by position (stable), clamped to 0...length, a later
// point replacing the one before it at the same clamped position.
std::vector<Point> keptPoints(std::vector<Point> points, double length) {
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.positionSamples < b.positionSamples;
    });
    std::vector<Point> kept;
    for (const Point& point : points) {
        const Point clamped{std::clamp(point.positionSamples, 0.0, length), point.value};
        if (!kept.empty() && kept.back().positionSamples == clamped.positionSamples)
            kept.back() = clamped;
        else
            kept.push_back(clamped);
    }
    return kept;
}

// The gains of the equal-power law at n/20, n = 0...20.
std::vector<double> equalPowerGains() {
    std::vector<double> gains;
    gains.reserve(21);
    for (int n = 0; n <= 20; ++n)
        gains.push_back(std::sqrt(static_cast<double>(n) / 20.0));
    return gains;
}

// One side of an equal-power crossfade spans the whole fade at half overlap.
bool spansFade(const QVXFadeGeometry& geometry, const QVXFade& fade) {
    if (geometry.overlapFraction && *geometry.overlapFraction != 0.5)
        return false;
    const auto end = checkedAdd(fade.start, fade.duration);
    return end && roundsTo(geometry.startSamples, fade.start) &&
           roundsTo(geometry.endSamples, *end);
}

}  // namespace

bool isLinearFadeGeometry(const QVXFadeGeometry& geometry, bool fadeOut) {
    if (geometry.frame.size() != 4 || !(geometry.frame[1] > 0.0) || geometry.points.size() < 2)
        return false;
    const double length = geometry.frame[1];
    for (const Point& point : geometry.points) {
        if (!std::isfinite(point.value) || point.value < 0.0 || point.value > 1.0)
            return false;
    }
    for (const Point& point : geometry.points) {
        const double along = fadeOut ? 1.0 - point.value : point.value;
        if (!sameSample(point.positionSamples, length * along))
            return false;
    }
    return true;
}

bool isExactEqualPowerGeometry(const QVXFadeGeometry& geometry, bool fadeOut) {
    const std::optional<double> length = normalisedLength(geometry.frame);
    if (geometry.interpolation != "equal_power" || !length || geometry.points.size() != 3)
        return false;
    const Point& first = geometry.points[0];
    const Point& middle = geometry.points[1];
    const Point& last = geometry.points[2];
    if (first.positionSamples != 0.0 || last.positionSamples != *length)
        return false;
    const double startGain = fadeOut ? 1.0 : 0.0;
    const double endGain = fadeOut ? 0.0 : 1.0;
    if (first.value != startGain || last.value != endGain)
        return false;
    return sameSample(middle.positionSamples + geometry.startSamples,
                      *length / 2.0 + geometry.startSamples) &&
           middle.value == kEqualPowerMiddleGain;
}

std::optional<std::int64_t> steinbergFadePresetIndex(const QVXFadeGeometry& geometry,
                                                     bool fadeOut) {
    if (geometry.frame.size() != 4)
        return std::nullopt;
    return matchSplineFadePreset(geometry.points, fadeOut, geometry.frame[1]);
}

std::optional<std::vector<double>> fadeRampSamples(const QVXFadeCurve& curve, bool fadeOut) {
    if (!curve.geometry)
        return std::nullopt;
    const QVXFadeGeometry& geometry = *curve.geometry;
    const std::optional<double> length = normalisedLength(geometry.frame);
    if (!length || !std::isfinite(*length) || geometry.points.size() < 2)
        return std::nullopt;
    for (const Point& point : geometry.points) {
        if (!std::isfinite(point.positionSamples) || !std::isfinite(point.value))
            return std::nullopt;
    }

    const std::vector<Point> kept = keptPoints(geometry.points, *length);
    const double startGain = fadeOut ? 1.0 : 0.0;
    const double endGain = fadeOut ? 0.0 : 1.0;
    if (kept.front().value != startGain || kept.back().value != endGain)
        return std::nullopt;

    std::size_t begin = 0;
    while (begin + 1 < kept.size() && kept[begin + 1].value == startGain)
        ++begin;
    std::size_t end = kept.size() - 1;
    while (end > 0 && kept[end - 1].value == endGain)
        --end;
    const double from = kept[begin].positionSamples;
    const double to = kept[end].positionSamples;
    if (!(to > from))
        return std::nullopt;

    std::vector<double> gains;
    gains.reserve(21);
    std::size_t q = 1;
    for (int n = 0; n <= 20; ++n) {
        const double position = static_cast<double>(n) * (to - from) / 20.0 + from;
        while (q + 1 < kept.size() && position >= kept[q].positionSamples)
            ++q;
        const Point& p = kept[q - 1];
        const Point& r = kept[q];
        const double gain = (position - p.positionSamples) * (r.value - p.value) /
                                (r.positionSamples - p.positionSamples) +
                            p.value;
        if (!std::isfinite(gain))
            return std::nullopt;
        gains.push_back(gain);
    }
    if (fadeOut)
        std::reverse(gains.begin(), gains.end());
    return gains;
}

std::optional<QVXCurveSlot> equalPowerCrossfadeSlot(const QVXFade& fade) {
    if (!fade.crossfadeCurves || fade.crossfadeCurves->linkMode != "equal_power" ||
        fade.nativeCurveSlot)
        return std::nullopt;
    const std::optional<QVXFadeGeometry>& outgoing = fade.crossfadeCurves->outgoing.geometry;
    const std::optional<QVXFadeGeometry>& incoming = fade.crossfadeCurves->incoming.geometry;
    if (!outgoing || !incoming || !isExactEqualPowerGeometry(*outgoing, true) ||
        !isExactEqualPowerGeometry(*incoming, false))
        return std::nullopt;
    if (!spansFade(*outgoing, fade) || !spansFade(*incoming, fade))
        return std::nullopt;

    const std::vector<double> gains = equalPowerGains();
    const std::set<std::uint8_t> familyOne{1};
    const auto fadeIn = QVXFadeCurveLaw::projectToNativeSlot(gains, false, familyOne);
    const auto fadeOutSlot = QVXFadeCurveLaw::projectToNativeSlot(gains, true, familyOne);
    if (!fadeIn || !fadeOutSlot)
        return std::nullopt;
    QVXCurveSlot slot;
    slot.family = 1;
    slot.kind = fadeIn->kind;
    slot.value = fadeIn->value;
    slot.mirrorKind = fadeOutSlot->kind;
    slot.mirrorValue = fadeOutSlot->value;
    return slot;
}

}  // namespace mavrelund
