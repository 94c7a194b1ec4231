#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/ValidationProblem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using testing::invalid;
using testing::problemOf;
using testing::ValidationProblem;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string C = "$.session.tracks[0].playlists[1].clips[2]";
const std::string kFinite = "must be finite";

QVXFadeCurve curveSide() {
    QVXFadeCurve curve;
    curve.startFraction = 0.1;
    curve.endTrimFraction = 0.2;
    curve.shape = 1.0;
    curve.curvature = -0.5;
    curve.rppFamily = 2.0;
    QVXFadeGeometry geometry;
    geometry.startSamples = 0;
    geometry.endSamples = 480;
    geometry.interpolation = "spline";
    geometry.points = {{0, 0.0}, {240, 0.5}, {240, 0.6}, {480, 1.0}};
    geometry.frame = {0, 1, 0, 1};
    geometry.overlapFraction = 0.5;
    curve.geometry = geometry;
    return curve;
}

// A clip with every optional part present and consistent; the two fades are a fade-in and
// a crossfade copy with linked curves.
QVXNestedClip fullClip() {
    QVXNestedClip clip;
    clip.start = 1000;
    clip.end = 49000;
    clip.sourceIn = 10;
    clip.exactStartSamples = 1000.25;
    clip.exactEndSamples = 49000.5;
    clip.exactSourceInSamples = 10.0;
    clip.exactSourceDurationSamples = 48000.0;
    clip.exactSyncOffsetSamples = 12.5;
    clip.chanTargetLane = 0;
    clip.chanSourceStart = 0;
    clip.chanSourceCount = 2;
    clip.colorIntent = QVXClipColorIntent::sourceDefault;
    clip.gainDB = -kInf;
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{10, -6.0, 0}, {12, -kInf, 1}};
    clip.exactGainBreakpoints =
        std::vector<QVXExactGainBreakpoint>{{10.5, -6.0, 0}, {11.5, -kInf, 1}};
    clip.assembly = QVXClipAssembly{
        "asm-1", 1, 2, 0, 96000, -3.0, std::vector<QVXGainBreakpoint>{{0, -kInf, 0}}};
    clip.playRate = 1.5;
    QVXSourceTimeCurve curve;
    curve.points = {{0, 1000, std::nullopt, std::nullopt}, {48000, 49000, 48000.0, 49000.0}};
    clip.sourceTimeCurve = curve;
    clip.pitchSemis = -2.0;
    clip.stretchAlgorithm = QVXStretchAlgorithm{
        QVXStretchAlgorithm::Character::polyphonic,
        QVXStretchAlgorithm::Native{
            QVXAudioNativeFamily::rpp, "elastique", {{"formant", 0.5}}, {{"mode", "pro"}}}};
    clip.pitchState = QVXPitchState{true, QVXPitchState::Native{QVXAudioNativeFamily::ptx, {1, 0}}};
    QVXAuthoredWindow window;
    window.start = 0;
    window.end = 96000;
    window.sourceIn = 0;
    window.exactSourceDurationSamples = 96000.5;
    clip.authoredWindow = window;
    clip.clipPan = -1.0;

    QVXFade fadeIn;
    fadeIn.direction = "fade_in";
    fadeIn.duration = 480;
    fadeIn.shape = -3.0;
    fadeIn.curvature = 0.25;
    fadeIn.rppFamily = 1.5;
    fadeIn.sourceTransitionCurves =
        QVXTransitionSourceCurves{{1.0, 0.0, std::vector<double>{1, 2, 3}, std::nullopt},
                                  {2.0, 0.5, std::nullopt, std::nullopt}};
    fadeIn.exactDurationSamples = 480.5;
    QVXFade crossfade;
    crossfade.direction = "crossfade";
    crossfade.duration = 960;
    crossfade.crossfadeMid = 1.0;
    QVXFadeCurve unity;
    unity.unity = true;
    unity.startFraction = kNaN;  // a unity side carries no curve parameters
    crossfade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", curveSide(), unity};
    clip.fades = {fadeIn, crossfade};
    return clip;
}

struct Case {
    const char* name;
    std::function<void(QVXNestedClip&)> mutate;
    std::optional<ValidationProblem> expected;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = fullClip();
        c.mutate(clip);
        EXPECT_EQ(problemOf([&] { QVXModelValidation::validateClipFields(clip, C); }), c.expected);
    }
}

