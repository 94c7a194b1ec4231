#pragma once

#include "core/model/QVXConversionNotice.hpp"
#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

namespace QVXTrackClips {

// Cuts every crossfade shared by two overlapping clips of the list to the stretch where both
// have media, and shortens a clip that runs past the end of its media (lengths in source
// samples by pool id). Play rates must be finite and above zero; a clip without one is left
// out of the media bounds.
void clampCrossfadesToMedia(std::vector<QVXNestedClip>& clips,
                            const std::map<std::string, std::int64_t>& mediaLengths);

// Leaves out the clips of the list whose source window starts at or past the end of their
// media (lengths by pool id), marks such takes as not placed and takes the crossfade a
// left-out clip shared with its one neighbour off that neighbour. `countedEvents` and
// `count` are shared with the caller: a source event is counted once per set.
void omitClipsPastMediaEnd(std::vector<QVXNestedClip>& clips,
                           const std::map<std::string, double>& mediaLengths,
                           std::set<std::string>& countedEvents, std::int64_t& count);

}  // namespace QVXTrackClips

// The same passes over every clip list of a session.
// Cuts shared crossfades to the media both clips have; lengths by pool id, in samples.
void clampCrossfadesToMedia(QVXSession& session,
                            const std::map<std::string, std::int64_t>& mediaLengths);
// Leaves out clips whose source window starts at or past the end of their media.
std::optional<QVXConversionNotice> omitClipsPastMediaEnd(
    QVXSession& session, const std::map<std::string, double>& mediaLengths);

}  // namespace mavrelund
