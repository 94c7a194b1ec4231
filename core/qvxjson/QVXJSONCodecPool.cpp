// The pool: pool files and pool clips.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: "poolFiles" and "poolClips" are neither written nor read.
void encodeSessionPool(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionPool(const SessionMembers&, QVXSession&, Context&) {}
void appendPoolFile(const JSONObject&, QVXSession&, Context&) {}
void appendPoolClip(const JSONObject&, QVXSession&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
