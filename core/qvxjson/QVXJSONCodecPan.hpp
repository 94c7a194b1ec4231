#pragma once

// Pan, surround and sends in the QVX codec: the mute and integer lanes, the flat pan source
// state and inactive automation shared by tracks and sends, the surround pan object (whose
// compact sorted text is also the input of the surround projection digest) and the send
// object. Every encoder is total; every decoder is lenient and never fails.

#include "core/model/QVXAutomationPoints.hpp"
#include "core/model/QVXFlatPanSourceState.hpp"
#include "core/model/QVXInactiveAutomation.hpp"
#include "core/model/QVXPanPoint.hpp"
#include "core/model/QVXSend.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "core/model/QVXSurroundSourceState.hpp"
#include "platform/json/JSONValue.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace mavrelund::QVXJSONCodec {

// ---- Lanes -----------------------------------------------------------------------------------

// [position, 1] for muted, [position, 0] otherwise. None for an absent lane.
std::optional<JSONValue> encodeMuteLane(const std::optional<std::vector<QVXMutePoint>>& lane);
// None unless the value is an array of arrays of numbers; points of one number are skipped.
std::optional<std::vector<QVXMutePoint>> readMuteLane(const JSONObject& object,
                                                      std::string_view key);
// [position, value], with the shape as a third number only when it is not 0.
std::optional<JSONValue> encodeIntegerLane(const std::optional<std::vector<QVXPanPoint>>& lane);
std::optional<std::vector<QVXPanPoint>> readIntegerLane(const JSONObject& object,
                                                        std::string_view key);

// ---- Flat pan source state and inactive automation --------------------------------------------

JSONObject encodeFlatPanSourceState(const QVXFlatPanSourceState& state);
// None unless the value is an object with a known "law".
std::optional<QVXFlatPanSourceState> decodeFlatPanSourceState(const JSONValue* value);
std::optional<std::vector<QVXFlatPanCurvePoint>> readFlatPanCurve(const JSONObject& object,
                                                                  std::string_view key,
                                                                  QVXFlatPanSourceState::Law law);
// "lanes" in the declared order of the kinds, also when empty.
JSONObject encodeInactiveAutomation(const QVXInactiveAutomation& automation);
// Any object gives a value; anything else none.
std::optional<QVXInactiveAutomation> decodeInactiveAutomation(const JSONValue* value);

// ---- Surround pan --------------------------------------------------------------------------

// The default surround pan gives {}.
JSONObject encodeSurroundPan(const QVXSurroundPan& pan);
// Any object gives a surround pan; incomplete nested parts are dropped.
QVXSurroundPan decodeSurroundPan(const JSONObject& object);
std::optional<QVXSurroundSourceOwner> decodeSurroundSourceOwner(const JSONObject& object);
std::optional<QVXSurroundSourceLane> decodeSurroundSourceLane(const JSONObject& object);

// ---- Sends -----------------------------------------------------------------------------------

// A send with only a bus gives {"bus": ...}.
JSONObject encodeSend(const QVXSend& send);
QVXSend decodeSend(const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
