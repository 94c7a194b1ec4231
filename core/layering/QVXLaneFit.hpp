#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "platform/text/TextKey.hpp"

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

}  // namespace mavrelund::QVXTrackClips
