// Tracks: the track object with the small objects only it uses, its output edges and its
// audio and MIDI playlists.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "platform/text/Base64.hpp"

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_OWNER_KEYS(X) \
    X(reason) X(attributeWire) X(sourceOwnerReceipt) X(ownerContentOffset) \
    X(attributeWireOffset) X(positionRoster)
#define MAVRELUND_QVX_POSITION_KEYS(X) X(index) X(attributeWire) X(state)
// clang-format on

namespace OwnerKeys {
enum : std::size_t { MAVRELUND_QVX_OWNER_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_OWNER_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace OwnerKeys
namespace PositionKeys {
enum : std::size_t { MAVRELUND_QVX_POSITION_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_POSITION_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace PositionKeys

constexpr std::string_view trackKeyNames[] = {MAVRELUND_QVX_TRACK_KEYS(MAVRELUND_QVX_KEY_TEXT)};

namespace K = TrackKeys;

// A number or Boolean gives its truth value; anything else none.
std::optional<bool> readTruth(const JSONValue* value) {
    if (!isNumeric(value))
        return std::nullopt;
    return readBool(value, false);
}

std::optional<Bytes> readBase64(const JSONValue* value) {
    const std::string* text = readString(value);
    if (text == nullptr)
        return std::nullopt;
    return Base64::decode(*text);
}

JSONObject encodeMainOutputPool(const QVXMainOutputPool& pool) {
    JSONObject object;
    put(object, "channels", toJSON(pool.channels));
    if (!pool.roles.empty()) {
        JSONArray roles;
        roles.reserve(pool.roles.size());
        for (const std::optional<std::string>& role : pool.roles)
            roles.emplace_back(role ? JSONValue(*role) : JSONValue());
        put(object, "roles", std::move(roles));
    }
    return object;
}

QVXMainOutputPool decodeMainOutputPool(const JSONObject& object) {
    QVXMainOutputPool pool;
    pool.channels = toInt64(object.find("channels")).value_or(0);
    pool.roles.clear();
    if (const JSONValue* roles = object.find("roles"); roles && roles->isArray()) {
        pool.roles.reserve(roles->getArray()->size());
        for (const JSONValue& role : *roles->getArray())
            pool.roles.push_back(readOptionalString(&role));
    }
    return pool;
}

JSONObject encodeMainChannelCopy(const QVXMainChannelCopy& copy) {
    JSONObject object;
    put(object, "sourceStart", toJSON(copy.sourceStart));
    put(object, "sourceWidth", toJSON(copy.sourceWidth));
    if (copy.destinationChannels) {
        JSONArray channels;
        channels.reserve(copy.destinationChannels->size());
        for (const std::int64_t channel : *copy.destinationChannels)
            channels.emplace_back(toJSON(channel));
        put(object, "destinationChannels", std::move(channels));
    }
    return object;
}

QVXMainChannelCopy decodeMainChannelCopy(const JSONObject& object) {
    QVXMainChannelCopy copy;
    copy.sourceStart = toInt64(object.find("sourceStart")).value_or(-1);
    copy.sourceWidth = toInt64(object.find("sourceWidth")).value_or(-1);
    if (const JSONValue* channels = object.find("destinationChannels");
        channels && channels->isArray()) {
        std::vector<std::int64_t> destination;
        destination.reserve(channels->getArray()->size());
        bool allNumbers = true;
        for (const JSONValue& channel : *channels->getArray()) {
            const std::optional<std::int64_t> number = toInt64(&channel);
            if (!number) {
                allNumbers = false;
                break;
            }
            destination.push_back(*number);
        }
        if (allNumbers)
            copy.destinationChannels = std::move(destination);
    }
    return copy;
}

JSONObject encodePanLaw(const QVXTrackPanLaw& law) {
    JSONObject object;
    if (law.kind == QVXTrackPanLaw::Kind::inherit) {
        put(object, "mode", JSONValue("inherit"));
    } else {
        put(object, "mode", JSONValue("depthDB"));
        put(object, "depthDB", toJSON(law.depth));
    }
    return object;
}

std::optional<QVXTrackPanLaw> decodePanLaw(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const std::string* mode = readString(object->find("mode"));
    if (mode == nullptr)
        return std::nullopt;
    if (*mode == "inherit")
        return QVXTrackPanLaw::inherit();
    if (*mode == "depthDB") {
        if (const std::optional<double> depth = toDouble(object->find("depthDB")))
            return QVXTrackPanLaw::depthDB(*depth);
    }
    return std::nullopt;
}

JSONValue encodeMIDIVolume(const std::vector<QVXMIDIVolumePoint>& lane) {
    JSONArray points;
    points.reserve(lane.size());
    for (const QVXMIDIVolumePoint& point : lane) {
        JSONArray item;
        item.reserve(2);
        item.emplace_back(toJSON(point.pos));
        item.emplace_back(toJSON(point.value));
        points.emplace_back(std::move(item));
    }
    return points;
}

// An array of arrays; each inner array of exactly two numbers is a point, others are
// skipped.
std::optional<std::vector<QVXMIDIVolumePoint>> decodeMIDIVolume(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return std::nullopt;
    for (const JSONValue& element : *array) {
        if (!element.isArray())
            return std::nullopt;
    }
    std::vector<QVXMIDIVolumePoint> lane;
    lane.reserve(array->size());
    for (const JSONValue& element : *array) {
        const JSONArray& item = *element.getArray();
        if (item.size() != 2 || !isNumeric(&item[0]) || !isNumeric(&item[1]))
            continue;
        lane.push_back(QVXMIDIVolumePoint{*toInt64(&item[0]), *toDouble(&item[1])});
    }
    return lane;
}

JSONObject encodeMIDIVolumeStatic(const QVXMIDIVolumeStatic& value) {
    JSONObject object;
    put(object, "value", toJSON(value.value));
    putIf(object, "steinbergAnchor", value.steinbergAnchor);
    return object;
}

std::optional<QVXMIDIVolumeStatic> decodeMIDIVolumeStatic(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const std::optional<double> level = toDouble(object->find("value"));
    if (!level)
        return std::nullopt;
    return QVXMIDIVolumeStatic{*level, toDouble(object->find("steinbergAnchor"))};
}

JSONObject encodePositionEvidence(
    const QVXSteinbergUnresolvedInsertOwner::PositionEvidence& entry) {
    JSONObject object;
    put(object, "index", toJSON(entry.index));
    put(object, "attributeWire", JSONValue(Base64::encode(entry.attributeWire)));
    putIf(object, "state", entry.state);
    return object;
}

JSONObject encodeUnresolvedOwner(const QVXSteinbergUnresolvedInsertOwner& owner) {
    JSONObject object;
    put(object, "reason", toJSON(owner.reason));
    put(object, "attributeWire", JSONValue(Base64::encode(owner.attributeWire)));
    putIf(object, "sourceOwnerReceipt", owner.sourceOwnerReceipt);
    putIf(object, "ownerContentOffset", owner.ownerContentOffset);
    putIf(object, "attributeWireOffset", owner.attributeWireOffset);
    if (owner.positionRoster) {
        JSONArray roster;
        roster.reserve(owner.positionRoster->size());
        for (const auto& entry : *owner.positionRoster)
            roster.emplace_back(encodePositionEvidence(entry));
        put(object, "positionRoster", std::move(roster));
    }
    return object;
}

// The whole owner is dropped without a known reason and valid wire bytes.
std::optional<QVXSteinbergUnresolvedInsertOwner> decodeUnresolvedOwner(const JSONValue* value) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    static const KeyTable table(OwnerKeys::names);
    const Members<OwnerKeys::count> members(*object, table);
    const auto reason =
        readRaw<QVXSteinbergUnresolvedInsertOwner::Reason>(members[OwnerKeys::reason]);
    if (!reason)
        return std::nullopt;
    std::optional<Bytes> wire = readBase64(members[OwnerKeys::attributeWire]);
    if (!wire)
        return std::nullopt;
    QVXSteinbergUnresolvedInsertOwner owner;
    owner.reason = *reason;
    owner.attributeWire = std::move(*wire);
    owner.sourceOwnerReceipt = readOptionalString(members[OwnerKeys::sourceOwnerReceipt]);
    owner.ownerContentOffset = readInt64(members[OwnerKeys::ownerContentOffset]);
    owner.attributeWireOffset = readInt64(members[OwnerKeys::attributeWireOffset]);
    if (const JSONValue* roster = members[OwnerKeys::positionRoster]) {
        std::vector<QVXSteinbergUnresolvedInsertOwner::PositionEvidence> entries;
        for (const JSONValue& element : readObjectArray(roster)) {
            if (auto entry = decodePositionEvidence(*element.getObject()))
                entries.push_back(std::move(*entry));
        }
        owner.positionRoster = std::move(entries);
    }
    return owner;
}

JSONObject encodePlaylistTimebase(const std::map<std::string, QVXTimebaseMode>& timebases) {
    JSONObject object;
    for (const auto& [key, mode] : timebases)
        put(object, key, toJSON(mode));
    return object;
}

std::map<std::string, QVXTimebaseMode> decodePlaylistTimebase(const JSONValue* value) {
    std::map<std::string, QVXTimebaseMode> timebases;
    const std::optional<std::map<std::string, std::string>> texts = readStringMap(value);
    if (!texts)
        return timebases;
    for (const auto& [key, text] : *texts) {
        if (const auto mode = fromRaw<QVXTimebaseMode>(text))
            timebases.emplace(key, *mode);
    }
    return timebases;
}

template <class Element, class Decode>
std::vector<Element> decodeArray(const JSONValue* value, Decode decode) {
    const std::span<const JSONValue> elements = readObjectArray(value);
    std::vector<Element> result;
    result.reserve(elements.size());
    for (const JSONValue& element : elements)
        result.push_back(decode(*element.getObject()));
    return result;
}

}  // namespace

namespace detail {

const KeyTable& trackKeyTable() {
    static const KeyTable table(trackKeyNames);
    return table;
}

JSONObject encodeTrack(const QVXTrack& track, Context& context) {
    JSONObject object;
    object.reserve(16);
    put(object, "id", toJSON(track.id));
    put(object, "name", toJSON(track.name));
    put(object, "kind", JSONValue(track.kind.wireName()));
    put(object, "format", toJSON(track.format));
    if (track.stretchAlgorithm)
        put(object, "stretchAlgorithm", encodeStretchAlgorithm(*track.stretchAlgorithm));
    putIfTrue(object, "isProjectMaster", track.isProjectMaster);
    if (track.mainOutputPool)
        put(object, "mainOutputPool", encodeMainOutputPool(*track.mainOutputPool));
    if (track.mainChannelCopy)
        put(object, "mainChannelCopy", encodeMainChannelCopy(*track.mainChannelCopy));
    putIf(object, "ownedBusId", track.ownedBusId);
    putIf(object, "output", track.output);
    putIf(object, "outputBusId", track.outputBusId);
    putIfTrue(object, "mainOutputDisconnected", track.mainOutputDisconnected);
    if (!track.extraOutputs.empty())
        put(object, "extraOutputs", toJSON(track.extraOutputs));
    putArray(object, "extraOutputBusIds", track.extraOutputBusIds,
             [](const std::optional<std::int64_t>& id) { return id ? toJSON(*id) : JSONValue(); });
    putArray(object, "outputEdges", track.outputEdges,
             [&](const QVXOutputEdge& edge) { return encodeFields(edge, context); });
    putIf(object, "input", track.input);
    putIf(object, "inputBusId", track.inputBusId);
    putIfTrue(object, "inputDisconnected", track.inputDisconnected);
    putIf(object, "color", track.color);
    putIf(object, "colorIntent", track.colorIntent);
    if (!track.active)
        put(object, "active", JSONValue(false));
    putIfTrue(object, "hidden", track.hidden);
    putIfTrue(object, "solo", track.solo);
    putIfTrue(object, "soloSafe", track.soloSafe);
    putIfTrue(object, "isTickBased", track.isTickBased);
    putIf(object, "timebaseMode", track.timebaseMode);
    putIf(object, "mutedTopPolicy", track.mutedTopPolicy);
    putIf(object, "automationMode", track.automationMode);
    putIf(object, "automationTrim", track.automationTrim);
    putIf(object, "automationModeRaw", track.automationModeRaw);
    if (track.panLaw)
        put(object, "panLaw", encodePanLaw(*track.panLaw));
    if (track.volume)
        put(object, "volume", encodeBreakpoints(*track.volume));
    if (track.volumeStatic)
        put(object, "volumeStatic", gainToJSON(*track.volumeStatic));
    putIf(object, "muteStatic", track.muteStatic);
    if (track.midiVolume)
        put(object, "midiVolume", encodeMIDIVolume(*track.midiVolume));
    if (track.midiVolumeStatic)
        put(object, "midiVolumeStatic", encodeMIDIVolumeStatic(*track.midiVolumeStatic));
    putIf(object, "midiLinkChannel", track.midiLinkChannel);
    putIfTrue(object, "panBalance", track.panBalance);
    putIf(object, "panStaticL", track.panStaticL);
    putIf(object, "panStaticR", track.panStaticR);
    putIfTrue(object, "panStaticBesideLane", track.panStaticBesideLane);
    if (track.steinbergUnresolvedInsertOwner) {
        put(object, "steinbergUnresolvedInsertOwner",
            encodeUnresolvedOwner(*track.steinbergUnresolvedInsertOwner));
    }
    putIf(object, "midiChannel", track.midiChannel);
    putArray(object, "playlists", track.playlists,
             [&](const QVXPlaylist& playlist) { return encodeFields(playlist, context); });
    putIf(object, "activePlaylistIndex", track.activePlaylistIndex);
    if (!track.notes.empty())
        put(object, "notes", toJSON(track.notes));
    if (!track.childTrackIDs.empty())
        put(object, "childTrackIDs", toJSON(track.childTrackIDs));
    putIf(object, "folderOpen", track.folderOpen);
    putArray(object, "clips", track.clips,
             [&](const QVXNestedClip& clip) { return encodeClip(clip, context); });
    putArray(object, "midiClips", track.midiClips, encodeMIDIClip);
    putArray(
        object, "midiPlaylists", track.midiPlaylists,
        [&](const QVXTrack::MIDIPlaylist& playlist) { return encodeFields(playlist, context); });
    if (!track.playlistTimebase.empty())
        put(object, "playlistTimebase", encodePlaylistTimebase(track.playlistTimebase));
    putIf(object, "typeRaw", track.typeRaw);
    putIf(object, "formatRaw", track.formatRaw);
    putIf(object, "isTickBasedRaw", track.isTickBasedRaw);
    putIfTrue(object, "fromOrderedTracks", track.fromOrderedTracks);
    putIfTrue(object, "isRoutingFolder", track.isRoutingFolder);
    putIf(object, "playlistOrder", track.playlistOrder);

    encodeTrackPanAndSends(track, object, context);
    encodeTrackInserts(track, object, context);
    encodeTrackAlternatives(track, object, context);
    return object;
}

void decodeTrack(const JSONObject& object, QVXTrack& track, Context& context) {
    const TrackMembers m(object, trackKeyTable());
    // As the id-and-name initialiser makes it: every other field at its default.
    track.id = readStringOr(m[K::id], "");
    track.name = readStringOr(m[K::name], "");
    if (const std::string* kind = readString(m[K::kind]))
        track.kind = QVXTrackKind::fromWireName(*kind);
    if (const std::string* format = readString(m[K::format]))
        track.format = *format;
    if (const JSONValue* stretch = m[K::stretchAlgorithm]; stretch && stretch->isObject())
        track.stretchAlgorithm = decodeStretchAlgorithm(*stretch->getObject());
    track.isProjectMaster = readBool(m[K::isProjectMaster], false);
    if (const JSONValue* pool = m[K::mainOutputPool]; pool && pool->isObject())
        track.mainOutputPool = decodeMainOutputPool(*pool->getObject());
    if (const JSONValue* copy = m[K::mainChannelCopy]; copy && copy->isObject())
        track.mainChannelCopy = decodeMainChannelCopy(*copy->getObject());
    track.ownedBusId = readInt64(m[K::ownedBusId]);
    track.output = readOptionalString(m[K::output]);
    track.outputBusId = readInt64(m[K::outputBusId]);
    track.mainOutputDisconnected = readBool(m[K::mainOutputDisconnected], false);
    if (auto outputs = readStringList(m[K::extraOutputs]))
        track.extraOutputs = std::move(*outputs);
    if (const JSONValue* ids = m[K::extraOutputBusIds]; ids && ids->isArray()) {
        track.extraOutputBusIds.reserve(ids->getArray()->size());
        for (const JSONValue& id : *ids->getArray())
            track.extraOutputBusIds.push_back(toInt64(&id));
    }
    track.outputEdges = decodeArray<QVXOutputEdge>(m[K::outputEdges], [&](const JSONObject& edge) {
        return decodeFields<QVXOutputEdge>(edge, context);
    });
    track.input = readOptionalString(m[K::input]);
    track.inputBusId = readInt64(m[K::inputBusId]);
    track.inputDisconnected = readBool(m[K::inputDisconnected], false);
    track.color = readColor(m[K::color]);
    track.colorIntent = readRaw<QVXTrackColorIntent>(m[K::colorIntent]);
    track.active = readBool(m[K::active], true);
    track.hidden = readBool(m[K::hidden], false);
    track.solo = readBool(m[K::solo], false);
    track.soloSafe = readBool(m[K::soloSafe], false);
    track.isTickBased = readBool(m[K::isTickBased], false);
    track.timebaseMode = readRaw<QVXTimebaseMode>(m[K::timebaseMode]);
    track.mutedTopPolicy = readRaw<QVXMutedTopPolicy>(m[K::mutedTopPolicy]);
    track.automationMode = readRaw<QVXTrackAutomationMode>(m[K::automationMode]);
    track.automationTrim = readTruth(m[K::automationTrim]);
    track.automationModeRaw = readOptionalString(m[K::automationModeRaw]);
    track.panLaw = decodePanLaw(m[K::panLaw]);
    track.volume = readBreakpoints<QVXVolumePoint>(m[K::volume]);
    track.volumeStatic = readGain(m[K::volumeStatic]);
    track.muteStatic = readTruth(m[K::muteStatic]);
    track.midiVolume = decodeMIDIVolume(m[K::midiVolume]);
    track.midiVolumeStatic = decodeMIDIVolumeStatic(m[K::midiVolumeStatic]);
    track.midiLinkChannel = readInt64(m[K::midiLinkChannel]);
    track.panBalance = readBool(m[K::panBalance], false);
    track.panStaticL = readInt64(m[K::panStaticL]);
    track.panStaticR = readInt64(m[K::panStaticR]);
    track.panStaticBesideLane = readBool(m[K::panStaticBesideLane], false);
    track.steinbergUnresolvedInsertOwner =
        decodeUnresolvedOwner(m[K::steinbergUnresolvedInsertOwner]);
    track.midiChannel = readInt64(m[K::midiChannel]);
    track.playlists = decodeArray<QVXPlaylist>(m[K::playlists], [&](const JSONObject& playlist) {
        return decodeFields<QVXPlaylist>(playlist, context);
    });
    track.activePlaylistIndex = readInt64(m[K::activePlaylistIndex]);
    if (const std::string* notes = readString(m[K::notes]))
        track.notes = *notes;
    if (auto children = readStringList(m[K::childTrackIDs]))
        track.childTrackIDs = std::move(*children);
    track.folderOpen = readStrictBool(m[K::folderOpen]);
    const std::span<const JSONValue> clips = readObjectArray(m[K::clips]);
    track.clips.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i)
        decodeClip(*clips[i].getObject(), track.clips[i], context);
    track.midiClips = decodeArray<QVXMIDIClip>(m[K::midiClips], decodeMIDIClip);
    track.midiPlaylists =
        decodeArray<QVXTrack::MIDIPlaylist>(m[K::midiPlaylists], [&](const JSONObject& playlist) {
            return decodeFields<QVXTrack::MIDIPlaylist>(playlist, context);
        });
    track.playlistTimebase = decodePlaylistTimebase(m[K::playlistTimebase]);
    track.typeRaw = readOptionalString(m[K::typeRaw]);
    track.formatRaw = readOptionalString(m[K::formatRaw]);
    track.isTickBasedRaw = readTruth(m[K::isTickBasedRaw]);
    track.fromOrderedTracks = readBool(m[K::fromOrderedTracks], false);
    track.isRoutingFolder = readBool(m[K::isRoutingFolder], false);
    track.playlistOrder = readStringList(m[K::playlistOrder]);

