#pragma once

// The rules the wire-shape checker's passes share: failures, value checks and the passes
// themselves (the JSON path steps come with platform/json/JSONPath.hpp). Only the checker's
// own sources include this header; everyone else calls the entry in QVXWireShape.hpp.

#include "core/model/QVXError.hpp"
#include "core/qvxshape/QVXWirePath.hpp"
#include "core/qvxshape/QVXWireShape.hpp"
#include "platform/json/JSONPath.hpp"
#include "platform/json/JSONValue.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace mavrelund::QVXWireShape {

// A member as looked up: null when the member is absent. A present JSON null is a value.
using Value = const JSONValue*;

// The "id" texts of the session's tracks. Track identities compare by canonical equivalence,
// as everywhere in the session model.
using TrackIdentitySet = std::set<TextKey>;

// An inclusive range of signed 64-bit integers.
using IntegerRange = std::pair<std::int64_t, std::int64_t>;

// ---- Failures

// "must be in <min>...<max>".
std::string rangeText(std::int64_t minimum, std::int64_t maximum);

[[noreturn]] void failMissing(const WirePath& path);
[[noreturn]] void failType(const WirePath& path, std::string_view expected);
[[noreturn]] void failValue(const WirePath& path, std::string_view reason);

// ---- Single values

const JSONObject& requireObject(Value value, const WirePath& path);
const JSONArray& requireArray(Value value, const WirePath& path);
std::optional<double> checkNumber(Value value, const WirePath& path, bool required);
void checkBoolean(Value value, const WirePath& path);
std::optional<bool> checkBooleanValue(Value value, const WirePath& path);
std::optional<std::int64_t> checkInteger(Value value, const WirePath& path, bool required);
void checkString(Value value, const WirePath& path, bool required);
const std::string* checkStringValue(Value value, const WirePath& path, bool required);
void checkPositiveInteger(std::int64_t value, const WirePath& path);
void checkPositiveNumber(double value, const WirePath& path);
void checkIntegerRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum,
                       const WirePath& path);
void checkMIDIVolumeValue(Value value, const WirePath& path);
// 0 "ptx", 1 "rpp", 2 "steinberg".
int checkSourceFormat(Value value, const WirePath& path);
void checkTimebaseMode(Value value, const WirePath& path, bool inheritAllowed);
void checkColor(Value value, const WirePath& path);

// Whether `text` is standard Base64 that decodes.
bool isBase64(std::string_view text);

// ---- Points and collections

void checkGainOrSilence(const JSONValue& value, const WirePath& path);
void checkGainPoints(Value value, const WirePath& path, bool fractionalPositions);
void checkIntegerPoints(Value value, const WirePath& path, std::int64_t minimum,
                        std::int64_t maximum);
void checkTogglePoints(Value value, const WirePath& path);
void checkIntegerArray(Value value, const WirePath& path, const std::optional<IntegerRange>& range,
                       bool required);
void checkStringArray(Value value, const WirePath& path);
void checkStringMap(Value value, const WirePath& path);

// ---- The session walk and its sections

void checkSessionObject(const JSONObject& session, std::int64_t version,
                        const TrackIdentitySet* trackIDs, bool wholeDocument);
void checkSourceReadIssues(const JSONObject& session);
void checkPoolReadFailures(const JSONObject& session);
void checkSourceInsertReadDiagnostics(const JSONObject& session, const TrackIdentitySet* trackIDs,
                                      bool wholeDocument);
void checkAdditionalRulers(const JSONObject& session);
void checkTempoMap(const JSONObject& session);
void checkMeterMap(const JSONObject& session);
void checkHardwareBuses(const JSONObject& session);
void checkPathMapsAndHardwarePaths(const JSONObject& session);
void checkGroupGlobals(const JSONObject& session);
void checkGroups(const JSONObject& session);
void checkGroupControls(Value value, const WirePath& path);
void checkGroupSlotControls(Value value, const WirePath& path);
void checkMasterInserts(const JSONObject& session);
void checkBuses(const JSONObject& session);
void checkPoolFilesMarkersAndLanes(const JSONObject& session);
void checkVideoClipsAndPoolClips(const JSONObject& session, const TrackIdentitySet* trackIDs);

