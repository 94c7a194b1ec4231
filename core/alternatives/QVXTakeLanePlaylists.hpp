#pragma once

#include <vector>

namespace mavrelund {

struct QVXNestedClip;
struct QVXTake;
struct QVXTrack;
struct QVXSession;

// True when some clip has two or more takes, or sits on a source lane above 0.
bool hasTakeOrLaneAlternatives(const std::vector<QVXNestedClip>& clips);

// True when every take has a source lane and no two takes share one.
bool takesHaveDistinctLanes(const std::vector<QVXTake>& takes);

// Keeps only the material that plays: clips of other playlists, takes, playlists, MIDI
// playlists and track alternatives go; the MIDI clips stay.
void flattenToActive(QVXTrack& track);

// Turns takes, or numbered lanes, into playlists appended after the existing ones: lane mode
// ("<track>.Lane n", the track's timebase) when the takes sit on distinct lanes or the clips
// on lanes, take mode ("<track>.Take n", no timebase) otherwise.
void projectTakesToPlaylists(QVXTrack& track);

// Removes every clip whose placement is omitted from the tracks' clip lists and playlists.
void removeOmittedPlacements(QVXSession& session);

}  // namespace mavrelund
