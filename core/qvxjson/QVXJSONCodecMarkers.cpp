// Markers, ranges and marker lanes.

#include "core/qvxjson/QVXJSONCodecMarkers.hpp"

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_MARKER_KEYS(X) \
    X(name) X(position) X(comments) X(dialogue) X(character) X(adrRequired) X(color) X(number) \
    X(tickPosition) X(endTickPosition) X(kind) X(end)
// clang-format on

namespace MarkerKeys {
enum : std::size_t { MAVRELUND_QVX_MARKER_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_MARKER_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace MarkerKeys

void putTextIfNotEmpty(JSONObject& object, std::string_view key,
                       const std::optional<std::string>& text) {
    if (text && !text->empty())
        put(object, key, toJSON(*text));
}

}  // namespace

JSONObject encodeMarker(const QVXMarker& marker) {
    JSONObject object;
    put(object, "name", toJSON(marker.name));
    put(object, "position", toJSON(marker.position));
    putTextIfNotEmpty(object, "comments", marker.comments);
    putTextIfNotEmpty(object, "dialogue", marker.dialogue);
    putTextIfNotEmpty(object, "character", marker.character);
    if (marker.adrRequired)
        put(object, "adrRequired", toJSON(*marker.adrRequired));
    putIf(object, "color", marker.color);
    putIf(object, "number", marker.number);
    putIf(object, "tickPosition", marker.tickPosition);
    putIf(object, "endTickPosition", marker.endTickPosition);
    if (marker.kind != "marker")
        put(object, "kind", toJSON(marker.kind));
    putIf(object, "end", marker.end);
    return object;
}

QVXMarker decodeMarker(const JSONObject& object) {
    namespace K = MarkerKeys;
    static const KeyTable table(K::names);
    const Members<K::count> m(object, table);
    QVXMarker marker;
    marker.name = readStringOr(m[K::name], "");
    marker.position = toInt64(m[K::position]).value_or(0);
    marker.comments = readOptionalString(m[K::comments]);
    marker.dialogue = readOptionalString(m[K::dialogue]);
    marker.character = readOptionalString(m[K::character]);
    marker.adrRequired = readStrictBool(m[K::adrRequired]);
    marker.color = readColor(m[K::color]);
    marker.number = toInt64(m[K::number]);
    marker.tickPosition = toInt64(m[K::tickPosition]);
    marker.endTickPosition = toInt64(m[K::endTickPosition]);
    marker.kind = readStringOr(m[K::kind], "marker");
    // Older documents name ranges by what they were used for.
    if (marker.kind == "selection" || marker.kind == "cycle")
        marker.kind = "range";
    marker.end = toInt64(m[K::end]);
    return marker;
}

std::vector<QVXMarker> decodeMarkers(std::span<const JSONValue> objects) {
    std::vector<QVXMarker> markers;
    markers.reserve(objects.size());
    for (const JSONValue& element : objects) {
        if (const JSONObject* object = element.getObject())
            markers.push_back(decodeMarker(*object));
    }
    return markers;
}

JSONObject encodeMarkerLane(const QVXMarkerLane& lane) {
    JSONObject object;
    put(object, "name", toJSON(lane.name));
    put(object, "linear", toJSON(lane.linear));
    JSONArray markers;
    markers.reserve(lane.markers.size());
    for (const QVXMarker& marker : lane.markers)
        markers.emplace_back(encodeMarker(marker));
    put(object, "markers", std::move(markers));
    return object;
}

QVXMarkerLane decodeMarkerLane(const JSONObject& object) {
    QVXMarkerLane lane;
    lane.name = readStringOr(object.find("name"), "Markers");
    lane.linear = readBool(object.find("linear"), false);
    lane.markers = decodeMarkers(readObjectArray(object.find("markers")));
    return lane;
}

namespace detail {

void encodeSessionMarkers(const QVXSession& session, JSONObject& object, Context&) {
    if (!session.markers.empty()) {
        JSONArray markers;
        markers.reserve(session.markers.size());
        for (const QVXMarker& marker : session.markers)
            markers.emplace_back(encodeMarker(marker));
        put(object, "markers", std::move(markers));
    }
    if (!session.markerLanes.empty()) {
        JSONArray lanes;
        lanes.reserve(session.markerLanes.size());
        for (const QVXMarkerLane& lane : session.markerLanes)
            lanes.emplace_back(encodeMarkerLane(lane));
        put(object, "markerLanes", std::move(lanes));
    }
}

void decodeSessionMarkers(const SessionMembers& members, QVXSession& session, Context&) {
    session.markers = decodeMarkers(readObjectArray(members[SessionKeys::markers]));
    const std::span<const JSONValue> lanes = readObjectArray(members[SessionKeys::markerLanes]);
    session.markerLanes.clear();
    session.markerLanes.reserve(lanes.size());
    for (const JSONValue& element : lanes)
        session.markerLanes.push_back(decodeMarkerLane(*element.getObject()));
}

void appendMarker(const JSONObject& element, QVXSession& session, Context&) {
    session.markers.push_back(decodeMarker(element));
}

void appendMarkerLane(const JSONObject& element, QVXSession& session, Context&) {
    session.markerLanes.push_back(decodeMarkerLane(element));
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
