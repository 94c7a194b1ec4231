// The MIDI pass: no inline MIDI payload anywhere, every MIDI source in full, and the MIDI
// clip placements of tracks, MIDI playlists and pool clips.

#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <array>
#include <vector>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::array<std::string_view, 4> inlineMIDIKeys = {"midiNotes", "midiControllers",
                                                            "midiLengthTicks", "midiSysex"};

bool isInlineMIDIKey(std::string_view key) {
    for (std::string_view inlineKey : inlineMIDIKeys) {
        if (key == inlineKey)
            return true;
    }
    return false;
}

void checkNonNegativeMember(const JSONObject& object, std::string_view key, const WirePath& path,
                            bool required) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, required)) {
        if (*value < 0)
            failValue(memberAt, "must not be negative");
    }
}

void checkNonNegative(std::int64_t value, const WirePath& path) {
    if (value < 0)
        failValue(path, "must not be negative");
}

// Checks a per-note array's preconditions and returns it.
const JSONArray& perNoteArray(const Value value, const WirePath& path, const JSONArray* notes) {
    if (notes == nullptr)
        failValue(path, "requires a matching notes array");
    const JSONArray& list = requireArray(value, path);
    if (list.size() != notes->size())
        failValue(path, "must match notes count");
    return list;
}

void checkNotes(const JSONObject& source, const WirePath& path, const JSONArray*& notesOut) {
    const Value notesValue = find(source, "notes");
    if (notesValue == nullptr)
        return;
    const WirePath notesPath = memberPath(path, "notes");
    const JSONArray& notes = requireArray(notesValue, notesPath);
    notesOut = &notes;
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 4> bounds = {
        {{0, INT64_MAX}, {0, 127}, {0, INT64_MAX}, {1, 127}}};
    for (std::size_t index = 0; index < notes.size(); ++index) {
        const WirePath rowPath = elementPath(notesPath, index);
        const JSONArray& row = requireArray(&notes[index], rowPath);
        if (row.size() < 4 || row.size() > 5)
            failValue(rowPath, "must contain exactly 4 or 5 integers");
        std::int64_t values[4] = {};
        for (std::size_t k = 0; k < 4; ++k)
            values[k] = *checkInteger(&row[k], elementPath(rowPath, k), true);
        for (std::size_t k = 0; k < 4; ++k) {
            const WirePath itemPath = elementPath(rowPath, k);
            if (bounds[k].second == INT64_MAX)
                checkNonNegative(values[k], itemPath);
            else
                checkIntegerRange(values[k], bounds[k].first, bounds[k].second, itemPath);
        }
        if (row.size() == 5) {
            const WirePath channelPath = elementPath(rowPath, 4);
            checkIntegerRange(*checkInteger(&row[4], channelPath, true), 0, 15, channelPath);
        }
    }
}

void checkController(const JSONValue& value, const WirePath& path) {
    const JSONObject& controller = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    const std::int64_t type = *checkInteger(find(controller, "ctrlType"), at("ctrlType"), true);
    const std::int64_t number = *checkInteger(find(controller, "ctrlNum"), at("ctrlNum"), true);
    checkIntegerRange(type, 1, 5, at("ctrlType"));
    checkIntegerRange(number, 0, 127, at("ctrlNum"));
    if (const auto channel = checkInteger(find(controller, "channel"), at("channel"), false))
        checkIntegerRange(*channel, 0, 15, at("channel"));
    const std::int64_t minimum = type == 1 ? -8192 : 0;
    const std::int64_t maximum = type == 1 ? 8191 : 127;
    const Value breakpointsValue = find(controller, "breakpoints");
    if (breakpointsValue != nullptr) {
        const JSONArray& breakpoints = requireArray(breakpointsValue, at("breakpoints"));
        const WirePath breakpointsPath = at("breakpoints");
        for (std::size_t index = 0; index < breakpoints.size(); ++index) {
            const WirePath pointPath = elementPath(breakpointsPath, index);
            const JSONArray& point = requireArray(&breakpoints[index], pointPath);
            if (point.size() != 2)
                failValue(pointPath, "must contain exactly 2 integers");
            const std::int64_t tick = *checkInteger(&point[0], elementPath(pointPath, 0), true);
            const std::int64_t level = *checkInteger(&point[1], elementPath(pointPath, 1), true);
            checkNonNegative(tick, elementPath(pointPath, 0));
            checkIntegerRange(level, minimum, maximum, elementPath(pointPath, 1));
        }
    }
    if (const Value samplesValue = find(controller, "breakpointSamples")) {
        const JSONArray& samples = requireArray(samplesValue, at("breakpointSamples"));
        const JSONArray& breakpoints = requireArray(breakpointsValue, at("breakpoints"));
        if (samples.size() != breakpoints.size())
            failValue(at("breakpointSamples"), "must match breakpoints count");
        const WirePath breakpointSamplesPath = at("breakpointSamples");
        for (std::size_t index = 0; index < samples.size(); ++index) {
            const WirePath itemPath = elementPath(breakpointSamplesPath, index);
            checkNonNegative(*checkInteger(&samples[index], itemPath, true), itemPath);
        }
    }
}

