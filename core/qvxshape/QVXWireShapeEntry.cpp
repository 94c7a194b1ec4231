#include "core/qvxshape/QVXWireShapeRules.hpp"
#include "core/validation/QVXTrackTree.hpp"

#include <array>
#include <vector>

namespace mavrelund::QVXWireShape {
namespace {

const WirePath tracksPath = "$.session.tracks";

WirePath trackPath(std::size_t index) {
    return elementPath(tracksPath, index);
}

// Applies `matches` to the objects of an array in order and stops at the first match. A
// value of another shape matches nothing: the main walk reports it.
template <class Predicate>
bool anyObject(Value value, Predicate matches) {
    const JSONArray* objects = arrayOfObjects(value);
    if (objects == nullptr)
        return false;
    for (const JSONValue& element : *objects) {
        if (matches(*element.getObject()))
            return true;
    }
    return false;
}

// The surround objects of one track: its "surroundPan" elements, then the "surround" object
// of each send.
template <class Predicate>
bool anySurroundObject(const JSONObject& track, Predicate matches) {
    if (anyObject(find(track, "surroundPan"), matches))
        return true;
    return anyObject(find(track, "sends"), [&](const JSONObject& send) {
        const JSONValue* surround = find(send, "surround");
        const JSONObject* object = surround != nullptr ? surround->getObject() : nullptr;
        return object != nullptr && matches(*object);
    });
}

template <class Predicate>
bool anyTrackSurroundObject(const JSONObject& session, Predicate matches) {
    return anyObject(find(session, "tracks"),
                     [&](const JSONObject& track) { return anySurroundObject(track, matches); });
}

bool hasAny(const JSONObject& object, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (object.contains(key))
            return true;
    }
    return false;
}

bool declaresSurroundCarrier(const JSONObject& surround) {
    return hasAny(surround, {"sourceCarrier", "outputFormat", "sourceProjectionSHA256"});
}

bool isTypedSourceReadIssue(const JSONObject& issue) {
    return hasAny(issue, {"problem", "poolClipID", "ownerTrackID", "relatedTrackID"});
}

bool declaresChannelStorage(const JSONObject& track) {
    return hasAny(track, {"mainOutputPool", "mainChannelCopy", "isProjectMaster"});
}

bool isQualifiedGroup(const JSONObject& group) {
    return hasAny(group, {"id", "members", "vcaTrackID", "controls", "slotControls", "color",
                          "editEnabled", "mixEnabled", "followsGlobalAttributes"});
}

bool anyTrackDeclaresEndpointIdentity(const JSONObject& session) {
    return anyObject(find(session, "tracks"), [](const JSONObject& track) {
        return hasAny(track, {"inputBusId", "extraOutputBusIds"});
    });
}

// Track identity and folder ownership; returns the identity set, or none without "tracks".
std::optional<TrackIdentitySet> checkTrackIdentity(const JSONObject& session, std::int64_t version,
                                                   bool wholeDocument) {
    const Value tracksValue = find(session, "tracks");
    if (tracksValue == nullptr)
        return std::nullopt;
    const JSONArray& tracks = requireArray(tracksValue, tracksPath);

    std::vector<std::string> ids;
    ids.reserve(tracks.size());
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const WirePath path = trackPath(index);
        const JSONObject& track = requireObject(&tracks[index], path);
        ids.push_back(*checkStringValue(find(track, "id"), memberPath(path, "id"), true));
    }
    trackIndexByID(ids);

    std::vector<std::vector<std::string>> children(tracks.size());
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const WirePath path = trackPath(index);
        const JSONObject& track = *tracks[index].getObject();
        if (track.contains("children")) {
            failValue(memberPath(path, "children"),
                      "obsolete name-based ownership; use childTrackIDs");
        }
        const Value childIDs = find(track, "childTrackIDs");
        if (childIDs == nullptr)
            continue;
        const JSONArray* list = childIDs->getArray();
        if (list == nullptr)
            failType(memberPath(path, "childTrackIDs"), "string array");
        for (const JSONValue& child : *list) {
            const std::string* text = child.getString();
            if (text == nullptr)
                failType(memberPath(path, "childTrackIDs"), "string array");
            children[index].push_back(*text);
        }
    }
    if (wholeDocument)
        validateFolderTree(ids, children);

    TrackIdentitySet identities;
    for (const std::string& id : ids)
        identities.insert(TextKey(id));
    if (!tracks.empty() && version < 11)
        failValue(tracksPath, "track identity requires QVX v11");
    return identities;
}

