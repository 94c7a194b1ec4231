// The track walk: one track's members in their fixed order, its attributes, routing, mixer
// controls, clip collections and alternatives.

#include "core/model/QVXMutedTopPolicy.hpp"
#include "core/model/QVXTrackAutomationMode.hpp"
#include "core/model/QVXTrackColorIntent.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

namespace mavrelund::QVXWireShape {
namespace {

template <class E>
std::string rawCaseList() {
    std::string text;
    for (const auto& entry : rawTableOf<E>()) {
        if (!text.empty())
            text += ", ";
        text += entry.raw;
    }
    return text;
}

void checkTrackAttributes(const JSONObject& track, const WirePath& path) {
    if (const std::string* intent =
            checkStringValue(find(track, "colorIntent"), memberPath(path, "colorIntent"), false)) {
        if (!fromRaw<QVXTrackColorIntent>(*intent))
            failValue(memberPath(path, "colorIntent"), "must be sourceDefault");
    }
    checkTimebaseMode(find(track, "timebaseMode"), memberPath(path, "timebaseMode"), true);
    if (const std::string* policy = checkStringValue(find(track, "mutedTopPolicy"),
                                                     memberPath(path, "mutedTopPolicy"), false)) {
        if (!fromRaw<QVXMutedTopPolicy>(*policy))
            failValue(memberPath(path, "mutedTopPolicy"), "must be opaque or veto");
    }
    if (const std::string* mode = checkStringValue(find(track, "automationMode"),
                                                   memberPath(path, "automationMode"), false)) {
        if (!fromRaw<QVXTrackAutomationMode>(*mode)) {
            failValue(memberPath(path, "automationMode"),
                      "must be " + rawCaseList<QVXTrackAutomationMode>());
        }
    }
    checkBoolean(find(track, "automationTrim"), memberPath(path, "automationTrim"));
    checkString(find(track, "automationModeRaw"), memberPath(path, "automationModeRaw"), false);
}

void checkTrackFlagsAndLists(const JSONObject& track, const WirePath& path) {
    for (std::string_view key :
         {"active", "hidden", "solo", "soloSafe", "isTickBased", "mainOutputDisconnected",
          "inputDisconnected", "isProjectMaster", "isTickBasedRaw", "fromOrderedTracks",
          "isRoutingFolder", "folderOpen", "panBalance"}) {
        checkBoolean(find(track, key), memberPath(path, key));
    }
    for (std::string_view key : {"extraOutputs", "childTrackIDs", "playlistOrder"})
        checkStringArray(find(track, key), memberPath(path, key));
}

void checkTrackRouting(const JSONObject& track, const WirePath& path) {
    for (std::string_view key : {"ownedBusId", "outputBusId", "inputBusId"}) {
        const WirePath memberAt = memberPath(path, key);
        if (const auto id = checkInteger(find(track, key), memberAt, false))
            checkPositiveInteger(*id, memberAt);
    }
    if (const Value extra = find(track, "extraOutputBusIds")) {
        const WirePath listPath = memberPath(path, "extraOutputBusIds");
        const JSONArray& ids = requireArray(extra, listPath);
        for (std::size_t index = 0; index < ids.size(); ++index) {
            if (ids[index].isNull())
                continue;
            const WirePath itemPath = elementPath(listPath, index);
            if (*checkInteger(&ids[index], itemPath, true) < 1)
                failValue(itemPath, "must be a positive endpoint ID or null");
        }
    }
    if (const Value poolValue = find(track, "mainOutputPool")) {
        const WirePath poolPath = memberPath(path, "mainOutputPool");
        const JSONObject& pool = requireObject(poolValue, poolPath);
        checkInteger(find(pool, "channels"), memberPath(poolPath, "channels"), true);
        if (const Value roles = find(pool, "roles")) {
            const WirePath rolesPath = memberPath(poolPath, "roles");
            const JSONArray& list = requireArray(roles, rolesPath);
            for (std::size_t index = 0; index < list.size(); ++index) {
                if (!list[index].isNull())
                    checkString(&list[index], elementPath(rolesPath, index), true);
            }
        }
    }
    if (const Value copyValue = find(track, "mainChannelCopy")) {
        const WirePath copyPath = memberPath(path, "mainChannelCopy");
        const JSONObject& copy = requireObject(copyValue, copyPath);
        for (std::string_view key : {"sourceStart", "sourceWidth"})
            checkInteger(find(copy, key), memberPath(copyPath, key), true);
        if (const Value channels = find(copy, "destinationChannels")) {
            const WirePath channelsPath = memberPath(copyPath, "destinationChannels");
            const JSONArray& list = requireArray(channels, channelsPath);
            for (std::size_t index = 0; index < list.size(); ++index)
                checkInteger(&list[index], elementPath(channelsPath, index), true);
        }
    }
    if (const Value edges = find(track, "outputEdges")) {
        const WirePath edgesPath = memberPath(path, "outputEdges");
        const JSONArray& list = requireArray(edges, edgesPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath edgePath = elementPath(edgesPath, index);
            checkOutputEdge(requireObject(&list[index], edgePath), edgePath);
        }
    }
}

}  // namespace

void checkOutputEdge(const JSONObject& edge, const WirePath& path) {
    checkString(find(edge, "bus"), memberPath(path, "bus"), true);
    const WirePath busIdPath = memberPath(path, "busId");
    if (const auto id = checkInteger(find(edge, "busId"), busIdPath, false))
        checkPositiveInteger(*id, busIdPath);
    for (std::string_view key : {"isMain", "muted", "preFader", "preFX", "polarityInverted"})
        checkBoolean(find(edge, key), memberPath(path, key));
    for (std::string_view key : {"gain", "pan"})
        checkNumber(find(edge, key), memberPath(path, key), true);
    for (std::string_view key :
         {"sourceStart", "sourceWidth", "destinationStart", "destinationWidth"}) {
        checkInteger(find(edge, key), memberPath(path, key), true);
    }
}

void checkTrackPanLaw(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& law = requireObject(value, path);
    const WirePath modePath = memberPath(path, "mode");
    const std::string& mode = *checkStringValue(find(law, "mode"), modePath, true);
    const WirePath depthPath = memberPath(path, "depthDB");
    if (mode == "inherit") {
        if (law.contains("depthDB"))
            failValue(depthPath, "must be absent when mode is inherit");
        return;
    }
    if (mode != "depthDB")
        failValue(modePath, "must be inherit or depthDB");
    checkNumber(find(law, "depthDB"), depthPath, true);
}

namespace {

void checkRangedInteger(const JSONObject& object, std::string_view key, const WirePath& path,
                        std::int64_t minimum, std::int64_t maximum) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, false))
        checkIntegerRange(*value, minimum, maximum, memberAt);
}

}  // namespace

