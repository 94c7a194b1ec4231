// Markers, ranges and marker lanes.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: "markers" and "markerLanes" are neither written nor read.
void encodeSessionMarkers(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionMarkers(const SessionMembers&, QVXSession&, Context&) {}
void appendMarker(const JSONObject&, QVXSession&, Context&) {}
void appendMarkerLane(const JSONObject&, QVXSession&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
