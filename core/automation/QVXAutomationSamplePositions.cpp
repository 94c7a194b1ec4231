#include "core/automation/QVXAutomationSamplePositions.hpp"

#include <algorithm>
#include <cstddef>

namespace mavrelund::QVXAutomationSamplePositions {

std::optional<std::vector<std::int64_t>> strictlyIncreasing(std::vector<std::int64_t> positions,
                                                            std::int64_t limit) {
    if (limit < 0)
        return std::nullopt;
    for (const std::int64_t position : positions) {
        if (position < 0 || position > limit)
            return std::nullopt;
    }
    // Nothing below is ever divided by the count: a lone point or an empty lane has nothing
    // to separate and is returned as it came.
    if (positions.size() < 2)
        return positions;

    std::size_t leadingZeros = 0;
    while (leadingZeros < positions.size() && positions[leadingZeros] == 0)
        ++leadingZeros;
    if (leadingZeros > 0) {
        // A list can never hold more than INT64_MAX elements, so the last spread sample fits.
        if (static_cast<std::int64_t>(leadingZeros - 1) > limit)
            return std::nullopt;
        for (std::size_t i = 0; i < leadingZeros; ++i)
            positions[i] = static_cast<std::int64_t>(i);
    }

    for (std::size_t i = positions.size() - 1; i-- > 0;) {
        const std::int64_t next = positions[i + 1];
        if (next <= 0)
            return std::nullopt;
        // `next` is positive, so `next - 1` cannot overflow.
        positions[i] = std::min(positions[i], next - 1);
    }
    return positions;
}

}  // namespace mavrelund::QVXAutomationSamplePositions
