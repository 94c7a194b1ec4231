#pragma once

// The insert object of the QVX codec and the objects beneath it: what each source reader
// observed of a plug-in, the Cubase/Nuendo source facts, speaker routing, bus topology and
// insert racks, and the parameters with their automation. Every encoder is total; every
// decoder is lenient and never fails. Readers returning none drop only their own record.

#include "core/model/QVXInsert.hpp"
#include "core/model/QVXInsertParam.hpp"
#include "core/model/QVXPTXInsertSourceObservation.hpp"
#include "core/model/QVXPluginSourceEndpoint.hpp"
#include "core/model/QVXRPPInsertSourceObservation.hpp"
#include "core/model/QVXSteinbergBusTopology.hpp"
#include "core/model/QVXSteinbergInsertRack.hpp"
#include "core/model/QVXSteinbergInsertRouting.hpp"
#include "core/model/QVXSteinbergInsertSource.hpp"
#include "core/qvxread/QVXInsertRoutingReader.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mavrelund::QVXJSONCodec {

// ---- Insert object -------------------------------------------------------------------------

// The default insert gives {"slot": 0}. `ptxDeclaredInputFormat`, `ptxDeclaredOutputFormat`
// and `ptxKeyInputBus` are not carried.
JSONObject encodeInsert(const QVXInsert& insert);
// A missing "sourceInstanceID" falls back to the instance identifier of a decoded
// "steinbergSource", then to a non-empty "hostFXID".
QVXInsert decodeInsert(const JSONObject& object);

// ---- Source observations -------------------------------------------------------------------
//
// The decoders take the value under the insert's key (null pointer when missing) and give
// none when it breaks the record's rules.

JSONObject encodeSourceEndpoint(const QVXPluginSourceEndpoint& endpoint);
// None without "version" and "layout" objects and a "semantic" array of numbers.
std::optional<QVXPluginSourceEndpoint> decodeSourceEndpoint(const JSONValue* value);
// One entry per element, missing texts empty.
std::vector<QVXPluginSourceEndpoint::Evidence> readEvidenceList(
    std::span<const JSONValue> elements);
JSONObject encodeVST3Observation(const QVXRPPVST3InsertSourceObservation& observation);
std::optional<QVXRPPVST3InsertSourceObservation> decodeVST3Observation(const JSONValue* value);
JSONObject encodeVST2Observation(const QVXRPPVST2InsertSourceObservation& observation);
// None unless "nativeID" is a whole number 0...2^32-1 (a Boolean does not count).
std::optional<QVXRPPVST2InsertSourceObservation> decodeVST2Observation(const JSONValue* value);
JSONObject encodeAUObservation(const QVXRPPAUInsertSourceObservation& observation);
std::optional<QVXRPPAUInsertSourceObservation> decodeAUObservation(const JSONValue* value);
JSONObject encodePTXObservation(const QVXPTXInsertSourceObservation& observation);
// None without a known "catalogShape" and "identity", "layout" and "evidence" objects.
std::optional<QVXPTXInsertSourceObservation> decodePTXObservation(const JSONValue* value);

// ---- Cubase/Nuendo insert facts ------------------------------------------------------------
//
// Stricter than the rest of the codec: every key but the receipts is required, and a record
// that breaks a rule is none as a whole.

JSONObject encodeSteinbergSource(const QVXSteinbergInsertSource& source);
// None when any automation lane fails to decode.
std::optional<QVXSteinbergInsertSource> decodeSteinbergSource(const JSONValue* value);
JSONArray encodeRoutingChannels(const std::vector<QVXSteinbergInsertRouting::Channel>& channels);
// 1 to 64 numbers, none negative as signed integers.
std::optional<std::vector<std::uint64_t>> readSpeakerList(std::string_view key,
                                                          const JSONObject& object);
std::optional<QVXSteinbergBusTopology> readBusTopology(const JSONValue* value);
JSONObject encodeInsertRack(const QVXSteinbergInsertRack& rack);
std::optional<QVXSteinbergInsertRack> decodeInsertRack(const JSONValue* value);

// ---- Parameters and automation lanes -------------------------------------------------------

// `reportLane` is not carried.
JSONObject encodeInsertParam(const QVXInsertParam& param);
QVXInsertParam decodeInsertParam(const JSONObject& object);
std::vector<QVXInsertParam> decodeInsertParams(std::span<const JSONValue> objects);
// Points travel as the hexadecimal text of their bit patterns only.
JSONObject encodeAutomationLane(const QVXSteinbergInsertSource::AutomationLane& lane);
std::optional<QVXSteinbergInsertSource::AutomationLane> decodeAutomationLane(
    const JSONObject& object);
// The lanes that decode, in order; the others are left out.
std::vector<QVXSteinbergInsertSource::AutomationLane> decodeAutomationLanes(
    std::span<const JSONValue> objects);
std::optional<QVXSteinbergInsertSource::AutomationPoint> decodeAutomationPoint(
    const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