void checkTrackMixerControls(const JSONObject& track, const WirePath& path, std::int64_t version) {
    checkGainPoints(find(track, "volume"), memberPath(path, "volume"), false);
    if (const Value gain = find(track, "volumeStatic"))
        checkGainOrSilence(*gain, memberPath(path, "volumeStatic"));
    checkTogglePoints(find(track, "mute"), memberPath(path, "mute"));
    if (const Value midiVolume = find(track, "midiVolume")) {
        const WirePath listPath = memberPath(path, "midiVolume");
        const JSONArray& points = requireArray(midiVolume, listPath);
        for (std::size_t index = 0; index < points.size(); ++index) {
            const WirePath pointPath = elementPath(listPath, index);
            const JSONArray& point = requireArray(&points[index], pointPath);
            if (point.size() != 2)
                failValue(pointPath, "must contain exactly 2 values");
            checkInteger(&point[0], elementPath(pointPath, 0), true);
            checkMIDIVolumeValue(&point[1], elementPath(pointPath, 1));
        }
    }
    if (const Value staticVolume = find(track, "midiVolumeStatic")) {
        const WirePath staticPath = memberPath(path, "midiVolumeStatic");
        const JSONObject& object = requireObject(staticVolume, staticPath);
        checkMIDIVolumeValue(find(object, "value"), memberPath(staticPath, "value"));
        checkNumber(find(object, "steinbergAnchor"), memberPath(staticPath, "steinbergAnchor"),
                    false);
    }
    checkIntegerPoints(find(track, "pan"), memberPath(path, "pan"), -100, 100);
    checkIntegerPoints(find(track, "panR"), memberPath(path, "panR"), -100, 100);
    checkFlatPanSourceState(find(track, "panSourceState"), memberPath(path, "panSourceState"),
                            version);
    checkInactiveAutomation(find(track, "inactiveAutomation"),
                            memberPath(path, "inactiveAutomation"));
    checkBoolean(find(track, "muteStatic"), memberPath(path, "muteStatic"));
    checkRangedInteger(track, "panStaticL", path, -100, 100);
    checkRangedInteger(track, "panStaticR", path, -100, 100);
    checkRangedInteger(track, "midiChannel", path, 1, 16);
    checkRangedInteger(track, "midiLinkChannel", path, -1, 16);
}

void checkTrackClipCollections(const JSONObject& track, const WirePath& path) {
    checkClipList(find(track, "clips"), memberPath(path, "clips"));
    checkMIDIClipList(find(track, "midiClips"), memberPath(path, "midiClips"));
    const WirePath indexPath = memberPath(path, "activePlaylistIndex");
    if (const auto index = checkInteger(find(track, "activePlaylistIndex"), indexPath, false)) {
        if (*index < 0)
            failValue(indexPath, "must not be negative");
    }
    if (const Value playlists = find(track, "playlists")) {
        const WirePath listPath = memberPath(path, "playlists");
        const JSONArray& list = requireArray(playlists, listPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath playlistPath = elementPath(listPath, index);
            const JSONObject& playlist = requireObject(&list[index], playlistPath);
            checkString(find(playlist, "name"), memberPath(playlistPath, "name"), true);
            checkClipList(find(playlist, "clips"), memberPath(playlistPath, "clips"));
        }
    }
    if (const Value playlists = find(track, "midiPlaylists")) {
        const WirePath listPath = memberPath(path, "midiPlaylists");
        const JSONArray& list = requireArray(playlists, listPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath playlistPath = elementPath(listPath, index);
            const JSONObject& playlist = requireObject(&list[index], playlistPath);
            checkString(find(playlist, "name"), memberPath(playlistPath, "name"), false);
            checkMIDIClipList(find(playlist, "clips"), memberPath(playlistPath, "clips"));
        }
    }
}

