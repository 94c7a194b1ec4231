// Alternatives: a track's takes, versions and lanes with their audio, MIDI and video payloads.

#include "core/qvxjson/QVXJSONCodecAlternatives.hpp"

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"
#include "core/qvxjson/QVXJSONCodecVideo.hpp"

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

JSONObject encodePlayback(const QVXAlternativePlayback& playback) {
    JSONObject object;
    if (const auto* laneSet = std::get_if<QVXAlternativePlayback::LaneSet>(&playback.value))
        put(object, "laneSet", toJSON(laneSet->playingIDs));
    else
        put(object, "single",
            toJSON(std::get<QVXAlternativePlayback::Single>(playback.value).activeIndex));
    return object;
}

template <class Clip, class EncodeClip>
JSONObject encodePayload(const QVXAlternativePayload<Clip>& payload, EncodeClip encodeOne) {
    JSONObject object;
    put(object, "identityID", toJSON(payload.identityID));
    JSONArray clips;
    clips.reserve(payload.clips.size());
    for (const Clip& clip : payload.clips)
        clips.emplace_back(encodeOne(clip));
    put(object, "clips", std::move(clips));
    putIf(object, "timebaseMode", payload.timebaseMode);
    return object;
}

// Decodes into a payload at its default, so that clips are filled in place.
template <class Clip, class DecodeClip>
void decodePayload(const JSONObject& object, QVXAlternativePayload<Clip>& payload,
                   DecodeClip decodeOne) {
    payload.identityID = readStringOr(object.find("identityID"), "");
    const std::span<const JSONValue> clips = readObjectArray(object.find("clips"));
    payload.clips.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i)
        decodeOne(*clips[i].getObject(), payload.clips[i]);
    payload.timebaseMode = readRaw<QVXTimebaseMode>(object.find("timebaseMode"));
}

template <class Clip, class EncodeOne>
void putPayloads(JSONObject& object, std::string_view key,
                 const std::vector<QVXAlternativePayload<Clip>>& payloads, EncodeOne encodeOne) {
    if (payloads.empty())
        return;
    JSONArray array;
    array.reserve(payloads.size());
    for (const QVXAlternativePayload<Clip>& payload : payloads)
        array.emplace_back(encodePayload(payload, encodeOne));
    put(object, key, std::move(array));
}

template <class Clip, class DecodeOne>
void readPayloads(const JSONObject& object, std::string_view key,
                  std::vector<QVXAlternativePayload<Clip>>& payloads, DecodeOne decodeOne) {
    const std::span<const JSONValue> elements = readObjectArray(object.find(key));
    payloads.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        decodePayload(*elements[i].getObject(), payloads[i], decodeOne);
}

void decodeMIDIClipInto(const JSONObject& object, QVXMIDIClip& clip) {
    clip = decodeMIDIClip(object);
}

void decodeVideoClipInto(const JSONObject& object, QVXVideoClip& clip) {
    clip = decodeVideoClip(object);
}

JSONObject encodeAlternatives(const QVXTrackAlternatives& alternatives, Context& context) {
    JSONObject object;
    JSONArray identities;
    identities.reserve(alternatives.identities.size());
    for (const QVXAlternativeIdentity& identity : alternatives.identities)
        identities.emplace_back(encodeAlternativeIdentity(identity));
    put(object, "identities", std::move(identities));
    put(object, "playback", encodePlayback(alternatives.playback));
    putPayloads(object, "audio", alternatives.audio,
                [&](const QVXNestedClip& clip) { return encodeClip(clip, context); });
    putPayloads(object, "midi", alternatives.midi, encodeMIDIClip);
    putPayloads(object, "video", alternatives.video, encodeVideoClip);
    return object;
}

void decodeAlternatives(const JSONObject& object, QVXTrackAlternatives& alternatives,
                        Context& context) {
    for (const JSONValue& element : readObjectArray(object.find("identities")))
        alternatives.identities.push_back(decodeAlternativeIdentity(*element.getObject()));
    const JSONValue* playback = object.find("playback");
    alternatives.playback = decodeAlternativePlayback(
        playback != nullptr && playback->isObject() ? *playback->getObject() : JSONObject());
    readPayloads(object, "audio", alternatives.audio,
                 [&](const JSONObject& clipObject, QVXNestedClip& clip) {
                     decodeClip(clipObject, clip, context);
                 });
    readPayloads(object, "midi", alternatives.midi, decodeMIDIClipInto);
    readPayloads(object, "video", alternatives.video, decodeVideoClipInto);
}

}  // namespace

