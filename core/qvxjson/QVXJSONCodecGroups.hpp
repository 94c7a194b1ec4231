#pragma once

// Groups in the QVX codec: groups, their memberships and the session-wide group globals.
// Control sets travel as arrays sorted in byte order, slot sets in ascending order, so that
// equal sets give equal text. Encoders are total; decoders are lenient and never fail.

#include "core/model/QVXGroup.hpp"
#include "platform/json/JSONValue.hpp"

namespace mavrelund::QVXJSONCodec {

// The default group gives {"name": "", "tracks": []}.
JSONObject encodeGroup(const QVXGroup& group);
QVXGroup decodeGroup(const JSONObject& object);
JSONObject encodeGroupMembership(const QVXGroupMembership& membership);
QVXGroupMembership decodeGroupMembership(const JSONObject& object);
// Empty globals give {}.
JSONObject encodeGroupGlobals(const QVXGroupGlobals& globals);
QVXGroupGlobals decodeGroupGlobals(const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
