#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace mavrelund {

struct QVXSession;

// Passes over every clip of a session visit, track by track, the track's `clips`, the clips
// of each playlist and of each audio alternative payload, then (where the pass includes
// them) the clip of each audio pool clip. Member clips and take clips are reached through a
// growing work list rather than recursion, so any depth is walked.

// Calls `visit` for every clip of the session, members and takes included. Pool clips
// without `midi` are visited when `includePoolClips` is set.
void forEachSessionClip(const QVXSession& session, bool includePoolClips,
                        const std::function<void(const QVXNestedClip&)>& visit);

// A clip list flattened with its member and take clips: the input clips first, then each
// clip's members and take clips appended in work-list order. The flattened clips have empty
// `materialMembers` and placeholder take clips; `rebuild` puts the tree back.
class ClipWorkList {
  public:
    explicit ClipWorkList(std::vector<QVXNestedClip> clips);

    std::vector<QVXNestedClip>& clips() { return clips_; }
    const std::vector<QVXNestedClip>& clips() const { return clips_; }

    // Rebuilds the tree from one entry per work-list position (the rewritten clip, or none
    // for a clip left out), going from the last position to the first. A filled entry whose
    // member or take entry is empty is left out as well, after `onMissingDependent` is told
    // its clip. Returns the filled entries among the input positions, in order.
    std::vector<QVXNestedClip> rebuild(
        std::vector<std::optional<QVXNestedClip>> entries,
        const std::function<void(const QVXNestedClip&)>& onMissingDependent = {}) const;

  private:
    std::vector<QVXNestedClip> clips_;
    std::vector<std::vector<std::size_t>> memberPositions_;
    std::vector<std::vector<std::size_t>> takePositions_;
    std::size_t topCount_ = 0;
};

}  // namespace mavrelund
