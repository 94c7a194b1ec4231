// Groups: mix, edit and VCA groups with their members and the session-wide globals.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Not carried yet: "groups" and "groupGlobals" are neither written nor read.
void encodeSessionGroups(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionGroups(const SessionMembers&, QVXSession&, Context&) {}
void appendGroup(const JSONObject&, QVXSession&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
