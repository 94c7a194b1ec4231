// Synthetic clip records, chosen only to differ from every default (see
// QVXPopulatedSession.cpp); a file of their own keeps each half of the fixture light to
// compile.

#include "core/qvxjson/tests/QVXPopulatedSession.hpp"

#include <limits>
#include <string>

namespace mavrelund::QVXPopulatedSession {
namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

}  // namespace

QVXFadeCurve fullCurve() {
    QVXFadeCurve c;
    c.startFraction = 0.1;
    c.endTrimFraction = 0.2;
    c.curveSlope = "slope";
    c.shape = 3;
    c.curvature = 0.75;
    c.curvatureIsKnown = true;
    c.rppFamily = 1.5;
    c.geometry =
        QVXFadeGeometry{0.5, 480.5, "damped_spline", {{0, 0}, {240.5, 0.5}}, {0, 1, 0, 1}, 0.25};
    return c;
}

QVXFade fullFade() {
    QVXFadeCurve unity;
    unity.unity = true;
    QVXFade fade;
    fade.sourceIndex = 4;
    fade.crossfadeSide = QVXCrossfadeSide::outgoing;
    fade.direction = "crossfade";
    fade.start = 100;
    fade.duration = 480;
    fade.curveSlope = "s_curve";
    fade.shape = 1.5;
    fade.curvature = -0.5;
    fade.curvatureIsKnown = true;
    fade.rppFamily = 2;
    fade.sourceTransitionCurves = QVXTransitionSourceCurves{
        {1.5, 0.25, std::vector<double>{1, 2}, true}, {2, -0.25, std::vector<double>{}, false}};
    fade.nativeCurveSlot = QVXCurveSlot{1, 1, -3, 1, -5};
    fade.crossfadeMid = 0.5;
    fade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", fullCurve(), unity};
    fade.exactDurationSamples = 480.5;
    fade.steinbergCrossfadeFlags = 0xfedcba9876543210ull;
    fade.crossfadeForm = 2;
    fade.presetType = "preset";
    fade.region = "Region 1";
    return fade;
}

QVXStretchAlgorithm fullStretch() {
    return QVXStretchAlgorithm{QVXStretchAlgorithm::Character::rhythmic,
                               QVXStretchAlgorithm::Native{QVXAudioNativeFamily::steinberg,
                                                           "elastique",
                                                           {{"formant", 0.5}, {"mode", 2}},
                                                           {{"preset", "Pro"}}}};
}

QVXNestedClip plainClip(std::int64_t start) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = start + 100;
    clip.sourceFile = "b.wav";
    return clip;
}

QVXNestedClip fullClip() {
    QVXNestedClip clip;
    clip.name = "Clip";
    clip.sourceFile = "a.wav";
    clip.sourcePoolID = "pool-1";
    clip.assembly =
        QVXClipAssembly{"asm",
                        1,
                        3,
                        100,
                        900,
                        -3.5,
                        std::vector<QVXGainBreakpoint>{{0, -1, 0}, {10, minusInfinity, 2}}};
    clip.start = 1000;
    clip.end = 5000;
    clip.sourceIn = 250;
    clip.exactStartSamples = 1000.25;
    clip.exactEndSamples = 4999.75;
    clip.exactSourceInSamples = 250.5;
    clip.exactSourceDurationSamples = 3999.5;
    clip.syncOffsetSamples = 12;
    clip.exactSyncOffsetSamples = 12.5;
    clip.tickPosition = 960000;
    clip.timebaseMode = QVXTimebaseMode::beatsPositionOnly;
    clip.muted = true;
    clip.overlapMode = QVXAudioOverlapMode::laterReplace;
    clip.playbackPriority = 4;
    QVXAuthoredWindow window;
    window.start = 900;
    window.end = 5100;
    window.sourceIn = 150;
    window.layer = 2;
    window.owner = "owner";
    window.exactStartSamples = 900.5;
    window.exactEndSamples = 5100.5;
    window.exactSourceInSamples = 150.5;
    window.exactSourceDurationSamples = 4200.5;
    window.syncOffsetSamples = 3;
    window.exactSyncOffsetSamples = 3.5;
    window.tickPosition = 480;
    window.fades = std::vector<QVXFade>{fullFade()};
    clip.authoredWindow = window;
    clip.sourceEventID = "event-1";
    clip.rppFadeInFields = std::vector<double>{1, 0.01, 0};
    clip.rppFadeOutFields = std::vector<double>{};
    clip.rppFadeNewParameters = false;
    clip.rppPlayRateFields = std::vector<double>{-1, 0, 0.0025};
    clip.loop = true;
    clip.color = QVXColor{1, 2, 3};
    clip.colorIntent = QVXClipColorIntent::sourceDefault;
    clip.chanTargetLane = 1;
    clip.chanSourceStart = 2;
    clip.chanSourceCount = 2;
    clip.gainDB = minusInfinity;
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{0, -6.5, 0}, {100, minusInfinity, 1}};
    clip.exactGainBreakpoints =
        std::vector<QVXExactGainBreakpoint>{{0.5, -6.5, 0}, {100.25, minusInfinity, 1}};
    QVXFade fadeOut;
    fadeOut.direction = "fade_out";
    fadeOut.start = 3900;
    fadeOut.duration = 100;
    clip.fades = {fullFade(), fadeOut};
    clip.playlistName = "Main";
    clip.playRate = 0.5;
    clip.preservePitch = true;
    clip.sourceTimeCurve = QVXSourceTimeCurve{
        10, 10.5, true, {{0, 100, std::nullopt, std::nullopt}, {40, 180, 40.25, 180.5}}};
    clip.pitchSemis = -2.5;
    clip.stretchAlgorithm = fullStretch();
    clip.pitchState =
        QVXPitchState{true, QVXPitchState::Native{QVXAudioNativeFamily::steinberg, {-2}}};
    clip.steinbergMusicalMode = true;
    clip.clipPan = -0.25;
    QVXTake take;
    take.id = "take-1";
    take.name = "Take 1";
    take.origin = QVXIdentityOrigin::synthesized;
    take.sourceToken = "token";
    take.sourceLane = 2;
    take.clip = plainClip(1000);
    QVXTake second;
    second.id = "take-2";
    second.clip = plainClip(2000);
    clip.alternatives = QVXClipAlternatives{{take, second}, 1};
    clip.sourceLane = 3;
    clip.compFreshness = 7;
    return clip;
}

QVXMIDIClip fullMIDIClip() {
    QVXMIDIClip clip;
    clip.sourceID = "midi-1";
    clip.name = "Riff";
    clip.positionTick = 960;
    clip.lengthTick = 3840;
    clip.sourceOffsetTick = 480;
    clip.sourceOffsetSamples = 24000;
    clip.positionSamples = 48000;
    clip.lengthSamples = 192000;
    clip.timebaseMode = QVXTimebaseMode::beatsPositionLengthRate;
    clip.muted = true;
    clip.color = QVXColor{9, 8, 7};
    clip.loop = true;
    clip.sourceLane = 1;
    return clip;
}

}  // namespace mavrelund::QVXPopulatedSession
