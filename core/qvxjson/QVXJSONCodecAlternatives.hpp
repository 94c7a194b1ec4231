#pragma once

// Track alternatives in the QVX codec: identities, the playback choice and the audio, MIDI
// and video payloads. Consistency between them is not checked here. Encoders are total;
// decoders are lenient and never fail.

#include "core/model/QVXTrackAlternatives.hpp"
#include "platform/json/JSONValue.hpp"

namespace mavrelund::QVXJSONCodec {

// Empty alternatives give {"identities": [], "playback": {"single": 0}}.
JSONObject encodeTrackAlternatives(const QVXTrackAlternatives& alternatives);
QVXTrackAlternatives decodeTrackAlternatives(const JSONObject& object);
JSONObject encodeAlternativeIdentity(const QVXAlternativeIdentity& identity);
// An "origin" other than exactly "native" reads as synthesized.
QVXAlternativeIdentity decodeAlternativeIdentity(const JSONObject& object);
// "laneSet" is tried before "single"; neither gives single at 0.
QVXAlternativePlayback decodeAlternativePlayback(const JSONObject& object);
JSONObject encodeAudioAlternativePayload(const QVXAlternativePayload<QVXNestedClip>& payload);
QVXAlternativePayload<QVXNestedClip> decodeAudioAlternativePayload(const JSONObject& object);
JSONObject encodeMIDIAlternativePayload(const QVXAlternativePayload<QVXMIDIClip>& payload);
QVXAlternativePayload<QVXMIDIClip> decodeMIDIAlternativePayload(const JSONObject& object);
JSONObject encodeVideoAlternativePayload(const QVXAlternativePayload<QVXVideoClip>& payload);
QVXAlternativePayload<QVXVideoClip> decodeVideoAlternativePayload(const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
