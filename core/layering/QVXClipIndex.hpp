#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// Clip lists are addressed by signed 64-bit indices that may come from outside; these are the
// one bounds test and the one conversion the layering code uses for them.
namespace mavrelund::QVXTrackClips {

inline bool inRange(std::int64_t index, const std::vector<QVXNestedClip>& clips) {
    return index >= 0 && static_cast<std::uint64_t>(index) < clips.size();
}

// The clip at an index known to be in range.
inline const QVXNestedClip& at(const std::vector<QVXNestedClip>& clips, std::int64_t index) {
    return clips[static_cast<std::size_t>(index)];
}

inline std::int64_t count(const std::vector<QVXNestedClip>& clips) {
    return static_cast<std::int64_t>(clips.size());
}

}  // namespace mavrelund::QVXTrackClips
