// Pan and surround: the mute and pan lanes, flat pan source state and inactive automation of
// tracks, their surround panners and their sends.

#include "core/qvxjson/QVXJSONCodecPan.hpp"

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "core/qvxjson/QVXJSONCodecInsert.hpp"

#include <array>
#include <cmath>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_SEND_KEYS(X) \
    X(bus) X(slot) X(destinationBusId) X(destinationPluginInput) X(preFader) X(preFX) \
    X(active) X(muted) X(panBalance) X(mute) X(volume) X(volumeStatic) X(panStaticL) \
    X(panStaticR) X(pan) X(panR) X(panSourceState) X(inactiveAutomation) X(surround)
// clang-format on

namespace SendKeys {
enum : std::size_t { MAVRELUND_QVX_SEND_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_SEND_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace SendKeys

constexpr std::string_view linkedStereoLaw = "quadraticLinkedStereo";
constexpr double twoTo63 = 9223372036854775808.0;

using Law = QVXFlatPanSourceState::Law;

std::optional<std::vector<QVXMutePoint>> readMutePoints(const JSONValue* value);

// An object whose members are all objects; else null.
const JSONObject* objectOfObjects(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return nullptr;
    for (const JSONObject::Member& member : *object) {
        if (!member.second.isObject())
            return nullptr;
    }
    return object;
}

// An array whose elements are all of the kind `test` accepts; else null.
template <class Test>
const JSONArray* arrayOf(const JSONValue* value, Test test) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return nullptr;
    for (const JSONValue& element : *array) {
        if (!test(element))
            return nullptr;
    }
    return array;
}

// A JSON number (not a Boolean) whose value is a whole number within the signed range.
std::optional<std::int64_t> wholeNumber(const JSONValue& value) {
    const JSONNumber* number = value.getNumber();
    return number != nullptr ? number->asInt64() : std::nullopt;
}

template <class Point, std::int64_t Point::*Value>
JSONValue encodeIntegerPoints(const std::vector<Point>& points) {
    JSONArray array;
    array.reserve(points.size());
    for (const Point& point : points) {
        JSONArray item;
        item.emplace_back(toJSON(point.pos));
        item.emplace_back(toJSON(point.*Value));
        if (point.shape != 0)
            item.emplace_back(toJSON(point.shape));
        array.emplace_back(std::move(item));
    }
    return array;
}

template <class Point, std::int64_t Point::*Value>
std::optional<std::vector<Point>> readIntegerPoints(const JSONValue* value) {
    const JSONArray* array = arrayOfNumberArrays(value);
    if (array == nullptr)
        return std::nullopt;
    std::vector<Point> points;
    points.reserve(array->size());
    for (const JSONValue& element : *array) {
        const JSONArray& item = *element.getArray();
        if (item.size() < 2)
            continue;
        Point point{};
        point.pos = *toInt64(&item[0]);
        point.*Value = *toInt64(&item[1]);
        point.shape = item.size() >= 3 ? *toInt64(&item[2]) : 0;
        points.push_back(point);
    }
    return points;
}

template <class Point, std::int64_t Point::*Value>
void putIntegerLane(JSONObject& object, std::string_view key,
                    const std::optional<std::vector<Point>>& lane) {
    if (lane)
        put(object, key, encodeIntegerPoints<Point, Value>(*lane));
}

template <class Point>
void putGainLane(JSONObject& object, std::string_view key,
                 const std::optional<std::vector<Point>>& lane) {
    if (lane)
        put(object, key, encodeBreakpoints(*lane));
}

// ---- Surround pan pieces -------------------------------------------------------------------

using SurroundLane = QVXSurroundPan::Lane QVXSurroundPan::*;
using SurroundLFELane = QVXSurroundPan::LFELane QVXSurroundPan::*;

struct NamedLane {
    std::string_view key;
    SurroundLane lane;
};

constexpr std::array<NamedLane, 20> integerAxisLanes = {{
    {"frontPan", &QVXSurroundPan::frontPan},
    {"rearPan", &QVXSurroundPan::rearPan},
    {"frontRear", &QVXSurroundPan::frontRear},
    {"divergenceFront", &QVXSurroundPan::divergenceFront},
    {"divergenceRear", &QVXSurroundPan::divergenceRear},
    {"divergenceFR", &QVXSurroundPan::divergenceFR},
    {"centerPercent", &QVXSurroundPan::centerPercent},
    {"frontPanR", &QVXSurroundPan::frontPanR},
    {"rearPanR", &QVXSurroundPan::rearPanR},
    {"frontRearR", &QVXSurroundPan::frontRearR},
    {"divergenceFrontR", &QVXSurroundPan::divergenceFrontR},
    {"divergenceRearR", &QVXSurroundPan::divergenceRearR},
    {"divergenceFRR", &QVXSurroundPan::divergenceFRR},
    {"centerPercentR", &QVXSurroundPan::centerPercentR},
    {"sidePercent", &QVXSurroundPan::sidePercent},
    {"sidePercentR", &QVXSurroundPan::sidePercentR},
    {"size", &QVXSurroundPan::size},
    {"sizeR", &QVXSurroundPan::sizeR},
    {"heightL", &QVXSurroundPan::heightL},
    {"heightR", &QVXSurroundPan::heightR},
}};

struct NamedLFELane {
    std::string_view key;
    SurroundLFELane lane;
};

constexpr std::array<NamedLFELane, 2> lfeLanes = {{
    {"lfe", &QVXSurroundPan::lfe},
    {"lfeR", &QVXSurroundPan::lfeR},
}};

using SurroundPoint = QVXSurroundPan::LanePoint;

JSONObject encodeLinkedStereoControls(const QVXLinkedStereoControls& linked) {
    JSONObject object;
    put(object, "law", JSONValue(std::string(linkedStereoLaw)));
    put(object, "projectionSHA256", toJSON(linked.projectionSHA256));
    JSONObject controls;
    for (const auto& [axis, lane] : linked.controls) {
        JSONObject control;
        put(control, "saved", toJSON(lane.saved));
        put(control, "active", toJSON(lane.active));
        JSONArray points;
        points.reserve(lane.points.size());
        for (const QVXLinkedStereoControlPoint& point : lane.points)
            points.emplace_back(JSONArray{toJSON(point.position), toJSON(point.value)});
        put(control, "points", std::move(points));
        put(controls, toRaw(axis), std::move(control));
    }
    put(object, "controls", std::move(controls));
    return object;
}

std::optional<QVXLinkedStereoControls> decodeLinkedStereoControls(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const std::string* law = readString(object->find("law"));
    const std::string* projection = readString(object->find("projectionSHA256"));
    const JSONObject* controls = objectOfObjects(object->find("controls"));
    if (law == nullptr || *law != linkedStereoLaw || projection == nullptr || controls == nullptr)
        return std::nullopt;
    QVXLinkedStereoControls linked;
    linked.projectionSHA256 = *projection;
    for (const QVXLinkedStereoControlAxis axis :
         {QVXLinkedStereoControlAxis::centerX, QVXLinkedStereoControlAxis::centerY,
          QVXLinkedStereoControlAxis::rotation, QVXLinkedStereoControlAxis::width}) {
        const JSONValue* member = controls->find(toRaw(axis));
        if (member == nullptr)
            continue;
        const JSONObject& control = *member->getObject();
        const std::optional<double> saved = toDouble(control.find("saved"));
        const std::optional<bool> active = readStrictBool(control.find("active"));
        const JSONArray* points =
            arrayOf(control.find("points"), [](const JSONValue& v) { return v.isArray(); });
        if (!saved || !active || points == nullptr)
            continue;
        QVXLinkedStereoControlLane lane;
        lane.saved = *saved;
        lane.active = *active;
        for (const JSONValue& element : *points) {
            const JSONArray& point = *element.getArray();
            if (point.size() != 2 || !isNumeric(&point[0]) || !isNumeric(&point[1]))
                continue;
            lane.points.push_back({*toInt64(&point[0]), *toDouble(&point[1])});
        }
        linked.controls.emplace(axis, std::move(lane));
    }
    return linked;
}

JSONObject encodeSurroundSourceState(const QVXSurroundSourceState& state) {
    JSONObject object;
    put(object, "destinationFormat", toJSON(state.destinationFormat));
    JSONArray owners;
    owners.reserve(state.owners.size());
    for (const QVXSurroundSourceOwner& owner : state.owners) {
        JSONObject ownerObject;
        put(ownerObject, "side", toJSON(owner.side));
        JSONArray lanes;
        lanes.reserve(owner.lanes.size());
        for (const QVXSurroundSourceLane& lane : owner.lanes) {
            JSONObject laneObject;
            put(laneObject, "index", toJSON(lane.index));
            JSONArray points;
            points.reserve(lane.points.size());
            for (const QVXSurroundSourcePoint& point : lane.points)
                points.emplace_back(JSONArray{toJSON(point.position), toJSON(point.value)});
            put(laneObject, "points", std::move(points));
            lanes.emplace_back(std::move(laneObject));
        }
        put(ownerObject, "lanes", std::move(lanes));
        owners.emplace_back(std::move(ownerObject));
    }
    put(object, "owners", std::move(owners));
    return object;
}

bool isObject(const JSONValue& value) {
    return value.isObject();
}

std::optional<QVXSurroundSourceState> decodeSurroundSourceState(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const std::string* format = readString(object->find("destinationFormat"));
    const JSONArray* owners = arrayOf(object->find("owners"), isObject);
    if (format == nullptr || owners == nullptr)
        return std::nullopt;
    QVXSurroundSourceState state;
    state.destinationFormat = *format;
    state.owners.reserve(owners->size());
    for (const JSONValue& element : *owners) {
        auto owner = decodeSurroundSourceOwner(*element.getObject());
        if (!owner)
            return std::nullopt;
        state.owners.push_back(std::move(*owner));
    }
    return state;
}

std::map<QVXSurroundAxis, QVXSurroundAutomationControl> decodeAutomationControls(
    const JSONValue* value) {
    std::map<QVXSurroundAxis, QVXSurroundAutomationControl> controls;
    const JSONObject* object = objectOfObjects(value);
    if (object == nullptr)
        return controls;
    for (const JSONObject::Member& member : *object) {
        const std::optional<QVXSurroundAxis> axis = fromRaw<QVXSurroundAxis>(member.first);
        if (!axis)
            continue;
        const JSONObject& entry = *member.second.getObject();
        const std::optional<bool> active = readStrictBool(entry.find("active"));
        if (!active)
            continue;
        controls[*axis] = QVXSurroundAutomationControl{*active, toDouble(entry.find("saved"))};
    }
    return controls;
}

// ---- Flat pan curves ---------------------------------------------------------------------------

JSONValue encodeFlatPanCurve(const std::vector<QVXFlatPanCurvePoint>& curve, Law law) {
    JSONArray array;
    array.reserve(curve.size());
    for (const QVXFlatPanCurvePoint& point : curve) {
        JSONArray item;
        item.emplace_back(toJSON(point.position));
        if (law == Law::saturateRaw) {
            item.emplace_back(toJSON(point.value));
            item.emplace_back(toJSON(point.shape));
        } else if (std::trunc(point.value) == point.value && point.value >= -twoTo63 &&
                   point.value < twoTo63) {
            item.emplace_back(toJSON(static_cast<std::int64_t>(point.value)));
        } else {
            item.emplace_back(toJSON(point.value));
        }
        array.emplace_back(std::move(item));
    }
    return array;
}

}  // namespace

