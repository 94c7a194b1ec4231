#include "core/geometry/WarpValidation.hpp"
#include "core/validation/QVXFieldRuleSupport.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/QVXValidationSupport.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace mavrelund::QVXModelValidation {

using detail::isFinite;
using detail::isGainValue;
using detail::nearestEvenInteger;

namespace {

constexpr const char* kFiniteReason = "must be finite";

void requireFinite(const std::optional<double>& value, const std::string& path) {
    if (value && !isFinite(*value))
        failInvalid(path, kFiniteReason);
}

void validateGeometry(const QVXFadeGeometry& geometry, const std::string& sidePath) {
    const std::string path = sidePath + ".geometry";
    if (!isFinite(geometry.startSamples))
        failInvalid(path + ".startSamples", kFiniteReason);
    if (!isFinite(geometry.endSamples))
        failInvalid(path + ".endSamples", kFiniteReason);
    const auto& interpolation = geometry.interpolation;
    const bool knownInterpolation = interpolation == "linear" || interpolation == "equal_power" ||
                                    interpolation == "spline" || interpolation == "damped_spline";
    if (!(geometry.startSamples < geometry.endSamples) || !knownInterpolation ||
        geometry.frame.size() != 4 || geometry.points.size() < 2)
        failInvalid(path, "invalid native fade frame");
    for (const double value : geometry.frame) {
        if (!isFinite(value))
            failInvalid(path + ".frame", kFiniteReason);
    }
    const auto& frame = geometry.frame;
    if (!(frame[1] > frame[0]) || !(frame[3] > frame[2]))
        failInvalid(path + ".frame", "frame intervals must be positive");
    for (std::size_t i = 0; i < geometry.points.size(); ++i) {
        const QVXFadeGeometry::Point& point = geometry.points[i];
        if (!isFinite(point.positionSamples))
            failInvalid(path + ".points.positionSamples", kFiniteReason);
        if (!isFinite(point.value))
            failInvalid(path + ".points.value", kFiniteReason);
        if (i > 0 && point.positionSamples < geometry.points[i - 1].positionSamples)
            failInvalid(path + ".points", "knots must be ordered");
    }
    requireFinite(geometry.overlapFraction, path + ".overlapFraction");
}

void validateCrossfadeSide(const QVXFadeCurve& curve, const std::string& path) {
    if (curve.unity == true) {
        if (curve.geometry)
            failInvalid(path, "unity has no curve geometry");
        return;
    }
    if (curve.geometry)
        validateGeometry(*curve.geometry, path);
    if (!isFinite(curve.startFraction))
        failInvalid(path + ".startFraction", kFiniteReason);
    if (!isFinite(curve.endTrimFraction))
        failInvalid(path + ".endTrimFraction", kFiniteReason);
    if (!(curve.startFraction + curve.endTrimFraction < 1.0))
        failInvalid(path, "curve interval must be positive");
    if (!isFinite(curve.shape))
        failInvalid(path + ".shape", kFiniteReason);
    if (!isFinite(curve.curvature))
        failInvalid(path + ".curvature", kFiniteReason);
    requireFinite(curve.rppFamily, path + ".rppFamily");
}

void validateSourceCurve(const QVXFadeSourceCurve& curve, const std::string& path) {
    if (!isFinite(curve.family))
        failInvalid(path + ".family", kFiniteReason);
    if (!isFinite(curve.curvature))
        failInvalid(path + ".curvature", kFiniteReason);
    if (!curve.rawFields)
        return;
    for (std::size_t i = 0; i < curve.rawFields->size(); ++i) {
        if (!isFinite((*curve.rawFields)[i]))
            failInvalid(elementPath(path + ".rawFields", i), kFiniteReason);
    }
}

void validateFadeFields(const QVXFade& fade, const std::string& path) {
    if (fade.duration < 0)
        failInvalid(path + ".duration", "must not be negative");
    if (!isFinite(fade.shape))
        failInvalid(path + ".shape", kFiniteReason);
    if (std::fabs(fade.shape) > 3.0)
        failInvalid(path + ".shape", "must be in -3...3");
    if (!isFinite(fade.curvature))
        failInvalid(path + ".curvature", kFiniteReason);
    if (fade.crossfadeCurves) {
        const QVXCrossfadeCurves& curves = *fade.crossfadeCurves;
        const auto& mode = curves.linkMode;
        const bool knownMode = mode == "none" || mode == "equal_gain" || mode == "equal_power";
        if (fade.direction != "crossfade" || !knownMode)
            failInvalid(path + ".crossfadeCurves", "requires a crossfade and a known link mode");
        validateCrossfadeSide(curves.outgoing, path + ".crossfadeCurves.outgoing");
        validateCrossfadeSide(curves.incoming, path + ".crossfadeCurves.incoming");
    }
    if (fade.sourceTransitionCurves) {
        validateSourceCurve(fade.sourceTransitionCurves->outgoing,
                            path + ".sourceTransitionCurves.outgoing");
        validateSourceCurve(fade.sourceTransitionCurves->incoming,
                            path + ".sourceTransitionCurves.incoming");
    }
    requireFinite(fade.rppFamily, path + ".rppFamily");
    if (fade.crossfadeMid) {
        if (!isFinite(*fade.crossfadeMid))
            failInvalid(path + ".crossfadeMid", kFiniteReason);
        if (*fade.crossfadeMid < 0.0 || *fade.crossfadeMid > 1.0)
            failInvalid(path + ".crossfadeMid", "must be in 0...1");
    }
    if (fade.exactDurationSamples) {
        if (!isFinite(*fade.exactDurationSamples))
            failInvalid(path + ".exactDurationSamples", kFiniteReason);
        if (*fade.exactDurationSamples < 0.0)
            failInvalid(path + ".exactDurationSamples", "must not be negative");
    }
}

void validateAssembly(const QVXClipAssembly& assembly, const std::string& clipPath) {
    const bool valid = !assembly.id.empty() && assembly.memberCount >= 2 &&
                       assembly.memberIndex >= 0 && assembly.memberIndex < assembly.memberCount &&
                       assembly.start < assembly.end;
    if (!valid)
        failInvalid(clipPath + ".assembly",
                    "requires identity, valid member ordinal and positive event span");
    validateGainDb(assembly.gainDB, clipPath + ".assembly.gainDB");
    validateGainLane(assembly.gainBreakpoints, clipPath + ".assembly.gainBreakpoints");
}

void validateAuthoredWindow(const QVXAuthoredWindow& window, const std::string& clipPath) {
    const std::string path = clipPath + ".authoredWindow";
    if (!(window.start < window.end) || window.sourceIn < 0)
        failInvalid(path, "must be a non-empty window with a non-negative sourceIn");
    requireFinite(window.exactStartSamples, path + ".exactStartSamples");
    requireFinite(window.exactEndSamples, path + ".exactEndSamples");
    requireFinite(window.exactSourceInSamples, path + ".exactSourceInSamples");
    requireFinite(window.exactSourceDurationSamples, path + ".exactSourceDurationSamples");
    requireFinite(window.exactSyncOffsetSamples, path + ".exactSyncOffsetSamples");
}

}  // namespace

