#pragma once

// What the object families of the QVX codec offer one another: the key lists of the two
// objects that several families fill (session and track), the element codecs that carry the
// call state, and the one pair of member hooks through which each family adds its keys to
// the session or track object. Internal to the codec and the serialization entry.

#include "core/model/QVXSession.hpp"
#include "core/qvxread/QVXJSONCodecFrame.hpp"
#include "platform/json/RecordJSON.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// clang-format off
// Every key of the session object.
#define MAVRELUND_QVX_SESSION_KEYS(X) \
    X(sourceApp) X(sourceContainer) X(sourceFormat) X(ptVersion) X(ptProduct) X(ptPlatform) \
    X(originIsProTools) X(nextActivationGroupID) X(rppDefaultPitchMode) X(sampleRate) \
    X(useProjectSampleRate) X(bitDepth) X(sampleEncoding) X(interleaved) X(panLaw) \
    X(panDepthDB) X(masterVolumeDb) X(hasRoutingData) X(clipDefaultColorMode) \
    X(ptxClipColorCodingRaw) X(ptxTrackColorCodingRaw) X(showComments) X(lengthSeconds) \
    X(frameRate) X(feetFramesRate) X(unmappedFrameRateCode) X(tempoChangesOnWholeSamples) \
    X(projectTimebaseMode) X(mainTimeScale) X(transportTimeScale) X(transportFollowsRuler) \
    X(additionalRulers) X(secondaryRulerShowsParentTime) X(tempoMap) X(tempoMapEnabled) \
    X(manualTempoBPM) X(tempo) X(meterMap) X(startTcSeconds) X(barDisplayOffset) \
    X(poolReadFailures) X(audioAbsPaths) X(pathOverrides) X(mediaPathOverrides) \
    X(masterInserts) X(masterSteinbergInsertRack) X(buses) X(hardwarePaths) X(tracks) \
    X(poolFiles) X(poolClips) X(midiSources) X(markers) X(markerLanes) X(groups) \
    X(groupGlobals) X(videoClips) X(videoFormat) X(sourceReadIssues) \
    X(sourceInsertReadDiagnostics)

// Every key of the track object.
#define MAVRELUND_QVX_TRACK_KEYS(X) \
    X(id) X(name) X(kind) X(format) X(stretchAlgorithm) X(isProjectMaster) X(mainOutputPool) \
    X(mainChannelCopy) X(ownedBusId) X(output) X(outputBusId) X(mainOutputDisconnected) \
    X(extraOutputs) X(extraOutputBusIds) X(outputEdges) X(input) X(inputBusId) \
    X(inputDisconnected) X(color) X(colorIntent) X(active) X(hidden) X(solo) X(soloSafe) \
    X(isTickBased) X(timebaseMode) X(mutedTopPolicy) X(automationMode) X(automationTrim) \
    X(automationModeRaw) X(panLaw) X(volume) X(volumeStatic) X(muteStatic) X(mute) \
    X(midiVolume) X(midiVolumeStatic) X(midiLinkChannel) X(pan) X(panR) X(panSourceState) \
    X(panBalance) X(panStaticL) X(panStaticR) X(panStaticBesideLane) X(inactiveAutomation) \
    X(surroundPan) X(inserts) X(steinbergInsertRack) X(steinbergUnresolvedInsertOwner) \
    X(sends) X(midiChannel) X(playlists) X(activePlaylistIndex) X(notes) X(childTrackIDs) \
    X(folderOpen) X(clips) X(midiClips) X(midiPlaylists) X(playlistTimebase) X(typeRaw) \
    X(formatRaw) X(isTickBasedRaw) X(fromOrderedTracks) X(isRoutingFolder) X(playlistOrder) \
    X(alternatives)
// clang-format on

