#pragma once

#include "core/geometry/ClipGeometry.hpp"
#include "core/model/DAWFormat.hpp"
#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <set>
#include <vector>

namespace mavrelund {
struct QVXTargetDiagnostic;
struct QVXTrack;
}  // namespace mavrelund

// The layering tests over the clips of one track and the segment sweep that cuts a track's
// overlapping clips into the pieces that are heard. Clips are named by their index in the
// list; indices outside it answer false. None of these throws.
namespace mavrelund::QVXTrackClips {

class QVXClipNeighbours;

// How far a piece of a clip runs: `trim` ends it where the clip stops being heard; `lanes`
// runs it on to where the clip is heard again, so the covered stretch stays in the clip
// underneath.
enum class SweepMode { trim, lanes };

// Clip `index` is muted and lies on top of, and inside, a sounding clip.
bool isMutedTop(std::int64_t index, const std::vector<QVXNestedClip>& clips);
// The same, walking only the clip's neighbours (built from the same list).
bool isMutedTop(std::int64_t index, const std::vector<QVXNestedClip>& clips,
                const QVXClipNeighbours& neighbours);

// Clip `index` sounds and lies entirely under another sounding clip that it sounds together
// with, in `target`; on Pro Tools, which plays the front clip of an overlap, only when the
// enclosing clip is the one in front.
bool isCoveredSounding(std::int64_t index, const std::vector<QVXNestedClip>& clips,
                       DAWFormat target);
bool isCoveredSounding(std::int64_t index, const std::vector<QVXNestedClip>& clips,
                       DAWFormat target, const QVXClipNeighbours& neighbours);

// The indices first ..< last (clipped to the list), ascending, that are muted tops / covered
// sounding clips.
std::vector<std::int64_t> mutedTopIndices(std::int64_t first, std::int64_t last,
                                          const std::vector<QVXNestedClip>& clips);
std::vector<std::int64_t> coveredSoundingIndices(std::int64_t first, std::int64_t last,
                                                 const std::vector<QVXNestedClip>& clips,
                                                 DAWFormat target);

// Cuts the clips of `track` (its `clips` need not be `clips`; only its name is read, for
// diagnostics) into the pieces that are heard and returns one clip per piece, sorted by start.
// `usedIndices` becomes the set of clips that yielded a piece. A clip whose geometry cannot be
// cut is kept whole for that piece and reported as a fatal "audio.overlap-source-window"
// diagnostic appended to `diagnostics`.
std::vector<QVXNestedClip> sweepSoundingPieces(
    SweepMode mode, const std::vector<QVXNestedClip>& clips, std::set<std::int64_t>& usedIndices,
    const WarpContext& warp, std::vector<QVXTargetDiagnostic>& diagnostics, const QVXTrack& track);

}  // namespace mavrelund::QVXTrackClips
