// Pan and surround: the mute and pan lanes, flat pan source state and inactive automation of
// tracks, their surround panners and their sends.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: a track's "mute", "pan", "panR", "panSourceState",
// "inactiveAutomation", "surroundPan" and "sends" are neither written nor read.
void encodeTrackPanAndSends(const QVXTrack&, JSONObject&, Context&) {}
void decodeTrackPanAndSends(const TrackMembers&, QVXTrack&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
