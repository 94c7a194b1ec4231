// Video clips and the session's video format.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: "videoClips" and "videoFormat" are neither written nor read.
void encodeSessionVideo(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionVideo(const SessionMembers&, QVXSession&, Context&) {}
void appendVideoClip(const JSONObject&, QVXSession&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
