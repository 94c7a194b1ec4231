#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

#include "platform/text/Base64.hpp"

#include <bit>

namespace mavrelund {
namespace {

using namespace wireshapetest;

const std::string I = "$.session.masterInserts[0]";

// A session whose master insert list holds one insert with slot 0 and the given members.
std::string insert(const std::string& members) {
    return R"({"masterInserts": [{"slot": 0)" + (members.empty() ? std::string() : ", " + members) +
           "}]}";
}

TEST(QVXWireShapeInsertTest, InsertObject) {
    const std::string instance = "must be non-empty and at most 4096 UTF-8 bytes";
    runCases({
        {"slot only", insert(""), ok()},
        {"insert string", R"({"masterInserts": ["x"]})", type(I, "object")},
        {"inserts null", R"({"masterInserts": null})", type("$.session.masterInserts", "array")},
        {"slot 15", R"({"masterInserts": [{"slot": 15}]})", ok()},
        {"second slot 99", R"({"masterInserts": [{"slot": 3}, {"slot": 99}]})",
         invalid("$.session.masterInserts[1].slot", "must be in 0...15")},
        {"no slot", R"({"masterInserts": [{}]})", missing(I + ".slot")},
        {"slot before name", R"({"masterInserts": [{"slot": 16, "name": 1}]})",
         invalid(I + ".slot", "must be in 0...15")},
        {"empty instance", insert(R"("sourceInstanceID": "")"),
         invalid(I + ".sourceInstanceID", instance)},
        {"instance 4096 bytes", insert("\"sourceInstanceID\": \"" + std::string(4096, 'a') + "\""),
         ok()},
        {"instance 4097 bytes", insert("\"sourceInstanceID\": \"" + std::string(4097, 'a') + "\""),
         invalid(I + ".sourceInstanceID", instance)},
        {"instance 2049 two-byte characters",
         insert("\"sourceInstanceID\": \"" +
                [] {
                    std::string text;
                    for (int k = 0; k < 2049; ++k)
                        text += "\xc3\xa9";
                    return text;
                }() +
                "\""),
         invalid(I + ".sourceInstanceID", instance)},
        {"instance number", insert(R"("sourceInstanceID": 1)"),
         type(I + ".sourceInstanceID", "string")},
        {"unlinked without channels", insert(R"("ptMultiMonoUnlinked": true)"),
         invalid(I + ".ptMultiMonoUnlinked",
                 "an unlinked multi-mono instance needs ptMultiMonoChannels")},
        {"unlinked with one channel",
         insert(R"("ptMultiMonoUnlinked": true, "ptMultiMonoChannels": 1)"),
         invalid(I + ".ptMultiMonoChannels", "must be in 2...16")},
        {"unlinked with null channels",
         insert(R"("ptMultiMonoUnlinked": true, "ptMultiMonoChannels": null)"),
         type(I + ".ptMultiMonoChannels", "integer")},
        {"declared input alone", insert(R"("declaredInputChannels": 2)"),
         invalid(I, "declared input and output channel counts must occur together")},
        {"declared 256 before the pair", insert(R"("declaredInputChannels": 256)"),
         invalid(I + ".declaredInputChannels", "must be in 0...255")},
        {"declared both 0", insert(R"("declaredInputChannels": 0, "declaredOutputChannels": 0)"),
         ok()},
        {"issue unknown", insert(R"("ptxSourceObservationIssue": "other")"),
         invalid(I + ".ptxSourceObservationIssue", "unknown observation issue")},
        {"issue alone", insert(R"("ptxSourceObservationIssue": "productMismatch")"), ok()},
    });
}

TEST(QVXWireShapeInsertTest, SourceEndpointAndObservation) {
    const std::string E = I + ".sourceEndpoint";
    const std::string O = I + ".ptxSourceObservation";
    const auto endpoint = [](const std::string& version, const std::string& layout,
                             const std::string& evidence) {
        return insert(
            R"("sourceEndpoint": {"api": "vst3", "nativeIdentity": "n", "vendorIdentity": "v", "version": )" +
            version + R"(, "layout": )" + layout + R"(, "evidence": )" + evidence + "}");
    };
    const std::string version = R"({"raw": "1", "semantic": [1, 2, 3, 4]})";
    const std::string layout =
        R"({"identifier": "s", "mainInputChannels": 1, "mainOutputChannels": 1024, "auxiliaryInputChannels": [], "auxiliaryOutputChannels": [0, 1024]})";
    const auto many = [](int count, const std::string& item) {
        std::string list;
        for (int k = 0; k < count; ++k)
            list += (k ? ", " : "") + item;
        return "[" + list + "]";
    };
    const auto observation = [](const std::string& shape, int channels) {
        return insert(
            R"("ptxSourceObservation": {"catalogShape": ")" + shape +
            R"(", "displayName": "", "identity": {"manufacturer": "", "product": "", "configuration": ""}, "layout": {"mainInputChannels": )" +
            std::to_string(channels) +
            R"(, "mainOutputChannels": 0}, "evidence": {"declarationSHA256": "", "occurrenceSHA256": ""}})");
    };
    runCases({
        {"endpoint", endpoint(version, layout, "[]"), ok()},
        {"endpoint without version",
         insert(R"("sourceEndpoint": {"api": "", "nativeIdentity": "", "vendorIdentity": ""})"),
         missing(E + ".version")},
        {"version without semantic", endpoint(R"({"raw": ""})", layout, "[]"),
         type(E + ".version.semantic", "array")},
        {"five components", endpoint(R"({"raw": "", "semantic": [1, 2, 3, 4, 5]})", layout, "[]"),
         invalid(E + ".version.semantic", "must contain 1...4 integers")},
        {"component above UInt32",
         endpoint(R"({"raw": "", "semantic": [4294967296]})", layout, "[]"),
         invalid(E + ".version.semantic[0]", "UInt32 required")},
        {"component text", endpoint(R"({"raw": "", "semantic": ["1"]})", layout, "[]"),
         type(E + ".version.semantic[0]", "integer")},
        {"main input 0", endpoint(version, R"({"identifier": "", "mainInputChannels": 0})", "[]"),
         invalid(E + ".layout.mainInputChannels", "must be in 1...1024")},
        {"65 auxiliary buses",
         endpoint(
             version,
             R"({"identifier": "", "mainInputChannels": 1, "mainOutputChannels": 1, "auxiliaryInputChannels": )" +
                 many(65, "\"x\"") + "}",
             "[]"),
         invalid(E + ".layout.auxiliaryInputChannels", "at most 64 buses")},
        {"auxiliary 1025",
         endpoint(
             version,
             R"({"identifier": "", "mainInputChannels": 1, "mainOutputChannels": 1, "auxiliaryInputChannels": [1025]})",
             "[]"),
         invalid(E + ".layout.auxiliaryInputChannels[0]", "must be in 0...1024")},
        {"64 evidence rows", endpoint(version, layout, many(64, R"({"kind": "", "sha256": ""})")),
         ok()},
        {"65 evidence rows", endpoint(version, layout, many(65, "1")),
         invalid(E + ".evidence", "at most 64 rows")},
        {"evidence without digest", endpoint(version, layout, R"([{"kind": ""}])"),
         missing(E + ".evidence[0].sha256")},
        {"observation", observation("modern09", 0), ok()},
        {"observation shape", observation("Legacy04", 0),
         invalid(O + ".catalogShape", "unknown catalog shape")},
        {"observation channels", observation("legacy05", 256),
         invalid(O + ".layout.mainInputChannels", "must be in 0...255")},
    });
}

std::string bits64(double value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

std::string bits32(float value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", std::bit_cast<std::uint32_t>(value));
    return text;
}

TEST(QVXWireShapeInsertTest, SteinbergSource) {
    const std::string S = I + ".steinbergSource";
    const std::string seconds =
        Base64::encode(Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
    const std::string ppq = Base64::encode(
        Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xE0, 0, 0, 0, 0, 0, 0, 0, 1});
    const std::string ppqEqual = Base64::encode(
        Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 7});
    const auto point = [](const std::string& position, const std::string& value) {
        return R"({"positionBits": ")" + position + R"(", "valueBits": ")" + value + R"("})";
    };
    const std::string good = point(bits64(0.5), bits32(1.0f));
    const auto lane = [](std::int64_t id, const std::string& domain, const std::string& basis,
                         const std::string& points) {
        return R"({"parameterID": )" + std::to_string(id) + R"(, "timeDomain": ")" + domain +
               R"(", "basisPrefix": ")" + basis + R"(", "points": [)" + points + "]}";
    };
    // The rack that owns the master insert in slot 0.
    const std::string rack =
        R"("masterSteinbergInsertRack": {"bypassField": 0, "separationPosition": 1, "positionStates": [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})";
    const auto source = [&](const std::string& members) {
        return R"({"masterInserts": [{"slot": 0, "steinbergSource": {"instanceIdentifier": "i", "componentState": "", "controllerState": "", "activeField": 1)" +
               (members.empty() ? std::string() : ", " + members) + "}}], " + rack + "}";
    };
    const std::string A = S + ".automation[0]";
    const std::string receipts = "exact IEEE bit receipts required";
    const std::string ordered = "finite ordered normalized point required";
    runCases({
        {"source", source(""), ok()},
        {"active 2", source(R"("activeField": 2)"), invalid(S + ".activeField", "must be 0 or 1")},
        {"bypass max", source(R"("bypassParameterID": 4294967295)"), ok()},
        {"bypass above", source(R"("bypassParameterID": 4294967296)"),
         invalid(S + ".bypassParameterID", "UInt32 required")},
        {"seconds lane", source("\"automation\": [" + lane(7, "seconds", seconds, good) + "]"),
         ok()},
        {"ppq lane", source("\"automation\": [" + lane(7, "ppq480", ppq, good) + "]"), ok()},
        {"ppq basis in a seconds lane",
         source("\"automation\": [" + lane(7, "seconds", ppq, good) + "]"),
         invalid(A + ".basisPrefix", "unsupported Steinberg basis structure")},
        {"equal ppq words", source("\"automation\": [" + lane(7, "ppq480", ppqEqual, good) + "]"),
         invalid(A + ".basisPrefix", "unsupported Steinberg basis structure")},
        {"basis with a blank",
         source("\"automation\": [" + lane(7, "seconds", "AA AA", good) + "]"),
         invalid(A + ".basisPrefix", "unsupported exact Steinberg basis prefix")},
        {"time domain", source("\"automation\": [" + lane(7, "PPQ480", ppq, good) + "]"),
         invalid(A + ".timeDomain", "ppq480 or seconds required")},
        {"parameter ceiling",
         source("\"automation\": [" + lane(4294963094, "seconds", seconds, good) + "]"), ok()},
        {"parameter above ceiling",
         source("\"automation\": [" + lane(4294963095LL, "seconds", seconds, good) + "]"),
         invalid(A + ".parameterID", "unique UInt32 required")},
        {"repeated parameter",
         source("\"automation\": [" + lane(7, "seconds", seconds, good) + ", " +
                lane(7, "seconds", seconds, good) + "]"),
         invalid(S + ".automation[1].parameterID", "unique UInt32 required")},
        {"no points", source("\"automation\": [" + lane(7, "seconds", seconds, "") + "]"),
         invalid(A + ".points", "nonempty points within 1000000 aggregate budget required")},
        {"lower-case bits",
         source("\"automation\": [" +
                lane(7, "seconds", seconds, point("3fe0000000000000", "3F800000")) + "]"),
         invalid(A + ".points[0]", receipts)},
        {"short value bits",
         source("\"automation\": [" +
                lane(7, "seconds", seconds, point("3FE0000000000000", "3F80000")) + "]"),
         invalid(A + ".points[0]", receipts)},
        {"value above 1",
         source("\"automation\": [" +
                lane(7, "seconds", seconds, point("3FE0000000000000", "3F800001")) + "]"),
         invalid(A + ".points[0]", ordered)},
        {"NaN value",
         source("\"automation\": [" +
                lane(7, "seconds", seconds, point("3FE0000000000000", "7FC00000")) + "]"),
         invalid(A + ".points[0]", ordered)},
        {"infinite position",
         source("\"automation\": [" +
                lane(7, "seconds", seconds, point("7FF0000000000000", "3F800000")) + "]"),
         invalid(A + ".points[0]", ordered)},
        {"falling positions",
         source("\"automation\": [" +
                lane(7, "seconds", seconds,
                     good + ", " + good + ", " + point(bits64(0.25), "3F800000")) +
                "]"),
         invalid(A + ".points[2]", ordered)},
        {"controller state undecodable", source(R"("controllerState": "AAA")"),
         invalid(S + ".controllerState", "invalid Base64")},
    });
}

