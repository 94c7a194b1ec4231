#pragma once

#include "core/model/QVXNestedClip.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXTrack;

namespace RPPToQVXAdapter {

// Clips set aside per produced track (index into the tracks) and lane number.
using LaneClipTable = std::map<std::int64_t, std::map<std::int64_t, std::vector<QVXNestedClip>>>;

// What the lane projection of one REAPER track is given besides its tracks and clip tables.
struct LaneProjectionInputs {
    bool laneMode = false;
    bool realLaneMode = false;
    bool takeMode = false;
    bool playlistsFromLanes = true;
    std::int64_t fixedLaneCount = 0;
    std::optional<std::int64_t> mainLane;
    std::vector<std::string> planLaneNames;
    std::vector<std::string> trackLaneNames;
    std::uint32_t lanePlayMask = 1;
    std::string identityBase;
    std::optional<std::int64_t> videoTrackIndex;
    // How many leading tracks receive audio lane alternatives.
    std::int64_t producedCount = 0;
    std::int64_t sampleRate = 48000;
    std::int64_t frameRateNumerator = 24;
    std::int64_t frameRateDenominator = 1;
    std::int64_t frameRateMode = 0;
    // Pool identifier -> absolute path of the session's video files.
    std::map<std::string, std::string> videoPathTable;
};

// The playlists, playlist order and lane alternatives of the tracks made from one REAPER
// track, from the clips its item placement set aside per lane.
std::vector<QVXTrack> projectLanes(std::vector<QVXTrack> tracks, const LaneClipTable& laneTable,
                                   const LaneClipTable& alternativesTable,
                                   const LaneProjectionInputs& inputs);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
