#include "core/alternatives/QVXTakeLanePlaylists.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace mavrelund {
namespace {

bool isMultiTake(const QVXNestedClip& clip) {
    return clip.alternatives && clip.alternatives->takes.size() >= 2;
}

// n + 1 in decimal, without overflow for the largest lane number a file may name.
std::string oneBased(std::int64_t n) {
    const __int128 value = static_cast<__int128>(n) + 1;
    if (value >= INT64_MIN && value <= INT64_MAX)
        return std::to_string(static_cast<std::int64_t>(value));
    return std::to_string(static_cast<std::uint64_t>(value));
}

}  // namespace

bool hasTakeOrLaneAlternatives(const std::vector<QVXNestedClip>& clips) {
    return std::any_of(clips.begin(), clips.end(), [](const QVXNestedClip& clip) {
        return isMultiTake(clip) || (clip.sourceLane && *clip.sourceLane > 0);
    });
}

bool takesHaveDistinctLanes(const std::vector<QVXTake>& takes) {
    std::set<std::int64_t> lanes;
    for (const QVXTake& take : takes) {
        if (!take.sourceLane || !lanes.insert(*take.sourceLane).second)
            return false;
    }
    return true;
}

void flattenToActive(QVXTrack& track) {
    std::erase_if(track.clips, [](const QVXNestedClip& clip) { return clip.playlistName; });
    for (QVXNestedClip& clip : track.clips)
        clip.alternatives.reset();
    track.playlists.clear();
    track.playlistOrder.reset();
    track.activePlaylistIndex.reset();
    track.midiPlaylists.clear();
    track.alternatives.reset();
}

void projectTakesToPlaylists(QVXTrack& track) {
    bool anyMultiTake = false;
    bool allDistinct = true;
    bool anyLane = false;
    for (const QVXNestedClip& clip : track.clips) {
        if (isMultiTake(clip)) {
            anyMultiTake = true;
            allDistinct = allDistinct && takesHaveDistinctLanes(clip.alternatives->takes);
        }
        anyLane = anyLane || (clip.sourceLane && *clip.sourceLane > 0);
    }
    const bool laneMode = anyMultiTake ? allDistinct : anyLane;

    if (laneMode) {
        std::map<std::int64_t, std::vector<QVXNestedClip>> lanes;
        for (QVXNestedClip& clip : track.clips) {
            if (isMultiTake(clip)) {
                for (const QVXTake& take : clip.alternatives->takes) {
                    QVXNestedClip taken = *take.clip;
                    taken.alternatives.reset();
                    taken.sourceLane = take.sourceLane;
                    // Distinct lanes were checked, so every take has one.
                    lanes[take.sourceLane.value_or(0)].push_back(std::move(taken));
                }
                clip.alternatives.reset();
            } else {
                lanes[clip.sourceLane.value_or(0)].push_back(clip);
            }
        }
        for (auto& [lane, clips] : lanes) {
            for (QVXNestedClip& clip : clips)
                clip.playlistName.reset();
            track.playlists.push_back(QVXPlaylist{track.name + ".Lane " + oneBased(lane),
                                                  std::move(clips), track.timebaseMode});
        }
        return;
    }

    std::map<std::size_t, std::vector<QVXNestedClip>> positions;
    for (QVXNestedClip& clip : track.clips) {
        if (!isMultiTake(clip))
            continue;
        const std::vector<QVXTake>& takes = clip.alternatives->takes;
        const std::int64_t last = static_cast<std::int64_t>(takes.size()) - 1;
        const std::int64_t requested = clip.alternatives->activeTakeIndex;
        const std::size_t active =
            static_cast<std::size_t>(std::clamp<std::int64_t>(requested, 0, last));
        for (std::size_t t = 0; t < takes.size(); ++t) {
            if (t == active)
                continue;
            const QVXNestedClip& material = *takes[t].clip;
            const bool identifiable =
                material.name.has_value() || (material.sourceFile && !material.sourceFile->empty());
            if (!identifiable)
                continue;
            QVXNestedClip taken = material;
            taken.playlistName.reset();
            taken.alternatives.reset();
            positions[t].push_back(std::move(taken));
        }
        clip.alternatives.reset();
    }
    for (auto& [position, clips] : positions) {
        track.playlists.push_back(QVXPlaylist{track.name + ".Take " + std::to_string(position + 1),
                                              std::move(clips), std::nullopt});
    }
}

void removeOmittedPlacements(QVXSession& session) {
    const auto omitted = [](const QVXNestedClip& clip) { return clip.placementOmitted; };
    for (QVXTrack& track : session.tracks) {
        std::erase_if(track.clips, omitted);
        for (QVXPlaylist& playlist : track.playlists)
            std::erase_if(playlist.clips, omitted);
    }
}

}  // namespace mavrelund
