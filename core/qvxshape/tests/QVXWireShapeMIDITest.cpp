#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

namespace mavrelund {
namespace {

using namespace wireshapetest;

const std::string M = "$.session.midiSources[0]";

std::string source(const std::string& members) {
    return R"({"midiSources": [{"id": "a")" + (members.empty() ? std::string() : ", " + members) +
           "}]}";
}

TEST(QVXWireShapeMIDITest, Sources) {
    runCases({
        {"nothing MIDI", "{}", ok()},
        {"sources null", R"({"midiSources": null})", type("$.session.midiSources", "array")},
        {"source without id", R"({"midiSources": [{}]})", missing(M + ".id")},
        {"notes object", source(R"("notes": {})"), type(M + ".notes", "array")},
        {"short row", source(R"("notes": [[0, 60, 10]])"),
         invalid(M + ".notes[0]", "must contain exactly 4 or 5 integers")},
        {"long row", source(R"("notes": [[0, 60, 10, 100, 0, 0]])"),
         invalid(M + ".notes[0]", "must contain exactly 4 or 5 integers")},
        {"pitch", source(R"("notes": [[0, 128, 10, 100]])"),
         invalid(M + ".notes[0][1]", "must be in 0...127")},
        {"velocity 0", source(R"("notes": [[0, 60, 10, 0]])"),
         invalid(M + ".notes[0][3]", "must be in 1...127")},
        {"channel 16", source(R"("notes": [[0, 60, 10, 100, 16]])"),
         invalid(M + ".notes[0][4]", "must be in 0...15")},
        {"rows", source(R"("notes": [[0, 60, 10, 100], [0, 60, 10, 100, 15]])"), ok()},
        {"types before bounds", source(R"("notes": [[-1, 60, 10, "x"]])"),
         type(M + ".notes[0][3]", "integer")},
        {"fraction pitch", source(R"("notes": [[0, 60.5, 10, 100]])"),
         type(M + ".notes[0][1]", "integer")},
        {"samples count", source(R"("notes": [[0, 60, 10, 100]], "noteSamples": [])"),
         invalid(M + ".noteSamples", "must match notes count")},
        {"samples negative", source(R"("notes": [[0, 60, 10, 100]], "noteSamples": [[-1, 20]])"),
         invalid(M + ".noteSamples[0][0]", "must not be negative")},
        {"muted without notes", source(R"("noteMuted": [])"),
         invalid(M + ".noteMuted", "requires a matching notes array")},
        {"muted 2", source(R"("notes": [[0, 60, 10, 100]], "noteMuted": [2])"),
         invalid(M + ".noteMuted[0]", "must be in 0...1")},
        {"breakpoint short",
         source(R"("controllers": [{"ctrlType": 2, "ctrlNum": 7, "breakpoints": [[0]]}])"),
         invalid(M + ".controllers[0].breakpoints[0]", "must contain exactly 2 integers")},
        {"breakpoint 128",
         source(R"("controllers": [{"ctrlType": 2, "ctrlNum": 7, "breakpoints": [[0, 128]]}])"),
         invalid(M + ".controllers[0].breakpoints[0][1]", "must be in 0...127")},
        {"pitch bend range",
         source(
             R"("controllers": [{"ctrlType": 1, "ctrlNum": 0, "breakpoints": [[0, -8192], [1, 8191]]}])"),
         ok()},
        {"pitch bend 8192",
         source(R"("controllers": [{"ctrlType": 1, "ctrlNum": 0, "breakpoints": [[0, 8192]]}])"),
         invalid(M + ".controllers[0].breakpoints[0][1]", "must be in -8192...8191")},
        {"controller type 6", source(R"("controllers": [{"ctrlType": 6, "ctrlNum": 0}])"),
         invalid(M + ".controllers[0].ctrlType", "must be in 1...5")},
        {"breakpoint samples count",
         source(
             R"("controllers": [{"ctrlType": 2, "ctrlNum": 7, "breakpoints": [[0, 1], [1, 2]], "breakpointSamples": [20]}])"),
         invalid(M + ".controllers[0].breakpointSamples", "must match breakpoints count")},
        {"breakpoint samples alone",
         source(R"("controllers": [{"ctrlType": 2, "ctrlNum": 7, "breakpointSamples": []}])"),
         type(M + ".controllers[0].breakpoints", "array")},
        {"sysex position",
         source(R"("sysex": [{"tick": 0, "positionSamples": -1, "data": [240, 247]}])"),
         invalid(M + ".sysex[0].positionSamples", "must not be negative")},
        {"sysex byte", source(R"("sysex": [{"tick": 0, "data": [256]}])"),
         invalid(M + ".sysex[0].data[0]", "must be in 0...255")},
        {"sysex without data", source(R"("sysex": [{"tick": 0}])"), missing(M + ".sysex[0].data")},
        {"provenance", source(R"("provenance": {"owner": 1})"),
         type(M + ".provenance.owner", "string")},
        {"unknown members",
         R"({"futureField": 1, "midiSources": [{"id": "a", "futureSource": 2}, {"id": "a"}]})",
         ok()},
    });
}

TEST(QVXWireShapeMIDITest, PlacementsAndInlinePayload) {
    const std::string clipPath = "$.session.tracks[0].midiClips[0]";
    const std::string inlineText = "inline MIDI payload is not permitted in QVX v2";
    const auto clip = [](const std::string& members) {
        return oneTrack(
            R"("midiClips": [{"sourceID": "a", "name": "x", "positionTick": 0, "lengthTick": 1)" +
            (members.empty() ? std::string() : ", " + members) + "}]");
    };
    runCases({
        {"clip", clip(""), ok()},
        {"clip notes", clip(R"("notes": [])"),
         invalid(clipPath + ".notes", "MIDI payload belongs in $.session.midiSources")},
        {"clip without name", oneTrack(R"("midiClips": [{"sourceID": "a"}])"),
         missing(clipPath + ".name")},
        {"clip position false", clip(R"("positionTick": false)"),
         type(clipPath + ".positionTick", "integer")},
        {"clip muted 1", clip(R"("muted": 1)"), type(clipPath + ".muted", "boolean")},
        {"clip colour", clip(R"("color": [0, 256, 0])"),
         invalid(clipPath + ".color[1]", "must be in 0...255")},
        {"clip negative placements",
         clip(
             R"("positionTick": -10, "positionSamples": -20, "sourceOffsetTick": -20, "sourceOffsetSamples": -20)"),
         ok()},
        {"clip negative length", clip(R"("lengthTick": -1)"),
         invalid(clipPath + ".lengthTick", "must not be negative")},
        {"clip list object", oneTrack(R"("midiClips": {})"),
         type("$.session.tracks[0].midiClips", "array")},
        {"audio clip inline notes",
         oneTrack(R"("clips": [{"start": 0, "end": 1, "midiNotes": []}])"),
         invalid("$.session.tracks[0].clips[0].midiNotes", inlineText)},
        {"inline key in provenance", source(R"("provenance": {"midiSysex": "x"})"),
         invalid(M + ".provenance.midiSysex", inlineText)},
        {"inline key in a source", source(R"("midiLengthTicks": 10)"),
         invalid(M + ".midiLengthTicks", inlineText)},
        {"inline key case", source(R"("provenance": {"MidiSysex": "x", "midiSyse": "y"})"), ok()},
        {"inline key at the top", R"({"midiNotes": []})",
         invalid("$.session.midiNotes", inlineText)},
        {"inline key before a bad source", R"({"midiSources": [{}], "x": {"midiControllers": 1}})",
         invalid("$.session.x.midiControllers", inlineText)},
        {"pool clip without source",
         R"({"poolClips": [{"id": "p", "name": "n", "clip": {"start": 0, "end": 1}, "midi": {"name": "x"}}]})",
         missing("$.session.poolClips[0].midi[0].sourceID")},
        {"playlist without clips", oneTrack(R"("midiPlaylists": [{"name": "A"}])"),
         missing("$.session.tracks[0].midiPlaylists[0].clips")},
        {"playlist", oneTrack(R"("midiPlaylists": [{"name": "A", "clips": []}])"), ok()},
    });
}

}  // namespace
}  // namespace mavrelund