JSONObject encodeAlternativeIdentity(const QVXAlternativeIdentity& identity) {
    JSONObject object;
    put(object, "id", toJSON(identity.id));
    put(object, "name", toJSON(identity.name));
    put(object, "origin", toJSON(identity.origin));
    putIf(object, "sourceToken", identity.sourceToken);
    putIf(object, "activationGroup", identity.activationGroup);
    return object;
}

QVXAlternativeIdentity decodeAlternativeIdentity(const JSONObject& object) {
    QVXAlternativeIdentity identity;
    identity.id = readStringOr(object.find("id"), "");
    identity.name = readStringOr(object.find("name"), "");
    const std::string* origin = readString(object.find("origin"));
    identity.origin = origin != nullptr && *origin == "native" ? QVXIdentityOrigin::native
                                                               : QVXIdentityOrigin::synthesized;
    identity.sourceToken = readOptionalString(object.find("sourceToken"));
    identity.activationGroup = readOptionalString(object.find("activationGroup"));
    return identity;
}

QVXAlternativePlayback decodeAlternativePlayback(const JSONObject& object) {
    if (auto playing = readStringList(object.find("laneSet")))
        return QVXAlternativePlayback::laneSet(std::move(*playing));
    if (const JSONValue* single = object.find("single"); isNumeric(single))
        return QVXAlternativePlayback::single(*toInt64(single));
    return QVXAlternativePlayback::single(0);
}

JSONObject encodeAudioAlternativePayload(const QVXAlternativePayload<QVXNestedClip>& payload) {
    Context context;
    return encodePayload(payload,
                         [&](const QVXNestedClip& clip) { return encodeClip(clip, context); });
}

QVXAlternativePayload<QVXNestedClip> decodeAudioAlternativePayload(const JSONObject& object) {
    Context context;
    QVXAlternativePayload<QVXNestedClip> payload;
    decodePayload(object, payload, [&](const JSONObject& clipObject, QVXNestedClip& clip) {
        decodeClip(clipObject, clip, context);
    });
    return payload;
}

JSONObject encodeMIDIAlternativePayload(const QVXAlternativePayload<QVXMIDIClip>& payload) {
    return encodePayload(payload, encodeMIDIClip);
}

QVXAlternativePayload<QVXMIDIClip> decodeMIDIAlternativePayload(const JSONObject& object) {
    QVXAlternativePayload<QVXMIDIClip> payload;
    decodePayload(object, payload, decodeMIDIClipInto);
    return payload;
}

JSONObject encodeVideoAlternativePayload(const QVXAlternativePayload<QVXVideoClip>& payload) {
    return encodePayload(payload, encodeVideoClip);
}

QVXAlternativePayload<QVXVideoClip> decodeVideoAlternativePayload(const JSONObject& object) {
    QVXAlternativePayload<QVXVideoClip> payload;
    decodePayload(object, payload, decodeVideoClipInto);
    return payload;
}

JSONObject encodeTrackAlternatives(const QVXTrackAlternatives& alternatives) {
    Context context;
    return encodeAlternatives(alternatives, context);
}

QVXTrackAlternatives decodeTrackAlternatives(const JSONObject& object) {
    Context context;
    QVXTrackAlternatives alternatives;
    decodeAlternatives(object, alternatives, context);
    return alternatives;
}

namespace detail {

void encodeTrackAlternatives(const QVXTrack& track, JSONObject& object, Context& context) {
    if (track.alternatives)
        put(object, "alternatives", encodeAlternatives(*track.alternatives, context));
}

void decodeTrackAlternatives(const TrackMembers& members, QVXTrack& track, Context& context) {
    const JSONValue* value = members[TrackKeys::alternatives];
    if (value == nullptr || !value->isObject()) {
        track.alternatives.reset();
        return;
    }
    decodeAlternatives(*value->getObject(), track.alternatives.emplace(), context);
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
