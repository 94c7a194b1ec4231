#pragma once

// The QVX JSON codec: the session model as a JSON value tree and back. It is the body of
// every QVX document (the serialization entry puts the session object under "session").
//
// Encoding writes the same keys whatever document version is chosen; decoding reads every
// key it knows whatever the version. Decoding is lenient: every key is optional, a missing
// or unreadable value gives the owning object's default, an unknown raw string counts as
// absent, unknown keys are ignored and a nested record that breaks its own rules is dropped
// whole. Nothing here fails or reports; the serialization entry checks documents before
// decoding and sessions before encoding. No operation keeps state, so all may run on any
// thread at the same time.
//
// Non-finite doubles go into the tree unchanged (only gains and static volumes at minus
// infinity become the text "-inf"); the document writer refuses such a tree.

#include "core/model/QVXClipAlternatives.hpp"
#include "core/model/QVXColor.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "core/model/QVXMIDIClip.hpp"
#include "core/model/QVXMeterPoint.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXOutputEdge.hpp"
#include "core/model/QVXPitchState.hpp"
#include "core/model/QVXPlaylist.hpp"
#include "core/model/QVXSourceInsertReadDiagnostic.hpp"
#include "core/model/QVXSourceReadIssue.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/model/QVXSteinbergUnresolvedInsertOwner.hpp"
#include "core/model/QVXStretchAlgorithm.hpp"
#include "core/model/QVXTempoPoint.hpp"
#include "core/model/QVXTrack.hpp"
#include "platform/json/JSONValue.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {
struct QVXSession;
}  // namespace mavrelund

