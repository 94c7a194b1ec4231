#include "reaper/import/RPPAutomationPoints.hpp"

#include "reaper/read/RPPNumericDomain.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund::RPPToQVXAdapter {

FoldedPrerollPoints foldPrerollPoints(const std::vector<RPPEnvPoint>& points) {
    std::vector<RPPEnvPoint> preroll;
    std::vector<RPPEnvPoint> others;
    for (const RPPEnvPoint& point : points)
        (point.position < 0 ? preroll : others).push_back(point);
    if (preroll.empty())
        return {points, 0, false};
    const auto count = static_cast<std::int64_t>(preroll.size());
    const RPPEnvPoint& last = preroll.back();
    if (others.empty())
        return {{RPPEnvPoint{0.0, last.value, last.shape}}, count, false};
    const RPPEnvPoint& first = others.front();
    if (first.position == 0)
        return {std::move(others), count, false};
    const double atZero = last.shape == 1
                              ? last.value
                              : last.value + (first.value - last.value) * (0 - last.position) /
                                                 (first.position - last.position);
    others.insert(others.begin(), RPPEnvPoint{0.0, atZero, last.shape});
    return {std::move(others), count, last.shape != 0 && last.shape != 1};
}

std::optional<std::int64_t> sampleIndex(std::int64_t rate, double seconds) {
    if (rate < 1 || !std::isfinite(seconds))
        return std::nullopt;
    const double samplesPerSecond = static_cast<double>(rate);
    const double limit = std::min(4294967295.0 / samplesPerSecond, 86400.0);
    if (seconds > limit)
        return std::nullopt;
    return RPPNumericDomain::roundedInteger(std::max(seconds, 0.0) * samplesPerSecond);
}

std::int64_t levelTenthsDB(double gain) {
    if (!(gain > 1e-6))
        return -1440;
    const double tenths = 200.0 * std::log10(gain);
    // A finite gain above 1e-6 gives at most about 6166 tenths: the rounding always fits.
    const std::int64_t rounded = RPPNumericDomain::roundedInteger(tenths).value_or(120);
    return std::clamp<std::int64_t>(rounded, -1440, 120);
}

}  // namespace mavrelund::RPPToQVXAdapter
