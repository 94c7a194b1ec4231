// Inserts: plug-in inserts of tracks and of the master section, what the source readers
// observed of them, their Cubase/Nuendo facts and racks, and their parameters.

#include "core/qvxjson/QVXJSONCodecInsert.hpp"

#include "core/qvxjson/QVXJSONCodecBytes.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <cmath>
#include <limits>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_INSERT_KEYS(X) \
    X(slot) X(name) X(format) X(identifier) X(sourceInstanceID) X(sourceEndpoint) \
    X(rppVST3SourceObservation) X(rppVST2SourceObservation) X(rppAUSourceObservation) \
    X(ptxSourceObservation) X(ptxSourceObservationIssue) X(bypassed) X(declaredInputChannels) \
    X(declaredOutputChannels) X(makerCode) X(productCode) X(typeCode) X(state) \
    X(steinbergSource) X(steinbergBusTopology) X(steinbergRouting) X(hostLine) X(hostBody) \
    X(hostFXID) X(presetName) X(wet) X(wetUnreadable) X(offline) X(ptSlotBody) \
    X(ptMultiMonoChannels) X(ptMultiMonoUnlinked) X(ptMakerRecord) X(ptSettingsEntry) \
    X(ptParameterDeclarations) X(params)
#define MAVRELUND_QVX_PARAM_KEYS(X) \
    X(index) X(id) X(name) X(opaqueID) X(idIsRegistrationIndex) X(isContinuous) \
    X(curveUnreadable) X(automationActive) X(points) X(lane) X(nativePhysicalLane)
// clang-format on

