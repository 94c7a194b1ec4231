// Buses and hardware output paths.

#include "core/qvxjson/QVXJSONCodecBuses.hpp"

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_BUS_KEYS(X) \
    X(name) X(format) X(color) X(id) X(parentBusId) X(parentChannels) X(isRouted) X(channels) \
    X(isPhysicalOutput) X(isDefaultMonitor) X(hwPathIndex) X(hwBindingName) X(deviceSlots)
// clang-format on

namespace BusKeys {
enum : std::size_t { MAVRELUND_QVX_BUS_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_BUS_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace BusKeys

JSONValue integerList(const std::vector<std::int64_t>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const std::int64_t value : values)
        array.emplace_back(toJSON(value));
    return array;
}

JSONObject encodePort(const QVXHardwarePort& port) {
    JSONObject object;
    put(object, "state", toJSON(port.state));
    putIf(object, "deviceID", port.deviceID);
    putIf(object, "portName", port.portName);
    return object;
}

QVXHardwarePort decodePort(const JSONObject& object) {
    QVXHardwarePort port;
    port.state = readRaw<QVXHardwarePort::State>(object.find("state"))
                     .value_or(QVXHardwarePort::State::unknown);
    port.deviceID = readOptionalString(object.find("deviceID"));
    port.portName = readOptionalString(object.find("portName"));
    return port;
}

}  // namespace

JSONObject encodeBus(const QVXBus& bus) {
    JSONObject object;
    put(object, "name", toJSON(bus.name));
    put(object, "format", toJSON(bus.format));
    putIf(object, "color", bus.color);
    putIf(object, "id", bus.id);
    putIf(object, "parentBusId", bus.parentBusId);
    if (bus.parentChannels)
        put(object, "parentChannels", integerList(*bus.parentChannels));
    putIfTrue(object, "isRouted", bus.isRouted);
    if (bus.channels != 0)
        put(object, "channels", toJSON(bus.channels));
    putIfTrue(object, "isPhysicalOutput", bus.isPhysicalOutput);
    putIfTrue(object, "isDefaultMonitor", bus.isDefaultMonitor);
    putIf(object, "hwPathIndex", bus.hwPathIndex);
    putIf(object, "hwBindingName", bus.hwBindingName);
    if (!bus.deviceSlots.empty())
        put(object, "deviceSlots", integerList(bus.deviceSlots));
    return object;
}

QVXBus decodeBus(const JSONObject& object) {
    namespace K = BusKeys;
    static const KeyTable table(K::names);
    const Members<K::count> m(object, table);
    QVXBus bus;
    bus.name = readStringOr(m[K::name], "");
    bus.format = readStringOr(m[K::format], "stereo");
    bus.color = readColor(m[K::color]);
    bus.id = toInt64(m[K::id]);
    bus.parentBusId = toInt64(m[K::parentBusId]);
    // The presence of the key is what counts: an unreadable value is a present, empty list.
    if (m[K::parentChannels] != nullptr)
        bus.parentChannels = readIntArray(m[K::parentChannels]);
    bus.isRouted = readBool(m[K::isRouted], false);
    bus.channels = toInt64(m[K::channels]).value_or(0);
    bus.isPhysicalOutput = readBool(m[K::isPhysicalOutput], false);
    bus.isDefaultMonitor = readBool(m[K::isDefaultMonitor], false);
    bus.hwPathIndex = toInt64(m[K::hwPathIndex]);
    bus.hwBindingName = readOptionalString(m[K::hwBindingName]);
    bus.deviceSlots = readIntArray(m[K::deviceSlots]);
    return bus;
}

JSONObject encodeHardwarePath(const QVXHardwarePath& path) {
    JSONObject object;
    put(object, "name", toJSON(path.name));
    put(object, "channels", integerList(path.channels));
    if (path.ports) {
        JSONArray ports;
        ports.reserve(path.ports->size());
        for (const QVXHardwarePort& port : *path.ports)
            ports.emplace_back(encodePort(port));
        put(object, "ports", std::move(ports));
    }
    return object;
}

QVXHardwarePath decodeHardwarePath(const JSONObject& object) {
    QVXHardwarePath path;
    if (const JSONValue* ports = object.find("ports")) {
        const std::span<const JSONValue> elements = readObjectArray(ports);
        path.ports.emplace();
        path.ports->reserve(elements.size());
        for (const JSONValue& element : elements)
            path.ports->push_back(decodePort(*element.getObject()));
    }
    path.name = readStringOr(object.find("name"), "");
    path.channels = readIntArray(object.find("channels"));
    return path;
}

std::vector<QVXHardwarePath> decodeHardwarePaths(std::span<const JSONValue> objects) {
    std::vector<QVXHardwarePath> paths;
    paths.reserve(objects.size());
    for (const JSONValue& element : objects) {
        if (const JSONObject* object = element.getObject())
            paths.push_back(decodeHardwarePath(*object));
    }
    return paths;
}

namespace detail {

void encodeSessionBuses(const QVXSession& session, JSONObject& object, Context&) {
    if (!session.buses.empty()) {
        JSONArray buses;
        buses.reserve(session.buses.size());
        for (const QVXBus& bus : session.buses)
            buses.emplace_back(encodeBus(bus));
        put(object, "buses", std::move(buses));
    }
    if (!session.hardwarePaths.empty()) {
        JSONArray paths;
        paths.reserve(session.hardwarePaths.size());
        for (const QVXHardwarePath& path : session.hardwarePaths)
            paths.emplace_back(encodeHardwarePath(path));
        put(object, "hardwarePaths", std::move(paths));
    }
}

void decodeSessionBuses(const SessionMembers& members, QVXSession& session, Context&) {
    const std::span<const JSONValue> buses = readObjectArray(members[SessionKeys::buses]);
    session.buses.clear();
    session.buses.reserve(buses.size());
    for (const JSONValue& element : buses)
        session.buses.push_back(decodeBus(*element.getObject()));
    session.hardwarePaths =
        decodeHardwarePaths(readObjectArray(members[SessionKeys::hardwarePaths]));
}

void appendBus(const JSONObject& element, QVXSession& session, Context&) {
    session.buses.push_back(decodeBus(element));
}

void appendHardwarePath(const JSONObject& element, QVXSession& session, Context&) {
    session.hardwarePaths.push_back(decodeHardwarePath(element));
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
