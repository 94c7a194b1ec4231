#pragma once

#include "core/model/QVXSession.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The checks a session passes before it is written to a QVX document and after it is read
// from one. Every rule throws the first problem it meets as QVXError (invalidValue, in a few
// places missingField) with a JSON path into the session's QVX encoding ("$.session", then
// "." + key or "[" + index + "]" per step) and a fixed reason; none collects problems or
// changes the session. Each run builds its lookup tables afresh and keeps nothing.
namespace mavrelund::QVXModelValidation {

// ---- Working tables of one run ----------------------------------------------------------

// Track identity -> position in `QVXSession::tracks`.
using TrackIndex = std::map<TextKey, std::int64_t>;
// The `id` texts of the session's pool files, untrimmed.
using PoolFileIdentities = std::unordered_set<TextKey>;
// Bus `id` -> position in `QVXSession::buses`; buses without an id are not in it.
using BusIndex = std::unordered_map<std::int64_t, std::size_t>;
// MIDI source `id` -> position in `QVXSession::midiSources`.
using MIDISourceIndex = std::unordered_map<TextKey, std::size_t>;

// ---- Entry points ----------------------------------------------------------------------

// The semantic whole-session validation: identities resolve and are unique where they
// must be, native carriers agree, numeric windows stay in range. Returns normally when the
// session passes; otherwise throws the first problem.
void validate(const QVXSession& session);

// ---- Shared predicates -----------------------------------------------------------------

// True when every member lies in 0...63 (negative members fail).
bool areGroupSlotOrdinalsInRange(const std::set<std::int64_t>& ordinals);
// True when any UTF-8 byte of `text` is below 32 or above 126.
bool containsNonPrintableASCII(std::string_view text);

// ---- Session-wide rules ----------------------------------------------------------------

// Video clip owners: every session video clip names a track of `trackIndex`, and every
// video clip of a track's alternative payloads names its own track.
void validateVideoClipOwners(const QVXSession& session, const TrackIndex& trackIndex);
// Every source insert diagnostic that names a track names one of `trackIndex`.
void validateInsertDiagnosticOwners(const QVXSession& session, const TrackIndex& trackIndex);

// ---- Clips, takes and alternatives -----------------------------------------------------

// One audio clip at `path`: its exact gain breakpoints, its pool reference and its takes
// (a flat list with unique ids and an active take in range), the take clips included.
void validateClipSourceAndTakes(const QVXNestedClip& clip, const std::string& path,
                                const PoolFileIdentities& poolFileIDs);
// An alternative payload of kind `kindName` ("audio", "midi", "video") at position
// `payloadIndex` must name one of `declaredIDs`.
void validatePayloadIdentity(const std::string& identityID, std::string_view kindName,
                             std::size_t payloadIndex,
                             const std::unordered_set<TextKey>& declaredIDs,
                             const std::string& alternativesPath);

// ---- Buses and routing -----------------------------------------------------------------

// A bus id reference at `enclosingPath` + "." + `member`: an absent id passes; a present
// one must be in `busIndex` and, when `compatibilityName` is given, name a bus of that name.
void validateBusEndpointReference(const std::optional<std::int64_t>& busID, std::string_view member,
                                  const std::optional<std::string>& compatibilityName,
                                  const BusIndex& busIndex, const std::string& enclosingPath,
                                  const QVXSession& session);

// ---- MIDI ------------------------------------------------------------------------------

// The windows of `clips` (at `basePath` + "[" + k + "]") against their sources.
void validateMIDIClipWindows(const std::vector<QVXMIDIClip>& clips, const std::string& basePath,
                             const MIDISourceIndex& sourceIndex, const QVXSession& session);

// ---- Insert chains ---------------------------------------------------------------------

// A chain of inserts at `chainPath` ("$.session.masterInserts" or a track path +
// ".inserts") together with the Cubase/Nuendo rack that may own it.
void validateInsertChain(const std::vector<QVXInsert>& inserts,
                         const std::optional<QVXSteinbergInsertRack>& rack,
                         const std::string& chainPath);
// Whether `prefix` is a basis the Cubase/Nuendo automation of `timeDomain` can have.
bool isValidAutomationBasisPrefix(const Bytes& prefix,
                                  QVXSteinbergInsertSource::AutomationTimeDomain timeDomain);
// Finite positions, values in 0...1 and bit receipts that match the values.
bool areAutomationPointsCanonical(
    const std::vector<QVXSteinbergInsertSource::AutomationPoint>& points);
// Positions never decrease.
bool areAutomationPointsOrdered(
    const std::vector<QVXSteinbergInsertSource::AutomationPoint>& points);

// ---- Crossfade owners ------------------------------------------------------------------

// One native crossfade among the copies of one clip list.
struct NativeFadeIdentity {
    std::int64_t sourceIndex = 0;
    std::int64_t start = 0;
    std::int64_t duration = 0;
    std::optional<std::string> playlist;
    std::optional<std::int64_t> plane;

