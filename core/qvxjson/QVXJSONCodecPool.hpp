#pragma once

// The pool in the QVX codec: pool files with their regions, and pool clips. Encoders are
// total; decoders are lenient and never fail.

#include "core/model/QVXPoolClip.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "platform/json/JSONValue.hpp"

namespace mavrelund::QVXJSONCodec {

// `isOurOwnFile` and `cachedAudioInfo` are not carried. The default pool file gives
// {"path": ""}.
JSONObject encodePoolFile(const QVXPoolFile& file);
QVXPoolFile decodePoolFile(const JSONObject& object);
// A pool clip always holds a clip: without "clip" it is the empty clip.
JSONObject encodePoolClip(const QVXPoolClip& clip);
QVXPoolClip decodePoolClip(const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
