#include "reaper/import/RPPToQVXAlternativeProjection.hpp"

#include "reaper/read/RPPTrack.hpp"

#include <algorithm>

namespace mavrelund::RPPToQVXAlternativeProjection {

namespace {

std::int64_t laneCount(const RPPTrack& track) {
    if (track.itemLanes)
        return *track.itemLanes;
    const auto& names = track.laneNames;
    const auto n = static_cast<std::int64_t>(names.size());
    // REAPER writes the names of a lane set twice over behind a leading name; such a list
    // describes only its first half.
    if (n > 2 && n % 2 == 1) {
        const std::int64_t c = (n + 1) / 2;
        bool repeated = true;
        for (std::int64_t i = 1; i < c && repeated; ++i)
            repeated =
                names[static_cast<std::size_t>(i)] == names[static_cast<std::size_t>(c + i - 1)];
        if (repeated)
            return c;
    }
    return n;
}

Plan plainPlan(const RPPTrack& track, std::int64_t lanes) {
    Plan plan;
    plan.fixedLaneCount = lanes;
    plan.items = track.items;
    plan.laneNames = track.laneNames;
    plan.mainLane = 0;
    return plan;
}

RPPItem itemFromTake(const RPPItem& item, const RPPTake& take, std::int64_t lane) {
    RPPItem made = item;
    made.playlistLane = lane;
    made.sourceFile = take.sourceFile;
    made.soffs = take.soffs;
    made.volume = take.volume;
    made.pan = take.pan;
    made.chanMode = take.chanMode;
    made.isReversed = take.isReversed;
    made.phaseInverted = take.phaseInverted;
    made.playRate = take.playRate;
    made.preservePitch = take.preservePitch;
    made.pitchOffset = take.pitchOffset;
    made.playRateTail = take.playRateTail;
    made.hasStretchMarkers = take.hasStretchMarkers;
    made.stretchMarkers = take.stretchMarkers;
    made.stretchMarkersMalformed = take.stretchMarkersMalformed;
    made.volumeEnvelope = take.volumeEnvelope;
    made.sourceAvailability = take.sourceAvailability;
    if (!take.name.empty())
        made.name = take.name;
    made.takes.clear();
    made.takeCount = 0;
    return made;
}

std::int64_t countInactiveTakeData(const std::vector<RPPItem>& items) {
    return std::count_if(items.begin(), items.end(),
                         [](const RPPItem& item) { return item.inactiveTakeHasEnvOrFX; });
}

std::optional<Plan> takePlan(const RPPTrack& track, std::int64_t lanes) {
    const auto& items = track.items;
    const bool anyTakes = std::any_of(items.begin(), items.end(), [](const RPPItem& item) {
        return !item.isMIDI && item.takes.size() >= 2;
    });
    if (!anyTakes)
        return std::nullopt;
    std::size_t most = 0;
    for (const auto& item : items)
        most = std::max(most, item.takes.size());

    Plan plan;
    plan.fixedLaneCount = lanes;
    plan.laneNames.push_back(track.name);
    for (std::size_t k = 1; k <= most; ++k)
        plan.laneNames.push_back("Take " + std::to_string(k));
    for (const auto& item : items) {
        if (item.isMIDI || item.takes.size() < 2) {
            plan.items.push_back(item);
            continue;
        }
        const auto last = static_cast<std::int64_t>(item.takes.size()) - 1;
        const std::int64_t active = std::clamp<std::int64_t>(item.activeTakeIndex, 0, last);
        for (std::int64_t k = 0; k <= last; ++k)
            plan.items.push_back(itemFromTake(item, item.takes[static_cast<std::size_t>(k)],
                                              k == active ? 0 : k + 1));
    }
    plan.mainLane = 0;
    plan.takeMode = true;
    plan.laneMode = true;
    plan.inactiveTakeDataCount = countInactiveTakeData(items);
    return plan;
}

Plan lanePlan(const RPPTrack& track, std::int64_t lanes, bool playlistsFromLanes, bool videoTrack) {
    Plan plan;
    plan.fixedLaneCount = lanes;
    plan.items = track.items;
    plan.laneMode = playlistsFromLanes;
    plan.realLaneMode = lanes >= 2;
    const std::int64_t declared =
        track.itemLanes ? *track.itemLanes : static_cast<std::int64_t>(track.laneNames.size());
    // The play mask has 32 bits; lanes past them cannot play.
    const std::int64_t scanned = std::max<std::int64_t>(1, std::min<std::int64_t>(declared, 32));
    for (std::int64_t lane = 0; lane < scanned; ++lane) {
        if ((track.lanePlayMask >> lane) & 1U) {
            plan.mainLane = lane;
            break;
        }
    }
    if (videoTrack) {
        plan.laneNames = track.laneNames;
    } else {
        const std::string prefix = track.name + ".";
        for (std::size_t j = 0; j < track.laneNames.size(); ++j) {
            const std::string& name = track.laneNames[j];
            const bool main = plan.mainLane && static_cast<std::int64_t>(j) == *plan.mainLane;
            if (main || name.empty() || name.starts_with(prefix))
                plan.laneNames.push_back(name);
            else
                plan.laneNames.push_back(prefix + name);
        }
    }
    plan.inactiveTakeDataCount = countInactiveTakeData(plan.items);
    return plan;
}

}  // namespace

Plan plan(const RPPTrack& track, bool playlistsFromLanes, bool playlistsFromTakes,
          bool videoTrack) {
    const std::int64_t lanes = laneCount(track);
    const bool fixedLanes = track.freeMode == 2;
    bool takes = false;
    bool laneMode = false;
    if (fixedLanes) {
        if (playlistsFromTakes && lanes <= 1)
            takes = true;
        else if (lanes >= 2)
            laneMode = true;
    } else {
        takes = playlistsFromTakes;
    }
    Plan result;
    if (laneMode) {
        result = lanePlan(track, lanes, playlistsFromLanes, videoTrack);
    } else if (auto byTakes = takes ? takePlan(track, lanes) : std::nullopt) {
        result = std::move(*byTakes);
    } else {
        result = plainPlan(track, lanes);
        result.inactiveTakeDataCount = countInactiveTakeData(result.items);
    }
    return result;
}

}  // namespace mavrelund::RPPToQVXAlternativeProjection