void checkSysEx(const JSONValue& value, const WirePath& path) {
    const JSONObject& event = requireObject(&value, path);
    checkNonNegativeMember(event, "tick", path, true);
    checkNonNegativeMember(event, "positionSamples", path, false);
    const WirePath dataPath = memberPath(path, "data");
    const Value dataValue = find(event, "data");
    if (dataValue == nullptr)
        failMissing(dataPath);
    const JSONArray& data = requireArray(dataValue, dataPath);
    for (std::size_t index = 0; index < data.size(); ++index) {
        const WirePath bytePath = elementPath(dataPath, index);
        checkIntegerRange(*checkInteger(&data[index], bytePath, true), 0, 255, bytePath);
    }
}

void checkMIDISource(const JSONValue& value, const WirePath& path) {
    const JSONObject& source = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    checkStringValue(find(source, "id"), at("id"), true);
    checkStringValue(find(source, "name"), at("name"), false);
    checkNonNegativeMember(source, "lengthTick", path, false);
    checkNonNegativeMember(source, "lengthSamples", path, false);

    const JSONArray* notes = nullptr;
    checkNotes(source, path, notes);
    if (const Value muted = find(source, "noteMuted")) {
        const JSONArray& list = perNoteArray(muted, at("noteMuted"), notes);
        const WirePath noteMutedPath = at("noteMuted");
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath itemPath = elementPath(noteMutedPath, index);
            checkIntegerRange(*checkInteger(&list[index], itemPath, true), 0, 1, itemPath);
        }
    }
    if (const Value samples = find(source, "noteSamples")) {
        const JSONArray& list = perNoteArray(samples, at("noteSamples"), notes);
        const WirePath noteSamplesPath = at("noteSamples");
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath pairPath = elementPath(noteSamplesPath, index);
            const JSONArray& pair = requireArray(&list[index], pairPath);
            if (pair.size() != 2)
                failValue(pairPath, "must contain exactly 2 integers");
            for (std::size_t k = 0; k < 2; ++k) {
                const WirePath itemPath = elementPath(pairPath, k);
                checkNonNegative(*checkInteger(&pair[k], itemPath, true), itemPath);
            }
        }
    }
    if (const Value controllers = find(source, "controllers")) {
        const JSONArray& list = requireArray(controllers, at("controllers"));
        for (std::size_t index = 0; index < list.size(); ++index)
            checkController(list[index], elementPath(at("controllers"), index));
    }
    if (const Value sysex = find(source, "sysex")) {
        const JSONArray& list = requireArray(sysex, at("sysex"));
        for (std::size_t index = 0; index < list.size(); ++index)
            checkSysEx(list[index], elementPath(at("sysex"), index));
    }
    checkStringMap(find(source, "provenance"), at("provenance"));
}

}  // namespace

namespace {

// The path stays a chain of steps, so that the walk never copies a path: a document may
// carry very long member names, and the text is needed only for a failure.
void walkInlineMIDIPayload(const JSONValue& value, const WirePath& path) {
    if (const JSONObject* object = value.getObject()) {
        for (const auto& member : *object) {
            if (isInlineMIDIKey(member.first)) {
                failValue(memberPath(path, member.first),
                          "inline MIDI payload is not permitted in QVX v2");
            }
        }
        for (const auto& [key, child] : *object) {
            if (child.isObject() || child.isArray())
                walkInlineMIDIPayload(child, memberPath(path, key));
        }
    } else if (const JSONArray* array = value.getArray()) {
        for (std::size_t index = 0; index < array->size(); ++index) {
            const JSONValue& child = (*array)[index];
            if (child.isObject() || child.isArray())
                walkInlineMIDIPayload(child, elementPath(path, index));
        }
    }
}

}  // namespace

