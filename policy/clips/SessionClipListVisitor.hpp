#pragma once

// The clip lists of a session as the fade passes see them, and the fades inside one list with
// the clip that owns each.
//
// A list context names a clip list: "track:N:main", "track:N:playlist:P",
// "track:N:alternative:A" and "pool:J" in their plain form. Where a track has a single active
// alternative and plain contexts are off, the lists that stand for alternatives take the lane
// form "track:N:lane:<UTF-8 byte count of the id>:<id>" of their identity (see
// ClipContainerOwnerKeys.hpp, which forms both and which this walk shares).
//
// An owner context names one clip after a list has been opened: top-level clips carry the
// list context C itself, the members of the group clip at flat position I carry
// C + ":group:" + I, and the clip of take T of the clip at flat position I carries
// C + ":take:" + I + ":" + T. Flat positions count the list's own clips first, then every
// opened member and take clip in the order they were opened.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/QVXFade.hpp"

namespace mavrelund {

struct QVXNestedClip;
struct QVXSession;

// The identity of one crossfade half within a session: the owner context of the carrying
// clip, the fade's source index, the clip's channel target lane, and the fade's start and
// duration.
struct QVXSessionFadeKey {
    std::string context;
    std::int64_t sourceIndex = 0;
    std::optional<std::int64_t> plane;
    std::int64_t start = 0;
    std::int64_t duration = 0;

    bool operator==(const QVXSessionFadeKey&) const = default;
    auto operator<=>(const QVXSessionFadeKey&) const = default;
};

// A crossfade remembered with its first and last samples on the session timeline.
struct QVXSessionFadeOwner {
    QVXFade fade;
    std::int64_t first = 0;
    std::int64_t last = 0;

    bool operator==(const QVXSessionFadeOwner&) const = default;
};

// The visitor of one clip list: the list (which it may change; a pool clip's list must keep its
// one clip), its list context and its display name.
using ClipListVisitor = std::function<void(
    std::vector<QVXNestedClip>& clips, const std::string& context, const std::string& displayName)>;

// Every audio clip list of `session`, in order: per track its clips, playlists and audio
// alternative payloads, then each pool clip as a one-clip list. With `plainContexts` the plain
// contexts are used throughout, otherwise the lane forms where a track has a single active
// alternative. Returns the session with the visited lists in place.
QVXSession rewriteClipLists(QVXSession session, bool plainContexts, const ClipListVisitor& visitor);

// The visitor of one fade: the carrying clip as it stood before its fades were visited (with
// its members and takes), the fade, the clip's owner context and the list's display name.
// Returns the fade to keep in its place, or none to drop it.
using FadeOwnerVisitor = std::function<std::optional<QVXFade>(
    const QVXNestedClip& clip, const QVXFade& fade, const std::string& ownerContext,
    const std::string& displayName)>;

// Opens the group members and takes of `clips` level by level, hands every fade of every clip
// to `visitor` with its owner context, and folds the members and takes back in place: the
// list keeps its clips and their order, only the fades change.
void visitFadesWithOwners(std::vector<QVXNestedClip>& clips, const std::string& context,
                          const std::string& displayName, const FadeOwnerVisitor& visitor);

// The lane form of a list context: "track:" + trackIndex + ":lane:" + the UTF-8 byte count of
// `identityID` + ":" + `identityID`.
std::string laneContext(const std::string& identityID, std::int64_t trackIndex);

}  // namespace mavrelund