// ---- The track walk

void checkTrackList(const JSONObject& session, std::int64_t version,
                    const TrackIdentitySet* trackIDs);
void checkTrackObject(const JSONObject& track, const WirePath& path, std::int64_t version,
                      const TrackIdentitySet* trackIDs);
void checkOutputEdge(const JSONObject& edge, const WirePath& path);
void checkTrackPanLaw(Value value, const WirePath& path);
void checkTrackMixerControls(const JSONObject& track, const WirePath& path, std::int64_t version);
void checkUnresolvedInsertOwner(const JSONObject& track, const WirePath& path);
void checkTrackClipCollections(const JSONObject& track, const WirePath& path);
void checkSendObject(const JSONObject& send, const WirePath& path, std::int64_t version);
void checkPluginInputEndpoint(const JSONObject& send, const JSONValue& endpoint,
                              const WirePath& sendPath, const WirePath& endpointPath);
void checkTrackAlternatives(Value value, const WirePath& path, const std::string* ownerTrackID,
                            const TrackIdentitySet* trackIDs);

// ---- Clips

void checkClipObject(const JSONValue& value, const WirePath& path);
void checkStretchAlgorithm(Value value, const WirePath& path);
void checkPitchState(Value value, const WirePath& path);
void checkClipList(Value value, const WirePath& path);
void checkMIDIClipList(Value value, const WirePath& path);
void checkAuthoredWindow(const JSONValue& value, const WirePath& path);
void checkClipAssembly(const JSONValue& value, const WirePath& path);
void checkSourceTimeCurve(const JSONValue& value, const WirePath& path);

// ---- Fades, video clips, inactive automation, flat pan source state

void checkFadeObject(const JSONValue& value, const WirePath& path);
void checkVideoClipObject(const JSONValue& value, const WirePath& path,
                          const std::string* ownerTrackID, const TrackIdentitySet* trackIDs);
void checkInactiveAutomation(Value value, const WirePath& path);
void checkFlatPanSourceState(Value value, const WirePath& path, std::int64_t version);

// ---- Surround panners, racks, buses, pool files

void checkSurroundPanObject(Value value, const WirePath& path);
void checkSteinbergInsertRack(Value rack, Value inserts, const WirePath& rackPath,
                              const WirePath& insertsPath);
void checkBusObject(const JSONValue& value, const WirePath& path);
void checkPoolFileObject(const JSONValue& value, const WirePath& path);

// ---- Inserts

void checkInsertObject(const JSONValue& value, const WirePath& path, bool asSourceCarrier);
void checkInsertList(Value value, const WirePath& path);
void checkInsertSourceEndpoint(const JSONValue& value, const WirePath& path);
void checkPTXInsertSourceObservation(const JSONValue& value, const WirePath& path);
void checkPTXSourceObservationIssue(const JSONValue& value, const WirePath& path);
void checkSteinbergInsertSource(const JSONValue& value, const WirePath& path);
void checkInsertParam(const JSONValue& value, const WirePath& path, const JSONObject& insert,
                      bool asSourceCarrier);
std::int64_t checkIntegralNumber(Value value, const WirePath& path);

// The pass after the main walk: Base64 state, parameter declarations and Steinberg routing of
// every insert and surround source carrier.
void checkInsertDeclarations(const JSONObject& session);
void checkInsertDeclarationList(Value value, const WirePath& path);
void checkInsertDeclaration(const JSONValue& value, const WirePath& path);
// Whether `value` reads as a Cubase/Nuendo insert speaker routing.
bool isSteinbergInsertRouting(const JSONValue& value);

// ---- MIDI and markers

void checkMIDIPass(const JSONObject& session);
void checkMIDIPlacements(Value value, const WirePath& path);
void checkNoInlineMIDIPayload(const JSONValue& value, const WirePath& path);
void checkMarkerObject(const JSONValue& value, const WirePath& path);

// ---- Small helpers shared by the families

// The member `key` of `object`, or null when absent.
inline Value find(const JSONObject& object, std::string_view key) {
    return object.find(key);
}
// The array when `value` is present, an array, and every element is an object; else null.
const JSONArray* arrayOfObjects(Value value);

}  // namespace mavrelund::QVXWireShape
