#pragma once

#include "core/geometry/NativeRatePoolEntries.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

// Replaces every looping clip that can be handled by plain clips, for targets that cannot
// loop a file inside a clip: one clip with `loop` cleared when it never reaches the end of
// its file, else one clip per pass over the file. Pieces of a clip with a source event
// identity get identities of their own (identity + ":file-loop:" + index, then "#" and a
// counter while taken); the same event met again on the same track gets the same ones.
// Never fails; a clip it cannot handle comes out unchanged, still looping.
namespace QVXAudioLoopProjection {

// The session with every track's clips, playlists and audio alternatives projected. Pool
// clips, member clips and take clips are not projected.
QVXSession projectSession(const QVXSession& session);

// The clips that replace `clip` on the track `trackID`: the clip itself when it is not
// projected. `pieceNames` (track|event|index to identity) and `knownEventIDs` are the state
// of one projection and are updated.
std::vector<QVXNestedClip> projectClip(const QVXNestedClip& clip, const QVXPoolGroups& groups,
                                       const QVXSession& session, const std::string& trackID,
                                       std::map<TextKey, std::string>& pieceNames,
                                       std::set<TextKey>& knownEventIDs);

bool isLoopFree(const QVXNestedClip& clip, std::int64_t fileLength);
std::optional<std::vector<QVXNestedClip>> fileLoopPieces(const QVXNestedClip& clip,
                                                         std::int64_t fileLength);

}  // namespace QVXAudioLoopProjection

}  // namespace mavrelund