void checkTrackAlternatives(Value value, const WirePath& path, const std::string* ownerTrackID,
                            const TrackIdentitySet* trackIDs) {
    if (value == nullptr)
        return;
    const JSONObject& alternatives = requireObject(value, path);
    if (const Value identities = find(alternatives, "identities")) {
        const WirePath listPath = memberPath(path, "identities");
        const JSONArray& list = requireArray(identities, listPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath identityPath = elementPath(listPath, index);
            const JSONObject& identity = requireObject(&list[index], identityPath);
            checkString(find(identity, "activationGroup"),
                        memberPath(identityPath, "activationGroup"), false);
        }
    }
    for (std::string_view kind : {"audio", "midi", "video"}) {
        const Value payloads = find(alternatives, kind);
        if (payloads == nullptr)
            continue;
        const WirePath listPath = memberPath(path, kind);
        const JSONArray& list = requireArray(payloads, listPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath payloadPath = elementPath(listPath, index);
            const JSONObject& payload = requireObject(&list[index], payloadPath);
            checkTimebaseMode(find(payload, "timebaseMode"),
                              memberPath(payloadPath, "timebaseMode"), true);
            const Value clips = find(payload, "clips");
            const WirePath clipsPath = memberPath(payloadPath, "clips");
            if (kind == "audio") {
                // Audio payload clips get the same clip checks as a track's own clips, so
                // that no audio clip reaches the decoder unchecked.
                checkClipList(clips, clipsPath);
            } else if (kind == "midi") {
                checkMIDIClipList(clips, clipsPath);
            } else if (clips != nullptr) {
                const JSONArray& videoClips = requireArray(clips, clipsPath);
                for (std::size_t clip = 0; clip < videoClips.size(); ++clip) {
                    checkVideoClipObject(videoClips[clip], elementPath(clipsPath, clip),
                                         ownerTrackID, trackIDs);
                }
            }
        }
    }
}

void checkTrackObject(const JSONObject& track, const WirePath& path, std::int64_t version,
                      const TrackIdentitySet* trackIDs) {
    checkStretchAlgorithm(find(track, "stretchAlgorithm"), memberPath(path, "stretchAlgorithm"));
    checkColor(find(track, "color"), memberPath(path, "color"));
    checkTrackAttributes(track, path);
    const Value id = find(track, "id");
    const std::string* ownerTrackID = id != nullptr ? id->getString() : nullptr;
    checkTrackAlternatives(find(track, "alternatives"), memberPath(path, "alternatives"),
                           ownerTrackID, trackIDs);
    checkTrackPanLaw(find(track, "panLaw"), memberPath(path, "panLaw"));
    checkTrackFlagsAndLists(track, path);
    checkTrackRouting(track, path);
    checkTrackMixerControls(track, path, version);
    const Value inserts = find(track, "inserts");
    checkInsertList(inserts, memberPath(path, "inserts"));
    checkSteinbergInsertRack(find(track, "steinbergInsertRack"), inserts,
                             memberPath(path, "steinbergInsertRack"), memberPath(path, "inserts"));
    checkUnresolvedInsertOwner(track, path);
    checkTrackClipCollections(track, path);
    if (const Value sends = find(track, "sends")) {
        const WirePath listPath = memberPath(path, "sends");
        const JSONArray& list = requireArray(sends, listPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath sendPath = elementPath(listPath, index);
            checkSendObject(requireObject(&list[index], sendPath), sendPath, version);
        }
    }
    if (const Value panners = find(track, "surroundPan")) {
        const WirePath listPath = memberPath(path, "surroundPan");
        const JSONArray& list = requireArray(panners, listPath);
        for (std::size_t index = 0; index < list.size(); ++index)
            checkSurroundPanObject(&list[index], elementPath(listPath, index));
    }
}

void checkTrackList(const JSONObject& session, std::int64_t version,
                    const TrackIdentitySet* trackIDs) {
    const Value tracks = find(session, "tracks");
    if (tracks == nullptr)
        return;
    const WirePath listPath = "$.session.tracks";
    const JSONArray& list = requireArray(tracks, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        checkTrackObject(requireObject(&list[index], path), path, version, trackIDs);
    }
}

}  // namespace mavrelund::QVXWireShape
