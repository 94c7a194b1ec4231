#pragma once

#include "reaper/read/RPPItem.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct RPPTrack;

// How the alternative material of one REAPER track (fixed item lanes or takes) is laid out
// before its items are placed: which items, on which lane, which lane plays and what the
// lanes are called.
namespace RPPToQVXAlternativeProjection {

struct Plan {
    std::int64_t fixedLaneCount = 0;
    // The track uses fixed lanes and has two or more of them.
    bool realLaneMode = false;
    // Each take of a multi-take item became an item of its own.
    bool takeMode = false;
    // Items are distributed on lanes.
    bool laneMode = false;
    std::vector<std::string> laneNames;
    // Absent when no fixed lane plays.
    std::optional<std::int64_t> mainLane;
    std::vector<RPPItem> items;
    std::int64_t inactiveTakeDataCount = 0;

    bool operator==(const Plan&) const = default;
};

// `videoTrack`: the plan fills the track's video track, whose lane names stay as read.
Plan plan(const RPPTrack& track, bool playlistsFromLanes, bool playlistsFromTakes, bool videoTrack);

}  // namespace RPPToQVXAlternativeProjection

}  // namespace mavrelund
