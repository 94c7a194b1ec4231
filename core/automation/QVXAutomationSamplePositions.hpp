#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// Whole-sample automation positions for targets that store only strictly increasing ones.
namespace QVXAutomationSamplePositions {

// The positions made strictly increasing by moving coincident points earlier, never later
// than authored except the leading points at sample 0, which spread to 0, 1, 2, ... The last
// position never moves. None when the limit is negative, a position lies outside 0 ... limit,
// the leading zeros would spread past the limit, or a point finds no free sample before its
// successor. Lists of fewer than two positions come back unchanged once they pass the range
// check.
std::optional<std::vector<std::int64_t>> strictlyIncreasing(std::vector<std::int64_t> positions,
                                                            std::int64_t limit);

}  // namespace QVXAutomationSamplePositions

}  // namespace mavrelund
