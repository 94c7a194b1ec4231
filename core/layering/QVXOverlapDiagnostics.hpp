#pragma once

#include "core/model/DAWFormat.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"

#include <cstddef>

namespace mavrelund {
struct QVXNestedClip;
struct QVXTrack;
}  // namespace mavrelund

// The findings of the overlap layering, each in the "Overlapping clips" group and naming its
// track. `target` names the application of their user messages.
namespace mavrelund::QVXOverlapDiagnostics {

// A muted clip on top of a sounding one, left out because extra overlap tracks are off.
QVXTargetDiagnostic mutedTopNotWritten(const QVXTrack& track, const QVXNestedClip& clip);
// A sounding clip entirely under another: removed, or with `keptUnder` kept and silenced.
QVXTargetDiagnostic coveredClipHandled(const QVXTrack& track, const QVXNestedClip& clip,
                                       DAWFormat target, bool keptUnder);
// Clips that sounded together now play front clip only.
QVXTargetDiagnostic frontClipPlayback(const QVXTrack& track, DAWFormat target);
// Clips that sounded together were spread over extra lane tracks.
QVXTargetDiagnostic lanesRetainMaterial(const QVXTrack& track);
// `trimmed` overlaps in which both clips sounded were cut to the clip on top.
QVXTargetDiagnostic overlapsTrimmed(const QVXTrack& track, std::size_t trimmed);

}  // namespace mavrelund::QVXOverlapDiagnostics
