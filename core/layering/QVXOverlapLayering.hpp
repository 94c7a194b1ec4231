#pragma once

#include "core/geometry/ClipGeometry.hpp"
#include "core/model/DAWFormat.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace mavrelund {

struct QVXSession;
struct QVXTargetDiagnostic;

// Receives, once, the index of the source track that each output track came from.
using TrackOriginSink = std::function<void(const std::vector<std::int64_t>&)>;

// Rewrites the session's tracks for one target format so that overlapping audio clips sound
// in the target as they did in the source wherever the target can say so: REAPER gets replace
// modes and silenced covered clips; Pro Tools and Cubase/Nuendo get trimmed pieces, extra lane
// tracks ("<name>_LaneNN", placed after their track and in every folder that lists it) or
// front-clip playback, as the two user switches and the format pair allow. The source format
// is the session's (`sessionFormat`); a session of unknown format only has the authored
// windows of its placed clips dropped. Authored windows of placed clips are restored or
// dropped first. Every change is reported as a diagnostic; nothing is thrown. Costs grow with
// the number of clips and of overlapping clip pairs, not with the square of a track's clip
// count.
std::vector<QVXTargetDiagnostic> resolveOverlapLayers(QVXSession& session, DAWFormat targetFormat,
                                                      bool trimOverlappingClips,
                                                      bool createExtraTracksForOverlappingClips,
                                                      const WarpContext& warp = {},
                                                      const TrackOriginSink& trackOriginSink = {});

}  // namespace mavrelund
