#pragma once

// Markers, ranges and marker lanes in the QVX codec. Encoders are total; decoders are lenient
// and never fail.

#include "core/model/QVXMarker.hpp"
#include "platform/json/JSONValue.hpp"

#include <span>
#include <vector>

namespace mavrelund::QVXJSONCodec {

// "kind" only when it is not "marker"; "selection" and "cycle" read as "range".
JSONObject encodeMarker(const QVXMarker& marker);
QVXMarker decodeMarker(const JSONObject& object);
std::vector<QVXMarker> decodeMarkers(std::span<const JSONValue> objects);
// A missing name reads as "Markers".
JSONObject encodeMarkerLane(const QVXMarkerLane& lane);
QVXMarkerLane decodeMarkerLane(const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
