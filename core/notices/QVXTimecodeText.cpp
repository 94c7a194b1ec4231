#include "core/notices/QVXTimecodeText.hpp"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace mavrelund {

std::string timecodeText(std::optional<double> seconds, bool dropFrame, double frameRate) {
    const std::string fullDay = "24:00:00:00";
    if (!seconds)
        return fullDay;
    std::int64_t r = 1;
    if (std::isfinite(frameRate)) {
        // Rates beyond a billion frames per second are no timecode; capping keeps the
        // arithmetic below in range.
        const double rounded = std::round(std::min(frameRate, 1e9));
        if (rounded > 1)
            r = static_cast<std::int64_t>(rounded);
    }
    const double frames = std::round(*seconds * static_cast<double>(r));
    if (!std::isfinite(frames) || frames >= 9.2e18 || frames <= -9.2e18)
        return fullDay;
    const auto total = static_cast<std::int64_t>(frames);
    const std::int64_t s = total / r;
    std::int64_t f = total % r;
    const std::int64_t m = s / 60;
    if (dropFrame && s % 60 == 0 && m % 10 != 0) {
        const std::int64_t d = r > 29 ? 2 * (r / 30) : 2;
        if (f <= d)
            f = d;
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 "%s%02" PRId64,
                  s / 3600, m % 60, s - 60 * m, dropFrame ? ";" : ":", f);
    return buffer;
}

}  // namespace mavrelund
