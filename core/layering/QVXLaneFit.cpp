#include "core/layering/QVXLaneFit.hpp"

#include "core/layering/QVXClipRelations.hpp"

namespace mavrelund::QVXTrackClips {

bool unmutedSoundTogether(const QVXNestedClip& a, const QVXNestedClip& b) {
    return !a.muted && !b.muted && soundsTogether(a, b);
}

bool allLaterReplace(const std::vector<QVXNestedClip>& clips) {
    for (const auto& clip : clips)
        if (clip.overlapMode != QVXAudioOverlapMode::laterReplace)
            return false;
    return true;
}

bool laneConflict(const QVXNestedClip& laneClip, const QVXNestedClip& clip, bool replaceMode) {
    const bool conflicts =
        replaceMode ? overlap(laneClip, clip) : unmutedSoundTogether(laneClip, clip);
    if (!conflicts)
        return false;
    return !splitChannelSiblings(laneClip, clip) && !crossfadeJoined(laneClip, clip);
}

bool laneAccepts(const std::vector<QVXNestedClip>& lane, const QVXNestedClip& clip,
                 bool replaceMode) {
    for (const auto& laneClip : lane)
        if (laneConflict(laneClip, clip, replaceMode))
            return false;
    return true;
}

std::optional<std::int64_t> firstAcceptingLane(const std::vector<std::vector<QVXNestedClip>>& lanes,
                                               const QVXNestedClip& clip, bool skipFirst) {
    for (std::size_t index = skipFirst ? 1 : 0; index < lanes.size(); ++index)
        if (laneAccepts(lanes[index], clip, skipFirst))
            return static_cast<std::int64_t>(index);
    return std::nullopt;
}

std::vector<std::string> expandChildTrackIDs(
    const std::vector<std::string>& ids, const std::map<TextKey, std::vector<std::string>>& lanes) {
    std::vector<std::string> expanded;
    expanded.reserve(ids.size());
    for (const auto& id : ids) {
        expanded.push_back(id);
        if (lanes.empty())
            continue;
        const auto found = lanes.find(TextKey(id));
        if (found != lanes.end())
            expanded.insert(expanded.end(), found->second.begin(), found->second.end());
    }
    return expanded;
}

LaneSet::LaneSet(std::vector<QVXNestedClip> seed) {
    lanes_.push_back({std::move(seed), {}});
}

void LaneSet::place(QVXNestedClip clip, std::size_t firstLane, bool replaceMode) {
    for (std::size_t k = firstLane; k < lanes_.size(); ++k) {
        if (accepts(lanes_[k], clip, replaceMode)) {
            append(lanes_[k], std::move(clip));
            return;
        }
    }
    lanes_.push_back({});
    append(lanes_.back(), std::move(clip));
}

void LaneSet::appendTo(std::size_t lane, QVXNestedClip clip) {
    append(lanes_[lane], std::move(clip));
}

std::vector<QVXNestedClip> LaneSet::take(std::size_t lane) {
    return std::move(lanes_[lane].clips);
}

bool LaneSet::accepts(Lane& lane, const QVXNestedClip& clip, bool replaceMode) {
    // Clips ending at or before this start cannot overlap this clip nor any offered later.
    lane.reaching.erase(lane.reaching.begin(), lane.reaching.upper_bound(clip.start));
    for (const auto& [end, index] : lane.reaching)
        if (laneConflict(lane.clips[index], clip, replaceMode))
            return false;
    return true;
}

void LaneSet::append(Lane& lane, QVXNestedClip clip) {
    lane.reaching.emplace(clip.end, lane.clips.size());
    lane.clips.push_back(std::move(clip));
}

}  // namespace mavrelund::QVXTrackClips
