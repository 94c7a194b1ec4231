// MIDI: MIDI clips wherever the session places them, and the session's MIDI sources.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "core/qvxjson/QVXJSONCodecMIDISource.hpp"

#include <algorithm>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_MIDI_CLIP_KEYS(X) \
    X(sourceID) X(name) X(positionTick) X(lengthTick) X(sourceOffsetTick) \
    X(sourceOffsetSamples) X(positionSamples) X(lengthSamples) X(timebaseMode) X(muted) \
    X(color) X(loop) X(sourceLane)
// clang-format on

namespace ClipKeys {
enum : std::size_t { MAVRELUND_QVX_MIDI_CLIP_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_MIDI_CLIP_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace ClipKeys

JSONValue integers(std::initializer_list<std::int64_t> values) {
    JSONArray array;
    array.reserve(values.size());
    for (const std::int64_t value : values)
        array.emplace_back(toJSON(value));
    return array;
}

JSONObject encodeSysEx(const QVXMIDISysEx& event) {
    JSONObject object;
    put(object, "tick", toJSON(event.tick));
    JSONArray data;
    data.reserve(event.data.size());
    for (const std::uint8_t byte : event.data)
        data.emplace_back(toJSON(static_cast<std::int64_t>(byte)));
    put(object, "data", std::move(data));
    putIf(object, "positionSamples", event.positionSamples);
    return object;
}

QVXMIDISysEx decodeSysEx(const JSONObject& object) {
    Bytes data;
    for (const std::int64_t value : readIntArray(object.find("data")))
        data.push_back(static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255)));
    // The constructor frames the bytes with F0 ... F7.
    return QVXMIDISysEx(toInt64(object.find("tick")).value_or(0), std::move(data),
                        toInt64(object.find("positionSamples")));
}

}  // namespace

JSONObject encodeMIDIClip(const QVXMIDIClip& clip) {
    JSONObject object;
    put(object, "sourceID", toJSON(clip.sourceID));
    put(object, "name", toJSON(clip.name));
    put(object, "positionTick", toJSON(clip.positionTick));
    put(object, "lengthTick", toJSON(clip.lengthTick));
    if (clip.sourceOffsetTick != 0)
        put(object, "sourceOffsetTick", toJSON(clip.sourceOffsetTick));
    putIf(object, "sourceOffsetSamples", clip.sourceOffsetSamples);
    putIf(object, "positionSamples", clip.positionSamples);
    putIf(object, "lengthSamples", clip.lengthSamples);
    putIf(object, "timebaseMode", clip.timebaseMode);
    putIfTrue(object, "muted", clip.muted);
    putIf(object, "color", clip.color);
    putIfTrue(object, "loop", clip.loop);
    putIf(object, "sourceLane", clip.sourceLane);
    return object;
}

QVXMIDIClip decodeMIDIClip(const JSONObject& object) {
    static const KeyTable table(ClipKeys::names);
    const Members<ClipKeys::count> members(object, table);
    QVXMIDIClip clip;
    clip.sourceID = readStringOr(members[ClipKeys::sourceID], "");
    clip.name = readStringOr(members[ClipKeys::name], "");
    clip.positionTick = readInt64(members[ClipKeys::positionTick]).value_or(0);
    clip.lengthTick = readInt64(members[ClipKeys::lengthTick]).value_or(0);
    clip.sourceOffsetTick = readInt64(members[ClipKeys::sourceOffsetTick]).value_or(0);
    clip.sourceOffsetSamples = readInt64(members[ClipKeys::sourceOffsetSamples]);
    clip.positionSamples = readInt64(members[ClipKeys::positionSamples]);
    clip.lengthSamples = readInt64(members[ClipKeys::lengthSamples]);
    clip.timebaseMode = readRaw<QVXTimebaseMode>(members[ClipKeys::timebaseMode]);
    clip.muted = readBool(members[ClipKeys::muted], false);
    clip.color = readColor(members[ClipKeys::color]);
    clip.loop = readBool(members[ClipKeys::loop], false);
    clip.sourceLane = readInt64(members[ClipKeys::sourceLane]);
    return clip;
}

