#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

namespace mavrelund {
namespace {

using namespace wireshapetest;

const std::string T = "$.session.tracks[0]";

TEST(QVXWireShapeTrackTest, AttributesAndRouting) {
    runCases({
        {"empty track", oneTrack(""), ok()},
        {"colour intent", oneTrack(R"("colorIntent": "sourceDefault")"), ok()},
        {"colour intent case", oneTrack(R"("colorIntent": "SourceDefault")"),
         invalid(T + ".colorIntent", "must be sourceDefault")},
        {"colour intent number", oneTrack(R"("colorIntent": 1)"),
         type(T + ".colorIntent", "string")},
        {"muted top policy", oneTrack(R"("mutedTopPolicy": "Veto")"),
         invalid(T + ".mutedTopPolicy", "must be opaque or veto")},
        {"automation mode", oneTrack(R"("automationMode": "Latch")"),
         invalid(T + ".automationMode",
                 "must be off, read, touch, latch, touchLatch, write, latchPreview")},
        {"track timebase inherit", oneTrack(R"("timebaseMode": "inherit")"), ok()},
        {"colour before automation mode", oneTrack(R"("automationMode": "x", "color": [1])"),
         invalid(T + ".color", "must contain exactly 3 components")},
        {"flag", oneTrack(R"("folderOpen": 0)"), type(T + ".folderOpen", "boolean")},
        {"playlist order", oneTrack(R"("playlistOrder": [1])"),
         type(T + ".playlistOrder[0]", "string")},
        {"output bus 0", oneTrack(R"("outputBusId": 0)"),
         invalid(T + ".outputBusId", "must be greater than zero")},
        {"output bus text", oneTrack(R"("outputBusId": "1")"), type(T + ".outputBusId", "integer")},
        {"extra outputs", oneTrack(R"("extraOutputBusIds": [2, null, 7])"), ok()},
        {"extra output 0", oneTrack(R"("extraOutputBusIds": [0])"),
         invalid(T + ".extraOutputBusIds[0]", "must be a positive endpoint ID or null")},
        {"extra output fraction", oneTrack(R"("extraOutputBusIds": [1.5])"),
         type(T + ".extraOutputBusIds[0]", "integer")},
        {"output pool", oneTrack(R"("mainOutputPool": {})"),
         missing(T + ".mainOutputPool.channels")},
        {"output pool roles",
         oneTrack(R"("mainOutputPool": {"channels": 2, "roles": [null, "L"]})"), ok()},
        {"channel copy", oneTrack(R"("mainChannelCopy": {"sourceStart": 0})"),
         missing(T + ".mainChannelCopy.sourceWidth")},
        {"output edge",
         oneTrack(
             R"("outputEdges": [{"bus": "", "gain": 0, "pan": 0, "sourceStart": 0, "destinationStart": 0, "sourceWidth": 2, "destinationWidth": 2}])"),
         ok()},
        {"output edge without pan", oneTrack(R"("outputEdges": [{"bus": "", "gain": 0}])"),
         missing(T + ".outputEdges[0].pan")},
        {"output edge bus id first", oneTrack(R"("outputEdges": [{"bus": "", "busId": 0}])"),
         invalid(T + ".outputEdges[0].busId", "must be greater than zero")},
        {"tracks from the walk", R"({"tracks": [{"id": "a"}, {"id": "b", "hidden": 3}]})",
         type("$.session.tracks[1].hidden", "boolean")},
    });
}

TEST(QVXWireShapeTrackTest, MixerControls) {
    runCases({
        {"pan law inherit", oneTrack(R"("panLaw": {"mode": "inherit"})"), ok()},
        {"pan law inherit with depth",
         oneTrack(R"("panLaw": {"mode": "inherit", "depthDB": null})"),
         invalid(T + ".panLaw.depthDB", "must be absent when mode is inherit")},
        {"pan law depth", oneTrack(R"("panLaw": {"mode": "depthDB", "depthDB": -4.5})"), ok()},
        {"pan law depth missing", oneTrack(R"("panLaw": {"mode": "depthDB"})"),
         missing(T + ".panLaw.depthDB")},
        {"pan law equal power", oneTrack(R"("panLaw": {"mode": "equalPower"})"),
         invalid(T + ".panLaw.mode", "must be inherit or depthDB")},
        {"pan law empty", oneTrack(R"("panLaw": {})"), missing(T + ".panLaw.mode")},
        {"midi volume", oneTrack(R"("midiVolume": [[0, 100], [48000, -1], [1, 64.5]])"), ok()},
        {"midi volume triple", oneTrack(R"("midiVolume": [[0, 100, 1]])"),
         invalid(T + ".midiVolume[0]", "must contain exactly 2 values")},
        {"midi volume position", oneTrack(R"("midiVolume": [[0.5, 100]])"),
         type(T + ".midiVolume[0][0]", "integer")},
        {"midi volume 128", oneTrack(R"("midiVolume": [[0, 128]])"),
         invalid(T + ".midiVolume[0][1]", "must be in -1...127")},
        {"midi volume static", oneTrack(R"("midiVolumeStatic": {})"),
         missing(T + ".midiVolumeStatic.value")},
        {"pan static", oneTrack(R"("panStaticL": 101)"),
         invalid(T + ".panStaticL", "must be in -100...100")},
        {"midi channel 0", oneTrack(R"("midiChannel": 0)"),
         invalid(T + ".midiChannel", "must be in 1...16")},
        {"midi link -2", oneTrack(R"("midiLinkChannel": -2)"),
         invalid(T + ".midiLinkChannel", "must be in -1...16")},
        {"volume static", oneTrack(R"("volumeStatic": "-inf")"), ok()},
        {"pan before midi channel", oneTrack(R"("midiChannel": 0, "pan": [[0, 200]])"),
         invalid(T + ".pan[0][1]", "must be in -100...100")},
        {"inactive lanes", oneTrack(R"("inactiveAutomation": {"lanes": ["volume", "volume"]})"),
         ok()},
        {"inactive empty", oneTrack(R"("inactiveAutomation": {})"),
         invalid(T + ".inactiveAutomation.lanes", "must not be empty")},
        {"inactive string", oneTrack(R"("inactiveAutomation": {"lanes": "volume"})"),
         type(T + ".inactiveAutomation.lanes", "array")},
        {"inactive unknown", oneTrack(R"("inactiveAutomation": {"lanes": ["volume", 3]})"),
         invalid(T + ".inactiveAutomation.lanes[1]",
                 "must be volume, pan, panR, mute, midiVolume")},
        {"inactive null", oneTrack(R"("inactiveAutomation": null)"),
         type(T + ".inactiveAutomation", "object")},
    });
}

TEST(QVXWireShapeTrackTest, FlatPanSourceState) {
    const std::string Q = T + ".panSourceState";
    const std::string qualified = "requires qualified source law and source knots";
    const std::string overflow = "requires an overflowing source knot";
    const std::string ordered = "requires ordered nonnegative sample positions";
    const auto state = [](const std::string& json) {
        return oneTrack("\"panSourceState\": " + json);
    };
    runCases({
        {"clamp knot", state(R"({"law": "ptKnotClamp", "left": [[0, 120]]})"), ok(), 11},
        {"raw saturation", state(R"({"law": "saturateRaw", "left": [[0, 120.5, 0]]})"), ok()},
        {"no overflow", state(R"({"law": "ptKnotClamp", "left": [[0, 100], [10, -100]]})"),
         invalid(Q, overflow)},
        {"no knots", state(R"({"law": "ptKnotClamp", "left": []})"), invalid(Q, overflow)},
        {"law case", state(R"({"law": "PtKnotClamp", "left": [[0, 101]]})"), invalid(Q, qualified)},
        {"extra member", state(R"({"law": "ptKnotClamp", "center": []})"), invalid(Q, qualified)},
        {"balance under clamp", state(R"({"law": "ptKnotClamp", "balance": [[0, 120]]})"),
         invalid(Q, qualified)},
        {"balance with left",
         state(R"({"law": "saturateRaw", "balance": [[0, 150.0, 0]], "left": [[0, 0.0, 0]]})"),
         invalid(Q, "balance source is exclusive to raw saturation")},
        {"balance alone", state(R"({"law": "saturateRaw", "balance": [[0, 150.0, 0]]})"), ok()},
        {"framing", state(R"({"law": "ptKnotClamp", "left": [[0, 120, 0]]})"),
         invalid(Q + ".left[0]", "incorrect source knot framing")},
        {"negative position", state(R"({"law": "ptKnotClamp", "left": [[-1, 120]]})"),
         invalid(Q + ".left[0][0]", ordered)},
        {"falling positions",
         state(R"({"law": "saturateRaw", "left": [[10, 120.0, 0], [5, 0.0, 0]]})"),
         invalid(Q + ".left[1][0]", ordered)},
        {"equal positions",
         state(R"({"law": "saturateRaw", "left": [[10, 120.0, 0], [10, 0.0, 0]]})"), ok()},
        {"clamp unordered", state(R"({"law": "ptKnotClamp", "left": [[10, 120], [5, 0]]})"), ok()},
        {"clamp range", state(R"({"law": "ptKnotClamp", "left": [[0, 32768]]})"),
         invalid(Q + ".left[0][1]", "requires signed native PT value")},
        {"clamp fraction", state(R"({"law": "ptKnotClamp", "left": [[0, 120.5]]})"),
         type(Q + ".left[0][1]", "integer")},
        {"knot object", state(R"({"law": "ptKnotClamp", "left": [{"position": 0, "value": 120}]})"),
         type(Q + ".left[0]", "array")},
    });
}

TEST(QVXWireShapeTrackTest, SendsAndPluginInputs) {
    const std::string S = T + ".sends[0]";
    const std::string D = S + ".destinationPluginInput";
    const std::string busRule =
        "plug-in input sends require an empty bus name and no destination bus ID";
    const std::string legacy = "legacy positional plug-in input owners are not part of this schema";
    const auto send = [](const std::string& json) { return oneTrack("\"sends\": [" + json + "]"); };
    const std::string endpoint =
        R"("ownerTrackID": "t1", "insertInstanceID": "i", "insertSlot": 3, "inputIndex": 1)";
    runCases({
        {"bus send", send(R"({"bus": "A"})"), ok()},
        {"no bus", send("{}"), missing(S + ".bus")},
        {"bus id 0", send(R"({"bus": "A", "destinationBusId": 0})"),
         invalid(S + ".destinationBusId", "must be greater than zero")},
        {"plug-in input", send(R"({"bus": "", "destinationPluginInput": {)" + endpoint + "}}"),
         ok()},
        {"plug-in input with bus",
         send(R"({"bus": "A", "destinationPluginInput": {)" + endpoint + "}}"),
         invalid(S, busRule)},
        {"plug-in input with bus id",
         send(R"({"bus": "", "destinationBusId": 4, "destinationPluginInput": {)" + endpoint +
              "}}"),
         invalid(S, busRule)},
        {"legacy owner",
         send(R"({"bus": "", "destinationPluginInput": {"ownerTrackOrdinal": 2, )" + endpoint +
              "}}"),
         invalid(D, legacy)},
        {"blank owner",
         send(
             R"({"bus": "", "destinationPluginInput": {"ownerTrackID": "  ", "insertInstanceID": "i"}})"),
         invalid(D + ".ownerTrackID", "must not be empty")},
        {"line break owner",
         send(
             R"({"bus": "", "destinationPluginInput": {"ownerTrackID": "\n", "insertInstanceID": "i"}})"),
         invalid(D + ".ownerTrackID", "must not be empty")},
        {"missing instance",
         send(R"({"bus": "", "destinationPluginInput": {"ownerTrackID": "t"}})"),
         missing(D + ".insertInstanceID")},
        {"insert slot 16",
         send(
             R"({"bus": "", "destinationPluginInput": {"ownerTrackID": "t", "insertInstanceID": "i", "insertSlot": 16, "inputIndex": 0}})"),
         invalid(D + ".insertSlot", "must be in 0...15")},
        {"input index 256",
         send(
             R"({"bus": "", "destinationPluginInput": {"ownerTrackID": "t", "insertInstanceID": "i", "insertSlot": 0, "inputIndex": 256}})"),
         invalid(D + ".inputIndex", "must be in 0...255")},
        {"send slot 10", send(R"({"bus": "A", "slot": 10})"),
         invalid(S + ".slot", "must be in 0...9")},
        {"send pan static", send(R"({"bus": "A", "panStaticR": -101})"),
         invalid(S + ".panStaticR", "must be in -100...100")},
        {"send surround null", send(R"({"bus": "A", "surround": null})"),
         type(S + ".surround", "object")},
        {"send pan state before v9 would need v11 tracks",
         send(R"({"bus": "A", "panSourceState": {"law": "ptKnotClamp", "left": [[0, 101]]}})"),
         ok(), 11},
        {"send not an object", oneTrack(R"("sends": [1])"), type(S, "object")},
    });
}

TEST(QVXWireShapeTrackTest, SurroundPanners) {
    const std::string P = T + ".surroundPan[0]";
    const auto pan = [](const std::string& json) {
        return oneTrack("\"surroundPan\": [" + json + "]");
    };
    const std::string controls =
        R"({"law": "quadraticLinkedStereo", "projectionSHA256": "x", "controls": {"centerX": {"saved": 0, "active": true, "points": [[0, 0.5]]}, "centerY": {"saved": 0, "active": true, "points": []}, "rotation": {"saved": 0, "active": false, "points": []}, "width": {"saved": 1, "active": false, "points": []}}})";
    runCases({
        {"empty panner", pan("{}"), ok()},
        {"panner null", pan("null"), type(P, "object")},
        {"depth text", pan(R"({"panDepthDB": "-3"})"), type(P + ".panDepthDB", "number")},
        {"lfe NaN", pan(R"({"lfe": [[0, "NaN"]]})"),
         invalid(P + ".lfe[0][1]", "only the -inf silence sentinel is allowed as a string")},
        {"front pan", pan(R"({"frontPan": [[0, 101]]})"),
         invalid(P + ".frontPan[0][1]", "must be in -100...100")},
        {"size", pan(R"({"size": [[0, -1]]})"), invalid(P + ".size[0][1]", "must be in 0...100")},
        {"stereo", pan(R"({"isStereo": 1})"), type(P + ".isStereo", "boolean")},
        {"fx slot", pan(R"({"sourceFXSlot": -1})"),
         invalid(P + ".sourceFXSlot", "must not be negative")},
        {"owners missing", pan(R"({"sourceState": {"destinationFormat": "5.1"}})"),
         type(P + ".sourceState.owners", "array")},
        {"owner side",
         pan(R"({"sourceState": {"destinationFormat": "", "owners": [{"side": "Left", "lanes": []}]}})"),
         invalid(P + ".sourceState.owners[0].side", "must be left or right")},
        {"lane point",
         pan(R"({"sourceState": {"destinationFormat": "", "owners": [{"side": "left", "lanes": [{"index": 0, "points": [[0, 1, 2]]}]}]}})"),
         invalid(P + ".sourceState.owners[0].lanes[0].points[0]",
                 "must contain position and value")},
        {"unknown axis", pan(R"({"automationControls": {"pan": {"active": true}}})"),
         invalid(P + ".automationControls.pan", "unknown surround axis")},
        {"axis without active", pan(R"({"automationControls": {"frontPan": {"saved": 0}}})"),
         missing(P + ".automationControls.frontPan.active")},
        {"axis active only", pan(R"({"automationControls": {"frontPan": {"active": true}}})"),
         ok()},
        {"linked empty", pan(R"({"linkedStereoControls": {}})"),
         invalid(P + ".linkedStereoControls.law", "unknown linked stereo coordinate law")},
        {"linked three controls",
         pan(R"({"linkedStereoControls": {"law": "quadraticLinkedStereo", "projectionSHA256": "", "controls": {"centerX": {}, "centerY": {}, "rotation": {}}}})"),
         invalid(P + ".linkedStereoControls.controls",
                 "requires exactly centerX, centerY, rotation and width")},
        {"linked controls", pan(R"({"linkedStereoControls": )" + controls + "}"), ok()},
        {"linked control without saved",
         pan(R"({"linkedStereoControls": {"law": "quadraticLinkedStereo", "projectionSHA256": "", "controls": {"centerX": {}, "centerY": {}, "rotation": {}, "width": {}}}})"),
         missing(P + ".linkedStereoControls.controls.centerX.saved")},
        {"carrier slot 20", pan(R"({"sourceCarrier": {"slot": 20}})"), ok()},
        {"carrier slot -1", pan(R"({"sourceCarrier": {"slot": -1}})"),
         invalid(P + ".sourceCarrier.slot", "must be in 0...15")},
        {"panners object", oneTrack(R"("surroundPan": {})"), type(T + ".surroundPan", "array")},
    });
}

TEST(QVXWireShapeTrackTest, SteinbergOwnership) {
    const std::string R = T + ".steinbergInsertRack";
    const std::string U = T + ".steinbergUnresolvedInsertOwner";
    const std::string bijection = "rack occupancy and Steinberg inserts must be bijective";
    const std::string states0 = "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]";
    const std::string states1 = "[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]";
    const std::string source =
        R"("steinbergSource": {"instanceIdentifier": "i", "componentState": "", "controllerState": "", "activeField": 1})";
    const std::string evidence = [] {
        std::string roster;
        for (int k = 0; k < 16; ++k) {
            roster += (k ? ", " : "") + std::string(R"({"index": )") + std::to_string(k) +
                      R"(, "attributeWire": "AAAA"})";
        }
        return "[" + roster + "]";
    }();
    const auto owner = [](const std::string& json) {
        return oneTrack("\"steinbergUnresolvedInsertOwner\": " + json);
    };
    runCases({
        {"insert source without rack", oneTrack("\"inserts\": [{\"slot\": 0, " + source + "}]"),
         invalid(T + ".inserts[0].steinbergSource", "requires its owning Steinberg rack")},
        {"occupied rack without inserts",
         oneTrack(
             R"("steinbergInsertRack": {"bypassField": 0, "separationPosition": 14, "positionStates": )" +
             states1 + "}"),
         invalid(R, bijection)},
        {"rack with its insert",
         oneTrack(
             R"("steinbergInsertRack": {"bypassField": 0, "separationPosition": 14, "positionStates": )" +
             states1 + R"(}, "inserts": [{"slot": 0, )" + source + "}]"),
         ok()},
        {"empty rack",
         oneTrack(
             R"("steinbergInsertRack": {"bypassField": 1, "separationPosition": 1, "positionStates": )" +
             states0 + "}"),
         ok()},
        {"rack bypass", oneTrack(R"("steinbergInsertRack": {"bypassField": 2})"),
         invalid(R + ".bypassField", "must be 0 or 1")},
        {"rack separation",
         oneTrack(R"("steinbergInsertRack": {"bypassField": 0, "separationPosition": 16})"),
         invalid(R + ".separationPosition", "must be in 1...15")},
        {"rack states count",
         oneTrack(
             R"("steinbergInsertRack": {"bypassField": 0, "separationPosition": 1, "positionStates": [0]})"),
         invalid(R + ".positionStates", "must contain 16 positional states")},
        {"rack null", oneTrack(R"("steinbergInsertRack": null)"), type(R, "object")},
        {"owner", owner(R"({"reason": "malformedRack", "attributeWire": "AAAA"})"), ok()},
        {"owner reason case", owner(R"({"reason": "MalformedRack", "attributeWire": "AAAA"})"),
         invalid(U + ".reason", "unknown unresolved-owner reason")},
        {"owner reason missing", owner(R"({"attributeWire": 1})"), missing(U + ".reason")},
        {"owner wire unpadded", owner(R"({"reason": "malformedRack", "attributeWire": "AAA"})"),
         invalid(U + ".attributeWire", "must be canonical base64")},
        {"owner wire url-safe", owner(R"({"reason": "malformedRack", "attributeWire": "AA-_"})"),
         invalid(U + ".attributeWire", "must be canonical base64")},
        {"owner receipt before wire rule",
         owner(R"({"reason": "malformedRack", "attributeWire": "A", "sourceOwnerReceipt": 1})"),
         type(U + ".sourceOwnerReceipt", "string")},
        {"owner offsets equal",
         owner(
             R"({"reason": "malformedRack", "attributeWire": "AAAA", "ownerContentOffset": 10, "attributeWireOffset": 10})"),
         ok()},
        {"owner offsets falling",
         owner(
             R"({"reason": "malformedRack", "attributeWire": "AAAA", "ownerContentOffset": 10, "attributeWireOffset": 9})"),
         invalid(U + ".attributeWireOffset", "must not precede ownerContentOffset")},
        {"owner offset negative",
         owner(R"({"reason": "malformedRack", "attributeWire": "AAAA", "ownerContentOffset": -1})"),
         invalid(U + ".ownerContentOffset", "must not be negative")},
        {"owner roster short",
         owner(R"({"reason": "malformedRack", "attributeWire": "AAAA", "positionRoster": []})"),
         invalid(U + ".positionRoster", "must contain the proven 16-slot roster")},
        {"owner roster",
         owner(R"({"reason": "malformedRack", "attributeWire": "AAAA", "positionRoster": )" +
               evidence + "}"),
         ok()},
        {"owner with insert",
         oneTrack(
             R"("inserts": [{"slot": 0}], "steinbergUnresolvedInsertOwner": {"reason": "ownerMismatch", "attributeWire": ""})"),
         invalid(U, "cannot compete with a resolved insert rack")},
        {"owner with empty inserts",
         oneTrack(
             R"("inserts": [], "steinbergUnresolvedInsertOwner": {"reason": "ownerMismatch", "attributeWire": ""})"),
         ok()},
    });
}

TEST(QVXWireShapeTrackTest, PlaylistsAndAlternatives) {
    const std::string A = T + ".alternatives";
    runCases({
        {"active playlist beyond",
         oneTrack(R"("activePlaylistIndex": 7, "playlists": [{"name": "a"}])"), ok()},
        {"active playlist negative", oneTrack(R"("activePlaylistIndex": -1)"),
         invalid(T + ".activePlaylistIndex", "must not be negative")},
        {"playlist without name", oneTrack(R"("playlists": [{}])"),
         missing(T + ".playlists[0].name")},
        {"midi playlist array", oneTrack(R"("midiPlaylists": [[]])"),
         type(T + ".midiPlaylists[0]", "object")},
        {"clip before index",
         oneTrack(R"("activePlaylistIndex": -1, "clips": [{"start": 1, "end": 0}])"),
         invalid(T + ".clips[0].end", "must not precede start")},
        {"alternatives array", oneTrack(R"("alternatives": [])"), type(A, "object")},
        {"identity", oneTrack(R"("alternatives": {"identities": [{"id": 5}]})"), ok()},
        {"activation group",
         oneTrack(R"("alternatives": {"identities": [{"activationGroup": 2}]})"),
         type(A + ".identities[0].activationGroup", "string")},
        {"audio payload", oneTrack(R"("alternatives": {"audio": [7]})"),
         type(A + ".audio[0]", "object")},
        {"audio payload clips",
         oneTrack(R"("alternatives": {"audio": [{"clips": [{"start": 0}]}]})"),
         missing(A + ".audio[0].clips[0].end")},
        {"midi payload timebase", oneTrack(R"("alternatives": {"midi": [{"timebaseMode": "x"}]})"),
         invalid(A + ".midi[0].timebaseMode",
                 "must be inherit, time, beatsPositionLengthRate, or beatsPositionOnly")},
        {"video clips object", oneTrack(R"("alternatives": {"video": [{"clips": {}}]})"),
         type(A + ".video[0].clips", "array")},
        {"midi before video whatever the text order",
         oneTrack(R"("alternatives": {"video": [1], "midi": [2]})"),
         type(A + ".midi[0]", "object")},
        {"video clip of another track",
         R"({"tracks": [{"id": "V1", "alternatives": {"video": [{"clips": [{"trackID": "V2", "trackName": "", "sourceFile": ""}]}]}}, {"id": "V2"}]})",
         invalid("$.session.tracks[0].alternatives.video[0].clips[0].trackID",
                 "does not resolve to its exact track owner")},
    });
}

}  // namespace
}  // namespace mavrelund
