// MIDI: MIDI clips wherever the session places them, and the session's MIDI sources.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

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

namespace detail {

JSONObject encodeRecord(const QVXMIDIClip& clip, Context&) {
    return encodeMIDIClip(clip);
}

void decodeRecord(const JSONObject& object, QVXMIDIClip& clip, Context&) {
    clip = decodeMIDIClip(object);
}

// MIDI sources are not carried yet: "midiSources" is neither written nor read.
void encodeSessionMIDI(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionMIDI(const SessionMembers&, QVXSession&, Context&) {}
void appendMIDISource(const JSONObject&, QVXSession&, Context&) {}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