namespace InsertKeys {
enum : std::size_t { MAVRELUND_QVX_INSERT_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_INSERT_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace InsertKeys
namespace ParamKeys {
enum : std::size_t { MAVRELUND_QVX_PARAM_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_PARAM_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace ParamKeys

constexpr std::uint64_t twoTo32 = std::uint64_t{1} << 32;

// Stored parameter declarations deeper than this are not written: the document reader
// would refuse the document that holds them.
constexpr std::size_t maxDeclarationDepth = 200;

using Routing = QVXSteinbergInsertRouting;
using Source = QVXSteinbergInsertSource;

std::string stringOr(const JSONObject& object, std::string_view key) {
    return readStringOr(object.find(key), "");
}

JSONValue unsignedList(const std::vector<std::uint64_t>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const std::uint64_t value : values)
        array.emplace_back(toJSON(value));
    return array;
}

JSONValue signedList(const std::vector<std::int64_t>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const std::int64_t value : values)
        array.emplace_back(toJSON(value));
    return array;
}

// ---- Parameter lanes ---------------------------------------------------------------------

JSONValue encodeParamLane(const std::vector<QVXInsertParam::LanePoint>& lane, bool alwaysShape) {
    JSONArray array;
    array.reserve(lane.size());
    for (const QVXInsertParam::LanePoint& point : lane) {
        JSONArray item;
        item.emplace_back(toJSON(point.pos));
        item.emplace_back(toJSON(point.value));
        if (alwaysShape || point.shape != 0)
            item.emplace_back(toJSON(static_cast<double>(point.shape)));
        array.emplace_back(std::move(item));
    }
    return array;
}

std::optional<std::vector<QVXInsertParam::LanePoint>> readParamLane(const JSONValue* value,
                                                                    bool exactlyThree) {
    const JSONArray* array = arrayOfNumberArrays(value);
    if (array == nullptr)
        return std::nullopt;
    std::vector<QVXInsertParam::LanePoint> lane;
    lane.reserve(array->size());
    for (const JSONValue& element : *array) {
        const JSONArray& item = *element.getArray();
        if (exactlyThree ? item.size() != 3 : item.size() < 2)
            continue;
        QVXInsertParam::LanePoint point;
        point.pos = *toInt64(&item[0]);
        point.value = *toDouble(&item[1]);
        point.shape = item.size() == 2 ? 0 : *toInt64(&item[2]);
        lane.push_back(point);
    }
    return lane;
}

// ---- Observations ------------------------------------------------------------------------

JSONObject encodeEndpointVersion(const QVXPluginSourceEndpoint::Version& version) {
    JSONObject object;
    JSONArray semantic;
    semantic.reserve(version.semantic.size());
    for (const std::uint32_t part : version.semantic)
        semantic.emplace_back(toJSON(static_cast<std::int64_t>(part)));
    put(object, "semantic", std::move(semantic));
    put(object, "raw", toJSON(version.raw));
    return object;
}

JSONObject encodeEndpointLayout(const QVXPluginSourceEndpoint::Layout& layout) {
    JSONObject object;
    put(object, "identifier", toJSON(layout.identifier));
    put(object, "mainInputChannels", toJSON(layout.mainInputChannels));
    put(object, "mainOutputChannels", toJSON(layout.mainOutputChannels));
    put(object, "auxiliaryInputChannels", signedList(layout.auxiliaryInputChannels));
    put(object, "auxiliaryOutputChannels", signedList(layout.auxiliaryOutputChannels));
    return object;
}

std::vector<std::int64_t> readSignedList(const JSONValue* value) {
    std::vector<std::int64_t> result;
    if (const JSONArray* array = numberArray(value)) {
        result.reserve(array->size());
        for (const JSONValue& element : *array)
            result.push_back(*toInt64(&element));
    }
    return result;
}

// ---- Steinberg objects -------------------------------------------------------------------

JSONObject encodeInsertRouting(const Routing& routing) {
    JSONObject object;
    put(object, "previousOutput", encodeRoutingChannels(routing.previousOutput));
    put(object, "input", encodeRoutingChannels(routing.input));
    return object;
}

JSONObject encodeBusTopology(const QVXSteinbergBusTopology& topology) {
    JSONObject object;
    put(object, "mainInputSpeakers", unsignedList(topology.mainInputSpeakers));
    put(object, "mainOutputSpeakers", unsignedList(topology.mainOutputSpeakers));
    put(object, "eventInput", toJSON(topology.eventInput));
    if (topology.sidechainInputSpeakers)
        put(object, "sidechainInputSpeakers", unsignedList(*topology.sidechainInputSpeakers));
    return object;
}

// The stored declarations as a JSON array, when they are one.
std::optional<JSONValue> declarationsArray(const Bytes& bytes) {
    try {
        JSONReadOptions options;
        options.maxDepth = maxDeclarationDepth;
        JSONValue value = JSONReader::parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options);
        if (!value.isArray())
            return std::nullopt;
        return value;
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Any array, again as compact text with sorted keys.
std::optional<Bytes> declarationsBytes(const JSONValue* value) {
    if (value == nullptr || !value->isArray())
        return std::nullopt;
    try {
        return JSONWriter::writeBytes(*value, JSONWriteOptions{});
    } catch (const Error&) {
        return std::nullopt;
    }
}

template <class E>
void putRawIf(JSONObject& object, std::string_view key, const std::optional<E>& value) {
    if (value)
        put(object, key, toJSON(*value));
}

void putBytesIf(JSONObject& object, std::string_view key, const std::optional<Bytes>& value,
                bool evenEmpty) {
    if (value && (evenEmpty || !value->empty()))
        put(object, key, bytesToJSON(*value));
}

void putTextIfNotEmpty(JSONObject& object, std::string_view key, const std::string& text) {
    if (!text.empty())
        put(object, key, toJSON(text));
}

}  // namespace

// ---- Source observations -------------------------------------------------------------------

JSONObject encodeSourceEndpoint(const QVXPluginSourceEndpoint& endpoint) {
    JSONObject object;
    put(object, "api", toJSON(endpoint.api));
    put(object, "nativeIdentity", toJSON(endpoint.nativeIdentity));
    put(object, "vendorIdentity", toJSON(endpoint.vendorIdentity));
    put(object, "version", encodeEndpointVersion(endpoint.version));
    put(object, "layout", encodeEndpointLayout(endpoint.layout));
    JSONArray evidence;
    evidence.reserve(endpoint.evidence.size());
    for (const QVXPluginSourceEndpoint::Evidence& entry : endpoint.evidence) {
        JSONObject item;
        put(item, "kind", toJSON(entry.kind));
        put(item, "sha256", toJSON(entry.sha256));
        evidence.emplace_back(std::move(item));
    }
    put(object, "evidence", std::move(evidence));
    return object;
}

std::vector<QVXPluginSourceEndpoint::Evidence> readEvidenceList(
    std::span<const JSONValue> elements) {
    std::vector<QVXPluginSourceEndpoint::Evidence> result;
    result.reserve(elements.size());
    for (const JSONValue& element : elements) {
        QVXPluginSourceEndpoint::Evidence entry;
        if (const JSONObject* object = element.getObject()) {
            entry.kind = stringOr(*object, "kind");
            entry.sha256 = stringOr(*object, "sha256");
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::optional<QVXPluginSourceEndpoint> decodeSourceEndpoint(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    const JSONObject* version = objectAt(object->find("version"));
    const JSONObject* layout = objectAt(object->find("layout"));
    if (version == nullptr || layout == nullptr)
        return std::nullopt;
    const JSONArray* semantic = numberArray(version->find("semantic"));
    if (semantic == nullptr)
        return std::nullopt;

    QVXPluginSourceEndpoint endpoint;
    endpoint.api = stringOr(*object, "api");
    endpoint.nativeIdentity = stringOr(*object, "nativeIdentity");
    endpoint.vendorIdentity = stringOr(*object, "vendorIdentity");
    bool skipped = false;
    for (const JSONValue& element : *semantic) {
        const std::optional<std::uint64_t> part = toUInt64(&element);
        if (!part || *part >= twoTo32) {
            skipped = true;
            continue;
        }
        endpoint.version.semantic.push_back(static_cast<std::uint32_t>(*part));
    }
    // A version with one unreadable part is no version at all.
    if (skipped)
        endpoint.version.semantic.clear();
    endpoint.version.raw = stringOr(*version, "raw");
    endpoint.layout.identifier = stringOr(*layout, "identifier");
    endpoint.layout.mainInputChannels = toInt64(layout->find("mainInputChannels")).value_or(-1);
    endpoint.layout.mainOutputChannels = toInt64(layout->find("mainOutputChannels")).value_or(-1);
    endpoint.layout.auxiliaryInputChannels = readSignedList(layout->find("auxiliaryInputChannels"));
    endpoint.layout.auxiliaryOutputChannels =
        readSignedList(layout->find("auxiliaryOutputChannels"));
    if (const JSONArray* evidence = objectArray(object->find("evidence")))
        endpoint.evidence = readEvidenceList(*evidence);
    return endpoint;
}

JSONObject encodeVST3Observation(const QVXRPPVST3InsertSourceObservation& observation) {
    JSONObject object;
    put(object, "componentClassID", toJSON(observation.componentClassID));
    putIf(object, "pluginSubComp", observation.pluginSubComp);
    putIf(object, "pluginVersion", observation.pluginVersion);
    put(object, "declarationSHA256", toJSON(observation.declarationSHA256));
    put(object, "stateSHA256", toJSON(observation.stateSHA256));
    return object;
}

std::optional<QVXRPPVST3InsertSourceObservation> decodeVST3Observation(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    QVXRPPVST3InsertSourceObservation observation;
    observation.componentClassID = stringOr(*object, "componentClassID");
    observation.pluginSubComp = readOptionalString(object->find("pluginSubComp"));
    observation.pluginVersion = readOptionalString(object->find("pluginVersion"));
    observation.declarationSHA256 = stringOr(*object, "declarationSHA256");
    observation.stateSHA256 = stringOr(*object, "stateSHA256");
    return observation;
}

JSONObject encodeVST2Observation(const QVXRPPVST2InsertSourceObservation& observation) {
    JSONObject object;
    put(object, "nativeID", toJSON(static_cast<std::int64_t>(observation.nativeID)));
    put(object, "declarationSHA256", toJSON(observation.declarationSHA256));
    put(object, "stateSHA256", toJSON(observation.stateSHA256));
    return object;
}

std::optional<QVXRPPVST2InsertSourceObservation> decodeVST2Observation(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    const JSONValue* nativeID = object->find("nativeID");
    if (nativeID == nullptr || !nativeID->isNumber())
        return std::nullopt;
    const std::optional<double> v = toDouble(nativeID);
    if (!v || !(*v > -1.0) || !(*v < static_cast<double>(twoTo32)) || std::trunc(*v) != *v)
        return std::nullopt;
    QVXRPPVST2InsertSourceObservation observation;
    observation.nativeID = static_cast<std::uint32_t>(*v);
    observation.declarationSHA256 = stringOr(*object, "declarationSHA256");
    observation.stateSHA256 = stringOr(*object, "stateSHA256");
    return observation;
}

JSONObject encodeAUObservation(const QVXRPPAUInsertSourceObservation& observation) {
    JSONObject object;
    put(object, "type", toJSON(observation.type));
    put(object, "subtype", toJSON(observation.subtype));
    put(object, "manufacturer", toJSON(observation.manufacturer));
    put(object, "declarationSHA256", toJSON(observation.declarationSHA256));
    put(object, "stateSHA256", toJSON(observation.stateSHA256));
    return object;
}

std::optional<QVXRPPAUInsertSourceObservation> decodeAUObservation(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    QVXRPPAUInsertSourceObservation observation;
    observation.type = stringOr(*object, "type");
    observation.subtype = stringOr(*object, "subtype");
    observation.manufacturer = stringOr(*object, "manufacturer");
    observation.declarationSHA256 = stringOr(*object, "declarationSHA256");
    observation.stateSHA256 = stringOr(*object, "stateSHA256");
    return observation;
}

JSONObject encodePTXObservation(const QVXPTXInsertSourceObservation& observation) {
    JSONObject object;
    put(object, "catalogShape", toJSON(observation.catalogShape));
    put(object, "displayName", toJSON(observation.displayName));
    JSONObject identity;
    put(identity, "manufacturer", toJSON(observation.identity.manufacturer));
    put(identity, "product", toJSON(observation.identity.product));
    put(identity, "configuration", toJSON(observation.identity.configuration));
    putIf(identity, "aaxIdentifier", observation.identity.aaxIdentifier);
    put(object, "identity", std::move(identity));
    JSONObject layout;
    put(layout, "mainInputChannels", toJSON(observation.layout.mainInputChannels));
    put(layout, "mainOutputChannels", toJSON(observation.layout.mainOutputChannels));
    put(object, "layout", std::move(layout));
    JSONObject evidence;
    put(evidence, "declarationSHA256", toJSON(observation.evidence.declarationSHA256));
    put(evidence, "occurrenceSHA256", toJSON(observation.evidence.occurrenceSHA256));
    put(object, "evidence", std::move(evidence));
    return object;
}

std::optional<QVXPTXInsertSourceObservation> decodePTXObservation(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    const auto shape =
        readRaw<QVXPTXInsertSourceObservation::CatalogShape>(object->find("catalogShape"));
    const JSONObject* identity = objectAt(object->find("identity"));
    const JSONObject* layout = objectAt(object->find("layout"));
    const JSONObject* evidence = objectAt(object->find("evidence"));
    if (!shape || identity == nullptr || layout == nullptr || evidence == nullptr)
        return std::nullopt;
    QVXPTXInsertSourceObservation observation;
    observation.catalogShape = *shape;
    observation.displayName = stringOr(*object, "displayName");
    observation.identity.manufacturer = stringOr(*identity, "manufacturer");
    observation.identity.product = stringOr(*identity, "product");
    observation.identity.configuration = stringOr(*identity, "configuration");
    observation.identity.aaxIdentifier = readOptionalString(identity->find("aaxIdentifier"));
    observation.layout.mainInputChannels = toInt64(layout->find("mainInputChannels")).value_or(-1);
    observation.layout.mainOutputChannels =
        toInt64(layout->find("mainOutputChannels")).value_or(-1);
    observation.evidence.declarationSHA256 = stringOr(*evidence, "declarationSHA256");
    observation.evidence.occurrenceSHA256 = stringOr(*evidence, "occurrenceSHA256");
    return observation;
}

// ---- Cubase/Nuendo insert facts ------------------------------------------------------------

JSONObject encodeSteinbergSource(const QVXSteinbergInsertSource& source) {
    JSONObject object;
    put(object, "instanceIdentifier", toJSON(source.instanceIdentifier));
    put(object, "sourcePluginReceipt", toJSON(source.sourcePluginReceipt));
    put(object, "componentState", bytesToJSON(source.componentState));
    put(object, "controllerState", bytesToJSON(source.controllerState));
    put(object, "activeField", toJSON(source.activeField));
    if (source.bypassParameterID)
        put(object, "bypassParameterID",
            toJSON(static_cast<std::int64_t>(*source.bypassParameterID)));
    JSONArray automation;
    automation.reserve(source.automation.size());
    for (const Source::AutomationLane& lane : source.automation)
        automation.emplace_back(encodeAutomationLane(lane));
    put(object, "automation", std::move(automation));
    return object;
}

std::optional<QVXSteinbergInsertSource> decodeSteinbergSource(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    QVXSteinbergInsertSource source;
    const std::string* instance = readString(object->find("instanceIdentifier"));
    if (instance == nullptr)
        return std::nullopt;
    source.instanceIdentifier = *instance;
    std::optional<Bytes> component = readBase64(object->find("componentState"));
    if (!component)
        return std::nullopt;
    source.componentState = std::move(*component);
    std::optional<Bytes> controller = readBase64(object->find("controllerState"));
    if (!controller)
        return std::nullopt;
    source.controllerState = std::move(*controller);
    const std::optional<std::int64_t> activeField = toInt64(object->find("activeField"));
    if (!activeField)
        return std::nullopt;
    source.activeField = *activeField;
    if (const JSONValue* bypass = object->find("bypassParameterID")) {
        if (!isUInt32Number(bypass))
            return std::nullopt;
        source.bypassParameterID = toUInt32(bypass);
    }
    if (const JSONArray* automation = objectArray(object->find("automation"))) {
        source.automation = decodeAutomationLanes(*automation);
        if (source.automation.size() != automation->size())
            return std::nullopt;
    }
    source.sourcePluginReceipt = stringOr(*object, "sourcePluginReceipt");
    return source;
}

JSONArray encodeRoutingChannels(const std::vector<QVXSteinbergInsertRouting::Channel>& channels) {
    JSONArray array;
    array.reserve(channels.size());
    for (const Routing::Channel& channel : channels) {
        JSONObject item;
        put(item, "speaker", toJSON(channel.speaker));
        JSONArray connections;
        connections.reserve(channel.connections.size());
        for (const Routing::Connection& connection : channel.connections) {
            JSONObject entry;
            put(entry, "id", toJSON(connection.id));
            put(entry, "arrangementIndex", toJSON(connection.arrangementIndex));
            put(entry, "speaker", toJSON(connection.speaker));
            connections.emplace_back(std::move(entry));
        }
        put(item, "connections", std::move(connections));
        array.emplace_back(std::move(item));
    }
    return array;
}

std::optional<std::vector<std::uint64_t>> readSpeakerList(std::string_view key,
                                                          const JSONObject& object) {
    constexpr std::size_t maxSpeakers = 64;
    if (object.empty())
        return std::nullopt;
    const JSONArray* array = numberArray(object.find(key));
    if (array == nullptr || array->empty() || array->size() > maxSpeakers)
        return std::nullopt;
    std::vector<std::uint64_t> speakers;
    speakers.reserve(array->size());
    for (const JSONValue& element : *array) {
        // A value of 2^63 or more is negative as a signed integer and so refused.
        const std::optional<std::int64_t> asSigned = toInt64(&element);
        const std::optional<std::uint64_t> asUnsigned = toUInt64(&element);
        if (!asSigned || *asSigned < 0 || !asUnsigned ||
            *asUnsigned > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        speakers.push_back(*asUnsigned);
    }
    return speakers;
}

std::optional<QVXSteinbergBusTopology> readBusTopology(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    QVXSteinbergBusTopology topology;
    auto mainInput = readSpeakerList("mainInputSpeakers", *object);
    auto mainOutput = readSpeakerList("mainOutputSpeakers", *object);
    const std::optional<bool> eventInput = readStrictBool(object->find("eventInput"));
    if (!mainInput || !mainOutput || !eventInput)
        return std::nullopt;
    topology.mainInputSpeakers = std::move(*mainInput);
    topology.mainOutputSpeakers = std::move(*mainOutput);
    topology.eventInput = *eventInput;
    if (object->contains("sidechainInputSpeakers")) {
        topology.sidechainInputSpeakers = readSpeakerList("sidechainInputSpeakers", *object);
        if (!topology.sidechainInputSpeakers)
            return std::nullopt;
    }
    return topology;
}

JSONObject encodeInsertRack(const QVXSteinbergInsertRack& rack) {
    JSONObject object;
    put(object, "sourceOwnerReceipt", toJSON(rack.sourceOwnerReceipt));
    put(object, "bypassField", toJSON(rack.bypassField));
    put(object, "separationPosition", toJSON(rack.separationPosition));
    put(object, "positionStates", signedList(rack.positionStates));
    return object;
}

std::optional<QVXSteinbergInsertRack> decodeInsertRack(const JSONValue* value) {
    const JSONObject* object = objectAt(value);
    if (object == nullptr)
        return std::nullopt;
    const std::optional<std::int64_t> bypassField = toInt64(object->find("bypassField"));
    const std::optional<std::int64_t> separation = toInt64(object->find("separationPosition"));
    const JSONArray* states = numberArray(object->find("positionStates"));
    if (!bypassField || !separation || states == nullptr)
        return std::nullopt;
    QVXSteinbergInsertRack rack;
    rack.sourceOwnerReceipt = stringOr(*object, "sourceOwnerReceipt");
    rack.bypassField = *bypassField;
    rack.separationPosition = *separation;
    rack.positionStates.reserve(states->size());
    for (const JSONValue& element : *states)
        rack.positionStates.push_back(*toInt64(&element));
    return rack;
}

// ---- Parameters and automation lanes -------------------------------------------------------

JSONObject encodeInsertParam(const QVXInsertParam& param) {
    JSONObject object;
    put(object, "index", toJSON(param.index));
    put(object, "id", toJSON(param.id));
    put(object, "name", toJSON(param.name));
    putBytesIf(object, "opaqueID", param.opaqueID, true);
    putIfTrue(object, "idIsRegistrationIndex", param.idIsRegistrationIndex);
    if (!param.isContinuous)
        put(object, "isContinuous", JSONValue(false));
    putIfTrue(object, "curveUnreadable", param.curveUnreadable);
    if (!param.automationActive)
        put(object, "automationActive", JSONValue(false));
    if (!param.points.empty()) {
        JSONArray points;
        points.reserve(param.points.size());
        for (const QVXInsertParam::RawPoint& point : param.points)
            points.emplace_back(JSONArray{toJSON(point.pos), toJSON(point.raw)});
        put(object, "points", std::move(points));
    }
    if (param.lane && !param.lane->empty())
        put(object, "lane", encodeParamLane(*param.lane, false));
    if (param.nativePhysicalLane && !param.nativePhysicalLane->empty())
        put(object, "nativePhysicalLane", encodeParamLane(*param.nativePhysicalLane, true));
    return object;
}

QVXInsertParam decodeInsertParam(const JSONObject& object) {
    static const KeyTable table(ParamKeys::names);
    const Members<ParamKeys::count> m(object, table);
    QVXInsertParam param;
    param.index = toInt64(m[ParamKeys::index]).value_or(0);
    param.id = readStringOr(m[ParamKeys::id], "");
    param.name = readStringOr(m[ParamKeys::name], "");
    param.opaqueID = readBase64(m[ParamKeys::opaqueID]);
    param.idIsRegistrationIndex = readBool(m[ParamKeys::idIsRegistrationIndex], false);
    param.isContinuous = readBool(m[ParamKeys::isContinuous], true);
    param.curveUnreadable = readBool(m[ParamKeys::curveUnreadable], false);
    param.automationActive = readBool(m[ParamKeys::automationActive], true);
    if (const JSONArray* points = arrayOfNumberArrays(m[ParamKeys::points])) {
        param.points.reserve(points->size());
        for (const JSONValue& element : *points) {
            const JSONArray& item = *element.getArray();
            if (item.size() >= 2)
                param.points.push_back({*toInt64(&item[0]), *toInt64(&item[1])});
        }
    }
    param.lane = readParamLane(m[ParamKeys::lane], false);
    param.nativePhysicalLane = readParamLane(m[ParamKeys::nativePhysicalLane], true);
    return param;
}

std::vector<QVXInsertParam> decodeInsertParams(std::span<const JSONValue> objects) {
    std::vector<QVXInsertParam> params;
    params.reserve(objects.size());
    for (const JSONValue& element : objects) {
        if (const JSONObject* object = element.getObject())
            params.push_back(decodeInsertParam(*object));
    }
    return params;
}

JSONObject encodeAutomationLane(const QVXSteinbergInsertSource::AutomationLane& lane) {
    JSONObject object;
    put(object, "parameterID", toJSON(static_cast<std::int64_t>(lane.parameterID)));
    put(object, "timeDomain", toJSON(lane.timeDomain));
    put(object, "basisPrefix", bytesToJSON(lane.basisPrefix));
    JSONArray points;
    points.reserve(lane.points.size());
    for (const Source::AutomationPoint& point : lane.points) {
        JSONObject item;
        put(item, "positionBits", JSONValue(hexText(point.positionBits, 16)));
        put(item, "valueBits", JSONValue(hexText(point.valueBits, 8)));
        points.emplace_back(std::move(item));
    }
    put(object, "points", std::move(points));
    if (!lane.active)
        put(object, "active", JSONValue(false));
    return object;
}

std::optional<QVXSteinbergInsertSource::AutomationPoint> decodeAutomationPoint(
    const JSONObject& object) {
    const std::string* position = readString(object.find("positionBits"));
    const std::string* value = readString(object.find("valueBits"));
    if (position == nullptr || value == nullptr)
        return std::nullopt;
    const std::optional<std::uint64_t> positionBits = parseHex(*position, 16);
    const std::optional<std::uint64_t> valueBits = parseHex(*value, 8);
    if (!positionBits || !valueBits)
        return std::nullopt;
    return Source::AutomationPoint::fromBits(*positionBits, static_cast<std::uint32_t>(*valueBits));
}

std::optional<QVXSteinbergInsertSource::AutomationLane> decodeAutomationLane(
    const JSONObject& object) {
    const JSONValue* parameterID = object.find("parameterID");
    if (!isUInt32Number(parameterID))
        return std::nullopt;
    const auto timeDomain = readRaw<Source::AutomationTimeDomain>(object.find("timeDomain"));
    if (!timeDomain)
        return std::nullopt;
    std::optional<Bytes> basisPrefix = readBase64(object.find("basisPrefix"));
    if (!basisPrefix)
        return std::nullopt;
    const JSONArray* points = objectArray(object.find("points"));
    if (points == nullptr)
        return std::nullopt;
    Source::AutomationLane lane;
    lane.parameterID = *toUInt32(parameterID);
    lane.timeDomain = *timeDomain;
    lane.basisPrefix = std::move(*basisPrefix);
    lane.points.reserve(points->size());
    for (const JSONValue& element : *points) {
        const auto point = decodeAutomationPoint(*element.getObject());
        if (!point)
            return std::nullopt;
        lane.points.push_back(*point);
    }
    lane.active = readBool(object.find("active"), true);
    return lane;
}

std::vector<QVXSteinbergInsertSource::AutomationLane> decodeAutomationLanes(
    std::span<const JSONValue> objects) {
    std::vector<Source::AutomationLane> lanes;
    lanes.reserve(objects.size());
    for (const JSONValue& element : objects) {
        const JSONObject* object = element.getObject();
        if (object == nullptr)
            continue;
        if (auto lane = decodeAutomationLane(*object))
            lanes.push_back(std::move(*lane));
    }
    return lanes;
}

// ---- Insert object -------------------------------------------------------------------------

JSONObject encodeInsert(const QVXInsert& insert) {
    JSONObject object;
    put(object, "slot", toJSON(insert.slot));
    putTextIfNotEmpty(object, "name", insert.name);
    putTextIfNotEmpty(object, "format", insert.format);
    putTextIfNotEmpty(object, "identifier", insert.identifier);
    putIf(object, "sourceInstanceID", insert.sourceInstanceID);
    if (insert.sourceEndpoint)
        put(object, "sourceEndpoint", encodeSourceEndpoint(*insert.sourceEndpoint));
    if (insert.rppVST3SourceObservation)
        put(object, "rppVST3SourceObservation",
            encodeVST3Observation(*insert.rppVST3SourceObservation));
    if (insert.rppVST2SourceObservation)
        put(object, "rppVST2SourceObservation",
            encodeVST2Observation(*insert.rppVST2SourceObservation));
    if (insert.rppAUSourceObservation)
        put(object, "rppAUSourceObservation", encodeAUObservation(*insert.rppAUSourceObservation));
    if (insert.ptxSourceObservation)
        put(object, "ptxSourceObservation", encodePTXObservation(*insert.ptxSourceObservation));
    putRawIf(object, "ptxSourceObservationIssue", insert.ptxSourceObservationIssue);
    putIfTrue(object, "bypassed", insert.bypassed);
    putIf(object, "declaredInputChannels", insert.declaredInputChannels);
    putIf(object, "declaredOutputChannels", insert.declaredOutputChannels);
    putIf(object, "makerCode", insert.makerCode);
    putIf(object, "productCode", insert.productCode);
    putIf(object, "typeCode", insert.typeCode);
    putBytesIf(object, "state", insert.state, true);
    if (insert.steinbergSource)
        put(object, "steinbergSource", encodeSteinbergSource(*insert.steinbergSource));
    if (insert.steinbergBusTopology)
        put(object, "steinbergBusTopology", encodeBusTopology(*insert.steinbergBusTopology));
    if (insert.steinbergRouting)
        put(object, "steinbergRouting", encodeInsertRouting(*insert.steinbergRouting));
    putTextIfNotEmpty(object, "hostLine", insert.hostLine);
    putTextIfNotEmpty(object, "hostBody", insert.hostBody);
    putTextIfNotEmpty(object, "hostFXID", insert.hostFXID);
    putTextIfNotEmpty(object, "presetName", insert.presetName);
    putIf(object, "wet", insert.wet);
    putIfTrue(object, "wetUnreadable", insert.wetUnreadable);
    putIfTrue(object, "offline", insert.offline);
    putBytesIf(object, "ptSlotBody", insert.ptSlotBody, false);
    putIf(object, "ptMultiMonoChannels", insert.ptMultiMonoChannels);
    putIfTrue(object, "ptMultiMonoUnlinked", insert.ptMultiMonoUnlinked);
    putBytesIf(object, "ptMakerRecord", insert.ptMakerRecord, false);
    putBytesIf(object, "ptSettingsEntry", insert.ptSettingsEntry, false);
    if (insert.ptParameterDeclarations) {
        if (auto declarations = declarationsArray(*insert.ptParameterDeclarations))
            put(object, "ptParameterDeclarations", std::move(*declarations));
    }
    if (!insert.params.empty()) {
        JSONArray params;
        params.reserve(insert.params.size());
        for (const QVXInsertParam& param : insert.params)
            params.emplace_back(encodeInsertParam(param));
        put(object, "params", std::move(params));
    }
    return object;
}

QVXInsert decodeInsert(const JSONObject& object) {
    namespace K = InsertKeys;
    static const KeyTable table(K::names);
    const Members<K::count> m(object, table);

    QVXInsert insert(toInt64(m[K::slot]).value_or(0));
    insert.name = readStringOr(m[K::name], "");
    insert.format = readStringOr(m[K::format], "");
    insert.identifier = readStringOr(m[K::identifier], "");
    insert.sourceInstanceID = readOptionalString(m[K::sourceInstanceID]);

    insert.sourceEndpoint = decodeSourceEndpoint(m[K::sourceEndpoint]);
    insert.rppVST3SourceObservation = decodeVST3Observation(m[K::rppVST3SourceObservation]);
    insert.rppVST2SourceObservation = decodeVST2Observation(m[K::rppVST2SourceObservation]);
    insert.rppAUSourceObservation = decodeAUObservation(m[K::rppAUSourceObservation]);
    insert.ptxSourceObservation = decodePTXObservation(m[K::ptxSourceObservation]);
    insert.ptxSourceObservationIssue =
        readRaw<QVXPTXInsertSourceObservationIssue>(m[K::ptxSourceObservationIssue]);

    insert.bypassed = readBool(m[K::bypassed], false);
    insert.declaredInputChannels = toInt64(m[K::declaredInputChannels]);
    insert.declaredOutputChannels = toInt64(m[K::declaredOutputChannels]);
    insert.makerCode = readOptionalString(m[K::makerCode]);
    insert.productCode = readOptionalString(m[K::productCode]);
    insert.typeCode = readOptionalString(m[K::typeCode]);
    insert.state = readBase64(m[K::state]);

    insert.steinbergSource = decodeSteinbergSource(m[K::steinbergSource]);
    if (insert.steinbergSource && !insert.sourceInstanceID)
        insert.sourceInstanceID = insert.steinbergSource->instanceIdentifier;

    insert.steinbergBusTopology = readBusTopology(m[K::steinbergBusTopology]);
    insert.steinbergRouting = readInsertRouting(m[K::steinbergRouting]);

    insert.hostLine = readStringOr(m[K::hostLine], "");
    insert.hostBody = readStringOr(m[K::hostBody], "");
    insert.hostFXID = readStringOr(m[K::hostFXID], "");
    if (!insert.steinbergSource && !insert.sourceInstanceID && !insert.hostFXID.empty())
        insert.sourceInstanceID = insert.hostFXID;

    insert.presetName = readStringOr(m[K::presetName], "");
    insert.wet = toDouble(m[K::wet]);
    insert.wetUnreadable = readBool(m[K::wetUnreadable], false);
    insert.offline = readBool(m[K::offline], false);
    insert.ptSlotBody = readBase64(m[K::ptSlotBody]);
    insert.ptMultiMonoChannels = toInt64(m[K::ptMultiMonoChannels]);
    insert.ptMultiMonoUnlinked = readBool(m[K::ptMultiMonoUnlinked], false);
    insert.ptMakerRecord = readBase64(m[K::ptMakerRecord]);
    insert.ptSettingsEntry = readBase64(m[K::ptSettingsEntry]);
    insert.ptParameterDeclarations = declarationsBytes(m[K::ptParameterDeclarations]);
    insert.params = decodeInsertParams(readObjectArray(m[K::params]));
    return insert;
}

// ---- Session and track members --------------------------------------------------------------

namespace detail {

namespace {

JSONValue encodeInserts(const std::vector<QVXInsert>& inserts) {
    JSONArray array;
    array.reserve(inserts.size());
    for (const QVXInsert& insert : inserts)
        array.emplace_back(encodeInsert(insert));
    return array;
}

std::vector<QVXInsert> decodeInserts(const JSONValue* value) {
    const std::span<const JSONValue> elements = readObjectArray(value);
    std::vector<QVXInsert> inserts;
    inserts.reserve(elements.size());
    for (const JSONValue& element : elements)
        inserts.push_back(decodeInsert(*element.getObject()));
    return inserts;
}

}  // namespace

void encodeSessionInserts(const QVXSession& session, JSONObject& object, Context&) {
    if (!session.masterInserts.empty())
        put(object, "masterInserts", encodeInserts(session.masterInserts));
    if (session.masterSteinbergInsertRack)
        put(object, "masterSteinbergInsertRack",
            encodeInsertRack(*session.masterSteinbergInsertRack));
}

void decodeSessionInserts(const SessionMembers& members, QVXSession& session, Context&) {
    session.masterInserts = decodeInserts(members[SessionKeys::masterInserts]);
    session.masterSteinbergInsertRack =
        decodeInsertRack(members[SessionKeys::masterSteinbergInsertRack]);
}

void encodeTrackInserts(const QVXTrack& track, JSONObject& object, Context&) {
    if (!track.inserts.empty())
        put(object, "inserts", encodeInserts(track.inserts));
    if (track.steinbergInsertRack)
        put(object, "steinbergInsertRack", encodeInsertRack(*track.steinbergInsertRack));
}

void decodeTrackInserts(const TrackMembers& members, QVXTrack& track, Context&) {
    track.inserts = decodeInserts(members[TrackKeys::inserts]);
    track.steinbergInsertRack = decodeInsertRack(members[TrackKeys::steinbergInsertRack]);
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
