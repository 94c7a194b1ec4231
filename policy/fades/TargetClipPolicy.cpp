#include "policy/fades/TargetClipPolicy.hpp"

#include "core/model/QVXSession.hpp"
#include "policy/clips/ClipContainerOwnerKeys.hpp"
#include "policy/clips/SessionClipListVisitor.hpp"
#include "policy/fades/CrossfadeFidelityPolicy.hpp"
#include "policy/fades/FadeEncodabilityFilter.hpp"
#include "policy/fades/UnrepresentableCrossfadeFallback.hpp"

#include <set>
#include <utility>

namespace mavrelund {
namespace {

bool isCrossfade(const QVXFade& fade) {
    return fade.direction == "crossfade";
}

QVXFadeCurve inTargetForm(const QVXFadeCurve& curve, const std::optional<QVXCurveSlot>& slot,
                          bool isFadeIn, const TargetFadeCurveListeners& listeners) {
    if (curve.geometry)
        return listeners.curveInFamily(curve, isFadeIn);
    if (slot) {
        if (std::optional<QVXFadeCurve> native =
                listeners.curveFromParameters(curve, *slot, isFadeIn))
            return std::move(*native);
    }
    return curve;
}

// A plain equal-power crossfade in place of `fade`, as the unrepresentable crossfade fallback
// writes it.
QVXFade equalPowerFallback(QVXFade fade, double family) {
    fade.crossfadeCurves.reset();
    fade.curveSlope = "equal_power";
    fade.shape = 0;
    fade.curvature = 0;
    fade.curvatureIsKnown = true;
    fade.rppFamily = family;
    fade.sourceTransitionCurves.reset();
    fade.nativeCurveSlot.reset();
    return fade;
}

}  // namespace

void processClipListFades(std::vector<QVXNestedClip>& clips, const std::string& ownerKey,
                          const std::string& ownerLabel,
                          const TargetFadeCurveListeners& listeners) {
    visitFadesWithOwners(
        clips, ownerKey, ownerLabel,
        [&listeners](const QVXNestedClip&, const QVXFade& fade, const std::string&,
                     const std::string&) -> std::optional<QVXFade> {
            if (isCrossfade(fade) || !fade.crossfadeCurves)
                return fade;
            QVXFade result = fade;
            QVXCrossfadeCurves& curves = *result.crossfadeCurves;
            curves.outgoing = inTargetForm(curves.outgoing, fade.nativeCurveSlot, false, listeners);
            curves.incoming = inTargetForm(curves.incoming, fade.nativeCurveSlot, true, listeners);
            return result;
        });
}

QVXSession targetClipWalk(bool positionalKeys, QVXSession session,
                          const TargetFadeCurveListeners& listeners) {
    const ClipContainerKeyForm form = positionalKeys ? ClipContainerKeyForm::positional
                                                     : ClipContainerKeyForm::alternativeIdentity;
    return visitClipContainers(
        std::move(session), form,
        [&listeners](std::vector<QVXNestedClip>& clips, const std::string& ownerKey,
                     const std::string& ownerLabel) {
            processClipListFades(clips, ownerKey, ownerLabel, listeners);
            return std::move(clips);
        });
}

QVXSession applyTargetClipPolicy(QVXSession session, const TargetFadeCurveListeners& listeners) {
    return targetClipWalk(false, std::move(session), listeners);
}

QVXSession playbackPolicyClipPass(QVXSession session) {
    return session;
}

QVXSession playbackPolicyFadePass(const std::string& targetName,
                                  const TargetFadeCurveListeners& listeners, QVXSession session) {
    QVXSession walked = applyTargetClipPolicy(std::move(session), listeners);
    return removingUnencodableFades(
        std::move(walked), targetName, [&listeners](const QVXFade& fade) {
            if (isCrossfade(fade) || !fade.crossfadeCurves)
                return true;
            return listeners.curveHasFamily(fade.crossfadeCurves->outgoing, false) &&
                   listeners.curveHasFamily(fade.crossfadeCurves->incoming, true);
        });
}

QVXSession playbackPolicyCrossfadePass(const std::string& targetName, double fallbackFamily,
                                       const TargetFadeCurveListeners& listeners,
                                       QVXSession session) {
    QVXSession normalized = normalizingLinearCrossfades(std::move(session));

    UnrepresentableCrossfadeTarget target;
    target.name = targetName;
    target.isRepresentable = listeners.curveHasFamily;
    target.choose = [](const QVXFadeCurve&, const std::vector<double>&,
                       bool) -> std::optional<QVXFadeCurve> { return std::nullopt; };
    target.normalize = listeners.curveInFamily;
    target.fallbackFamily = fallbackFamily;
    std::set<std::string> reportedKeys;
    std::vector<QVXSourceReadIssue> issues;
    QVXSession approximated =
        approximatingUnrepresentableCrossfades(std::move(normalized), target, reportedKeys, issues);
    approximated.sourceReadIssues.insert(approximated.sourceReadIssues.end(),
                                         std::make_move_iterator(issues.begin()),
                                         std::make_move_iterator(issues.end()));

    return mappingFades(std::move(approximated),
                        [&](const QVXNestedClip&, const QVXFade& fade) -> std::optional<QVXFade> {
                            if (!fade.crossfadeCurves)
                                return fade;
                            QVXFade result = fade;
                            QVXCrossfadeCurves& curves = *result.crossfadeCurves;
                            curves.outgoing = listeners.curveInFamily(curves.outgoing, false);
                            curves.incoming = listeners.curveInFamily(curves.incoming, true);
                            if (listeners.crossfadePairHasFamily(result))
                                return result;
                            return equalPowerFallback(fade, fallbackFamily);
                        });
}

}  // namespace mavrelund
