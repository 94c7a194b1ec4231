#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mavrelund::QVXTrackClips {

// For each clip of one clip list, the other clips whose closed spans meet its own: the spans
// [min(start, end), max(start, end)] intersect. That takes in every pair of clips that
// overlap, enclose one another or only touch, so a question about the clips overlapping or
// enclosing one clip need only walk its neighbours. Building costs O(n log n) plus the number
// of pairs found; a track of many short overlaps is answered in linear time, not by walking
// every other clip for every clip.
//
// The index is a snapshot: it holds indices into the list it was built from and goes stale
// when that list changes.
class QVXClipNeighbours final {
  public:
    explicit QVXClipNeighbours(const std::vector<QVXNestedClip>& clips);

    // The neighbours of clip `index`, ascending by index, without `index` itself; empty for
    // an index outside the list.
    std::span<const std::int64_t> of(std::int64_t index) const;

  private:
    // The neighbours of clip i are indices_[offsets_[i] ..< offsets_[i + 1]].
    std::vector<std::size_t> offsets_;
    std::vector<std::int64_t> indices_;
};

}  // namespace mavrelund::QVXTrackClips