TEST(QVXWireShapeInsertTest, Parameters) {
    const std::string K = I + ".params[0]";
    const auto param = [](const std::string& members, const std::string& insertMembers = "") {
        return insert(R"("params": [{"index": 0, "id": "p", "name": "n")" +
                      (members.empty() ? std::string() : ", " + members) + "}]" +
                      (insertMembers.empty() ? std::string() : ", " + insertMembers));
    };
    const std::string knotRule =
        "requires an observed native source and a matching normalized knot lane";
    const std::string share = "must share position and shape with its normalized knot";
    runCases({
        {"parameter without id", insert(R"("params": [{"index": 0}])"), missing(K + ".id")},
        {"negative index", insert(R"("params": [{"index": -1, "id": "", "name": ""}])"),
         invalid(K + ".index", "must not be negative")},
        {"points", param(R"("points": [[0, 1], [480, 0]])"), ok()},
        {"point short", param(R"("points": [[0]])"),
         invalid(K + ".points[0]", "must contain exactly 2 integers")},
        {"point number", param(R"("points": [5])"), type(K + ".points[0]", "array")},
        {"lane", param(R"("lane": [[0, 0.25], [960, 1, 2], [-480, 0.5], [3.0, 0]])"), ok()},
        {"lane value", param(R"("lane": [[0, 1.5]])"),
         invalid(K + ".lane[0][1]", "must be in 0...1")},
        {"lane position fraction", param(R"("lane": [[0.5, 0.2]])"),
         type(K + ".lane[0][0]", "integral number")},
        {"lane position 2^63", param(R"("lane": [[9223372036854775807, 0.2]])"),
         type(K + ".lane[0][0]", "integral number")},
        {"lane knot long", param(R"("lane": [[0, 1, 2, 3]])"),
         invalid(K + ".lane[0]", "must contain exactly 2 or 3 values")},
        {"native knot",
         param(R"("lane": [[10, 0.2]], "nativePhysicalLane": [[10, -3.5, 0]])",
               R"("rppAUSourceObservation": {})"),
         ok()},
        {"native shape differs",
         param(R"("lane": [[10, 0.2, 1]], "nativePhysicalLane": [[10, -3.5, 0]])",
               R"("rppAUSourceObservation": {})"),
         invalid(K + ".nativePhysicalLane[0]", share)},
        {"native position differs",
         param(R"("lane": [[11, 0.2]], "nativePhysicalLane": [[10, -3.5, 0]])",
               R"("rppVST2SourceObservation": {})"),
         invalid(K + ".nativePhysicalLane[0]", share)},
        {"native negative",
         param(R"("lane": [[-1, 0.5]], "nativePhysicalLane": [[-1, 0, 0]])",
               R"("rppAUSourceObservation": {})"),
         invalid(K + ".nativePhysicalLane[0]", share)},
        {"native with VST3 only",
         param(R"("lane": [[10, 0.2]], "nativePhysicalLane": [[10, -3.5, 0]])",
               R"("rppVST3SourceObservation": {})"),
         invalid(K + ".nativePhysicalLane", knotRule)},
        {"native without lane",
         param(R"("nativePhysicalLane": [])", R"("rppAUSourceObservation": {})"),
         invalid(K + ".nativePhysicalLane", knotRule)},
        {"native knot short",
         param(R"("lane": [[10, 0.2]], "nativePhysicalLane": [[10, 0.5]])",
               R"("rppAUSourceObservation": {})"),
         invalid(K + ".nativePhysicalLane[0]", "must contain position, physical value and shape")},
        {"native on a carrier",
         oneTrack(
             R"("surroundPan": [{"sourceCarrier": {"slot": 0, "rppVST3SourceObservation": {}, "params": [{"index": 0, "id": "", "name": "", "lane": [[10, 0.2]], "nativePhysicalLane": [[10, 1, 0]]}]}}])"),
         ok()},
    });
}

