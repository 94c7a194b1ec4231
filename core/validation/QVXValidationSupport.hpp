#pragma once

// What the rule files of the model validation share and nobody else needs: the throw
// helpers, text tests and the phases the frame runs from other files. The JSON path steps
// come with platform/json/JSONPath.hpp.

#include "core/model/QVXError.hpp"
#include "core/validation/QVXModelValidation.hpp"
#include "platform/json/JSONPath.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mavrelund::QVXModelValidation {

// ---- Problems --------------------------------------------------------------------------

[[noreturn]] void failInvalid(std::string path, std::string reason);
[[noreturn]] void failMissing(std::string path);

// ---- Texts -----------------------------------------------------------------------------

// Canonical equivalence, the equality of every identity text of the session.
bool sameText(std::string_view a, std::string_view b);
// 1 to 20 ASCII digits without a leading zero whose value fits an unsigned 64-bit integer.
bool isCanonicalPositiveUInt64(std::string_view text);
bool contains(const TrackIndex& index, std::string_view trackID);

// ---- Phases run by the frame (defined in the family files) -----------------------------

// Alternative video clips name a pool file.
void validateAlternativeVideoPoolReferences(const QVXSession& session,
                                            const PoolFileIdentities& poolFileIDs);
// Clips, playlists and alternatives of every track.
void validateTrackClipsAndAlternatives(const QVXSession& session,
                                       const PoolFileIdentities& poolFileIDs);
// Bus identities, hardware paths, default monitor, parents and cycles; returns the index.
BusIndex validateBusGraph(const QVXSession& session);
// MIDI sources; returns their index.
MIDISourceIndex validateMIDISources(const QVXSession& session);
// One MIDI clip at `path`.
void validateMIDIClipWindow(const QVXMIDIClip& clip, const std::string& path,
                            const MIDISourceIndex& sourceIndex, const QVXSession& session);

// Bus id -> position of the track that owns it; spans all tracks of one run.
using BusOwners = std::unordered_map<std::int64_t, std::size_t>;
// Track position -> (insert slot -> position of its first insert), filled on demand.
using InsertSlotCache =
    std::unordered_map<std::size_t, std::unordered_map<std::int64_t, std::size_t>>;

// Endpoints, ownership, channel copy, extra outputs, disconnection flags and timebase of
// track `t` at `trackPath`.
void validateTrackRouting(const QVXSession& session, std::size_t t, const std::string& trackPath,
                          const BusIndex& busIndex, BusOwners& busOwners);
// The sends of track `t`: panner scope, plug-in input endpoints and send slots.
void validateTrackSends(const QVXSession& session, std::size_t t, const std::string& trackPath,
                        const TrackIndex& trackIndex, InsertSlotCache& insertSlots);
// The unresolved insert owner of a track, when it has one.
void validateUnresolvedInsertOwner(const QVXTrack& track, const std::string& trackPath);

}  // namespace mavrelund::QVXModelValidation