// ---- Lanes -------------------------------------------------------------------------------------

std::optional<JSONValue> encodeMuteLane(const std::optional<std::vector<QVXMutePoint>>& lane) {
    if (!lane)
        return std::nullopt;
    JSONArray array;
    array.reserve(lane->size());
    for (const QVXMutePoint& point : *lane)
        array.emplace_back(JSONArray{toJSON(point.pos), toJSON(std::int64_t{point.muted ? 1 : 0})});
    return JSONValue(std::move(array));
}

std::optional<std::vector<QVXMutePoint>> readMuteLane(const JSONObject& object,
                                                      std::string_view key) {
    return readMutePoints(object.find(key));
}

namespace {

std::optional<std::vector<QVXMutePoint>> readMutePoints(const JSONValue* value) {
    const JSONArray* array = arrayOfNumberArrays(value);
    if (array == nullptr)
        return std::nullopt;
    std::vector<QVXMutePoint> lane;
    lane.reserve(array->size());
    for (const JSONValue& element : *array) {
        const JSONArray& item = *element.getArray();
        if (item.size() < 2)
            continue;
        lane.push_back({*toInt64(&item[0]), *toInt64(&item[1]) != 0});
    }
    return lane;
}

}  // namespace

std::optional<JSONValue> encodeIntegerLane(const std::optional<std::vector<QVXPanPoint>>& lane) {
    if (!lane)
        return std::nullopt;
    return encodeIntegerPoints<QVXPanPoint, &QVXPanPoint::pan>(*lane);
}

