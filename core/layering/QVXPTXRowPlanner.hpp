#pragma once

#include "core/layering/QVXOverlapQueries.hpp"
#include "core/model/DAWFormat.hpp"
#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace mavrelund::QVXTrackClips {

// Two clips of the list overlap for the same time and are neither channel pieces of one
// event nor the two sides of one crossfade.
bool clipsConflict(const QVXNestedClip& a, const QVXNestedClip& b);

// The clip indices per channel lane (an absent lane is a lane of its own), ascending.
std::vector<std::vector<std::int64_t>> clipIndicesByChannelLane(
    const std::vector<QVXNestedClip>& clips);

// Plans the Pro Tools rows of one clip list: keeps the clips that are on top somewhere and
// gives every clip that conflicts with another a row plan. All or nothing: none when the
// overlaps cannot be written as rows (the caller then handles them itself), leaving
// `keptIndices` as it was; on success `keptIndices` holds the kept indices and the result
// the kept clips in row order. Plans only for a Pro Tools target; muted conflicting clips are
// planned only from a Pro Tools or Cubase/Nuendo source, and give none from REAPER or an
// unknown source.
std::optional<std::vector<QVXNestedClip>> planPTXRows(
    DAWFormat targetFormat, const std::vector<IndexPair>& overlappingPairs,
    std::optional<DAWFormat> sourceFormat, const std::vector<QVXNestedClip>& clips,
    std::set<std::int64_t>& keptIndices);

}  // namespace mavrelund::QVXTrackClips
