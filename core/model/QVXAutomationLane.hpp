#pragma once

#include "core/model/QVXAutomationPoints.hpp"
#include "core/model/QVXPanPoint.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// Whether a lane of a track or send says more than its static value: false for no lane or
// an empty one; true for two or more points; for one point, true when it is not at position
// 0, else true exactly when a static value is present and differs from the point's value
// (a NaN on either side differs).
namespace QVXAutomationLane {

bool hasMovement(const std::optional<std::vector<QVXVolumePoint>>& points,
                 std::optional<double> staticValue);
bool hasMovement(const std::optional<std::vector<QVXMIDIVolumePoint>>& points,
                 std::optional<double> staticValue);
bool hasMovement(const std::optional<std::vector<QVXPanPoint>>& points,
                 std::optional<std::int64_t> staticValue);

}  // namespace QVXAutomationLane

}  // namespace mavrelund
