#pragma once

#include "platform/CheckedArithmetic.hpp"

#include <cstdint>
#include <optional>

// The span of a read record that gives its `start` and either or both of `end` and
// `duration` (clips and fades of the reading form): the end and the length it stands for.
namespace mavrelund::QVXReadSpan {

// `end`, else `start` + `duration`, else `start`; none when the sum does not fit.
constexpr std::optional<std::int64_t> resolvedEnd(std::int64_t start,
                                                  std::optional<std::int64_t> end,
                                                  std::optional<std::int64_t> duration) {
    if (end)
        return end;
    if (!duration)
        return start;
    return checkedAdd(start, *duration);
}

// `duration`, else `end` - `start`, else 0; none when the difference does not fit.
constexpr std::optional<std::int64_t> resolvedDuration(std::int64_t start,
                                                       std::optional<std::int64_t> end,
                                                       std::optional<std::int64_t> duration) {
    if (duration)
        return duration;
    if (!end)
        return 0;
    return checkedSub(*end, start);
}

}  // namespace mavrelund::QVXReadSpan
