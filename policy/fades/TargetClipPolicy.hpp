#pragma once

// The per-target clip policy: the walk over every clip list that brings fade curves into a
// target's own form, and the three passes a target writer runs before it projects a session
// (clips, fades, crossfades), composed from the fade passes of this folder. The target speaks
// only through its fade curve callbacks, so that nothing here knows a format.
//
// The passes, in the order a writer runs them:
//   clip pass       the session unchanged; the audio playback policy is not applied here.
//   fade pass       on every fade that is not a crossfade: a side curve with sampled geometry
//                   becomes the target's form of it (curveInFamily); a side without geometry
//                   of a fade with a native curve slot takes the target's curve for that slot
//                   when there is one (curveFromParameters). Then every fade that is neither a
//                   crossfade nor made of curves that all have a target form is removed and
//                   reported (removingUnencodableFades); crossfades are the next pass's.
//   crossfade pass  linear crossfades become "equal_gain" (normalizingLinearCrossfades); a
//                   crossfade with a side that has no target form falls back to a plain
//                   equal-power crossfade and is reported once (approximatingUnrepresentable-
//                   Crossfades, with no replacement shape and curveInFamily as the final form
//                   of the sides); the sides of the remaining crossfades are brought into the
//                   target's form, and a pair that still has none falls back the same way, so
//                   no crossfade without a proven target form is left behind.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXCurveSlot;
struct QVXFade;
struct QVXFadeCurve;
struct QVXNestedClip;
struct QVXSession;

// What a target answers about fade curves.
struct TargetFadeCurveListeners {
    // Whether the target has its own form of the curve (a fade-in or incoming side when
    // `isFadeIn`).
    std::function<bool(const QVXFadeCurve& curve, bool isFadeIn)> curveHasFamily;
    // The curve in the target's form, or unchanged where it has none.
    std::function<QVXFadeCurve(const QVXFadeCurve& curve, bool isFadeIn)> curveInFamily;
    // The target's curve for a native curve slot, or none.
    std::function<std::optional<QVXFadeCurve>(const QVXFadeCurve& curve, const QVXCurveSlot& slot,
                                              bool isFadeIn)>
        curveFromParameters;
    // Whether both curves of a crossfade's pair have a target form (true without a pair).
    std::function<bool(const QVXFade& fade)> crossfadePairHasFamily;
};

// The per-list step of the target clip walk: brings the side curves of every fade that is not
// a crossfade, in the list's clips, group members and takes, into the target's form (see the
// fade pass above). The list keeps its length and order.
void processClipListFades(std::vector<QVXNestedClip>& clips, const std::string& ownerKey,
                          const std::string& ownerLabel, const TargetFadeCurveListeners& listeners);

// Walks every clip list of `session` with the owner keys of the target passes (positional, or
// by alternative identity where a track plays a single alternative and `positionalKeys` is
// off) and runs processClipListFades on each.
QVXSession targetClipWalk(bool positionalKeys, QVXSession session,
                          const TargetFadeCurveListeners& listeners);

// The target clip walk with keys by alternative identity.
QVXSession applyTargetClipPolicy(QVXSession session, const TargetFadeCurveListeners& listeners);

// The clip pass: the session as it is.
QVXSession playbackPolicyClipPass(QVXSession session);

// The fade pass for the target `targetName` (the display name of its messages).
QVXSession playbackPolicyFadePass(const std::string& targetName,
                                  const TargetFadeCurveListeners& listeners, QVXSession session);

// The crossfade pass for the target `targetName`; `fallbackFamily` is the target's family of
// an equal-power crossfade, written on every crossfade that falls back.
QVXSession playbackPolicyCrossfadePass(const std::string& targetName, double fallbackFamily,
                                       const TargetFadeCurveListeners& listeners,
                                       QVXSession session);

}  // namespace mavrelund