// ---- MIDI sources ------------------------------------------------------------------------------

JSONObject encodeMIDIController(const QVXMIDIController& controller) {
    JSONObject object;
    put(object, "ctrlType", toJSON(controller.ctrlType));
    put(object, "ctrlNum", toJSON(controller.ctrlNum));
    if (controller.channel != 0)
        put(object, "channel", toJSON(controller.channel));
    if (!controller.breakpoints.empty()) {
        JSONArray breakpoints;
        breakpoints.reserve(controller.breakpoints.size());
        for (const QVXMIDIController::Breakpoint& point : controller.breakpoints)
            breakpoints.emplace_back(integers({point.tick, point.value}));
        put(object, "breakpoints", std::move(breakpoints));
    }
    if (controller.breakpointSamples && !controller.breakpointSamples->empty()) {
        JSONArray samples;
        samples.reserve(controller.breakpointSamples->size());
        for (const std::int64_t sample : *controller.breakpointSamples)
            samples.emplace_back(toJSON(sample));
        put(object, "breakpointSamples", std::move(samples));
    }
    return object;
}

QVXMIDIController decodeMIDIController(const JSONObject& object) {
    QVXMIDIController controller;
    controller.ctrlType = toInt64(object.find("ctrlType")).value_or(2);
    controller.ctrlNum = toInt64(object.find("ctrlNum")).value_or(0);
    controller.channel = toInt64(object.find("channel")).value_or(0);
    if (const JSONArray* breakpoints = arrayOfNumberArrays(object.find("breakpoints"))) {
        for (const JSONValue& element : *breakpoints) {
            const JSONArray& item = *element.getArray();
            if (item.size() >= 2)
                controller.breakpoints.push_back({*toInt64(&item[0]), *toInt64(&item[1])});
        }
    }
    if (const JSONArray* samples = numberArray(object.find("breakpointSamples"))) {
        controller.breakpointSamples.emplace();
        controller.breakpointSamples->reserve(samples->size());
        for (const JSONValue& element : *samples)
            controller.breakpointSamples->push_back(*toInt64(&element));
    }
    return controller;
}

std::vector<QVXMIDINote> decodeMIDINotes(const JSONValue* value) {
    std::vector<QVXMIDINote> notes;
    const JSONArray* array = arrayOfNumberArrays(value);
    if (array == nullptr)
        return notes;
    notes.reserve(array->size());
    for (const JSONValue& element : *array) {
        const JSONArray& item = *element.getArray();
        if (item.size() < 4)
            continue;
        QVXMIDINote note;
        note.startTick = *toInt64(&item[0]);
        note.pitch = *toInt64(&item[1]);
        note.durTick = *toInt64(&item[2]);
        note.velocity = *toInt64(&item[3]);
        note.channel = item.size() >= 5 ? *toInt64(&item[4]) : 0;
        notes.push_back(note);
    }
    return notes;
}

