// The insert object with its observations, Cubase/Nuendo facts, parameters and lanes.

#include "core/qvxjson/QVXJSONCodecInsert.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;
using QVXCodecTestText::value;

struct TextCase {
    const char* name;
    const char* input;
    bool passes;
};

TEST(QVXJSONCodecInsert, DefaultInsertIsTheSlotAlone) {
    const QVXInsert insert(0);
    EXPECT_EQ(text(Codec::encodeInsert(insert)), R"({"slot":0})");
    EXPECT_EQ(Codec::decodeInsert(Codec::encodeInsert(insert)), insert);
    EXPECT_EQ(Codec::decodeInsert(object(R"({"slot":"3"})")).slot, 0);
}

TEST(QVXJSONCodecInsert, EmptyTextsAndBytesFollowTheirOwnRules) {
    QVXInsert insert(2);
    insert.sourceInstanceID = "";
    insert.makerCode = "";
    insert.state = Bytes{};
    insert.ptSlotBody = Bytes{};
    insert.ptMakerRecord = Bytes{};
    insert.ptSettingsEntry = Bytes{};
    const JSONObject encoded = Codec::encodeInsert(insert);
    EXPECT_EQ(text(encoded), R"({"makerCode":"","slot":2,"sourceInstanceID":"","state":""})");
    const QVXInsert decoded = Codec::decodeInsert(encoded);
    EXPECT_EQ(decoded.sourceInstanceID, std::optional<std::string>(""));
    EXPECT_EQ(decoded.state, std::optional<Bytes>(Bytes{}));
    EXPECT_FALSE(decoded.ptSlotBody);
    EXPECT_FALSE(decoded.ptMakerRecord);
}

TEST(QVXJSONCodecInsert, InvalidBase64LosesOnlyItsOwnField) {
    const QVXInsert insert =
        Codec::decodeInsert(object(R"({"state":"QUJD\nRA==","ptSlotBody":"QUI=","name":"EQ"})"));
    EXPECT_FALSE(insert.state);
    EXPECT_EQ(insert.ptSlotBody, std::optional<Bytes>(Bytes{'A', 'B'}));
    EXPECT_EQ(insert.name, "EQ");
}

