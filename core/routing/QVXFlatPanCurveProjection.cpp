#include "core/routing/QVXFlatPanCurveProjection.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace mavrelund::QVXFlatPanCurveProjection {
namespace {

using Law = QVXFlatPanSourceState::Law;

// Halves away from zero, as the pan curves of every target round.
double roundedAway(double x) {
    return std::trunc(x + std::copysign(0.49999999999999994, x));
}

// 2^63: the first double that no longer fits a signed 64-bit integer.
constexpr double kInt64Limit = 9223372036854775808.0;

// The rounded offset of `fraction` of a segment of `length` samples when it lies strictly
// inside the segment; none otherwise (also when it would not fit an integer).
std::optional<std::int64_t> innerOffset(double fraction, std::int64_t length) {
    const double offset = roundedAway(fraction * static_cast<double>(length));
    if (!(offset > 0.0) || !(offset < kInt64Limit))
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(offset);
    if (whole >= length)
        return std::nullopt;
    return whole;
}

double clampValue(double value, double lower, double upper) {
    const double capped = std::min(value, upper);
    return capped < lower ? lower : capped;
}

// Every value here lies within -100...100 (or the caller's bounds), so it fits.
std::int64_t roundedPan(double value) {
    const double rounded = roundedAway(value);
    if (!(rounded > -kInt64Limit) || !(rounded < kInt64Limit))
        return rounded < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<std::int64_t>(rounded);
}

void checkOrderedKnots(const std::vector<QVXFlatPanCurvePoint>& knots) {
    for (std::size_t index = 0; index < knots.size(); ++index) {
        const QVXFlatPanCurvePoint& knot = knots[index];
        const bool ordered = index == 0 || knot.position >= knots[index - 1].position;
        if (knot.position < 0 || !std::isfinite(knot.value) || !ordered)
            throw SourceError::invalidPoint(static_cast<std::int64_t>(index));
    }
}

// The points where the straight segment from `from` to `to` crosses `lower` or `upper`,
// ordered by position; two crossings on one sample merge into one interpolated point.
std::vector<QVXFlatPanCurvePoint> crossings(const QVXFlatPanCurvePoint& from,
                                            const QVXFlatPanCurvePoint& to, double lower,
                                            double upper) {
    std::vector<QVXFlatPanCurvePoint> points;
    const std::int64_t length = to.position - from.position;  // positions are ordered, >= 0
    if (from.shape == 1 || length <= 0 || from.value == to.value)
        return points;
    // Dividing by the largest magnitude keeps the fraction finite for huge raw values.
    const double scale = std::max({1.0, std::fabs(from.value), std::fabs(to.value)});
    const double low = std::min(from.value, to.value);
    const double high = std::max(from.value, to.value);
    for (const double bound : {lower, upper}) {
        if (!(low < bound && bound < high))
            continue;
        const double fraction =
            ((bound / scale) - (from.value / scale)) / ((to.value / scale) - (from.value / scale));
        if (const auto offset = innerOffset(fraction, length))
            points.push_back({from.position + *offset, bound, from.shape});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const QVXFlatPanCurvePoint& a, const QVXFlatPanCurvePoint& b) {
                         return a.position < b.position;
                     });
    if (points.size() == 2 && points[0].position == points[1].position) {
        const std::int64_t position = points[0].position;
        const double f =
            static_cast<double>(position - from.position) / static_cast<double>(length);
        const double value = to.value * f + from.value * (1.0 - f);
        points = {{position, clampValue(value, lower, upper), from.shape}};
    }
    return points;
}

std::vector<QVXPanPoint> panPoints(const std::vector<QVXFlatPanCurvePoint>& points) {
    std::vector<QVXPanPoint> curve;
    curve.reserve(points.size());
    for (const QVXFlatPanCurvePoint& point : points)
        curve.push_back({point.position, roundedPan(point.value), point.shape});
    return curve;
}

}  // namespace

SourceError::SourceError(std::int64_t index)
    : Error("Invalid flat pan source knot at index " + std::to_string(index)), index_(index) {}

SourceError SourceError::invalidPoint(std::int64_t index) {
    return SourceError(index);
}

