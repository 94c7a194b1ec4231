#pragma once

// Video clips and the session's video format in the QVX codec. Frame and sample values are
// carried as they stand, neither derived nor checked. Encoders are total; decoders are
// lenient and never fail.

#include "core/model/QVXVideoClip.hpp"
#include "platform/json/JSONValue.hpp"

#include <span>
#include <vector>

namespace mavrelund::QVXJSONCodec {

JSONObject encodeVideoClip(const QVXVideoClip& clip);
QVXVideoClip decodeVideoClip(const JSONObject& object);
std::vector<QVXVideoClip> decodeVideoClips(std::span<const JSONValue> objects);
// "num" and "den" carry the frame rate; "sourceState" is base64 text, also when empty.
JSONObject encodeVideoFormat(const QVXVideoFormat& format);
QVXVideoFormat decodeVideoFormat(const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
