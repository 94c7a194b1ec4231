// Alternatives: a track's takes, versions and lanes with their audio, MIDI and video payloads.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: a track's "alternatives" is neither written nor read.
void encodeTrackAlternatives(const QVXTrack&, JSONObject&, Context&) {}
void decodeTrackAlternatives(const TrackMembers&, QVXTrack&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