TEST(QVXClipFieldRules, ClipRules) {
    runCases({
        {"a fully described clip passes", [](QVXNestedClip&) {}, std::nullopt},
        {"a default clip passes", [](QVXNestedClip& c) { c = QVXNestedClip(); }, std::nullopt},
        {"colour with colour intent comes before geometry",
         [](QVXNestedClip& c) {
             c.color = QVXColor{1, 2, 3};
             c.end = 0;
         },
         invalid(C + ".colorIntent", "must not accompany an explicit color")},
        {"end equal to start", [](QVXNestedClip& c) { c.end = c.start; }, std::nullopt},
        {"end one before start", [](QVXNestedClip& c) { c.end = c.start - 1; },
         invalid(C + ".end", "must not precede start")},
        {"negative target lane", [](QVXNestedClip& c) { c.chanTargetLane = -1; },
         invalid(C + ".chanTargetLane", "must not be negative")},
        {"negative source channel", [](QVXNestedClip& c) { c.chanSourceStart = -1; },
         invalid(C + ".chanSourceStart", "must not be negative")},
        {"zero source channels", [](QVXNestedClip& c) { c.chanSourceCount = 0; },
         invalid(C + ".chanSourceCount", "must be greater than zero")},
        {"infinite exact end", [](QVXNestedClip& c) { c.exactEndSamples = kInf; },
         invalid(C + ".exactEndSamples", kFinite)},
        {"NaN exact sync offset", [](QVXNestedClip& c) { c.exactSyncOffsetSamples = kNaN; },
         invalid(C + ".exactSyncOffsetSamples", kFinite)},
        {"NaN exact source duration", [](QVXNestedClip& c) { c.exactSourceDurationSamples = kNaN; },
         invalid(C + ".exactSourceDurationSamples", kFinite)},
        {"negative exact source duration",
         [](QVXNestedClip& c) { c.exactSourceDurationSamples = -0.5; },
         invalid(C + ".exactSourceDurationSamples", "must not be negative")},
        {"positive infinite gain", [](QVXNestedClip& c) { c.gainDB = kInf; },
         invalid(C + ".gainDB", "must be finite or the -inf silence sentinel")},
        {"NaN gain breakpoint", [](QVXNestedClip& c) { (*c.gainBreakpoints)[1].dB = kNaN; },
         invalid(C + ".gainBreakpoints[1][1]", "must be finite or the -inf silence sentinel")},
        {"three exact points against two",
         [](QVXNestedClip& c) {
             c.exactGainBreakpoints->push_back({13, 0, 0});
         },
         invalid(C + ".exactGainBreakpoints", "requires matching integer compatibility points")},
        {"exact points without integer points", [](QVXNestedClip& c) { c.gainBreakpoints.reset(); },
         invalid(C + ".exactGainBreakpoints", "requires matching integer compatibility points")},
        {"10.5 does not round to 11", [](QVXNestedClip& c) { (*c.gainBreakpoints)[0].pos = 11; },
         invalid(C + ".exactGainBreakpoints[0]",
                 "invalid or conflicting source gain compatibility point")},
        {"exact level differs", [](QVXNestedClip& c) { (*c.exactGainBreakpoints)[1].dB = -90; },
         invalid(C + ".exactGainBreakpoints[1]",
                 "invalid or conflicting source gain compatibility point")},
        {"exact shape differs", [](QVXNestedClip& c) { (*c.exactGainBreakpoints)[1].shape = 0; },
         invalid(C + ".exactGainBreakpoints[1]",
                 "invalid or conflicting source gain compatibility point")},
        {"exact position beyond 64 bits",
         [](QVXNestedClip& c) { (*c.exactGainBreakpoints)[1].pos = 1e19; },
         invalid(C + ".exactGainBreakpoints[1]",
                 "invalid or conflicting source gain compatibility point")},
        {"assembly of one member", [](QVXNestedClip& c) { c.assembly->memberCount = 1; },
         invalid(C + ".assembly",
                 "requires identity, valid member ordinal and positive event span")},
        {"assembly index equal to count", [](QVXNestedClip& c) { c.assembly->memberIndex = 2; },
         invalid(C + ".assembly",
                 "requires identity, valid member ordinal and positive event span")},
        {"assembly without identity", [](QVXNestedClip& c) { c.assembly->id = ""; },
         invalid(C + ".assembly",
                 "requires identity, valid member ordinal and positive event span")},
        {"assembly with an empty span", [](QVXNestedClip& c) { c.assembly->end = 0; },
         invalid(C + ".assembly",
                 "requires identity, valid member ordinal and positive event span")},
        {"assembly gain NaN", [](QVXNestedClip& c) { c.assembly->gainDB = kNaN; },
         invalid(C + ".assembly.gainDB", "must be finite or the -inf silence sentinel")},
        {"assembly gain lane +inf",
         [](QVXNestedClip& c) { (*c.assembly->gainBreakpoints)[0].dB = kInf; },
         invalid(C + ".assembly.gainBreakpoints[0][1]",
                 "must be finite or the -inf silence sentinel")},
        {"NaN play rate", [](QVXNestedClip& c) { c.playRate = kNaN; },
         invalid(C + ".playRate", kFinite)},
        {"source time curve is checked before a zero play rate",
         [](QVXNestedClip& c) {
             c.playRate = 0;
             c.sourceTimeCurve->sourceStartFrame = -1;
         },
         invalid(C + ".sourceTimeCurve",
                 "requires a nonnegative source start and an initial zero frame offset")},
        {"zero play rate", [](QVXNestedClip& c) { c.playRate = 0; },
         invalid(C + ".playRate", "must be greater than zero")},
        {"infinite pitch", [](QVXNestedClip& c) { c.pitchSemis = -kInf; },
         invalid(C + ".pitchSemis", kFinite)},
        {"stretch setting without identifier",
         [](QVXNestedClip& c) { c.stretchAlgorithm->native->identifier = ""; },
         invalid(C + ".stretchAlgorithm.native.identifier", "must not be empty")},
        {"pitch state with one ptx component",
         [](QVXNestedClip& c) { c.pitchState->native->values = {1}; },
         invalid(C + ".pitchState.native.values",
                 "requires finite original components for the source family")},
        {"authored window with start equal to end",
         [](QVXNestedClip& c) { c.authoredWindow->end = c.authoredWindow->start; },
         invalid(C + ".authoredWindow", "must be a non-empty window with a non-negative sourceIn")},
        {"authored window with a negative source in",
         [](QVXNestedClip& c) { c.authoredWindow->sourceIn = -1; },
         invalid(C + ".authoredWindow", "must be a non-empty window with a non-negative sourceIn")},
        {"authored window exact duration NaN",
         [](QVXNestedClip& c) { c.authoredWindow->exactSourceDurationSamples = kNaN; },
         invalid(C + ".authoredWindow.exactSourceDurationSamples", kFinite)},
        {"pan 1 passes", [](QVXNestedClip& c) { c.clipPan = 1.0; }, std::nullopt},
        {"pan just below -1", [](QVXNestedClip& c) { c.clipPan = -1.0000001; },
         invalid(C + ".clipPan", "must be in -1...1")},
        {"NaN pan", [](QVXNestedClip& c) { c.clipPan = kNaN; }, invalid(C + ".clipPan", kFinite)},
    });
}