std::optional<std::vector<QVXPanPoint>> readIntegerLane(const JSONObject& object,
                                                        std::string_view key) {
    return readIntegerPoints<QVXPanPoint, &QVXPanPoint::pan>(object.find(key));
}

// ---- Flat pan source state and inactive automation --------------------------------------------

JSONObject encodeFlatPanSourceState(const QVXFlatPanSourceState& state) {
    JSONObject object;
    put(object, "law", toJSON(state.law));
    if (state.left)
        put(object, "left", encodeFlatPanCurve(*state.left, state.law));
    if (state.right)
        put(object, "right", encodeFlatPanCurve(*state.right, state.law));
    if (state.balance)
        put(object, "balance", encodeFlatPanCurve(*state.balance, state.law));
    return object;
}

std::optional<QVXFlatPanSourceState> decodeFlatPanSourceState(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const std::optional<Law> law = readRaw<Law>(object->find("law"));
    if (!law)
        return std::nullopt;
    QVXFlatPanSourceState state;
    state.law = *law;
    state.left = readFlatPanCurve(*object, "left", *law);
    state.right = readFlatPanCurve(*object, "right", *law);
    state.balance = readFlatPanCurve(*object, "balance", *law);
    return state;
}

std::optional<std::vector<QVXFlatPanCurvePoint>> readFlatPanCurve(const JSONObject& object,
                                                                  std::string_view key,
                                                                  QVXFlatPanSourceState::Law law) {
    std::vector<QVXFlatPanCurvePoint> curve;
    if (law == Law::saturateRaw) {
        const auto points = readBreakpoints<QVXVolumePoint>(object.find(key));
        if (!points)
            return std::nullopt;
        curve.reserve(points->size());
        for (const QVXVolumePoint& point : *points)
            curve.push_back({point.pos, point.dB, point.shape});
    } else {
        const auto points = readIntegerLane(object, key);
        if (!points)
            return std::nullopt;
        curve.reserve(points->size());
        for (const QVXPanPoint& point : *points)
            curve.push_back({point.pos, static_cast<double>(point.pan), 0});
    }
    return curve;
}