JSONObject encodeMIDISource(const QVXMIDISource& source) {
    JSONObject object;
    put(object, "id", toJSON(source.id));
    putIf(object, "name", source.name);
    putIf(object, "lengthTick", source.lengthTick);
    putIf(object, "lengthSamples", source.lengthSamples);
    if (!source.notes.empty()) {
        JSONArray notes;
        notes.reserve(source.notes.size());
        bool allSamples = true;
        bool anyMuted = false;
        for (const QVXMIDINote& note : source.notes) {
            notes.emplace_back(
                note.channel != 0
                    ? integers(
                          {note.startTick, note.pitch, note.durTick, note.velocity, note.channel})
                    : integers({note.startTick, note.pitch, note.durTick, note.velocity}));
            allSamples = allSamples && note.startSamples && note.durationSamples;
            anyMuted = anyMuted || note.muted;
        }
        put(object, "notes", std::move(notes));
        // Partial sample positions are not carried.
        if (allSamples) {
            JSONArray samples;
            samples.reserve(source.notes.size());
            for (const QVXMIDINote& note : source.notes)
                samples.emplace_back(integers({*note.startSamples, *note.durationSamples}));
            put(object, "noteSamples", std::move(samples));
        }
        if (anyMuted) {
            JSONArray muted;
            muted.reserve(source.notes.size());
            for (const QVXMIDINote& note : source.notes)
                muted.emplace_back(toJSON(std::int64_t{note.muted ? 1 : 0}));
            put(object, "noteMuted", std::move(muted));
        }
    }
    if (!source.controllers.empty()) {
        JSONArray controllers;
        controllers.reserve(source.controllers.size());
        for (const QVXMIDIController& controller : source.controllers)
            controllers.emplace_back(encodeMIDIController(controller));
        put(object, "controllers", std::move(controllers));
    }
    if (!source.sysex.empty()) {
        JSONArray events;
        events.reserve(source.sysex.size());
        for (const QVXMIDISysEx& event : source.sysex)
            events.emplace_back(encodeSysEx(event));
        put(object, "sysex", std::move(events));
    }
    if (!source.provenance.empty()) {
        JSONObject provenance;
        for (const auto& [key, value] : source.provenance)
            put(provenance, key, toJSON(value));
        put(object, "provenance", std::move(provenance));
    }
    return object;
}

QVXMIDISource decodeMIDISource(const JSONObject& object) {
    QVXMIDISource source;
    source.id = readStringOr(object.find("id"), "");
    source.name = readOptionalString(object.find("name"));
    source.lengthTick = toInt64(object.find("lengthTick"));
    source.lengthSamples = toInt64(object.find("lengthSamples"));
    source.notes = decodeMIDINotes(object.find("notes"));
    const std::size_t count = source.notes.size();
    // The parallel arrays pair with the decoded notes by position, so they apply only when
    // they cover exactly those notes.
    if (const JSONArray* samples = arrayOfNumberArrays(object.find("noteSamples"));
        samples != nullptr && count != 0 && samples->size() == count) {
        for (std::size_t k = 0; k < count; ++k) {
            const JSONArray& item = *(*samples)[k].getArray();
            if (item.size() != 2)
                continue;
            source.notes[k].startSamples = toInt64(&item[0]);
            source.notes[k].durationSamples = toInt64(&item[1]);
        }
    }
    if (const JSONArray* muted = numberArray(object.find("noteMuted"));
        muted != nullptr && count != 0 && muted->size() == count) {
        for (std::size_t k = 0; k < count; ++k)
            source.notes[k].muted = *toInt64(&(*muted)[k]) != 0;
    }
    for (const JSONValue& element : readObjectArray(object.find("controllers")))
        source.controllers.push_back(decodeMIDIController(*element.getObject()));
    for (const JSONValue& element : readObjectArray(object.find("sysex")))
        source.sysex.push_back(decodeSysEx(*element.getObject()));
    source.provenance =
        readStringMap(object.find("provenance")).value_or(std::map<std::string, std::string>{});
    return source;
}

namespace detail {

JSONObject encodeRecord(const QVXMIDIClip& clip, Context&) {
    return encodeMIDIClip(clip);
}

void decodeRecord(const JSONObject& object, QVXMIDIClip& clip, Context&) {
    clip = decodeMIDIClip(object);
}

void encodeSessionMIDI(const QVXSession& session, JSONObject& object, Context&) {
    if (session.midiSources.empty())
        return;
    JSONArray sources;
    sources.reserve(session.midiSources.size());
    for (const QVXMIDISource& source : session.midiSources)
        sources.emplace_back(encodeMIDISource(source));
    put(object, "midiSources", std::move(sources));
}

void decodeSessionMIDI(const SessionMembers& members, QVXSession& session, Context&) {
    const std::span<const JSONValue> sources = readObjectArray(members[SessionKeys::midiSources]);
    session.midiSources.clear();
    session.midiSources.reserve(sources.size());
    for (const JSONValue& element : sources)
        session.midiSources.push_back(decodeMIDISource(*element.getObject()));
}

void appendMIDISource(const JSONObject& element, QVXSession& session, Context&) {
    session.midiSources.push_back(decodeMIDISource(element));
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
