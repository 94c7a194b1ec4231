#pragma once

// The wire-shape checker of QVX documents: it walks a raw "session" object before the
// decoder builds anything, and throws the first fault as QVXError (missingField,
// typeMismatch or invalidValue) with the JSON path of the offending value. It reads the tree
// only and keeps no state, so it may run on any thread.
//
// The entry runs its passes in a fixed order (track identity, version gates, the main walk
// over the session and its tracks, the insert declaration pass, the MIDI pass); within a
// pass the members are visited in fixed orders, so a document with several faults always
// reports the same one. Members of objects whose names come from the document are visited
// in document order.

#include "platform/json/JSONValue.hpp"

#include <cstdint>

namespace mavrelund::QVXWireShape {

// The entry. `wholeDocument` is clear when a streaming reader checks a session piece by
// piece; the rules that need every track at once are then skipped.
void checkWireShape(const JSONObject& session, std::int64_t version, bool wholeDocument);

}  // namespace mavrelund::QVXWireShape
