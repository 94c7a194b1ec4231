#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

namespace mavrelund {
namespace {

using namespace wireshapetest;

TEST(QVXWireShapeEntryTest, TrackIdentityAndOwnership) {
    const std::string cycle = "must not create a folder cycle";
    const std::string distinct = "must reference a distinct existing track owner";
    runCases({
        {"no tracks", "{}", ok(), 3},
        {"empty tracks at v3", R"({"tracks": []})", ok(), 3},
        {"tracks not an array", R"({"tracks": {}})", type("$.session.tracks", "array")},
        {"track not an object", R"({"tracks": [1]})", type("$.session.tracks[0]", "object")},
        {"missing id", R"({"tracks": [{}]})", missing("$.session.tracks[0].id")},
        {"numeric id", R"({"tracks": [{"id": 1}]})", type("$.session.tracks[0].id", "string")},
        {"empty id", R"({"tracks": [{"id": ""}]})",
         invalid("$.session.tracks[0].id", "must be nonempty")},
        {"repeated id", R"({"tracks": [{"id": "a"}, {"id": "a"}]})",
         invalid("$.session.tracks[1].id", "must identify a unique track owner")},
        {"any track below v11", R"({"tracks": [{"id": "a"}]})",
         invalid("$.session.tracks", "track identity requires QVX v11"), 10},
        {"one track at v11", R"({"tracks": [{"id": "a"}]})", ok(), 11},
        {"track identity before the send gate",
         R"({"tracks": [{"id": "a", "sends": [{"bus": "", "destinationPluginInput": {}}]}]})",
         invalid("$.session.tracks", "track identity requires QVX v11"), 4},
        {"obsolete children", R"({"tracks": [{"id": "a", "children": [], "childTrackIDs": []}]})",
         invalid("$.session.tracks[0].children",
                 "obsolete name-based ownership; use childTrackIDs")},
        {"child ids not strings", R"({"tracks": [{"id": "a", "childTrackIDs": ["a", 1]}]})",
         type("$.session.tracks[0].childTrackIDs", "string array")},
        {"folder cycle",
         R"({"tracks": [{"id": "a", "childTrackIDs": ["b"]}, {"id": "b", "childTrackIDs": ["a"]}]})",
         invalid("$.session.tracks[1].childTrackIDs[0]", cycle)},
        {"own id", R"({"tracks": [{"id": "a", "childTrackIDs": ["a"]}]})",
         invalid("$.session.tracks[0].childTrackIDs[0]", cycle)},
        {"child claimed twice",
         R"({"tracks": [{"id": "a", "childTrackIDs": ["c"]}, {"id": "b", "childTrackIDs": ["c"]}, {"id": "c"}]})",
         invalid("$.session.tracks[1].childTrackIDs[0]", distinct)},
        {"unknown child", R"({"tracks": [{"id": "a", "childTrackIDs": ["z"]}]})",
         invalid("$.session.tracks[0].childTrackIDs[0]", distinct)},
        {"ownership skipped piece by piece", R"({"tracks": [{"id": "a", "childTrackIDs": ["z"]}]})",
         ok(), 13, false},
        {"a valid folder", R"({"tracks": [{"id": "a", "childTrackIDs": ["b"]}, {"id": "b"}]})",
         ok()},
    });
}

TEST(QVXWireShapeEntryTest, VersionGates) {
    const std::string v13 = "independent surround automation controls require QVX v13";
    const std::string v12 = "linked stereo control space requires QVX v12";
    const std::string v6 = "surround source carrier/output format requires QVX v6";
    const std::string bus8 = "v8 requires endpoint IDs and forbids legacy nested carriers";
    const std::string hints =
        "canonical bus endpoints own I/O; PT writer directives are not QVX data";
    runCases({
        {"automation controls below v13, even null",
         oneTrack(R"("sends": [{"bus": "b", "surround": {"automationControls": null}}])"),
         invalid("$.session.tracks", v13), 12},
        {"automation controls in a panner",
         oneTrack(R"("surroundPan": [{"automationControls": {}}])"),
         invalid("$.session.tracks", v13), 11},
        {"linked stereo below v12", oneTrack(R"("surroundPan": [{"linkedStereoControls": {}}])"),
         invalid("$.session.tracks", v12), 11},
        {"linked stereo at v12 passes the gate and fails the walk",
         oneTrack(R"("surroundPan": [{"linkedStereoControls": {}}])"),
         invalid("$.session.tracks[0].surroundPan[0].linkedStereoControls.law",
                 "unknown linked stereo coordinate law"),
         12},
        {"panners of another shape are left to the walk",
         oneTrack(R"("surroundPan": [{"automationControls": {}}, 5])"),
         type("$.session.tracks[0].surroundPan[1]", "object"), 12},
        {"groups gate", R"({"groups": [{"name": "g", "color": [1, 2, 3]}]})",
         invalid("$.session.groups", "qualified group membership requires QVX v7"), 6},
        {"group globals gate", R"({"groupGlobals": {}})",
         invalid("$.session.groupGlobals", "group Globals require QVX v7"), 6},
        {"groups of strings pass the gate", R"({"groups": ["x"]})",
         type("$.session.groups[0]", "object"), 6},
        {"bus graph before v8",
         R"({"buses": [{"name": "a", "format": "stereo", "isRouted": true}]})",
         invalid("$.session.buses[0]", "canonical bus graph requires QVX v8"), 7},
        {"bus without id", R"({"buses": [{}]})", invalid("$.session.buses[0]", bus8), 8},
        {"bus parent without channels", R"({"buses": [{"id": 1, "parentBusId": 2}]})",
         invalid("$.session.buses[0]", bus8), 8},
        {"bus sub-paths", R"({"buses": [{"id": 1, "subPaths": []}]})",
         invalid("$.session.buses[0]", bus8), 13},
        {"bus with parent channels",
         R"({"buses": [{"name": "a", "format": "stereo", "id": 1, "parentBusId": 2, "parentChannels": [0, 1]}]})",
         ok(), 8},
        {"empty hints", R"({"ptHints": {}})", invalid("$.session.ptHints", hints), 3},
        {"first hint in fixed order", R"({"ptHints": {"crFormat": 1, "crSubPaths": 2}})",
         invalid("$.session.ptHints.crSubPaths", hints), 13},
        {"hints not an object", R"({"ptHints": 3})", invalid("$.session.ptHints", hints), 13},
        {"typed read issue before v8",
         R"({"sourceReadIssues": [{"section": "a", "subject": "b", "detail": "c", "problem": "p"}]})",
         invalid("$.session.sourceReadIssues", "typed source qualification issues require QVX v8"),
         7},
        {"gate before a type fault", R"({"ptHints": {}, "sampleRate": "x"})",
         invalid("$.session.ptHints", hints)},
    });
}

}  // namespace
}  // namespace mavrelund
