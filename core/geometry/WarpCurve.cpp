#include "core/geometry/WarpCurve.hpp"

#include "core/geometry/SampleArithmetic.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund {
namespace {

namespace Arithmetic = SampleArithmetic;

// NaN after every number, so that sorting has a strict weak order whatever the input.
bool numberLess(double a, double b) {
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

bool departs(double expected, double actual) {
    const double unit =
        std::max(Arithmetic::unitInLastPlace(expected), Arithmetic::unitInLastPlace(actual));
    return std::fabs(expected - actual) > 8.0 * unit;
}

bool hasExactTwin(const QVXSourceTimeCurve::Point& point) {
    return point.exactSourceFrameOffset.has_value() || point.exactPosition.has_value();
}

bool bendsOnIntegers(const std::vector<QVXSourceTimeCurve::Point>& points) {
    const auto& first = points.front();
    const auto& last = points.back();
    const auto dx = checkedSub(last.sourceFrameOffset, first.sourceFrameOffset);
    const auto dy = checkedSub(last.position, first.position);
    if (!dx || !dy || *dx <= 0)
        return true;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const auto ox = checkedSub(points[i].sourceFrameOffset, first.sourceFrameOffset);
        const auto oy = checkedSub(points[i].position, first.position);
        if (!ox || !oy)
            return true;
        const double expected =
            static_cast<double>(*ox) * static_cast<double>(*dy) / static_cast<double>(*dx);
        if (departs(expected, static_cast<double>(*oy)))
            return true;
    }
    return false;
}

bool bendsOnFloats(const std::vector<QVXSourceTimeCurve::Point>& points) {
    const auto x = [](const QVXSourceTimeCurve::Point& point) {
        return point.exactSourceFrameOffset.value_or(static_cast<double>(point.sourceFrameOffset));
    };
    const auto y = [](const QVXSourceTimeCurve::Point& point) {
        return point.exactPosition.value_or(static_cast<double>(point.position));
    };
    const double x0 = x(points.front());
    const double y0 = y(points.front());
    const double dx = x(points.back()) - x0;
    const double dy = y(points.back()) - y0;
    if (!std::isfinite(dx) || !(dx > 0.0) || !std::isfinite(dy))
        return true;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const double actual = y(points[i]) - y0;
        const double expected = (x(points[i]) - x0) * dy / dx;
        if (!std::isfinite(actual) || !std::isfinite(expected))
            return true;
        if (departs(expected, actual))
            return true;
    }
    return false;
}

}  // namespace

bool hasInternalWarp(const std::vector<QVXSourceTimeCurve::Point>& points) {
    if (points.size() < 3)
        return false;
    if (std::none_of(points.begin(), points.end(), hasExactTwin))
        return bendsOnIntegers(points);
    return bendsOnFloats(points);
}

std::optional<double> interpolateWarpPoints(bool strict, std::span<const WarpPair> points,
                                            double t) {
    if (points.empty())
        return std::nullopt;
    const WarpPair& first = points.front();
    const WarpPair& last = points.back();
    if (t < first.x) {
        if (strict)
            return std::nullopt;
        return first.y - (first.x - t);
    }
    if (t > last.x) {
        if (strict)
            return std::nullopt;
        return last.y + (t - last.x);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const WarpPair& a = points[i - 1];
        const WarpPair& b = points[i];
        if (b.x >= t) {
            if (b.x == a.x)
                return a.y;
            return a.y + (t - a.x) * (b.y - a.y) / (b.x - a.x);
        }
    }
    return last.y;
}

bool pairsNonDescending(std::span<const WarpPair> pairs) {
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (!(pairs[i - 1].x <= pairs[i].x && pairs[i - 1].y <= pairs[i].y))
            return false;
    }
    return true;
}

bool pairsAscending(std::span<const WarpPair> pairs) {
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (!(pairs[i - 1].x < pairs[i].x && pairs[i - 1].y < pairs[i].y))
            return false;
    }
    return true;
}

std::vector<double> sortedAscending(std::vector<double> values) {
    std::stable_sort(values.begin(), values.end(), numberLess);
    return values;
}

std::vector<QVXExactGainBreakpoint> sortedByPosition(std::vector<QVXExactGainBreakpoint> points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const QVXExactGainBreakpoint& a, const QVXExactGainBreakpoint& b) {
                         return numberLess(a.pos, b.pos);
                     });
    return points;
}

std::vector<double> neighbourMidpoints(std::span<const double> values,
                                       std::span<const double> following) {
    const std::size_t count = std::min(values.size(), following.size());
    std::vector<double> midpoints;
    midpoints.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        midpoints.push_back((values[i] + following[i]) * 0.5);
    return midpoints;
}

std::vector<WarpPair> curvePairs(const QVXSourceTimeCurve& curve) {
    const double origin =
        curve.exactSourceStartFrame.value_or(static_cast<double>(curve.sourceStartFrame));
    std::vector<WarpPair> pairs;
    pairs.reserve(curve.points.size());
    for (const QVXSourceTimeCurve::Point& point : curve.points) {
        const double offset =
            point.exactSourceFrameOffset.value_or(static_cast<double>(point.sourceFrameOffset));
        const double position = point.exactPosition.value_or(static_cast<double>(point.position));
        pairs.push_back({origin + offset, position});
    }
    return pairs;
}

}  // namespace mavrelund