TEST(QVXClipFieldRules, FadeRules) {
    const std::string F0 = C + ".fades[0]";
    const std::string F1 = C + ".fades[1]";
    const std::string S = F1 + ".crossfadeCurves.outgoing";
    const std::string G = S + ".geometry";
    const auto fade = [](QVXNestedClip& c, std::size_t k) -> QVXFade& { return c.fades[k]; };
    const auto side = [](QVXNestedClip& c) -> QVXFadeCurve& {
        return c.fades[1].crossfadeCurves->outgoing;
    };
    const auto geometry = [&](QVXNestedClip& c) -> QVXFadeGeometry& { return *side(c).geometry; };
    runCases({
        {"negative duration", [&](QVXNestedClip& c) { fade(c, 0).duration = -1; },
         invalid(F0 + ".duration", "must not be negative")},
        {"shape 3.5", [&](QVXNestedClip& c) { fade(c, 0).shape = 3.5; },
         invalid(F0 + ".shape", "must be in -3...3")},
        {"NaN shape", [&](QVXNestedClip& c) { fade(c, 0).shape = kNaN; },
         invalid(F0 + ".shape", kFinite)},
        {"infinite curvature", [&](QVXNestedClip& c) { fade(c, 0).curvature = kInf; },
         invalid(F0 + ".curvature", kFinite)},
        {"crossfade curves on a fade-out",
         [&](QVXNestedClip& c) { fade(c, 1).direction = "fade_out"; },
         invalid(F1 + ".crossfadeCurves", "requires a crossfade and a known link mode")},
        {"unknown link mode",
         [&](QVXNestedClip& c) { fade(c, 1).crossfadeCurves->linkMode = "linear"; },
         invalid(F1 + ".crossfadeCurves", "requires a crossfade and a known link mode")},
        {"unity side with geometry",
         [&](QVXNestedClip& c) {
             fade(c, 1).crossfadeCurves->incoming.geometry = QVXFadeGeometry();
         },
         invalid(F1 + ".crossfadeCurves.incoming", "unity has no curve geometry")},
        {"unity false is checked like any side",
         [&](QVXNestedClip& c) { fade(c, 1).crossfadeCurves->incoming.unity = false; },
         invalid(F1 + ".crossfadeCurves.incoming.startFraction", kFinite)},
        {"NaN geometry start", [&](QVXNestedClip& c) { geometry(c).startSamples = kNaN; },
         invalid(G + ".startSamples", kFinite)},
        {"infinite geometry end", [&](QVXNestedClip& c) { geometry(c).endSamples = kInf; },
         invalid(G + ".endSamples", kFinite)},
        {"geometry start equal to end",
         [&](QVXNestedClip& c) { geometry(c).endSamples = geometry(c).startSamples; },
         invalid(G, "invalid native fade frame")},
        {"unknown interpolation", [&](QVXNestedClip& c) { geometry(c).interpolation = "cubic"; },
         invalid(G, "invalid native fade frame")},
        {"three frame values",
         [&](QVXNestedClip& c) {
             geometry(c).frame = {0, 1, 0};
         },
         invalid(G, "invalid native fade frame")},
        {"one point",
         [&](QVXNestedClip& c) {
             geometry(c).points = {{0, 0}};
         },
         invalid(G, "invalid native fade frame")},
        {"NaN frame value", [&](QVXNestedClip& c) { geometry(c).frame[3] = kNaN; },
         invalid(G + ".frame", kFinite)},
        {"empty frame interval",
         [&](QVXNestedClip& c) {
             geometry(c).frame = {0, 1, 1, 1};
         },
         invalid(G + ".frame", "frame intervals must be positive")},
        {"NaN point position",
         [&](QVXNestedClip& c) { geometry(c).points[2].positionSamples = kNaN; },
         invalid(G + ".points.positionSamples", kFinite)},
        {"infinite point value", [&](QVXNestedClip& c) { geometry(c).points[1].value = kInf; },
         invalid(G + ".points.value", kFinite)},
        {"point before its predecessor",
         [&](QVXNestedClip& c) { geometry(c).points[2].positionSamples = 239; },
         invalid(G + ".points", "knots must be ordered")},
        {"NaN overlap fraction", [&](QVXNestedClip& c) { geometry(c).overlapFraction = kNaN; },
         invalid(G + ".overlapFraction", kFinite)},
        {"NaN end trim", [&](QVXNestedClip& c) { side(c).endTrimFraction = kNaN; },
         invalid(S + ".endTrimFraction", kFinite)},
        {"fractions summing to 1",
         [&](QVXNestedClip& c) {
             side(c).startFraction = 0.5;
             side(c).endTrimFraction = 0.5;
         },
         invalid(S, "curve interval must be positive")},
        {"NaN side curvature", [&](QVXNestedClip& c) { side(c).curvature = kNaN; },
         invalid(S + ".curvature", kFinite)},
        {"infinite side family", [&](QVXNestedClip& c) { side(c).rppFamily = kInf; },
         invalid(S + ".rppFamily", kFinite)},
        {"NaN incoming source family",
         [&](QVXNestedClip& c) { fade(c, 0).sourceTransitionCurves->incoming.family = kNaN; },
         invalid(F0 + ".sourceTransitionCurves.incoming.family", kFinite)},
        {"NaN raw source field",
         [&](QVXNestedClip& c) {
             (*fade(c, 0).sourceTransitionCurves->outgoing.rawFields)[2] = kNaN;
         },
         invalid(F0 + ".sourceTransitionCurves.outgoing.rawFields[2]", kFinite)},
        {"NaN fade family", [&](QVXNestedClip& c) { fade(c, 0).rppFamily = kNaN; },
         invalid(F0 + ".rppFamily", kFinite)},
        {"crossfade mid 1.01", [&](QVXNestedClip& c) { fade(c, 1).crossfadeMid = 1.01; },
         invalid(F1 + ".crossfadeMid", "must be in 0...1")},
        {"NaN crossfade mid", [&](QVXNestedClip& c) { fade(c, 1).crossfadeMid = kNaN; },
         invalid(F1 + ".crossfadeMid", kFinite)},
        {"negative exact duration",
         [&](QVXNestedClip& c) { fade(c, 0).exactDurationSamples = -1.0; },
         invalid(F0 + ".exactDurationSamples", "must not be negative")},
        {"infinite exact duration",
         [&](QVXNestedClip& c) { fade(c, 0).exactDurationSamples = kInf; },
         invalid(F0 + ".exactDurationSamples", kFinite)},
    });
}

}  // namespace
}  // namespace mavrelund
