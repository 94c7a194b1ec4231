#include "reaper/writer/RPPFadeQualification.hpp"

#include "core/fades/QVXFadeCurveLaw.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXFade.hpp"
#include "reaper/writer/QVXToRPPNativeFadeLaw.hpp"

#include <vector>

namespace mavrelund::RPPFadeQualification {
namespace {

bool proven(const QVXFadeCurve& curve, bool isFadeIn) {
    try {
        QVXToRPPNativeFadeLaw::nativeReaperFade(curve, isFadeIn);
        return true;
    } catch (const QVXError&) {
        return false;
    }
}

// The proven REAPER fade of a curve with geometry; none without geometry or proof.
std::optional<NativeReaperFade> provenFade(const QVXFadeCurve& curve, bool isFadeIn) {
    try {
        return QVXToRPPNativeFadeLaw::nativeReaperFade(curve, isFadeIn);
    } catch (const QVXError&) {
        return std::nullopt;
    }
}

// `curve` in REAPER form: the family and curvature given, no geometry. Built field by field
// rather than copied with the geometry dropped afterwards: g++ 12 reports the dropped optional
// geometry of such a copy as maybe uninitialized.
QVXFadeCurve inReaperForm(const QVXFadeCurve& source, double family, double curvature) {
    QVXFadeCurve curve;
    curve.startFraction = source.startFraction;
    curve.endTrimFraction = source.endTrimFraction;
    curve.curveSlope = source.curveSlope;
    curve.shape = source.shape;
    curve.unity = source.unity;
    curve.curvature = curvature;
    curve.curvatureIsKnown = true;
    curve.rppFamily = family;
    return curve;
}

}  // namespace

bool curveHasReaperFamily(const QVXFadeCurve& curve, bool isFadeIn) {
    return proven(curve, isFadeIn);
}

bool crossfadePairHasReaperFamily(const QVXFade& fade) {
    if (!fade.crossfadeCurves)
        return true;
    return proven(fade.crossfadeCurves->incoming, true) &&
           proven(fade.crossfadeCurves->outgoing, false);
}

QVXFadeCurve curveInReaperFamily(const QVXFadeCurve& curve, bool isFadeIn) {
    const std::optional<NativeReaperFade> fade = provenFade(curve, isFadeIn);
    return fade ? inReaperForm(curve, fade->family, fade->curvature) : curve;
}

std::optional<QVXFadeCurve> curveFromReaperParameters(const QVXFadeCurve& curve,
                                                      const QVXCurveSlot& slot, bool isFadeIn) {
    const std::optional<QVXFadeCurveLaw::ReaperCurve> reaper =
        QVXFadeCurveLaw::nearestReaperCurve(slot, !isFadeIn);
    const std::vector<double> legacyTail = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    if (!reaper || reaper->tail.empty() || reaper->newParameters || reaper->tail != legacyTail)
        return std::nullopt;
    const double family = reaper->family;
    const double curvature = reaper->curvature;
    return inReaperForm(curve, family, curvature);
}

}  // namespace mavrelund::RPPFadeQualification
