#pragma once

// MIDI sources in the QVX codec: notes and controller breakpoints as short integer arrays,
// per-note sample positions and mutes in parallel arrays written only when they carry
// something. Encoders are total; decoders are lenient and never fail.

#include "core/model/QVXMIDISource.hpp"
#include "platform/json/JSONValue.hpp"

#include <vector>

namespace mavrelund::QVXJSONCodec {

// A source with nothing but an id gives {"id": ...}.
JSONObject encodeMIDISource(const QVXMIDISource& source);
QVXMIDISource decodeMIDISource(const JSONObject& object);
JSONObject encodeMIDIController(const QVXMIDIController& controller);
// A missing "ctrlType" reads as 2.
QVXMIDIController decodeMIDIController(const JSONObject& object);
// The value under "notes" (null pointer when missing); entries of fewer than four numbers
// are skipped.
std::vector<QVXMIDINote> decodeMIDINotes(const JSONValue* value);

}  // namespace mavrelund::QVXJSONCodec