TEST(QVXWireShapeInsertTest, DeclarationPass) {
    const std::string routing = "invalid ordered insert routing";
    const std::string channel =
        R"({"speaker": 1, "connections": [{"id": -1, "arrangementIndex": 0, "speaker": 18446744073709551615}]})";
    std::string channels65;
    for (int k = 0; k < 65; ++k)
        channels65 += (k ? ", " : "") + std::string(R"({"speaker": 0, "connections": []})");
    runCases({
        {"state", insert(R"("state": "AAAA")"), ok()},
        {"state unpadded", insert(R"("state": "AAA")"), invalid(I + ".state", "invalid Base64")},
        {"state line break", insert(R"("state": "AA\nAA")"),
         invalid(I + ".state", "invalid Base64")},
        {"state number", insert(R"("state": 5)"), type(I + ".state", "Base64 string")},
        {"declarations", insert(R"("ptParameterDeclarations": {})"),
         type(I + ".ptParameterDeclarations", "array")},
        {"empty routing", insert(R"("steinbergRouting": {"previousOutput": [], "input": []})"),
         ok()},
        {"routing",
         insert(R"("steinbergRouting": {"previousOutput": [)" + channel + R"(], "input": []})"),
         ok()},
        {"routing half", insert(R"("steinbergRouting": {"previousOutput": []})"),
         invalid(I + ".steinbergRouting", routing)},
        {"routing 65 channels",
         insert(R"("steinbergRouting": {"previousOutput": [)" + channels65 + R"(], "input": []})"),
         invalid(I + ".steinbergRouting", routing)},
        {"routing negative speaker",
         insert(
             R"("steinbergRouting": {"previousOutput": [{"speaker": 0, "connections": [{"id": 0, "arrangementIndex": 0, "speaker": -1}]}], "input": []})"),
         invalid(I + ".steinbergRouting", routing)},
        {"routing Boolean speaker",
         insert(
             R"("steinbergRouting": {"previousOutput": [{"speaker": true, "connections": []}], "input": []})"),
         invalid(I + ".steinbergRouting", routing)},
        {"routing null", insert(R"("steinbergRouting": null)"),
         invalid(I + ".steinbergRouting", routing)},
        {"opaque ids",
         insert(
             R"("params": [{"index": 0, "id": "", "name": "", "opaqueID": "AAAA"}, {"index": 1, "id": "", "name": ""}])"),
         ok()},
        {"opaque id number",
         insert(R"("params": [{"index": 0, "id": "", "name": "", "opaqueID": 7}])"),
         type(I + ".params[0].opaqueID", "Base64 string")},
        {"send carrier",
         R"({"tracks": [{"id": "a"}, {"id": "b"}, {"id": "c", "sends": [{"bus": "x"}, {"bus": "y", "surround": {"sourceCarrier": {"slot": 0, "ptSlotBody": "A"}}}]}]})",
         invalid("$.session.tracks[2].sends[1].surround.sourceCarrier.ptSlotBody",
                 "invalid Base64")},
        {"master before tracks",
         R"({"masterInserts": [{"slot": 0, "state": "A"}], "tracks": [{"id": "a", "inserts": [{"slot": 0, "state": "B"}]}]})",
         invalid(I + ".state", "invalid Base64")},
        {"main walk before the pass", insert(R"("state": "A", "name": 1)"),
         type(I + ".name", "string")},
    });
}

}  // namespace
}  // namespace mavrelund
