#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <map>
#include <vector>

// The relations between two clips of one clip list that the overlap layering and the Pro
// Tools row planner ask about. Clip windows are half-open: clips that touch do not overlap.
// Indices outside the list answer false.
namespace mavrelund::QVXTrackClips {

// a.start < b.end and b.start < a.end.
bool overlap(const QVXNestedClip& a, const QVXNestedClip& b);

// Whether clip `a` lies above clip `b`: by priority when the windows differ and both clips
// carry different priorities; otherwise when b starts earlier, or at the same sample with
// the lower index. Equal windows are therefore ordered by index alone.
bool layerOrder(std::int64_t a, std::int64_t b, const std::vector<QVXNestedClip>& clips);

// The two clips are channel pieces of one source event on different lanes.
bool splitChannelSiblings(const QVXNestedClip& first, const QVXNestedClip& second);

// The two clips are the two sides of one crossfade.
bool crossfadeJoined(const QVXNestedClip& first, const QVXNestedClip& second);

// Whether both clips sound during their overlap. The clip on top decides by its overlap
// mode: laterReplace never, none or alwaysMix always, enclosedReplace unless it starts
// inside the other clip and ends before it.
bool soundsTogether(const QVXNestedClip& first, const QVXNestedClip& second);

// Every listed index has a layer and every such layer is below 256.
bool layersFitByte(const std::vector<std::int64_t>& indices,
                   const std::map<std::int64_t, std::int64_t>& layers);

// Stable ascending sort by the row plan's order for a planned clip, by `start` otherwise.
void sortByRowOrder(std::vector<QVXNestedClip>& clips);

// The end of a fade as a wide integer, so that sums of outside values cannot overflow.
__int128 fadeEnd(const QVXFade& fade);

}  // namespace mavrelund::QVXTrackClips