std::vector<QVXFlatPanCurvePoint> clamp(const std::vector<QVXFlatPanCurvePoint>& knots,
                                        double lower, double upper) {
    checkOrderedKnots(knots);
    std::vector<QVXFlatPanCurvePoint> points;
    points.reserve(knots.size());
    for (std::size_t index = 0; index < knots.size(); ++index) {
        const QVXFlatPanCurvePoint& knot = knots[index];
        points.push_back({knot.position, clampValue(knot.value, lower, upper), knot.shape});
        if (index + 1 < knots.size()) {
            for (QVXFlatPanCurvePoint& crossing : crossings(knot, knots[index + 1], lower, upper))
                points.push_back(crossing);
        }
    }
    return points;
}

std::vector<QVXPanPoint> panCurve(const std::vector<QVXFlatPanCurvePoint>& knots, Law law) {
    if (law == Law::saturateRaw)
        return panPoints(clamp(knots, -100.0, 100.0));
    std::vector<QVXFlatPanCurvePoint> points;
    points.reserve(knots.size());
    for (std::size_t index = 0; index < knots.size(); ++index) {
        const QVXFlatPanCurvePoint& knot = knots[index];
        const bool native = knot.position >= 0 && std::isfinite(knot.value) &&
                            knot.value >= -32768.0 && knot.value <= 32767.0 &&
                            knot.value == roundedAway(knot.value) && knot.shape == 0;
        if (!native)
            throw SourceError::invalidPoint(static_cast<std::int64_t>(index));
        points.push_back({knot.position, clampValue(knot.value, -100.0, 100.0), 0});
    }
    return panPoints(points);
}

std::pair<std::vector<QVXPanPoint>, std::vector<QVXPanPoint>> balanceCurves(
    const std::vector<QVXFlatPanCurvePoint>& balance) {
    const std::vector<QVXFlatPanCurvePoint> clamped = clamp(balance, -100.0, 100.0);
    std::vector<QVXFlatPanCurvePoint> points;
    points.reserve(clamped.size());
    for (std::size_t index = 0; index < clamped.size(); ++index) {
        const QVXFlatPanCurvePoint& point = clamped[index];
        points.push_back(point);
        if (index + 1 == clamped.size() || point.shape == 1)
            continue;
        const QVXFlatPanCurvePoint& next = clamped[index + 1];
        if (!(point.value * next.value < 0.0))
            continue;
        const std::int64_t length = next.position - point.position;  // ordered, >= 0
        const double fraction = -point.value / (next.value - point.value);
        if (const auto offset = innerOffset(fraction, length))
            points.push_back({point.position + *offset, 0.0, point.shape});
    }
    std::vector<QVXPanPoint> left;
    std::vector<QVXPanPoint> right;
    left.reserve(points.size());
    right.reserve(points.size());
    for (const QVXFlatPanCurvePoint& point : points) {
        left.push_back(
            {point.position, roundedPan(2.0 * std::max(point.value, 0.0) - 100.0), point.shape});
        right.push_back(
            {point.position, roundedPan(2.0 * std::min(point.value, 0.0) + 100.0), point.shape});
    }
    return {std::move(left), std::move(right)};
}

std::optional<std::vector<QVXFlatPanCurvePoint>> matchingSourceLane(
    const std::optional<std::vector<QVXPanPoint>>& curve,
    const std::optional<std::vector<QVXFlatPanCurvePoint>>& knots, Law law, Law expectedLaw) {
    if (law != expectedLaw || !curve || !knots || knots->empty())
        return std::nullopt;
    try {
        if (panCurve(*knots, law) != *curve)
            return std::nullopt;
    } catch (const SourceError&) {
        return std::nullopt;
    }
    return knots;
}

std::optional<std::vector<QVXFlatPanCurvePoint>> matchingBalanceSource(
    const std::optional<std::vector<QVXPanPoint>>& left,
    const std::optional<std::vector<QVXPanPoint>>& right,
    const std::optional<QVXFlatPanSourceState>& state) {
    if (!state || state->law != Law::saturateRaw || !state->balance)
        return std::nullopt;
    std::pair<std::vector<QVXPanPoint>, std::vector<QVXPanPoint>> curves;
    try {
        curves = balanceCurves(*state->balance);
    } catch (const SourceError&) {
        return std::nullopt;
    }
    if (!left || !right || curves.first != *left || curves.second != *right)
        return std::nullopt;
    return state->balance;
}

}  // namespace mavrelund::QVXFlatPanCurveProjection
