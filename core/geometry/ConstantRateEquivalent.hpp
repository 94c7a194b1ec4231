#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mavrelund {

// Maps between timeline samples and ticks, for curves positioned in ticks.
using TimelineMapping = std::function<double(double)>;

// The single play rate that places every interesting source position of a warped clip
// within one timeline sample of where its curve plays it: the play rate itself for a clip
// without a curve or with a straight sample-positioned one; none when the curve bends inside
// the clip's source window, the geometry is unusable, or a tick curve lacks its mappings.
// For a tick curve the match is also required at each of `tickPositions`.
std::optional<double> constantRateEquivalent(const QVXNestedClip& clip,
                                             const std::vector<std::int64_t>& tickPositions,
                                             const TimelineMapping& samplesToTicks,
                                             const TimelineMapping& ticksToSamples);

}  // namespace mavrelund
