#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

namespace mavrelund {
namespace {

using namespace wireshapetest;

const std::string C = "$.session.tracks[0].clips[0]";

// A track whose only clip has "start" 0, "end" 10 and the given further members.
std::string clip(const std::string& members) {
    return oneTrack(R"("clips": [{"start": 0, "end": 10)" +
                    (members.empty() ? std::string() : ", " + members) + "}]");
}

TEST(QVXWireShapeClipTest, AudioClipMembers) {
    runCases({
        {"plain clip", clip(""), ok()},
        {"clip array", oneTrack(R"("clips": [[]])"), type(C, "object")},
        {"empty clip", oneTrack(R"("clips": [{}])"), missing(C + ".start")},
        {"end at start", oneTrack(R"("clips": [{"start": 5, "end": 5}])"), ok()},
        {"end before start", oneTrack(R"("clips": [{"start": 5, "end": 4}])"),
         invalid(C + ".end", "must not precede start")},
        {"name before end", oneTrack(R"("clips": [{"name": 1, "start": 5, "end": 4}])"),
         type(C + ".name", "string")},
        {"negative zero duration", clip(R"("exactSourceDurationSamples": -0.0)"), ok()},
        {"negative duration", clip(R"("exactSourceDurationSamples": -0.5)"),
         invalid(C + ".exactSourceDurationSamples", "must not be negative")},
        {"retired overlap flag", clip(R"("overlapReplace": false, "overlapMode": "x")"),
         invalid(C + ".overlapReplace", "retired Boolean carrier; use overlapMode")},
        {"overlap mode case", clip(R"("overlapMode": "LaterReplace")"),
         invalid(C + ".overlapMode", "must be enclosedReplace, alwaysMix, or laterReplace")},
        {"overlap mode number", clip(R"("overlapMode": 3)"), type(C + ".overlapMode", "string")},
        {"colour intent", clip(R"("colorIntent": "sourceDefault")"), ok()},
        {"colour intent with colour", clip(R"("colorIntent": "sourceDefault", "color": [1, 2, 3])"),
         invalid(C + ".colorIntent", "must not accompany an explicit color")},
        {"colour intent unknown", clip(R"("colorIntent": "x")"),
         invalid(C + ".colorIntent", "unsupported clip colour intent")},
        {"target lane", clip(R"("chanTargetLane": -1)"),
         invalid(C + ".chanTargetLane", "must not be negative")},
        {"source count", clip(R"("chanSourceCount": 0)"),
         invalid(C + ".chanSourceCount", "must be greater than zero")},
        {"play rate 0", clip(R"("playRate": 0)"),
         invalid(C + ".playRate", "must be greater than zero")},
        {"play rate small", clip(R"("playRate": 0.0001)"), ok()},
        {"clip pan -1", clip(R"("clipPan": -1.0)"), ok()},
        {"clip pan above", clip(R"("clipPan": 1.000001)"),
         invalid(C + ".clipPan", "must be in -1...1")},
        {"play rate fields", clip(R"("rppPlayRateFields": [1, "x"])"),
         type(C + ".rppPlayRateFields[1]", "number")},
        {"fades object", clip(R"("fades": {})"), type(C + ".fades", "array")},
        {"exact gain points",
         clip(R"("exactGainBreakpoints": [[0.5, -3]], "gainBreakpoints": [[1, "-inf", 0]])"), ok()},
        {"any clip timebase", clip(R"("timebaseMode": "nonsense")"), ok()},
        {"second clip", oneTrack(R"("clips": [{"start": 0, "end": 1}, {"start": 1, "end": 0}])"),
         invalid("$.session.tracks[0].clips[1].end", "must not precede start")},
        {"pool clip path",
         R"({"poolClips": [{"id": "p", "name": "n", "clip": {"start": 0, "end": 1, "loop": 1}}]})",
         type("$.session.poolClips[0].clip.loop", "boolean")},
    });
}

TEST(QVXWireShapeClipTest, ProcessingObjects) {
    const std::string S = C + ".stretchAlgorithm";
    const std::string Pitch = C + ".pitchState";
    const std::string components = "requires finite original components for the source family";
    runCases({
        {"stretch", clip(R"("stretchAlgorithm": {"character": "polyphonic"})"), ok()},
        {"stretch empty", clip(R"("stretchAlgorithm": {})"), missing(S + ".character")},
        {"stretch case", clip(R"("stretchAlgorithm": {"character": "Polyphonic", "native": 1})"),
         invalid(S + ".character", "unknown processing character")},
        {"native",
         clip(
             R"("stretchAlgorithm": {"character": "other", "native": {"family": "ptx", "identifier": "x"}})"),
         ok()},
        {"native without identifier",
         clip(R"("stretchAlgorithm": {"character": "other", "native": {"family": "ptx"}})"),
         missing(S + ".native.identifier")},
        {"native empty identifier after maps",
         clip(
             R"("stretchAlgorithm": {"character": "other", "native": {"family": "rpp", "identifier": "", "texts": {"a": 1}}})"),
         type(S + ".native.texts.a", "string")},
        {"native empty identifier",
         clip(
             R"("stretchAlgorithm": {"character": "other", "native": {"family": "rpp", "identifier": ""}})"),
         invalid(S + ".native.identifier", "must not be empty")},
        {"native shared key",
         clip(
             R"("stretchAlgorithm": {"character": "other", "native": {"family": "rpp", "identifier": "x", "numbers": {"k": 1}, "texts": {"k": "v"}}})"),
         invalid(S + ".native", "numeric and text keys must be distinct")},
        {"native number true",
         clip(
             R"("stretchAlgorithm": {"character": "other", "native": {"family": "rpp", "identifier": "x", "numbers": {"k": true}}})"),
         type(S + ".native.numbers.k", "number")},
        {"native family",
         clip(
             R"("stretchAlgorithm": {"character": "other", "native": {"family": "cubase", "identifier": "x"}})"),
         invalid(S + ".native.family", "must be ptx, rpp or steinberg")},
        {"track stretch", oneTrack(R"("stretchAlgorithm": {"character": 1})"),
         type("$.session.tracks[0].stretchAlgorithm.character", "string")},
        {"pitch empty", clip(R"("pitchState": {})"), missing(Pitch + ".active")},
        {"pitch null active", clip(R"("pitchState": {"active": null})"),
         type(Pitch + ".active", "boolean")},
        {"pitch inactive", clip(R"("pitchState": {"active": false})"), ok()},
        {"pitch ptx one value",
         clip(R"("pitchState": {"active": true, "native": {"family": "ptx", "values": [1]}})"),
         invalid(Pitch + ".native.values", components)},
        {"pitch ptx two values",
         clip(R"("pitchState": {"active": true, "native": {"family": "ptx", "values": [1, 2]}})"),
         ok()},
        {"pitch steinberg none",
         clip(R"("pitchState": {"active": true, "native": {"family": "steinberg", "values": []}})"),
         invalid(Pitch + ".native.values", components)},
        {"pitch without values",
         clip(R"("pitchState": {"active": true, "native": {"family": "rpp"}})"),
         missing(Pitch + ".native.values")},
        {"pitch null value",
         clip(
             R"("pitchState": {"active": true, "native": {"family": "ptx", "values": [1, null]}})"),
         type(Pitch + ".native.values[1]", "number")},
    });
}

TEST(QVXWireShapeClipTest, WindowAssemblyAndCurve) {
    const std::string W = C + ".authoredWindow";
    const std::string A = C + ".assembly";
    const std::string K = C + ".sourceTimeCurve";
    const std::string window = "must be a non-empty window with a non-negative sourceIn";
    const std::string membership =
        "requires identity, valid member ordinal and positive event span";
    const std::string coordinate =
        "exact curve coordinate must be finite and match its nearest-even integer view";
    runCases({
        {"window empty",
         clip(R"("authoredWindow": {"start": 10, "end": 10, "sourceIn": 0, "layer": -5})"),
         invalid(W, window)},
        {"window without layer",
         clip(R"("authoredWindow": {"start": 10, "end": 10, "sourceIn": 0})"),
         missing(W + ".layer")},
        {"window negative source",
         clip(R"("authoredWindow": {"start": 0, "end": 10, "sourceIn": -1, "layer": 0})"),
         invalid(W, window)},
        {"window negative duration",
         clip(
             R"("authoredWindow": {"start": 0, "end": 10, "sourceIn": 0, "layer": -5, "exactSourceDurationSamples": -3})"),
         ok()},
        {"window null", clip(R"("authoredWindow": null)"), type(W, "object")},
        {"assembly",
         clip(
             R"("assembly": {"id": "a", "memberIndex": 1, "memberCount": 2, "start": 0, "end": 1, "gainDB": "-inf"})"),
         ok()},
        {"assembly single member",
         clip(
             R"("assembly": {"id": "a", "memberIndex": 0, "memberCount": 1, "start": 0, "end": 1, "gainDB": 0})"),
         invalid(A, membership)},
        {"assembly index at count",
         clip(
             R"("assembly": {"id": "a", "memberIndex": 2, "memberCount": 2, "start": 0, "end": 1, "gainDB": 0})"),
         invalid(A, membership)},
        {"assembly without gain",
         clip(
             R"("assembly": {"id": "a", "memberIndex": 0, "memberCount": 2, "start": 0, "end": 1})"),
         invalid(A + ".gainDB", "required")},
        {"curve without ticks flag", clip(R"("sourceTimeCurve": {"sourceStartFrame": 0})"),
         missing(K + ".positionIsTicks")},
        {"curve null ticks flag",
         clip(R"("sourceTimeCurve": {"sourceStartFrame": 0, "positionIsTicks": null})"),
         type(K + ".positionIsTicks", "boolean")},
        {"curve without points",
         clip(
             R"("sourceTimeCurve": {"sourceStartFrame": 0, "positionIsTicks": false, "points": []})"),
         invalid(K, "requires a nonnegative source start and an initial zero frame offset")},
        {"curve falling",
         clip(
             R"("sourceTimeCurve": {"sourceStartFrame": 0, "positionIsTicks": false, "points": [{"sourceFrameOffset": 0, "position": 0}, {"sourceFrameOffset": 10, "position": 5}, {"sourceFrameOffset": 5, "position": 9}]})"),
         invalid(K + ".points[2]", "source frame offsets must not decrease")},
        {"curve exact start rounds down",
         clip(
             R"("sourceTimeCurve": {"sourceStartFrame": 2, "exactSourceStartFrame": 2.5, "positionIsTicks": false, "points": [{"sourceFrameOffset": 0, "position": 0}]})"),
         ok()},
        {"curve exact start rounds up",
         clip(
             R"("sourceTimeCurve": {"sourceStartFrame": 3, "exactSourceStartFrame": 3.5, "positionIsTicks": false, "points": [{"sourceFrameOffset": 0, "position": 0}]})"),
         invalid(K + ".exactSourceStartFrame", coordinate)},
        {"curve negative exact origin",
         clip(
             R"("sourceTimeCurve": {"sourceStartFrame": 0, "exactSourceStartFrame": -0.25, "positionIsTicks": false, "points": [{"sourceFrameOffset": 0, "position": 0}]})"),
         invalid(K, "invalid exact source origin")},
    });
}

TEST(QVXWireShapeClipTest, Fades) {
    const std::string F = C + ".fades[0]";
    const auto fade = [](const std::string& members) {
        return clip(R"("fades": [{"direction": "crossfade", "start": 0, "duration": 10)" +
                    (members.empty() ? std::string() : ", " + members) + "}]");
    };
    const std::string role =
        R"({"startFraction": 0, "endTrimFraction": 0.5, "shape": 10, "curvature": 0, "curvatureIsKnown": true})";
    const std::string frame = "invalid native fade frame";
    runCases({
        {"minimal fade", fade(""), ok()},
        {"negative duration", clip(R"("fades": [{"direction": "in", "start": 0, "duration": -1}])"),
         invalid(F + ".duration", "must not be negative")},
        {"shape 3", fade(R"("shape": -3)"), ok()},
        {"shape above 3", fade(R"("shape": 3.0001)"), invalid(F + ".shape", "must be in -3...3")},
        {"mid", fade(R"("crossfadeMid": 1.01)"), invalid(F + ".crossfadeMid", "must be in 0...1")},
        {"slot", fade(R"("nativeCurveSlot": [3, 1, 32767, 1, -32768])"), ok()},
        {"slot family", fade(R"("nativeCurveSlot": [4, 0, 0, 0, 0])"),
         invalid(F + ".nativeCurveSlot[0]", "outside native curve slot range")},
        {"slot short", fade(R"("nativeCurveSlot": [0, 0, 0, 0])"),
         invalid(F + ".nativeCurveSlot", "must contain five native slot values")},
        {"slot fraction", fade(R"("nativeCurveSlot": [0, 0, 1.5, 0, 0])"),
         type(F + ".nativeCurveSlot[2]", "integer")},
        {"transition without incoming",
         fade(R"("sourceTransitionCurves": {"outgoing": {"family": 0, "curvature": 0}})"),
         missing(F + ".sourceTransitionCurves.incoming")},
        {"curves without incoming",
         fade(R"("crossfadeCurves": {"linkMode": "none", "outgoing": {"unity": true}})"),
         type(F + ".crossfadeCurves.incoming", "object")},
        {"link mode spelling", fade(R"("crossfadeCurves": {"linkMode": "equal-gain"})"),
         invalid(F + ".crossfadeCurves", "requires a crossfade and a known link mode")},
        {"link mode on a fade-in",
         clip(
             R"("fades": [{"direction": "in", "start": 0, "duration": 1, "crossfadeCurves": {"linkMode": "equal_gain"}}])"),
         invalid(F + ".crossfadeCurves", "requires a crossfade and a known link mode")},
        {"unity with shape",
         fade(
             R"("crossfadeCurves": {"linkMode": "none", "outgoing": {"unity": true, "shape": 0}})"),
         invalid(F + ".crossfadeCurves.outgoing", "unity has no curve parameters")},
        {"unity false alone",
         fade(R"("crossfadeCurves": {"linkMode": "none", "outgoing": {"unity": false}})"),
         missing(F + ".crossfadeCurves.outgoing.startFraction")},
        {"curves",
         fade(R"("crossfadeCurves": {"linkMode": "equal_power", "outgoing": )" + role +
              R"(, "incoming": {"unity": true}})"),
         ok()},
        {"interval",
         fade(
             R"("crossfadeCurves": {"linkMode": "none", "outgoing": {"startFraction": 0.5, "endTrimFraction": 0.5}})"),
         invalid(F + ".crossfadeCurves.outgoing", "curve interval must be positive")},
        {"geometry single point",
         fade(
             R"("crossfadeCurves": {"linkMode": "none", "outgoing": {"geometry": {"startSamples": 0, "endSamples": 10, "interpolation": "linear", "frame": [0, 0, 1, 1], "points": [{"positionSamples": 0, "value": 0}]}}})"),
         invalid(F + ".crossfadeCurves.outgoing.geometry", frame)},
        {"geometry frame text",
         fade(
             R"("crossfadeCurves": {"linkMode": "none", "outgoing": {"geometry": {"startSamples": 0, "endSamples": 10, "interpolation": "linear", "frame": "x", "points": []}}})"),
         invalid(F + ".crossfadeCurves.outgoing.geometry", frame)},
        {"flags", fade(R"("steinbergCrossfadeFlags": "0123456789abcdef")"), ok()},
        {"flags upper case", fade(R"("steinbergCrossfadeFlags": "0123456789ABCDEF")"),
         invalid(F + ".steinbergCrossfadeFlags",
                 "must contain sixteen lowercase hexadecimal digits")},
        {"side", fade(R"("crossfadeSide": "Incoming")"),
         invalid(F + ".crossfadeSide", "requires an outgoing or incoming crossfade role")},
        {"window fade",
         clip(
             R"("authoredWindow": {"start": 0, "end": 1, "sourceIn": 0, "layer": 0, "fades": [{}]})"),
         missing(C + ".authoredWindow.fades[0].direction")},
    });
}

TEST(QVXWireShapeClipTest, VideoClips) {
    const std::string V = "$.session.videoClips[0]";
    const std::string owner = "does not resolve to its exact track owner";
    const std::string range = "end position exceeds the supported integer range";
    const auto video = [](const std::string& members) {
        return R"({"tracks": [{"id": "V1"}], "videoClips": [{"trackID": "V1", "trackName": "", "sourceFile": "", "sourcePoolID": "p", "timelineStartFrames": 0, "timelineStartSamples": 0, "sourceInFrames": 0, "sourceInSamples": 0, "durationFrames": 1)" +
               members + "}]}";
    };
    runCases({
        {"clip", video(R"(, "durationSamples": 1)"), ok()},
        {"empty track id",
         R"({"videoClips": [{"trackID": "", "trackName": "", "sourceFile": ""}]})",
         invalid(V + ".trackID", owner)},
        {"unknown track",
         R"({"tracks": [{"id": "V1"}], "videoClips": [{"trackID": "V2", "trackName": "", "sourceFile": ""}]})",
         invalid(V + ".trackID", owner)},
        {"canonically equivalent track id",
         R"({"tracks": [{"id": "\u00e9"}], "videoClips": [{"trackID": "e\u0301", "trackName": "", "sourceFile": "", "sourcePoolID": ""}]})",
         missing(V + ".timelineStartFrames")},
        {"no identity set",
         R"({"videoClips": [{"trackID": "V9", "trackName": "", "sourceFile": "", "sourcePoolID": ""}]})",
         missing(V + ".timelineStartFrames")},
        {"missing pool id",
         R"({"videoClips": [{"trackID": "x", "trackName": "", "sourceFile": ""}]})",
         missing(V + ".sourcePoolID")},
        {"negative duration", video(R"(, "durationSamples": -1)"),
         invalid(V + ".durationSamples", "must not be negative")},
        {"end overflow",
         R"({"videoClips": [{"trackID": "x", "trackName": "", "sourceFile": "", "sourcePoolID": "", "timelineStartFrames": 0, "timelineStartSamples": 9223372036854775807, "sourceInFrames": 0, "sourceInSamples": 0, "durationFrames": 0, "durationSamples": 1}]})",
         invalid(V + ".timelineStartSamples", range)},
        {"source overflow",
         R"({"videoClips": [{"trackID": "x", "trackName": "", "sourceFile": "", "sourcePoolID": "", "timelineStartFrames": 0, "timelineStartSamples": 0, "sourceInFrames": 9223372036854775807, "sourceInSamples": 0, "durationFrames": 1, "durationSamples": 0}]})",
         invalid(V + ".sourceInFrames", range)},
        {"item fades", video(R"(, "durationSamples": 1, "itemProperties": {"fades": {}})"),
         type(V + ".itemProperties.fades", "array")},
        {"item fields",
         video(R"(, "durationSamples": 1, "itemProperties": {"rppFadeInFields": [1, null]})"),
         type(V + ".itemProperties.rppFadeInFields[1]", "number")},
        {"item fade",
         video(
             R"(, "durationSamples": 1, "itemProperties": {"fades": [{"direction": "in", "start": 0}]})"),
         missing(V + ".itemProperties.fades[0].duration")},
    });
}

}  // namespace
}  // namespace mavrelund