JSONObject encodeInactiveAutomation(const QVXInactiveAutomation& automation) {
    JSONObject object;
    JSONArray lanes;
    lanes.reserve(automation.lanes.size());
    // The set is ordered by the declared order of the kinds.
    for (const QVXAutomationLaneKind kind : automation.lanes)
        lanes.emplace_back(toJSON(kind));
    put(object, "lanes", std::move(lanes));
    return object;
}

std::optional<QVXInactiveAutomation> decodeInactiveAutomation(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    QVXInactiveAutomation automation;
    if (const auto names = readStringList(object->find("lanes"))) {
        for (const std::string& name : *names) {
            if (const auto kind = fromRaw<QVXAutomationLaneKind>(name))
                automation.lanes.insert(*kind);
        }
    }
    return automation;
}

// ---- Surround pan --------------------------------------------------------------------------

JSONObject encodeSurroundPan(const QVXSurroundPan& pan) {
    JSONObject object;
    putIf(object, "sourceFXSlot", pan.sourceFXSlot);
    if (pan.sourceCarrier)
        put(object, "sourceCarrier", encodeInsert(*pan.sourceCarrier));
    putIf(object, "outputFormat", pan.outputFormat);
    putIf(object, "sourceProjectionSHA256", pan.sourceProjectionSHA256);
    if (!pan.automationControls.empty()) {
        JSONObject controls;
        for (const auto& [axis, control] : pan.automationControls) {
            JSONObject entry;
            put(entry, "active", toJSON(control.active));
            putIf(entry, "saved", control.saved);
            put(controls, toRaw(axis), std::move(entry));
        }
        put(object, "automationControls", std::move(controls));
    }
    if (pan.linkedStereoControls)
        put(object, "linkedStereoControls", encodeLinkedStereoControls(*pan.linkedStereoControls));
    if (pan.sourceState)
        put(object, "sourceState", encodeSurroundSourceState(*pan.sourceState));
    putIfTrue(object, "isStereo", pan.isStereo);
    putIf(object, "panDepthDB", pan.panDepthDB);
    for (const NamedLane& lane : integerAxisLanes)
        putIntegerLane<SurroundPoint, &SurroundPoint::value>(object, lane.key, pan.*lane.lane);
    for (const NamedLFELane& lane : lfeLanes)
        putGainLane(object, lane.key, pan.*lane.lane);
    return object;
}