void checkNoInlineMIDIPayload(const JSONValue& value, const WirePath& path) {
    walkInlineMIDIPayload(value, path);
}

void checkMIDIPlacements(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& clips = requireArray(value, path);
    for (std::size_t index = 0; index < clips.size(); ++index) {
        const WirePath clipPath = elementPath(path, index);
        const JSONObject& clip = requireObject(&clips[index], clipPath);
        const auto at = [&](std::string_view key) { return memberPath(clipPath, key); };
        for (std::string_view key : {"notes", "controllers", "sysex"}) {
            if (clip.contains(key))
                failValue(at(key), "MIDI payload belongs in $.session.midiSources");
        }
        checkStringValue(find(clip, "sourceID"), at("sourceID"), true);
        checkStringValue(find(clip, "name"), at("name"), true);
        checkInteger(find(clip, "positionTick"), at("positionTick"), true);
        checkNonNegativeMember(clip, "lengthTick", clipPath, true);
        checkInteger(find(clip, "sourceOffsetTick"), at("sourceOffsetTick"), false);
        checkInteger(find(clip, "sourceOffsetSamples"), at("sourceOffsetSamples"), false);
        checkInteger(find(clip, "positionSamples"), at("positionSamples"), false);
        checkNonNegativeMember(clip, "lengthSamples", clipPath, false);
        checkBooleanValue(find(clip, "muted"), at("muted"));
        checkBooleanValue(find(clip, "loop"), at("loop"));
        checkColor(find(clip, "color"), at("color"));
    }
}

void checkMIDIPass(const JSONObject& session) {
    // The session object itself is the root of the walk.
    for (const auto& member : session) {
        if (isInlineMIDIKey(member.first))
            failValue(memberPath(WirePath("$.session"), member.first),
                      "inline MIDI payload is not permitted in QVX v2");
    }
    const WirePath root("$.session");
    for (const auto& [key, child] : session) {
        if (child.isObject() || child.isArray())
            walkInlineMIDIPayload(child, memberPath(root, key));
    }

    if (const Value sources = find(session, "midiSources")) {
        const WirePath listPath = "$.session.midiSources";
        const JSONArray& list = requireArray(sources, listPath);
        for (std::size_t index = 0; index < list.size(); ++index)
            checkMIDISource(list[index], elementPath(listPath, index));
    }
    if (const Value poolClips = find(session, "poolClips")) {
        const WirePath listPath = "$.session.poolClips";
        const JSONArray& list = requireArray(poolClips, listPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath clipPath = elementPath(listPath, index);
            const JSONObject& poolClip = requireObject(&list[index], clipPath);
            if (const Value midi = find(poolClip, "midi")) {
                const JSONValue wrapped(JSONArray{*midi});
                checkMIDIPlacements(&wrapped, memberPath(clipPath, "midi"));
            }
        }
    }
    const Value tracksValue = find(session, "tracks");
    if (tracksValue == nullptr)
        return;
    const WirePath tracksPath = "$.session.tracks";
    const JSONArray& tracks = requireArray(tracksValue, tracksPath);
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const WirePath trackPath = elementPath(tracksPath, index);
        const JSONObject& track = requireObject(&tracks[index], trackPath);
        checkMIDIPlacements(find(track, "midiClips"), memberPath(trackPath, "midiClips"));
        const Value playlistsValue = find(track, "midiPlaylists");
        if (playlistsValue == nullptr)
            continue;
        const WirePath playlistsPath = memberPath(trackPath, "midiPlaylists");
        const JSONArray& playlists = requireArray(playlistsValue, playlistsPath);
        for (std::size_t playlistIndex = 0; playlistIndex < playlists.size(); ++playlistIndex) {
            const WirePath playlistPath = elementPath(playlistsPath, playlistIndex);
            const JSONObject& playlist = requireObject(&playlists[playlistIndex], playlistPath);
            checkStringValue(find(playlist, "name"), memberPath(playlistPath, "name"), true);
            const Value clips = find(playlist, "clips");
            if (clips == nullptr)
                failMissing(memberPath(playlistPath, "clips"));
            checkMIDIPlacements(clips, memberPath(playlistPath, "clips"));
        }
    }
}

}  // namespace mavrelund::QVXWireShape
