#pragma once

// The clip lists of a session as the target passes see them: each list with a stable owner
// key, by which a pass keeps what it learns about the list, and a readable owner label for
// its diagnostics.
//
// Lists, keys and labels (i the track's position, k the list's position, both from 0):
//   the track's `clips`                 "track:<i>:main"           the track's name
//   the k-th playlist's clips           "track:<i>:playlist:<k>"   "<track> / <playlist>"
//   the k-th audio alternative payload  "track:<i>:alternative:<k>"  see alternativeLabel
//   the k-th pool clip, as one clip     "pool:<k>"                 "Unused pool"
// A label falls back to the bare track name where the list has no name of its own.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXNestedClip;
struct QVXSession;
struct QVXTrack;

// The owner key and label of one clip list.
struct ClipContainerOwner {
    std::string key;
    std::string label;

    bool operator==(const ClipContainerOwner&) const = default;
};

// The owners of a track's clip lists: its `clips`, then one per playlist and one per audio
// payload of its alternatives (none without alternatives), in the track's order.
struct TrackClipContainerOwners {
    ClipContainerOwner clips;
    std::vector<ClipContainerOwner> playlists;
    std::vector<ClipContainerOwner> alternatives;

    bool operator==(const TrackClipContainerOwners&) const = default;
};

// The owners of the clip lists of `track`, the `trackIndex`-th track of its session.
//
// With `positionalKeys` on, or when the track has no single active alternative (playback
// `single` with an index inside its identities), every key is positional as above. With it
// off and a single active alternative, keys follow the alternatives' identities, each
// "track:<i>:alt:<UTF-8 byte count of the id>:<id>": the track's `clips` take the active
// identity's key; the playlists take the keys of the inactive identities in their order when
// there are exactly as many of both, else their positional keys; each audio payload takes
// the key of its identity. Labels do not depend on the switch.
TrackClipContainerOwners trackClipContainerOwners(const QVXTrack& track, std::size_t trackIndex,
                                                  bool positionalKeys);

// How the keys of a walk are formed: positional throughout, or following the alternatives'
// identities as above ("alt") or in the lane form of the fade passes, where an identity key
// reads "track:<i>:lane:<UTF-8 byte count of the id>:<id>" (see laneContext).
enum class ClipContainerKeyForm { positional, alternativeIdentity, laneIdentity };

// The same with the key form spelled out; `positional` equals positionalKeys on.
TrackClipContainerOwners trackClipContainerOwners(const QVXTrack& track, std::size_t trackIndex,
                                                  ClipContainerKeyForm form);

// The owner of the `poolIndex`-th pool clip.
ClipContainerOwner poolClipContainerOwner(std::size_t poolIndex);

// The per-list step of a walk: given a clip list (which it may change), its owner key and its
// owner label, returns the list to store in the list's place. A step keeps its state in what
// it captures.
using ClipListStep = std::function<std::vector<QVXNestedClip>(
    std::vector<QVXNestedClip>& clips, const std::string& ownerKey, const std::string& ownerLabel)>;

// Walks every clip list of `session` with positional keys: for each track in order its
// `clips`, its playlists in order and its audio alternative payloads in order (MIDI and video
// payloads are not visited), then every pool clip in order, MIDI ones included. Each list is
// replaced by what `step` returns for it; a pool clip takes the first clip of its returned
// list and keeps its clip when that list is empty. Returns the walked session.
QVXSession visitClipContainers(QVXSession session, const ClipListStep& step);

// The same walk with keys of the given form.
QVXSession visitClipContainers(QVXSession session, ClipContainerKeyForm form,
                               const ClipListStep& step);

}  // namespace mavrelund