QVXSurroundPan decodeSurroundPan(const JSONObject& object) {
    QVXSurroundPan pan;
    pan.sourceFXSlot = toInt64(object.find("sourceFXSlot"));
    if (const JSONValue* carrier = object.find("sourceCarrier"); carrier && carrier->isObject())
        pan.sourceCarrier = decodeInsert(*carrier->getObject());
    pan.outputFormat = readOptionalString(object.find("outputFormat"));
    pan.sourceProjectionSHA256 = readOptionalString(object.find("sourceProjectionSHA256"));
    pan.isStereo = readBool(object.find("isStereo"), false);
    pan.panDepthDB = toDouble(object.find("panDepthDB"));
    pan.automationControls = decodeAutomationControls(object.find("automationControls"));
    pan.linkedStereoControls = decodeLinkedStereoControls(object.find("linkedStereoControls"));
    pan.sourceState = decodeSurroundSourceState(object.find("sourceState"));
    for (const NamedLane& lane : integerAxisLanes) {
        pan.*lane.lane =
            readIntegerPoints<SurroundPoint, &SurroundPoint::value>(object.find(lane.key));
    }
    for (const NamedLFELane& lane : lfeLanes)
        pan.*lane.lane = readBreakpoints<QVXSurroundPan::LFEPoint>(object.find(lane.key));
    return pan;
}

std::optional<QVXSurroundSourceOwner> decodeSurroundSourceOwner(const JSONObject& object) {
    const auto side = readRaw<QVXSurroundSourceOwner::Side>(object.find("side"));
    const JSONArray* lanes = arrayOf(object.find("lanes"), isObject);
    if (!side || lanes == nullptr)
        return std::nullopt;
    QVXSurroundSourceOwner owner;
    owner.side = *side;
    owner.lanes.reserve(lanes->size());
    for (const JSONValue& element : *lanes) {
        auto lane = decodeSurroundSourceLane(*element.getObject());
        if (!lane)
            return std::nullopt;
        owner.lanes.push_back(std::move(*lane));
    }
    return owner;
}

