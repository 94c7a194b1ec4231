#pragma once

#include <functional>

namespace mavrelund {

struct QVXNestedClip;
struct QVXSession;

// Every audio clip (track clips, playlists, audio alternatives, then non-MIDI pool
// clips; members and takes at any depth), as copies, last pushed first.
void forEachAudioClip(const QVXSession& session,
                      const std::function<void(const QVXNestedClip&)>& body);
// Every audio clip in place, list by list, breadth first within a list. Changes the body
// makes to a clip's members or take clips are replaced when the tree is put back.
void updateEachAudioClip(QVXSession& session, const std::function<void(QVXNestedClip&)>& body);

}  // namespace mavrelund
