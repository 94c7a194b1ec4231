#pragma once

// The track ids of a session and the folder tree they form, checked before anything relies on
// them.

#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mavrelund {

// The position of each track id, given the ids in session order. Throws QVXError
// invalidValue at "$.session.tracks[i].id" for an empty id ("must be nonempty") or one
// an earlier track already has ("must identify a unique track owner"). Ids that are
// canonically equivalent are the same id.
std::map<TextKey, std::int64_t> trackIndexByID(const std::vector<std::string>& ids);
// Checks the folder tree given the track ids and, position by position, each track's
// child ids (a position without an entry has no children): every child names an existing
// track, none is listed twice, and no folder contains itself. Throws QVXError
// invalidValue at the first breach.
void validateFolderTree(const std::vector<std::string>& ids,
                        const std::vector<std::vector<std::string>>& childTrackIDs);

}  // namespace mavrelund
