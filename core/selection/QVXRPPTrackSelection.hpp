#pragma once

#include "core/model/QVXConversionNotice.hpp"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXTrack;
struct TrackDataOptions;

// Which tracks a REAPER target leaves out under the skip switches, and what it tells about
// the inactive tracks it keeps. The explicit exclusions are the selection graph's business.
namespace QVXRPPTrackSelection {

// The ids of the tracks that the hidden, inactive and muted skip switches leave out. A track
// counts as muted only when its mute lane holds exactly one point and that point is muted.
std::set<std::string> excludedTrackIDs(const std::vector<QVXTrack>& tracks,
                                       const TrackDataOptions& options);

// One notice per inactive track that stays, in track order; a non-empty `trackNames` keeps
// only the tracks of those exact names.
std::vector<QVXConversionNotice> inactiveTrackNotices(const std::vector<QVXTrack>& tracks,
                                                      const TrackDataOptions& options,
                                                      const std::set<std::string>& trackNames);

// The inactive-track notice of `track`; none when it is active.
std::optional<QVXConversionNotice> inactiveTrackNotice(const QVXTrack& track);

}  // namespace QVXRPPTrackSelection

}  // namespace mavrelund
