#pragma once

// What REAPER output answers the fade and crossfade passes of the target policy: whether a
// curve has a REAPER form and which, all resting on the native fade law.

#include <optional>

namespace mavrelund {

struct QVXCurveSlot;
struct QVXFade;
struct QVXFadeCurve;

namespace RPPFadeQualification {

// Whether the native fade law proves `curve` (a curve without geometry always qualifies).
bool curveHasReaperFamily(const QVXFadeCurve& curve, bool isFadeIn);

// Whether both curves of the fade's crossfade pair qualify, the incoming one first (the
// outgoing one is not tried when it fails); true without a pair.
bool crossfadePairHasReaperFamily(const QVXFade& fade);

// `curve` in REAPER form (the proven family and curvature, no geometry), or unchanged when it
// has no geometry or no proven form.
QVXFadeCurve curveInReaperFamily(const QVXFadeCurve& curve, bool isFadeIn);

// `curve` carrying the legacy REAPER curve of the native slot (looked up as a fade-out unless
// `isFadeIn`), or none when the law gives no legacy curve (parameters 1, 0, 0, 1, 0, 0) for it.
std::optional<QVXFadeCurve> curveFromReaperParameters(const QVXFadeCurve& curve,
                                                      const QVXCurveSlot& slot, bool isFadeIn);

}  // namespace RPPFadeQualification
}  // namespace mavrelund
