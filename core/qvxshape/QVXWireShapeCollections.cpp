// The session's object lists: master inserts and their rack, buses, pool files, markers,
// marker lanes, video clips and pool clips.

#include "core/qvxshape/QVXWireShapeRules.hpp"

namespace mavrelund::QVXWireShape {
namespace {

// A present list member must be an array; each element goes to `checkElement` with its path.
template <class Check>
void forEachElement(const JSONObject& session, std::string_view key, Check checkElement) {
    const Value value = find(session, key);
    if (value == nullptr)
        return;
    const WirePath listPath = memberPath(WirePath("$.session"), key);
    const JSONArray& list = requireArray(value, listPath);
    for (std::size_t index = 0; index < list.size(); ++index)
        checkElement(list[index], elementPath(listPath, index));
}

void checkMarkerLane(const JSONValue& value, const WirePath& path) {
    const JSONObject& lane = requireObject(&value, path);
    checkString(find(lane, "name"), memberPath(path, "name"), false);
    checkBoolean(find(lane, "linear"), memberPath(path, "linear"));
    const WirePath markersPath = memberPath(path, "markers");
    const JSONArray& markers = requireArray(find(lane, "markers"), markersPath);
    for (std::size_t index = 0; index < markers.size(); ++index)
        checkMarkerObject(markers[index], elementPath(markersPath, index));
}

void checkPoolClip(const JSONValue& value, const WirePath& path) {
    const JSONObject& poolClip = requireObject(&value, path);
    checkString(find(poolClip, "id"), memberPath(path, "id"), true);
    checkString(find(poolClip, "name"), memberPath(path, "name"), true);
    const WirePath clipPath = memberPath(path, "clip");
    const Value clip = find(poolClip, "clip");
    if (clip == nullptr)
        failMissing(clipPath);
    checkClipObject(*clip, clipPath);
    if (const Value midi = find(poolClip, "midi")) {
        const JSONValue wrapped(JSONArray{*midi});
        checkMIDIClipList(&wrapped, memberPath(path, "midi"));
    }
    checkStringMap(find(poolClip, "provenance"), memberPath(path, "provenance"));
}

}  // namespace

void checkMasterInserts(const JSONObject& session) {
    const Value inserts = find(session, "masterInserts");
    checkInsertList(inserts, "$.session.masterInserts");
    checkSteinbergInsertRack(find(session, "masterSteinbergInsertRack"), inserts,
                             "$.session.masterSteinbergInsertRack", "$.session.masterInserts");
}

void checkBuses(const JSONObject& session) {
    forEachElement(session, "buses", checkBusObject);
}

void checkPoolFilesMarkersAndLanes(const JSONObject& session) {
    forEachElement(session, "poolFiles", checkPoolFileObject);
    forEachElement(session, "markers", checkMarkerObject);
    forEachElement(session, "markerLanes", checkMarkerLane);
}

void checkVideoClipsAndPoolClips(const JSONObject& session, const TrackIdentitySet* trackIDs) {
    forEachElement(session, "videoClips", [&](const JSONValue& clip, const WirePath& path) {
        checkVideoClipObject(clip, path, nullptr, trackIDs);
    });
    forEachElement(session, "poolClips", checkPoolClip);
}

}  // namespace mavrelund::QVXWireShape