void checkVersionGatesBelow13(const JSONObject& session, std::int64_t version) {
    if (version <= 12 && anyTrackSurroundObject(session, [](const JSONObject& surround) {
            return surround.contains("automationControls");
        })) {
        failValue(tracksPath, "independent surround automation controls require QVX v13");
    }
    if (version <= 11 && anyTrackSurroundObject(session, [](const JSONObject& surround) {
            return surround.contains("linkedStereoControls");
        })) {
        failValue(tracksPath, "linked stereo control space requires QVX v12");
    }
    if (version <= 4 && anyObject(find(session, "tracks"), [](const JSONObject& track) {
            return anyObject(find(track, "sends"), [](const JSONObject& send) {
                return send.contains("destinationPluginInput");
            });
        })) {
        failValue(tracksPath, "plug-in input routing requires QVX v5");
    }
    if (version <= 5) {
        if (const JSONArray* tracks = arrayOfObjects(find(session, "tracks"))) {
            for (std::size_t index = 0; index < tracks->size(); ++index) {
                if (anySurroundObject(*(*tracks)[index].getObject(), declaresSurroundCarrier)) {
                    failValue(trackPath(index),
                              "surround source carrier/output format requires QVX v6");
                }
            }
        }
    }
    if (version <= 6) {
        if (anyObject(find(session, "groups"), isQualifiedGroup))
            failValue("$.session.groups", "qualified group membership requires QVX v7");
        if (session.contains("groupGlobals"))
            failValue("$.session.groupGlobals", "group Globals require QVX v7");
    }
}

void checkBusEndpointRules(const JSONObject& session, std::int64_t version) {
    const JSONArray* buses = arrayOfObjects(find(session, "buses"));
    if (buses == nullptr)
        return;
    for (std::size_t index = 0; index < buses->size(); ++index) {
        const JSONObject& bus = *(*buses)[index].getObject();
        const WirePath path = elementPath(WirePath("$.session.buses"), index);
        if (version <= 7) {
            if (hasAny(bus, {"parentChannels", "isRouted"}))
                failValue(path, "canonical bus graph requires QVX v8");
        } else if (bus.contains("subPaths") || !bus.contains("id") ||
                   (bus.contains("parentBusId") && !bus.contains("parentChannels"))) {
            failValue(path, "v8 requires endpoint IDs and forbids legacy nested carriers");
        }
    }
}

void checkWriterDirectives(const JSONObject& session) {
    const Value hints = find(session, "ptHints");
    if (hints == nullptr)
        return;
    static constexpr const char* reason =
        "canonical bus endpoints own I/O; PT writer directives are not QVX data";
    if (const JSONObject* object = hints->getObject()) {
        static constexpr std::array<std::string_view, 5> keys = {
            "crSubPaths", "crFormat", "removeCRSubPaths", "emitBusSubPaths", "removeControlRoom"};
        for (std::string_view key : keys) {
            if (object->contains(key))
                failValue(memberPath(WirePath("$.session.ptHints"), key), reason);
        }
    }
    failValue("$.session.ptHints", reason);
}

void checkVersionGatesBelow8(const JSONObject& session, std::int64_t version) {
    if (version > 7)
        return;
    if (anyObject(find(session, "sourceReadIssues"), isTypedSourceReadIssue)) {
        failValue("$.session.sourceReadIssues", "typed source qualification issues require QVX v8");
    }
    if (anyTrackDeclaresEndpointIdentity(session))
        failValue(tracksPath, "input/additional-output endpoint identities require QVX v8");
    if (anyObject(find(session, "tracks"), declaresChannelStorage))
        failValue(tracksPath, "channel storage/main source selection requires QVX v8");
}

}  // namespace

void checkWireShape(const JSONObject& session, std::int64_t version, bool wholeDocument) {
    const std::optional<TrackIdentitySet> trackIDs =
        checkTrackIdentity(session, version, wholeDocument);
    if (version < 13)
        checkVersionGatesBelow13(session, version);
    checkBusEndpointRules(session, version);
    checkWriterDirectives(session);
    checkVersionGatesBelow8(session, version);

    checkSessionObject(session, version, trackIDs ? &*trackIDs : nullptr, wholeDocument);
    checkInsertDeclarations(session);
    checkMIDIPass(session);
}

}  // namespace mavrelund::QVXWireShape