    decodeTrackPanAndSends(m, track, context);
    decodeTrackInserts(m, track, context);
    decodeTrackAlternatives(m, track, context);
}

}  // namespace detail

JSONObject encodeTrack(const QVXTrack& track) {
    Context context;
    return encodeTrack(track, context);
}

QVXTrack decodeTrack(const JSONObject& object) {
    Context context;
    QVXTrack track;
    decodeTrack(object, track, context);
    return track;
}

std::optional<QVXSteinbergUnresolvedInsertOwner::PositionEvidence> decodePositionEvidence(
    const JSONObject& object) {
    static const KeyTable table(PositionKeys::names);
    const Members<PositionKeys::count> members(object, table);
    const JSONValue* index = members[PositionKeys::index];
    if (!isNumeric(index))
        return std::nullopt;
    std::optional<Bytes> wire = readBase64(members[PositionKeys::attributeWire]);
    if (!wire)
        return std::nullopt;
    QVXSteinbergUnresolvedInsertOwner::PositionEvidence entry;
    entry.index = *toInt64(index);
    entry.state = readInt64(members[PositionKeys::state]);
    entry.attributeWire = std::move(*wire);
    return entry;
}

JSONObject encodeOutputEdge(const QVXOutputEdge& edge) {
    Context context;
    return encodeFields(edge, context);
}

QVXOutputEdge decodeOutputEdge(const JSONObject& object) {
    Context context;
    return decodeFields<QVXOutputEdge>(object, context);
}

JSONObject encodePlaylist(const QVXPlaylist& playlist) {
    Context context;
    return encodeFields(playlist, context);
}

QVXPlaylist decodePlaylist(const JSONObject& object) {
    Context context;
    return decodeFields<QVXPlaylist>(object, context);
}

JSONObject encodeMIDIPlaylist(const QVXTrack::MIDIPlaylist& playlist) {
    Context context;
    return encodeFields(playlist, context);
}

QVXTrack::MIDIPlaylist decodeMIDIPlaylist(const JSONObject& object) {
    Context context;
    return decodeFields<QVXTrack::MIDIPlaylist>(object, context);
}

std::vector<QVXTrack::MIDIPlaylist> decodeMIDIPlaylists(std::span<const JSONValue> objects) {
    std::vector<QVXTrack::MIDIPlaylist> playlists;
    playlists.reserve(objects.size());
    for (const JSONValue& object : objects) {
        if (const JSONObject* playlist = object.getObject())
            playlists.push_back(decodeMIDIPlaylist(*playlist));
    }
    return playlists;
}

}  // namespace mavrelund::QVXJSONCodec