void validateExactGainBreakpoints(const QVXNestedClip& clip, const std::string& path) {
    if (!clip.exactGainBreakpoints)
        return;
    const auto& exact = *clip.exactGainBreakpoints;
    if (!clip.gainBreakpoints || clip.gainBreakpoints->size() != exact.size())
        failInvalid(path + ".exactGainBreakpoints",
                    "requires matching integer compatibility points");
    const auto& integer = *clip.gainBreakpoints;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        const std::optional<std::int64_t> position = nearestEvenInteger(exact[i].pos);
        // NaN never equals anything, so a NaN level fails the equality as well.
        const bool valid = isFinite(exact[i].pos) && isGainValue(exact[i].dB) && position &&
                           *position == integer[i].pos && exact[i].dB == integer[i].dB &&
                           exact[i].shape == integer[i].shape;
        if (!valid)
            failInvalid(elementPath(path + ".exactGainBreakpoints", i),
                        "invalid or conflicting source gain compatibility point");
    }
}

void validateClipFields(const QVXNestedClip& clip, const std::string& path) {
    if (clip.color && clip.colorIntent)
        failInvalid(path + ".colorIntent", "must not accompany an explicit color");
    if (clip.end < clip.start)
        failInvalid(path + ".end", "must not precede start");
    if (clip.chanTargetLane && *clip.chanTargetLane < 0)
        failInvalid(path + ".chanTargetLane", "must not be negative");
    if (clip.chanSourceStart && *clip.chanSourceStart < 0)
        failInvalid(path + ".chanSourceStart", "must not be negative");
    if (clip.chanSourceCount && *clip.chanSourceCount <= 0)
        failInvalid(path + ".chanSourceCount", "must be greater than zero");
    requireFinite(clip.exactStartSamples, path + ".exactStartSamples");
    requireFinite(clip.exactEndSamples, path + ".exactEndSamples");
    requireFinite(clip.exactSourceInSamples, path + ".exactSourceInSamples");
    requireFinite(clip.exactSyncOffsetSamples, path + ".exactSyncOffsetSamples");
    if (clip.exactSourceDurationSamples) {
        requireFinite(clip.exactSourceDurationSamples, path + ".exactSourceDurationSamples");
        if (*clip.exactSourceDurationSamples < 0.0)
            failInvalid(path + ".exactSourceDurationSamples", "must not be negative");
    }
    if (clip.gainDB)
        validateGainDb(*clip.gainDB, path + ".gainDB");
    validateGainLane(clip.gainBreakpoints, path + ".gainBreakpoints");
    validateExactGainBreakpoints(clip, path);
    if (clip.assembly)
        validateAssembly(*clip.assembly, path);
    if (!isFinite(clip.playRate))
        failInvalid(path + ".playRate", kFiniteReason);
    if (clip.sourceTimeCurve)
        validateSourceTimeCurve(path + ".sourceTimeCurve", *clip.sourceTimeCurve);
    if (!(clip.playRate > 0.0))
        failInvalid(path + ".playRate", "must be greater than zero");
    if (!isFinite(clip.pitchSemis))
        failInvalid(path + ".pitchSemis", kFiniteReason);
    if (clip.stretchAlgorithm)
        validateStretchAlgorithm(path + ".stretchAlgorithm", *clip.stretchAlgorithm);
    if (clip.pitchState)
        validatePitchState(path + ".pitchState", *clip.pitchState);
    if (clip.authoredWindow)
        validateAuthoredWindow(*clip.authoredWindow, path);
    if (!isFinite(clip.clipPan))
        failInvalid(path + ".clipPan", kFiniteReason);
    if (clip.clipPan < -1.0 || clip.clipPan > 1.0)
        failInvalid(path + ".clipPan", "must be in -1...1");
    for (std::size_t k = 0; k < clip.fades.size(); ++k)
        validateFadeFields(clip.fades[k], elementPath(path + ".fades", k));
}

}  // namespace mavrelund::QVXModelValidation