std::optional<QVXSurroundSourceLane> decodeSurroundSourceLane(const JSONObject& object) {
    const JSONValue* indexValue = object.find("index");
    const std::optional<std::int64_t> index =
        indexValue != nullptr ? wholeNumber(*indexValue) : std::nullopt;
    const JSONArray* points =
        arrayOf(object.find("points"), [](const JSONValue& v) { return v.isArray(); });
    if (!index || points == nullptr)
        return std::nullopt;
    QVXSurroundSourceLane lane;
    lane.index = *index;
    lane.points.reserve(points->size());
    for (const JSONValue& element : *points) {
        const JSONArray& point = *element.getArray();
        if (point.size() != 2)
            return std::nullopt;
        const auto position = wholeNumber(point[0]);
        const auto value = wholeNumber(point[1]);
        if (!position || !value)
            return std::nullopt;
        lane.points.push_back({*position, *value});
    }
    return lane;
}

// ---- Sends -----------------------------------------------------------------------------------

JSONObject encodeSend(const QVXSend& send) {
    JSONObject object;
    put(object, "bus", toJSON(send.bus));
    putIf(object, "destinationBusId", send.destinationBusId);
    putIf(object, "slot", send.slot);
    if (send.destinationPluginInput) {
        const QVXPluginInputEndpoint& endpoint = *send.destinationPluginInput;
        JSONObject input;
        put(input, "ownerTrackID", toJSON(endpoint.ownerTrackID));
        put(input, "insertInstanceID", toJSON(endpoint.insertInstanceID));
        put(input, "insertSlot", toJSON(endpoint.insertSlot));
        put(input, "inputIndex", toJSON(endpoint.inputIndex));
        put(object, "destinationPluginInput", std::move(input));
    }
    putIfTrue(object, "preFader", send.preFader);
    putIfTrue(object, "preFX", send.preFX);
    putIfTrue(object, "muted", send.muted);
    putIfTrue(object, "panBalance", send.panBalance);
    if (!send.active)
        put(object, "active", JSONValue(false));
    if (auto mute = encodeMuteLane(send.mute))
        put(object, "mute", std::move(*mute));
    putGainLane(object, "volume", send.volume);
    if (auto pan = encodeIntegerLane(send.pan))
        put(object, "pan", std::move(*pan));
    if (auto panR = encodeIntegerLane(send.panR))
        put(object, "panR", std::move(*panR));
    if (send.volumeStatic)
        put(object, "volumeStatic", gainToJSON(*send.volumeStatic));
    putIf(object, "panStaticL", send.panStaticL);
    putIf(object, "panStaticR", send.panStaticR);
    if (send.panSourceState)
        put(object, "panSourceState", encodeFlatPanSourceState(*send.panSourceState));
    if (send.inactiveAutomation)
        put(object, "inactiveAutomation", encodeInactiveAutomation(*send.inactiveAutomation));
    if (send.surround)
        put(object, "surround", encodeSurroundPan(*send.surround));
    return object;
}