TEST(QVXJSONCodecInsert, ParameterDeclarationsTravelAsCanonicalArrays) {
    const std::string canonical = R"([{"a":[1,2],"b":"x"}])";
    const struct {
        const char* name;
        std::string stored;
        std::optional<std::string> back;
    } cases[] = {
        {"array with unsorted keys and blanks", R"([ {"b" : "x", "a" : [1, 2]} ])", canonical},
        {"object", R"({"a":1})", std::nullopt},
        {"not JSON", "[1,", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXInsert insert(1);
        insert.ptParameterDeclarations = Bytes(c.stored.begin(), c.stored.end());
        const QVXInsert decoded = Codec::decodeInsert(Codec::encodeInsert(insert));
        if (c.back) {
            ASSERT_TRUE(decoded.ptParameterDeclarations);
            EXPECT_EQ(std::string(decoded.ptParameterDeclarations->begin(),
                                  decoded.ptParameterDeclarations->end()),
                      *c.back);
        } else {
            EXPECT_FALSE(decoded.ptParameterDeclarations);
        }
    }
}

TEST(QVXJSONCodecInsert, InstanceIdentifierFallsBackInOrder) {
    const std::string source =
        R"("steinbergSource":{"instanceIdentifier":"S","componentState":"","controllerState":"","activeField":1})";
    const std::string badSource =
        R"("steinbergSource":{"instanceIdentifier":"S","componentState":"","controllerState":"","activeField":1,"automation":[{"parameterID":-1}]})";
    const struct {
        const char* name;
        std::string input;
        std::optional<std::string> expected;
    } cases[] = {
        {"explicit identifier wins",
         "{\"sourceInstanceID\":\"I\"," + source + R"(,"hostFXID":"H"})", "I"},
        {"empty explicit identifier stays", R"({"sourceInstanceID":"","hostFXID":"H"})", ""},
        {"source before host", "{" + source + R"(,"hostFXID":"H"})", "S"},
        {"failed source falls to host", "{" + badSource + R"(,"hostFXID":"H"})", "H"},
        {"empty host gives none", R"({"hostFXID":""})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::decodeInsert(object(c.input)).sourceInstanceID, c.expected);
    }
}

TEST(QVXJSONCodecInsert, FailedSteinbergSourceLeavesTheRestDecoded) {
    const QVXInsert insert = Codec::decodeInsert(object(
        R"({"steinbergSource":{"instanceIdentifier":"S","componentState":"","controllerState":"","activeField":1,"automation":[{"parameterID":1,"timeDomain":"PPQ480","basisPrefix":"","points":[]}]},
            "steinbergRouting":{"previousOutput":[],"input":[]},"hostLine":"L","params":[{"index":4}],"offline":1})"));
    EXPECT_FALSE(insert.steinbergSource);
    ASSERT_TRUE(insert.steinbergRouting);
    EXPECT_EQ(insert.hostLine, "L");
    ASSERT_EQ(insert.params.size(), 1u);
    EXPECT_EQ(insert.params[0].index, 4);
    EXPECT_TRUE(insert.offline);
}

TEST(QVXJSONCodecInsert, FieldsThatQVXDoesNotCarryComeBackEmpty) {
    QVXInsert insert(1);
    insert.ptxDeclaredInputFormat = "stereo";
    insert.ptxDeclaredOutputFormat = "5.1";
    insert.ptxKeyInputBus = "Key";
    const QVXInsert decoded = Codec::decodeInsert(Codec::encodeInsert(insert));
    EXPECT_EQ(decoded, QVXInsert(1));
}

TEST(QVXJSONCodecInsert, BooleansReadLikeNumbers) {
    const QVXInsert insert =
        Codec::decodeInsert(object(R"({"bypassed":false,"offline":0,"ptMultiMonoUnlinked":2})"));
    EXPECT_FALSE(insert.bypassed);
    EXPECT_FALSE(insert.offline);
    EXPECT_FALSE(insert.wetUnreadable);
    EXPECT_TRUE(insert.ptMultiMonoUnlinked);
}

// ---- Observations ----------------------------------------------------------------------------

TEST(QVXJSONCodecInsertObservation, EndpointNeedsVersionLayoutAndSemantic) {
    const std::string layout = R"("layout":{})";
    const struct {
        const char* name;
        std::string input;
        std::optional<std::vector<std::uint32_t>> semantic;
    } cases[] = {
        {"plain", "{\"version\":{\"semantic\":[1,2,3]}," + layout + "}",
         std::vector<std::uint32_t>{1, 2, 3}},
        {"a part too large empties the list",
         "{\"version\":{\"semantic\":[1,4294967296]}," + layout + "}",
         std::vector<std::uint32_t>{}},
        {"semantic as text", "{\"version\":{\"semantic\":\"1.2\"}," + layout + "}", std::nullopt},
        {"semantic missing", "{\"version\":{}," + layout + "}", std::nullopt},
        {"layout missing", R"({"version":{"semantic":[]}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        const auto endpoint = Codec::decodeSourceEndpoint(&input);
        ASSERT_EQ(endpoint.has_value(), c.semantic.has_value());
        if (endpoint) {
            EXPECT_EQ(endpoint->version.semantic, *c.semantic);
        }
    }
}

TEST(QVXJSONCodecInsertObservation, EndpointLayoutAndEvidenceDefaults) {
    const JSONValue input = value(
        R"({"version":{"semantic":[]},"layout":{"auxiliaryInputChannels":[2,"x"],"auxiliaryOutputChannels":[2,1.5]},"evidence":[{"kind":"k"}]})");
    const auto endpoint = Codec::decodeSourceEndpoint(&input);
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->layout.mainInputChannels, -1);
    EXPECT_EQ(endpoint->layout.mainOutputChannels, -1);
    EXPECT_TRUE(endpoint->layout.auxiliaryInputChannels.empty());
    EXPECT_EQ(endpoint->layout.auxiliaryOutputChannels, (std::vector<std::int64_t>{2, 1}));
    ASSERT_EQ(endpoint->evidence.size(), 1u);
    EXPECT_EQ(endpoint->evidence[0].kind, "k");
    EXPECT_EQ(endpoint->evidence[0].sha256, "");

    const JSONValue mixed = value(R"({"version":{"semantic":[]},"layout":{},"evidence":[{},5]})");
    EXPECT_TRUE(Codec::decodeSourceEndpoint(&mixed)->evidence.empty());
}

TEST(QVXJSONCodecInsertObservation, VST2NativeIDMustBeAWholeUnsigned32BitNumber) {
    const TextCase cases[] = {
        {"zero", "0", true},
        {"typical", "1415071008", true},
        {"largest", "4294967295", true},
        {"whole double", "7.0", true},
        {"Boolean", "true", false},
        {"fraction", "1.5", false},
        {"negative", "-1", false},
        {"too large", "4294967296", false},
        {"text", "\"1415071008\"", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(std::string(R"({"nativeID":)") + c.input + "}");
        EXPECT_EQ(Codec::decodeVST2Observation(&input).has_value(), c.passes);
    }
}

TEST(QVXJSONCodecInsertObservation, PTXObservationNeedsShapeAndParts) {
    const std::string parts = R"("identity":{},"layout":{},"evidence":{})";
    const TextCase cases[] = {
        {"complete", R"({"catalogShape":"modern09","identity":{},"layout":{},"evidence":{}})",
         true},
        {"unknown shape", R"({"catalogShape":"Modern09","identity":{},"layout":{},"evidence":{}})",
         false},
        {"identity missing", R"({"catalogShape":"legacy04","layout":{},"evidence":{}})", false},
        {"evidence not an object",
         R"({"catalogShape":"legacy04","identity":{},"layout":{},"evidence":[]})", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        const auto observation = Codec::decodePTXObservation(&input);
        ASSERT_EQ(observation.has_value(), c.passes);
        if (observation) {
            EXPECT_FALSE(observation->identity.aaxIdentifier);
            EXPECT_EQ(observation->layout.mainInputChannels, -1);
            EXPECT_EQ(text(Codec::encodePTXObservation(*observation)).find("aaxIdentifier"),
                      std::string::npos);
        }
    }
}

TEST(QVXJSONCodecInsertObservation, OneFailedObservationLeavesTheOthers) {
    const QVXInsert insert = Codec::decodeInsert(object(
        R"({"rppVST3SourceObservation":{},"rppVST2SourceObservation":{"nativeID":-1},
            "rppAUSourceObservation":{"type":"aufx"},"ptxSourceObservationIssue":"ProductMismatch"})"));
    ASSERT_TRUE(insert.rppVST3SourceObservation);
    EXPECT_FALSE(insert.rppVST3SourceObservation->pluginSubComp);
    EXPECT_FALSE(insert.rppVST2SourceObservation);
    ASSERT_TRUE(insert.rppAUSourceObservation);
    EXPECT_EQ(insert.rppAUSourceObservation->type, "aufx");
    EXPECT_FALSE(insert.ptxSourceObservationIssue);
}

// ---- Cubase/Nuendo facts ---------------------------------------------------------------------

TEST(QVXJSONCodecSteinbergSource, BypassParameterIDAndRequiredKeys) {
    const std::string base =
        R"("instanceIdentifier":"S","componentState":"AAE=","controllerState":"","activeField":1)";
    const struct {
        const char* name;
        std::string extra;
        bool passes;
        std::optional<std::uint32_t> bypass;
    } cases[] = {
        {"no bypass key", "", true, std::nullopt},
        {"largest", R"(,"bypassParameterID":4294967295)", true, 4294967295u},
        {"fraction cut", R"(,"bypassParameterID":7.9)", true, 7u},
        {"negative", R"(,"bypassParameterID":-1)", false, std::nullopt},
        {"too large", R"(,"bypassParameterID":4294967296)", false, std::nullopt},
        {"null", R"(,"bypassParameterID":null)", false, std::nullopt},
        {"text", R"(,"bypassParameterID":"7")", false, std::nullopt},
        {"automation not an array", R"(,"automation":7)", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value("{" + base + c.extra + "}");
        const auto source = Codec::decodeSteinbergSource(&input);
        ASSERT_EQ(source.has_value(), c.passes);
        if (source) {
            EXPECT_EQ(source->bypassParameterID, c.bypass);
            EXPECT_EQ(source->sourcePluginReceipt, "");
            EXPECT_EQ(source->componentState, (Bytes{0, 1}));
        }
    }
    for (
        const char* broken :
        {R"({"instanceIdentifier":"S","componentState":"","controllerState":""})",
         R"({"instanceIdentifier":"S","componentState":"A","controllerState":"","activeField":1})"}) {
        SCOPED_TRACE(broken);
        const JSONValue input = value(broken);
        EXPECT_FALSE(Codec::decodeSteinbergSource(&input));
    }
}

std::string channelsText(std::size_t channels, std::size_t connections) {
    std::string out = "[";
    for (std::size_t i = 0; i < channels; ++i) {
        out += i ? "," : "";
        out += R"({"speaker":1,"connections":[)";
        for (std::size_t k = 0; k < connections; ++k)
            out += std::string(k ? "," : "") + R"({"id":1,"arrangementIndex":0,"speaker":2})";
        out += "]}";
    }
    return out + "]";
}

TEST(QVXJSONCodecSteinbergRouting, ReadInsertRoutingRefusesExactlyTheMalformed) {
    const auto routing = [](const std::string& input) {
        return "{\"previousOutput\":[],\"input\":" + input + "}";
    };
    const struct {
        const char* name;
        std::string input;
        bool passes;
    } cases[] = {
        {"both empty", routing("[]"), true},
        {"empty object", "{}", false},
        {"64 channels", routing(channelsText(64, 1)), true},
        {"65 channels", routing(channelsText(65, 0)), false},
        {"256 connections", routing(channelsText(1, 256)), true},
        {"257 connections", routing(channelsText(1, 257)), false},
        {"channel without connections", routing(R"([{"speaker":1}])"), false},
        {"connection id 1.5",
         routing(R"([{"speaker":1,"connections":[{"id":1.5,"arrangementIndex":0,"speaker":1}]}])"),
         false},
        {"connection id true",
         routing(R"([{"speaker":1,"connections":[{"id":true,"arrangementIndex":0,"speaker":1}]}])"),
         false},
        {"negative channel speaker", routing(R"([{"speaker":-1,"connections":[]}])"), false},
        {"largest channel speaker",
         routing(R"([{"speaker":18446744073709551615,"connections":[]}])"), true},
        {"previousOutput missing", R"({"input":[]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        EXPECT_EQ(Codec::readInsertRouting(&input).has_value(), c.passes);
    }
    EXPECT_FALSE(Codec::readInsertRouting(nullptr));
}

TEST(QVXJSONCodecSteinbergRouting, RoutingRoundTripsUnsignedSpeakers) {
    QVXSteinbergInsertRouting routing;
    routing.input = {{std::numeric_limits<std::uint64_t>::max(), {{-3, 2, 1ull << 63}}}};
    QVXInsert insert(1);
    insert.steinbergRouting = routing;
    EXPECT_EQ(Codec::decodeInsert(Codec::encodeInsert(insert)).steinbergRouting, routing);
}

TEST(QVXJSONCodecSteinbergTopology, SpeakerListsAndEventInput) {
    const auto topology = [](const std::string& main, const std::string& rest) {
        return "{\"mainInputSpeakers\":" + main + ",\"mainOutputSpeakers\":[1]" + rest + "}";
    };
    const struct {
        const char* name;
        std::string input;
        bool passes;
    } cases[] = {
        {"plain", topology("[1,2]", R"(,"eventInput":false)"), true},
        {"empty speaker list", topology("[]", R"(,"eventInput":false)"), false},
        {"largest signed speaker", topology("[9223372036854775807]", R"(,"eventInput":true)"),
         true},
        {"speaker of 2^63", topology("[9223372036854775808]", R"(,"eventInput":true)"), false},
        {"eventInput missing", topology("[1]", ""), false},
        {"eventInput 1", topology("[1]", R"(,"eventInput":1)"), true},
        {"eventInput 2", topology("[1]", R"(,"eventInput":2)"), false},
        {"side-chain null", topology("[1]", R"(,"eventInput":0,"sidechainInputSpeakers":null)"),
         false},
        {"side-chain list", topology("[1]", R"(,"eventInput":0,"sidechainInputSpeakers":[3])"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        EXPECT_EQ(Codec::readBusTopology(&input).has_value(), c.passes);
    }
    QVXSteinbergBusTopology empty;
    empty.mainOutputSpeakers = {1};
    QVXInsert insert(1);
    insert.steinbergBusTopology = empty;
    EXPECT_FALSE(Codec::decodeInsert(Codec::encodeInsert(insert)).steinbergBusTopology);
}

TEST(QVXJSONCodecSteinbergRack, RackNeedsItsNumbers) {
    const TextCase cases[] = {
        {"complete",
         R"({"sourceOwnerReceipt":"R","bypassField":1,"separationPosition":2,"positionStates":[]})",
         true},
        {"receipt missing", R"({"bypassField":1,"separationPosition":2,"positionStates":[1.7]})",
         true},
        {"state is text", R"({"bypassField":1,"separationPosition":2,"positionStates":["1"]})",
         false},
        {"separation missing", R"({"bypassField":1,"positionStates":[]})", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value(c.input);
        EXPECT_EQ(Codec::decodeInsertRack(&input).has_value(), c.passes);
    }
    const QVXSteinbergInsertRack rack{"", 3, 4, {}};
    EXPECT_EQ(
        text(Codec::encodeInsertRack(rack)),
        R"({"bypassField":3,"positionStates":[],"separationPosition":4,"sourceOwnerReceipt":""})");
    const JSONValue encoded(Codec::encodeInsertRack(rack));
    EXPECT_EQ(Codec::decodeInsertRack(&encoded), rack);
}

// ---- Parameters and lanes --------------------------------------------------------------------

TEST(QVXJSONCodecInsertParam, DefaultsAndLaneForms) {
    QVXInsertParam param;
    param.index = 3;
    param.id = "gain";
    param.name = "Gain";
    param.isContinuous = true;
    param.automationActive = true;
    EXPECT_EQ(text(Codec::encodeInsertParam(param)), R"({"id":"gain","index":3,"name":"Gain"})");

    const QVXInsertParam decoded = Codec::decodeInsertParam(object("{}"));
    EXPECT_TRUE(decoded.isContinuous);
    EXPECT_TRUE(decoded.automationActive);
    EXPECT_FALSE(decoded.idIsRegistrationIndex);
    EXPECT_FALSE(decoded.curveUnreadable);

    param.lane = std::vector<QVXInsertParam::LanePoint>{{0, 0.5, 0}, {10, 0.25, 3}};
    param.nativePhysicalLane = std::vector<QVXInsertParam::LanePoint>{{5, 1.5, 0}};
    const JSONObject encoded = Codec::encodeInsertParam(param);
    EXPECT_EQ(text(*encoded.find("lane")), "[[0,0.5],[10,0.25,3]]");
    EXPECT_EQ(text(*encoded.find("nativePhysicalLane")), "[[5,1.5,0]]");
    EXPECT_EQ(Codec::decodeInsertParam(encoded), param);
}

TEST(QVXJSONCodecInsertParam, PointAndLaneReading) {
    const QVXInsertParam param = Codec::decodeInsertParam(object(
        R"({"points":[[5],[1,2,9]],"lane":[],"nativePhysicalLane":[[1,2],[1,2,3],[1,2,3,4]]})"));
    EXPECT_EQ(param.points, (std::vector<QVXInsertParam::RawPoint>{{1, 2}}));
    ASSERT_TRUE(param.lane);
    EXPECT_TRUE(param.lane->empty());
    EXPECT_EQ(param.nativePhysicalLane, (std::vector<QVXInsertParam::LanePoint>{{1, 2.0, 3}}));
    EXPECT_TRUE(Codec::decodeInsertParam(object(R"({"points":[[1,2],"x"]})")).points.empty());
    EXPECT_FALSE(Codec::decodeInsertParam(object("{}")).lane);
}

TEST(QVXJSONCodecAutomationLane, PointsTravelAsBitPatterns) {
    using Source = QVXSteinbergInsertSource;
    Source::AutomationLane lane;
    lane.parameterID = 4294967295u;
    lane.timeDomain = Source::AutomationTimeDomain::seconds;
    lane.basisPrefix = {1, 2};
    lane.active = true;
    lane.points = {Source::AutomationPoint::fromBits(0x8000000000000000ull, 0x3F800000u),
                   Source::AutomationPoint::fromBits(1, 0x7FC00001u)};
    const JSONObject encoded = Codec::encodeAutomationLane(lane);
    EXPECT_EQ(
        text(*encoded.find("points")),
        R"([{"positionBits":"8000000000000000","valueBits":"3F800000"},{"positionBits":"0000000000000001","valueBits":"7FC00001"}])");
    const auto decoded = Codec::decodeAutomationLane(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->points[0].positionBits, 0x8000000000000000ull);
    EXPECT_TRUE(std::signbit(decoded->points[0].position));
    EXPECT_EQ(decoded->points[0].value, 1.0);
    EXPECT_EQ(decoded->points[1].position, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(decoded->points[1].valueBits, 0x7FC00001u);
    EXPECT_TRUE(decoded->active);
}

TEST(QVXJSONCodecAutomationLane, MalformedLanesDisappear) {
    const std::string point = R"({"positionBits":"00000000000000aa","valueBits":"3f800000"})";
    const auto lane = [](const std::string& id, const std::string& domain, const std::string& p) {
        return "{\"parameterID\":" + id + ",\"timeDomain\":\"" + domain +
               "\",\"basisPrefix\":\"\",\"points\":[" + p + "]}";
    };
    const struct {
        const char* name;
        std::string input;
        bool passes;
    } cases[] = {
        {"lower-case digits", lane("1", "ppq480", point), true},
        {"largest id", lane("4294967295", "seconds", ""), true},
        {"negative id", lane("-1", "seconds", ""), false},
        {"id too large", lane("4294967296", "seconds", ""), false},
        {"id as text", lane("\"1\"", "seconds", ""), false},
        {"upper-case domain", lane("1", "PPQ480", ""), false},
        {"15 digits",
         lane("1", "ppq480", R"({"positionBits":"000000000000000","valueBits":"00000000"})"),
         false},
        {"17 digits",
         lane("1", "ppq480", R"({"positionBits":"00000000000000000","valueBits":"00000000"})"),
         false},
        {"letter G",
         lane("1", "ppq480", R"({"positionBits":"000000000000000G","valueBits":"00000000"})"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue input = value("[" + c.input + "]");
        EXPECT_EQ(Codec::decodeAutomationLanes(*input.getArray()).size(), c.passes ? 1u : 0u);
    }
    const auto inactive = Codec::decodeAutomationLane(object(
        R"({"parameterID":1,"timeDomain":"ppq480","basisPrefix":"","points":[],"active":0})"));
    ASSERT_TRUE(inactive);
    EXPECT_FALSE(inactive->active);
    EXPECT_TRUE(inactive->points.empty());
}

}  // namespace
}  // namespace mavrelund