    bool operator==(const NativeFadeIdentity&) const = default;
};

// Crossfade-only carriers sit on crossfades, and the copies of one native crossfade within
// one clip list agree on their Cubase/Nuendo flags.
void validateCrossfadeOwners(const QVXSession& session);

// ---- Field rules used by the semantic validation ---------------------------------------

// The clip's `exactGainBreakpoints` agree with its integer breakpoints.
void validateExactGainBreakpoints(const QVXNestedClip& clip, const std::string& path);
// Declared channel counts and multi-mono settings of one insert.
void validateDeclaredChannels(const QVXInsert& insert, const std::string& path);
// A track's surround panners own distinct insert slots.
void validateSurroundSlotOwners(const QVXTrack& track, const std::string& path);
// A track's main output pool, main channel copy and output edges.
void validateOutputConnections(const QVXTrack& track, const std::string& path);
// The processor provenance of one panner; an absent panner passes.
void validateSurroundProvenance(const std::optional<QVXSurroundPan>& panner,
                                const std::string& path);
// A send's panner carries no processor provenance; an absent panner passes.
void validateSendSurroundScope(const std::optional<QVXSurroundPan>& panner,
                               const std::string& path);
// Owner, instance, slot and input index of a plug-in input endpoint; absent passes.
void validatePluginInputEndpoint(const std::optional<QVXPluginInputEndpoint>& endpoint,
                                 const std::string& path);

// ---- Pre-encode field validation -------------------------------------------------------

// The field validation a session passes before a single byte of it is encoded: track
// identities and folder links, video clip and insert diagnostic owners, then
// `validateSessionFields`. Throws the first problem.
void validateForEncoding(const QVXSession& session);
// Session scalars, tempo and meter maps, master inserts, buses, pool files, pool clips,
// markers, hardware paths, video clips and tracks, in that order.
void validateSessionFields(const QVXSession& session);
void validateBusFields(const QVXBus& bus, const std::string& path);
void validatePoolFileFields(const QVXPoolFile& file, const std::string& path);
void validateMarkerFields(const QVXMarker& marker, const std::string& path);
void validateVideoClipFields(const QVXVideoClip& clip, const std::string& path);
// Every field of one track, its inserts, clips, playlists, sends and surround panners: the
// track step of `validateSessionFields`.
void validateTrackFields(const QVXTrack& track, const std::string& path);
// Every field of one send of a track.
void validateSendFields(const QVXSend& send, const std::string& path);

// ---- Field rule primitives -------------------------------------------------------------

// A level in decibels: finite, or exactly negative infinity for silence.
void validateGainDb(double value, const std::string& path);
// Every point's level passes `validateGainDb`; the first failure is reported at `path` +
// "[" + i + "][1]". An absent lane passes.
void validateGainLane(const std::optional<std::vector<QVXVolumePoint>>& lane,
                      const std::string& path);
void validateGainLane(const std::optional<std::vector<QVXGainBreakpoint>>& lane,
                      const std::string& path);
void validateGainLane(const std::optional<std::vector<QVXSurroundPan::LFEPoint>>& lane,
                      const std::string& path);
// Every point value of the lane `name` lies in lower...upper; reported at `path` + "." +
// `name` + "[" + i + "][1]".
void validateIntegerLane(const std::optional<std::vector<QVXSurroundPan::LanePoint>>& lane,
                         std::string_view name, std::int64_t lower, std::int64_t upper,
                         const std::string& path);
// Every pan of the lane `name` lies in -100...100.
void validatePanLane(const std::optional<std::vector<QVXPanPoint>>& lane, std::string_view name,
                     const std::string& path);
// A MIDI volume in -1...127.
void validateMIDIVolumeValue(double value, const std::string& path);
// An insert's source endpoint text `field`: 1 to `maximumBytes` UTF-8 bytes; reported at
// `path` + ".sourceEndpoint." + `field`.
void validateEndpointText(std::string_view text, std::string_view field, std::size_t maximumBytes,
                          const std::string& path);
// Exactly four UTF-8 bytes, each in 32...126.
bool isPrintableFourCharCode(std::string_view text);
// Which automation lanes of an owner hold at least one point; a missing kind counts as
// false.
using LanesWithPoints = std::map<QVXAutomationLaneKind, bool>;
// A non-empty lane set whose every kind has points; an absent record passes.
void validateInactiveAutomation(const std::optional<QVXInactiveAutomation>& inactive,
                                const LanesWithPoints& lanesWithPoints, const std::string& path);

// ---- Insert field rules ----------------------------------------------------------------

// Slot, instance identity, wet, source endpoint, Pro Tools observation and its issue, and
// parameters of one insert, after `validateDeclaredChannels`. `allowsAnySlot` lifts the
// 0...15 slot limit for a surround panner's carrier insert.
void validateInsertFields(const QVXInsert& insert, const std::string& path, bool allowsAnySlot);

// ---- Clip and fade field rules ---------------------------------------------------------

// Geometry, exact mirrors, gain, assembly, play rate, source clock, pitch, authored window,
// pan and every fade of one audio clip. Material members and takes are not visited.
void validateClipFields(const QVXNestedClip& clip, const std::string& path);

// ---- Surround panner and flat pan field rules ------------------------------------------

// Overloads for panners that are always present (a track's `surroundPan` entries).
void validateSurroundProvenance(const QVXSurroundPan& panner, const std::string& path);
// Provenance, carrier insert, source state, pan depth and every lane of one panner; an
// absent panner passes.
void validateSurroundPanFields(const std::optional<QVXSurroundPan>& panner,
                               const std::string& path);
void validateSurroundPanFields(const QVXSurroundPan& panner, const std::string& path);
// When raw flat pan knots may travel beside the pan lanes; an absent state passes. `path`
// is the owner's path + ".panSourceState".
void validateFlatPanSourceState(const std::optional<QVXFlatPanSourceState>& state,
                                const std::string& path);

}  // namespace mavrelund::QVXModelValidation

template <>
struct std::hash<mavrelund::QVXModelValidation::NativeFadeIdentity> {
    std::size_t operator()(
        const mavrelund::QVXModelValidation::NativeFadeIdentity& identity) const noexcept;
};