QVXSend decodeSend(const JSONObject& object) {
    namespace K = SendKeys;
    static const KeyTable table(K::names);
    const Members<K::count> m(object, table);
    QVXSend send(readStringOr(m[K::bus], ""));
    send.slot = toInt64(m[K::slot]);
    send.destinationBusId = toInt64(m[K::destinationBusId]);
    if (const JSONValue* value = m[K::destinationPluginInput]; value && value->isObject()) {
        const JSONObject& input = *value->getObject();
        QVXPluginInputEndpoint endpoint;
        endpoint.ownerTrackID = readStringOr(input.find("ownerTrackID"), "");
        endpoint.insertInstanceID = readStringOr(input.find("insertInstanceID"), "");
        endpoint.insertSlot = toInt64(input.find("insertSlot")).value_or(0);
        endpoint.inputIndex = toInt64(input.find("inputIndex")).value_or(0);
        send.destinationPluginInput = std::move(endpoint);
    }
    send.preFader = readBool(m[K::preFader], false);
    send.preFX = readBool(m[K::preFX], false);
    send.active = readBool(m[K::active], true);
    send.muted = readBool(m[K::muted], false);
    send.panBalance = readBool(m[K::panBalance], false);
    send.mute = readMutePoints(m[K::mute]);
    send.volume = readBreakpoints<QVXVolumePoint>(m[K::volume]);
    send.volumeStatic = readGain(m[K::volumeStatic]);
    send.panStaticL = toInt64(m[K::panStaticL]);
    send.panStaticR = toInt64(m[K::panStaticR]);
    send.pan = readIntegerPoints<QVXPanPoint, &QVXPanPoint::pan>(m[K::pan]);
    send.panR = readIntegerPoints<QVXPanPoint, &QVXPanPoint::pan>(m[K::panR]);
    send.panSourceState = decodeFlatPanSourceState(m[K::panSourceState]);
    send.inactiveAutomation = decodeInactiveAutomation(m[K::inactiveAutomation]);
    if (const JSONValue* surround = m[K::surround]; surround && surround->isObject())
        send.surround = decodeSurroundPan(*surround->getObject());
    return send;
}

// ---- Track members -----------------------------------------------------------------------------

namespace detail {

void encodeTrackPanAndSends(const QVXTrack& track, JSONObject& object, Context&) {
    if (auto mute = encodeMuteLane(track.mute))
        put(object, "mute", std::move(*mute));
    if (auto pan = encodeIntegerLane(track.pan))
        put(object, "pan", std::move(*pan));
    if (auto panR = encodeIntegerLane(track.panR))
        put(object, "panR", std::move(*panR));
    if (track.panSourceState)
        put(object, "panSourceState", encodeFlatPanSourceState(*track.panSourceState));
    if (track.inactiveAutomation)
        put(object, "inactiveAutomation", encodeInactiveAutomation(*track.inactiveAutomation));
    if (!track.surroundPan.empty()) {
        JSONArray panners;
        panners.reserve(track.surroundPan.size());
        for (const QVXSurroundPan& pan : track.surroundPan)
            panners.emplace_back(encodeSurroundPan(pan));
        put(object, "surroundPan", std::move(panners));
    }
    if (!track.sends.empty()) {
        JSONArray sends;
        sends.reserve(track.sends.size());
        for (const QVXSend& send : track.sends)
            sends.emplace_back(encodeSend(send));
        put(object, "sends", std::move(sends));
    }
}

void decodeTrackPanAndSends(const TrackMembers& members, QVXTrack& track, Context&) {
    namespace K = TrackKeys;
    track.mute = readMutePoints(members[K::mute]);
    track.pan = readIntegerPoints<QVXPanPoint, &QVXPanPoint::pan>(members[K::pan]);
    track.panR = readIntegerPoints<QVXPanPoint, &QVXPanPoint::pan>(members[K::panR]);
    track.panSourceState = decodeFlatPanSourceState(members[K::panSourceState]);
    track.inactiveAutomation = decodeInactiveAutomation(members[K::inactiveAutomation]);
    const std::span<const JSONValue> panners = readObjectArray(members[K::surroundPan]);
    track.surroundPan.clear();
    track.surroundPan.reserve(panners.size());
    for (const JSONValue& element : panners)
        track.surroundPan.push_back(decodeSurroundPan(*element.getObject()));
    const std::span<const JSONValue> sends = readObjectArray(members[K::sends]);
    track.sends.clear();
    track.sends.reserve(sends.size());
    for (const JSONValue& element : sends)
        track.sends.push_back(decodeSend(*element.getObject()));
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