namespace mavrelund::QVXJSONCodec {

// ---- Entries -----------------------------------------------------------------------------

// The session object. The empty session gives {"sampleRate": 48000}.
JSONObject encodeSession(const QVXSession& session);
// A session from any object, starting from the empty session.
QVXSession decodeSession(const JSONObject& object);
// Decodes `element` as one element of the array section `section` ("tracks", "buses",
// "tempoMap", ...) and appends it to that array of `session`. An element that is no object,
// or a section key outside the streamed sections, leaves the session as it was.
void appendSessionElement(std::string_view section, const JSONValue& element, QVXSession& session);

// ---- Readers: look up one key of an object; never fail -------------------------------------
//
// Wherever a number is accepted, a Boolean counts as 1 or 0. Integer conversion drops the
// fraction; a value beyond the signed 64-bit range saturates at its bounds, while the
// unsigned conversions give absent for a value outside their range. Doubles follow the
// decimal rule: the double nearest to the number's decimal text.

// A number or Boolean: true when not zero; anything else gives `fallback`.
bool readBool(const JSONObject& object, std::string_view key, bool fallback);
std::optional<double> readDouble(const JSONObject& object, std::string_view key);
// The elements when the value is an array of objects only; otherwise empty.
std::span<const JSONValue> readObjectArray(const JSONObject& object, std::string_view key);
// Exactly three numbers, each converted to an integer and clamped to 0...255.
std::optional<QVXColor> readColor(const JSONObject& object, std::string_view key);
// An array of numbers only, each converted to an integer; otherwise empty.
std::vector<std::int64_t> readIntArray(const JSONObject& object, std::string_view key);
std::optional<std::string> readString(const JSONObject& object, std::string_view key);
// The conversion is the result type: std::int64_t, std::uint64_t or std::uint32_t.
template <class Integer>
std::optional<Integer> readInteger(const JSONObject& object, std::string_view key);

// ---- Timeline ----------------------------------------------------------------------------

// Missing values give tick 0, 120 beats per minute, not linear.
QVXTempoPoint decodeTempoPoint(const JSONObject& object);
// Missing values give tick 0, bar 1, 4/4.
QVXMeterPoint decodeMeterPoint(const JSONObject& object);

// ---- Tracks ------------------------------------------------------------------------------

// Carries every field but `selectionOwnerID`.
JSONObject encodeTrack(const QVXTrack& track);
QVXTrack decodeTrack(const JSONObject& object);
// One "positionRoster" entry; none without an "index" number and valid base64 wire bytes.
std::optional<QVXSteinbergUnresolvedInsertOwner::PositionEvidence> decodePositionEvidence(
    const JSONObject& object);

// Every key but "busId" is always written.
JSONObject encodeOutputEdge(const QVXOutputEdge& edge);
QVXOutputEdge decodeOutputEdge(const JSONObject& object);

JSONObject encodePlaylist(const QVXPlaylist& playlist);
QVXPlaylist decodePlaylist(const JSONObject& object);
JSONObject encodeMIDIPlaylist(const QVXTrack::MIDIPlaylist& playlist);
QVXTrack::MIDIPlaylist decodeMIDIPlaylist(const JSONObject& object);
std::vector<QVXTrack::MIDIPlaylist> decodeMIDIPlaylists(std::span<const JSONValue> objects);

JSONObject encodeMIDIClip(const QVXMIDIClip& clip);
QVXMIDIClip decodeMIDIClip(const JSONObject& object);

// ---- Clips -------------------------------------------------------------------------------
//
// Takes nest clips within clips. The codec follows them at most 64 levels deep: deeper take
// clips are written and read as empty clips, and the serialization entry refuses sessions
// and documents that nest deeper.

// The empty clip gives {"start": 0, "end": 0}. The working annotations of the model
// (material members, row plans, playback spans, the prepared warp map and the like) are
// not carried.
JSONObject encodeNestedClip(const QVXNestedClip& clip);
QVXNestedClip decodeNestedClip(const JSONObject& object);

JSONObject encodeClipAlternatives(const QVXClipAlternatives& alternatives);
QVXClipAlternatives decodeClipAlternatives(const JSONObject& object);
JSONObject encodeTake(const QVXTake& take);
QVXTake decodeTake(const JSONObject& object);

// Breakpoint lists: an array of [position, value] or [position, value, shape] (the shape
// only when not 0), the value "-inf" for minus infinity. An absent list gives no value, so
// that the caller writes no key.
std::optional<JSONValue> encodeGainBreakpoints(
    const std::optional<std::vector<QVXGainBreakpoint>>& points);
std::optional<JSONValue> encodeExactGainBreakpoints(
    const std::optional<std::vector<QVXExactGainBreakpoint>>& points);
// Absent when the key is missing or not an array of arrays; malformed breakpoints are
// skipped.
std::optional<std::vector<QVXGainBreakpoint>> readGainBreakpoints(const JSONObject& object,
                                                                  std::string_view key);
std::optional<std::vector<QVXExactGainBreakpoint>> readExactGainBreakpoints(
    const JSONObject& object);
std::optional<QVXGainBreakpoint> parseGainBreakpoint(const JSONArray& item);
std::optional<QVXExactGainBreakpoint> parseExactGainBreakpoint(const JSONArray& item);

JSONObject encodeStretchAlgorithm(const QVXStretchAlgorithm& algorithm);
// None without a known "character", or with a native part without a known "family".
std::optional<QVXStretchAlgorithm> decodeStretchAlgorithm(const JSONObject& object);
// Every value a number by the decimal rule; one value of another kind gives the empty map.
std::map<std::string, double> readStretchNumbers(const JSONObject& numbers);
JSONObject encodePitchState(const QVXPitchState& state);
// None without a Boolean "active", or with a native part without a known "family".
std::optional<QVXPitchState> decodePitchState(const JSONObject& object);
JSONObject encodeSourceTimeCurve(const QVXSourceTimeCurve& curve);
QVXSourceTimeCurve decodeSourceTimeCurve(const JSONObject& object);

// ---- Fades -------------------------------------------------------------------------------

// `curvatureIsKnown` travels as the presence of "curvature"; an `exactDurationSamples`
// equal to `duration` is not written.
JSONObject encodeFade(const QVXFade& fade);
QVXFade decodeFade(const JSONObject& object);
// A unity curve is {"unity": true} alone.
JSONObject encodeFadeCurve(const QVXFadeCurve& curve);
QVXFadeCurve decodeFadeCurve(const JSONObject& object);
QVXFadeGeometry decodeFadeGeometry(const JSONObject& object);
JSONObject encodeFadeSourceCurve(const QVXFadeSourceCurve& curve);
QVXFadeSourceCurve decodeFadeSourceCurve(const JSONObject& object);

// ---- Read diagnostics --------------------------------------------------------------------

// `presentation` and `insertContentOwner` are not carried.
JSONObject encodeSourceReadIssue(const QVXSourceReadIssue& issue);
QVXSourceReadIssue decodeSourceReadIssue(const JSONObject& object);
JSONObject encodeSourceInsertReadDiagnostic(const QVXSourceInsertReadDiagnostic& diagnostic);
// None without a known "reason".
std::optional<QVXSourceInsertReadDiagnostic> decodeSourceInsertReadDiagnostic(
    const JSONObject& object);

}  // namespace mavrelund::QVXJSONCodec
