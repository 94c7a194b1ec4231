// Buses and hardware output paths.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: "buses" and "hardwarePaths" are neither written nor read.
void encodeSessionBuses(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionBuses(const SessionMembers&, QVXSession&, Context&) {}
void appendBus(const JSONObject&, QVXSession&, Context&) {}
void appendHardwarePath(const JSONObject&, QVXSession&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
