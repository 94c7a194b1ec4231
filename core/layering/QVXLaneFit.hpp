#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Whether a lane of clips (the clips one track plays) can take one more clip, and how the
// lane tracks made from a track join the folders that listed it.
namespace mavrelund::QVXTrackClips {

// False when either clip is muted, else whether both sound during their overlap.
bool unmutedSoundTogether(const QVXNestedClip& a, const QVXNestedClip& b);

// Every clip replaces the clips under it: its overlap mode is present and laterReplace.
// True for no clips.
bool allLaterReplace(const std::vector<QVXNestedClip>& clips);

// Whether lane clip `laneClip` keeps `clip` off its lane. In replace mode any overlap in
// time conflicts; in mix mode only two unmuted clips that sound together do. Channel pieces
// of one event and the two sides of one crossfade never conflict.
bool laneConflict(const QVXNestedClip& laneClip, const QVXNestedClip& clip, bool replaceMode);

// No clip of the lane conflicts with `clip`. An empty lane accepts every clip.
bool laneAccepts(const std::vector<QVXNestedClip>& lane, const QVXNestedClip& clip,
                 bool replaceMode);

// The lowest lane, from 0 (from 1 with `skipFirst`), that accepts `clip`, asked in replace
// mode exactly when `skipFirst` is set; none when no lane does.
std::optional<std::int64_t> firstAcceptingLane(const std::vector<std::vector<QVXNestedClip>>& lanes,
                                               const QVXNestedClip& clip, bool skipFirst);

// Each identity followed by the identities of the lane tracks made from it, in the order
// they were made. Identities match by canonical equivalence.
std::vector<std::string> expandChildTrackIDs(
    const std::vector<std::string>& ids, const std::map<TextKey, std::vector<std::string>>& lanes);

// The lanes that one track's clips are spread over. Clips are offered in the order of their
// starts, so a lane need only keep the clips that still reach past the newest start: only
// those can overlap the clip offered now or any later one, and a track of many clips costs
// what its overlaps cost. Lane 0 may be seeded with a finished clip list that is never
// offered to again.
class LaneSet final {
  public:
    explicit LaneSet(std::vector<QVXNestedClip> seed = {});

    std::size_t size() const { return lanes_.size(); }

    // Puts `clip` on the first lane from `firstLane` on that has no conflict with it (see
    // `laneConflict`), or on a new lane.
    void place(QVXNestedClip clip, std::size_t firstLane, bool replaceMode);
    // Puts `clip` on `lane`, whatever it holds.
    void appendTo(std::size_t lane, QVXNestedClip clip);
    // The clips of `lane`, which is left empty.
    std::vector<QVXNestedClip> take(std::size_t lane);

  private:
    struct Lane {
        std::vector<QVXNestedClip> clips;
        // Indices into `clips` of the clips offered to this lane that may still overlap, by end.
        std::multimap<std::int64_t, std::size_t> reaching;
    };

    static bool accepts(Lane& lane, const QVXNestedClip& clip, bool replaceMode);
    static void append(Lane& lane, QVXNestedClip clip);

    std::vector<Lane> lanes_;
};

}  // namespace mavrelund::QVXTrackClips
