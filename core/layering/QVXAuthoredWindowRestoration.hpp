#pragma once

#include "core/geometry/ClipGeometry.hpp"
#include "core/model/QVXNestedClip.hpp"

#include <vector>

namespace mavrelund::QVXTrackClips {

// Decides what becomes of the authored windows of one track's clips before layering. A clip
// imported from a front-clip-playback source may hold only the part of a placed clip that
// played; its `authoredWindow` remembers the placement.
//
// Without `restore` every authored window is simply dropped. With it, each placed clip is
// rebuilt under the clips that cover it, as far as its authored window and its lane's clips
// reach, with its authored layer as `playbackPriority`, "laterReplace" and
// `layeredByPriority`; the later pieces of the same placed clip are left out, and authored
// fades that no longer reach the clip's edges go. For REAPER (`targetIsReaper`) a restored
// clip never starts before the first piece of its placed clip, and the restoration must let
// REAPER's rule (the later item plays on top) pick the top-layer clip everywhere.
//
// Any gap in a clip's coverage, a cut the clip geometry refuses, or a REAPER stretch where
// the later clip is not the top-layer clip (or is muted) gives the plain list for the whole
// track instead: the clips without their authored windows. Never throws.
//
// `warp` is handed to the clip cutting unchanged.
std::vector<QVXNestedClip> restoreAuthoredWindows(std::vector<QVXNestedClip> clips, bool restore,
                                                  bool targetIsReaper,
                                                  const WarpContext& warp = {});

}  // namespace mavrelund::QVXTrackClips
