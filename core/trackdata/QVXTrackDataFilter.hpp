#pragma once

#include <set>
#include <string>

namespace mavrelund {

struct QVXSession;

struct QVXMIDIClip;
struct QVXNestedClip;
struct QVXVideoClip;
struct TrackDataOptions;

// The clip half of the track-data filter; the session half is
// `QVXSession::applyTrackData`. Each resets what a switched-off kind of data consists of to
// its neutral value and leaves every other field alone. None of them fails.

// Clip gain, clip mute, fades and clip colours of the clip, of its material members and of
// its take clips at any depth. The tree keeps its shape: members and takes stay in order.
void applyTrackData(QVXNestedClip& clip, const TrackDataOptions& options);
// Clip mute and clip colour of one MIDI clip.
void applyTrackData(QVXMIDIClip& clip, const TrackDataOptions& options);
// The fades of a video clip's item properties, when fades are switched off.
void applyTrackData(QVXVideoClip& clip, const TrackDataOptions& options);

// The user's track-data switches applied to the whole session: excluded and skipped
// tracks go first, then whatever a switched-off kind of data consists of is removed or
// reset, and the pool is pruned last. Returns the removed selection owners. Never fails.
std::set<std::string> applyTrackData(QVXSession& session, const TrackDataOptions& options);

}  // namespace mavrelund
