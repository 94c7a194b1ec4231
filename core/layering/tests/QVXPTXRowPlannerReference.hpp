#pragma once

#include "core/layering/QVXOverlapQueries.hpp"
#include "core/model/DAWFormat.hpp"
#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// The Pro Tools row planner as first written: plain scans over every pair of clips, kept
// only to check the planner against on many small clip lists.
namespace mavrelund::QVXPTXRowPlannerReference {

bool clipsConflict(const QVXNestedClip& a, const QVXNestedClip& b);

std::vector<std::vector<std::int64_t>> clipIndicesByChannelLane(
    const std::vector<QVXNestedClip>& clips);

std::optional<std::vector<QVXNestedClip>> planPTXRows(
    DAWFormat targetFormat, const std::vector<QVXTrackClips::IndexPair>& overlappingPairs,
    std::optional<DAWFormat> sourceFormat, const std::vector<QVXNestedClip>& clips,
    std::set<std::int64_t>& keptIndices);

}  // namespace mavrelund::QVXPTXRowPlannerReference