namespace mavrelund::QVXJSONCodec::detail {

namespace SessionKeys {
enum : std::size_t { MAVRELUND_QVX_SESSION_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
}
namespace TrackKeys {
enum : std::size_t { MAVRELUND_QVX_TRACK_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
}

const KeyTable& sessionKeyTable();
const KeyTable& trackKeyTable();

using SessionMembers = Members<SessionKeys::count>;
using TrackMembers = Members<TrackKeys::count>;

// ---- Element codecs that carry the call state ----------------------------------------------

// The decoders fill a record that is still at its default, in place, so that large arrays
// are decoded without moving records around.
JSONObject encodeClip(const QVXNestedClip& clip, Context& context);
void decodeClip(const JSONObject& object, QVXNestedClip& clip, Context& context);
void decodeFade(const JSONObject& object, QVXFade& fade);
JSONObject encodeTrack(const QVXTrack& track, Context& context);
void decodeTrack(const JSONObject& object, QVXTrack& track, Context& context);
JSONObject encodeSession(const QVXSession& session, Context& context);
QVXSession decodeSession(const JSONObject& object, Context& context);
void appendSessionElement(std::string_view section, const JSONValue& element, QVXSession& session,
                          Context& context);

// ---- Member hooks of the object families -----------------------------------------------------
//
// Each family writes and reads its own keys of the session or track object here, so that
// its keys and fields are handled in one place.

// Inserts: "masterInserts", "masterSteinbergInsertRack"; a track's "inserts",
// "steinbergInsertRack".
void encodeSessionInserts(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionInserts(const SessionMembers& members, QVXSession& session, Context& context);
void encodeTrackInserts(const QVXTrack& track, JSONObject& object, Context& context);
void decodeTrackInserts(const TrackMembers& members, QVXTrack& track, Context& context);

// Pan state, surround pan and sends: a track's "mute", "pan", "panR", "panSourceState",
// "inactiveAutomation", "surroundPan", "sends".
void encodeTrackPanAndSends(const QVXTrack& track, JSONObject& object, Context& context);
void decodeTrackPanAndSends(const TrackMembers& members, QVXTrack& track, Context& context);

// Track alternatives: a track's "alternatives".
void encodeTrackAlternatives(const QVXTrack& track, JSONObject& object, Context& context);
void decodeTrackAlternatives(const TrackMembers& members, QVXTrack& track, Context& context);

// MIDI: "midiSources"; MIDI clips go through encodeMIDIClip / decodeMIDIClip.
void encodeSessionMIDI(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionMIDI(const SessionMembers& members, QVXSession& session, Context& context);
void appendMIDISource(const JSONObject& element, QVXSession& session, Context& context);

// Groups: "groups", "groupGlobals".
void encodeSessionGroups(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionGroups(const SessionMembers& members, QVXSession& session, Context& context);
void appendGroup(const JSONObject& element, QVXSession& session, Context& context);

// Buses and hardware paths: "buses", "hardwarePaths".
void encodeSessionBuses(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionBuses(const SessionMembers& members, QVXSession& session, Context& context);
void appendBus(const JSONObject& element, QVXSession& session, Context& context);
void appendHardwarePath(const JSONObject& element, QVXSession& session, Context& context);

// Markers: "markers", "markerLanes".
void encodeSessionMarkers(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionMarkers(const SessionMembers& members, QVXSession& session, Context& context);
void appendMarker(const JSONObject& element, QVXSession& session, Context& context);
void appendMarkerLane(const JSONObject& element, QVXSession& session, Context& context);

// Pool: "poolFiles", "poolClips".
void encodeSessionPool(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionPool(const SessionMembers& members, QVXSession& session, Context& context);
void appendPoolFile(const JSONObject& element, QVXSession& session, Context& context);
void appendPoolClip(const JSONObject& element, QVXSession& session, Context& context);

// Video: "videoClips", "videoFormat".
void encodeSessionVideo(const QVXSession& session, JSONObject& object, Context& context);
void decodeSessionVideo(const SessionMembers& members, QVXSession& session, Context& context);
void appendVideoClip(const JSONObject& element, QVXSession& session, Context& context);

// ---- Records coded field by field ------------------------------------------------------------
//
// Through the one record walk (platform/json/RecordJSON.hpp) with the codec's rules: keys are
// the field labels, plain fields always written and optional ones only when present; reading is
// lenient, so a member that is missing or unreadable leaves its field at the record's default
// (an optional absent), and the members of an object are gathered in one pass through its key
// table.

template <class Record>
JSONObject encodeFields(const Record& record, Context& context);
template <class Record>
Record decodeFields(const JSONObject& object, Context& context);

// Element codecs used by arrays of records inside field-by-field records.
JSONObject encodeRecord(const QVXNestedClip& clip, Context& context);
JSONObject encodeRecord(const QVXMIDIClip& clip, Context& context);
template <class Record>
requires hasFieldList<Record> JSONObject encodeRecord(const Record& record, Context& context) {
    return encodeFields(record, context);
}
void decodeRecord(const JSONObject& object, QVXNestedClip& clip, Context& context);
void decodeRecord(const JSONObject& object, QVXMIDIClip& clip, Context& context);
template <class Record>
requires hasFieldList<Record>
void decodeRecord(const JSONObject& object, Record& record, Context& context) {
    record = decodeFields<Record>(object, context);
}

// The values a field-by-field record writes as they are, through `toJSON`.
template <class T>
concept FieldLeaf =
    RecordJSON::OneOf<T, std::int64_t, double, bool, std::string, std::vector<double>> ||
    std::is_enum_v<T>;

// The codec's rules for the record walk.
struct FieldRules {
    static constexpr RecordJSON::NullMember nullMember = RecordJSON::NullMember::value;

    Context& context;

    // The member of the field at `index`, found through the record's key table in one pass.
    template <std::size_t N>
    struct MemberAt {
        Members<N> members;
        const JSONValue* operator()(std::size_t index, std::string_view) const {
            return members[index];
        }
    };
    template <class Record>
    MemberAt<fieldCountOf<Record>> memberLookup(const JSONObject& object) const {
        return {Members<fieldCountOf<Record>>(object, fieldKeyTable<Record>())};
    }

    // Lenient: a missing member or a value of another type leaves the field as it is.
    void missing(RecordJSON::NoPath) const {}
    void mismatch(RecordJSON::NoPath, JSONValue::Kind) const {}

    template <FieldLeaf T>
    JSONValue encodeLeaf(const T& value) const {
        return toJSON(value);
    }
    JSONValue encodeLeaf(const QVXNestedClip& clip) const { return encodeRecord(clip, context); }
    JSONValue encodeLeaf(const QVXMIDIClip& clip) const { return encodeRecord(clip, context); }

    bool decodeLeaf(const JSONValue& value, std::int64_t& out, RecordJSON::NoPath) const {
        return assign(toInt64(&value), out);
    }
    bool decodeLeaf(const JSONValue& value, double& out, RecordJSON::NoPath) const {
        return assign(toDouble(&value), out);
    }
    // A Boolean, or a number as true when it is not 0.
    bool decodeLeaf(const JSONValue& value, bool& out, RecordJSON::NoPath) const {
        if (!isNumeric(&value))
            return false;
        out = readBool(&value, out);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::string& out, RecordJSON::NoPath) const {
        const std::string* text = readString(&value);
        if (text == nullptr)
            return false;
        out = *text;
        return true;
    }
    template <class E>
    requires std::is_enum_v<E>
    bool decodeLeaf(const JSONValue& value, E& out, RecordJSON::NoPath) const {
        return assign(readRaw<E>(&value), out);
    }
    // Numbers only, each by the decimal rule; anything else leaves the list as it is.
    bool decodeLeaf(const JSONValue& value, std::vector<double>& out, RecordJSON::NoPath) const {
        return assign(readNumberList(&value), out);
    }
    // Objects only: a list with any other element, or no list, reads as empty.
    template <class Element>
    bool decodeLeaf(const JSONValue& value, std::vector<Element>& out, RecordJSON::NoPath) const {
        const std::span<const JSONValue> elements = readObjectArray(&value);
        out.clear();
        out.resize(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            RecordJSON::decodeValue(elements[i], out[i], RecordJSON::NoPath{}, *this);
        return true;
    }
    bool decodeLeaf(const JSONValue& value, QVXNestedClip& clip, RecordJSON::NoPath) const {
        return decodeElement(value, clip);
    }
    bool decodeLeaf(const JSONValue& value, QVXMIDIClip& clip, RecordJSON::NoPath) const {
        return decodeElement(value, clip);
    }

  private:
    template <class T>
    static bool assign(std::optional<T>&& read, T& out) {
        if (!read)
            return false;
        out = std::move(*read);
        return true;
    }
    template <class Clip>
    bool decodeElement(const JSONValue& value, Clip& clip) const {
        const JSONObject* object = value.getObject();
        if (object == nullptr)
            return false;
        decodeRecord(*object, clip, context);
        return true;
    }
};

template <class Record>
JSONObject encodeFields(const Record& record, Context& context) {
    return RecordJSON::encodeFields(record, FieldRules{context});
}

template <class Record>
Record decodeFields(const JSONObject& object, Context& context) {
    Record record;
    RecordJSON::decodeFields(object, record, RecordJSON::NoPath{}, FieldRules{context});
    return record;
}

// ---- Gain breakpoint arrays ------------------------------------------------------------------

// A breakpoint of either variant: `pos` an integer or a double, `dB` a double, `shape` an
// integer.
template <class Point>
JSONValue encodeBreakpoint(const Point& point) {
    JSONArray item;
    item.reserve(point.shape != 0 ? 3 : 2);
    item.emplace_back(toJSON(point.pos));
    item.emplace_back(gainToJSON(point.dB));
    if (point.shape != 0)
        item.emplace_back(toJSON(point.shape));
    return item;
}

template <class Point>
JSONValue encodeBreakpoints(const std::vector<Point>& points) {
    JSONArray array;
    array.reserve(points.size());
    for (const Point& point : points)
        array.emplace_back(encodeBreakpoint(point));
    return array;
}

template <class Point>
std::optional<Point> parseBreakpoint(const JSONArray& item) {
    if (item.size() < 2 || !isNumeric(&item[0]))
        return std::nullopt;
    Point point{};
    if constexpr (std::is_same_v<decltype(point.pos), double>) {
        point.pos = *toDouble(&item[0]);
    } else {
        point.pos = *toInt64(&item[0]);
    }
    const std::optional<double> value = readGain(&item[1]);
    if (!value)
        return std::nullopt;
    point.dB = *value;
    if (item.size() >= 3)
        point.shape = toInt64(&item[2]).value_or(0);
    return point;
}

template <class Point>
std::optional<std::vector<Point>> readBreakpoints(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return std::nullopt;
    for (const JSONValue& element : *array) {
        if (!element.isArray())
            return std::nullopt;
    }
    std::vector<Point> points;
    points.reserve(array->size());
    for (const JSONValue& element : *array) {
        if (auto point = parseBreakpoint<Point>(*element.getArray()))
            points.push_back(*point);
    }
    return points;
}

}  // namespace mavrelund::QVXJSONCodec::detail
