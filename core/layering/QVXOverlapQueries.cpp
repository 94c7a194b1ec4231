#include "core/layering/QVXOverlapQueries.hpp"

#include "core/layering/QVXClipIndex.hpp"
#include "core/layering/QVXClipNeighbours.hpp"
#include "core/layering/QVXClipRelations.hpp"
#include "platform/text/Text.hpp"

#include <algorithm>
#include <span>

namespace mavrelund::QVXTrackClips {

namespace {

bool pairInRange(const IndexPair& pair, const std::vector<QVXNestedClip>& clips) {
    return inRange(pair.first, clips) && inRange(pair.second, clips);
}

bool samePlace(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.chanTargetLane == b.chanTargetLane &&
           a.playlistName.has_value() == b.playlistName.has_value() &&
           (!a.playlistName || Text::canonicallyEqual(*a.playlistName, *b.playlistName));
}

// The range first ..< last clipped to the list.
std::pair<std::int64_t, std::int64_t> clipped(std::int64_t first, std::int64_t last,
                                              const std::vector<QVXNestedClip>& clips) {
    const auto size = static_cast<std::int64_t>(clips.size());
    const std::int64_t from = std::clamp<std::int64_t>(first, 0, size);
    const std::int64_t to = std::clamp<std::int64_t>(last, from, size);
    return {from, to};
}

// The neighbours of `clip` within from ..< to, ascending.
std::span<const std::int64_t> neighboursWithin(const QVXClipNeighbours& neighbours,
                                               std::int64_t clip, std::int64_t from,
                                               std::int64_t to) {
    const auto all = neighbours.of(clip);
    const auto begin = std::lower_bound(all.begin(), all.end(), from);
    const auto end = std::lower_bound(begin, all.end(), to);
    return all.subspan(static_cast<std::size_t>(begin - all.begin()),
                       static_cast<std::size_t>(end - begin));
}

bool isLaterOverlapping(const QVXNestedClip& clip, const QVXNestedClip& clipD, bool place) {
    return overlap(clip, clipD) && !splitChannelSiblings(clipD, clip) &&
           (!place || samePlace(clip, clipD));
}

bool covers(const QVXNestedClip& clip, const QVXNestedClip& clipB) {
    if (!samePlace(clip, clipB) || splitChannelSiblings(clipB, clip))
        return false;
    if (clip.start > clipB.start || clip.end < clipB.end)
        return false;
    const bool sameWindow = clip.start == clipB.start && clip.end == clipB.end;
    return sameWindow || !clip.playbackPriority || !clipB.playbackPriority ||
           *clip.playbackPriority >= *clipB.playbackPriority;
}

bool coversFromAbove(std::int64_t i, std::int64_t a, const std::vector<QVXNestedClip>& clips,
                     const QVXNestedClip& w) {
    const auto& clip = at(clips, i);
    return layerOrder(i, a, clips) && clip.start <= w.start && clip.end >= w.end;
}

}  // namespace

Owner Owner::of(const std::optional<std::string>& playlist, std::optional<std::int64_t> lane,
                std::string_view id) {
    return Owner{playlist ? std::optional<std::string>(Text::nfc(*playlist)) : std::nullopt, lane,
                 Text::nfc(id)};
}

std::map<Owner, std::vector<std::int64_t>> clipIndicesByOwner(
    const std::vector<std::int64_t>& indices, const std::vector<QVXNestedClip>& clips) {
    std::map<Owner, std::vector<std::int64_t>> owners;
    for (const auto index : indices) {
        if (!inRange(index, clips))
            continue;
        const auto& clip = at(clips, index);
        owners[Owner::of(clip.playlistName, clip.chanTargetLane, "")].push_back(index);
    }
    return owners;
}

bool overlapsNone(const std::vector<QVXNestedClip>& others, const std::vector<QVXNestedClip>& clips,
                  std::int64_t a) {
    if (!inRange(a, clips))
        return true;
    return std::none_of(others.begin(), others.end(),
                        [&](const QVXNestedClip& other) { return overlap(other, at(clips, a)); });
}

bool pairsAllUnmuted(const std::vector<IndexPair>& pairs, const std::vector<QVXNestedClip>& clips) {
    return std::all_of(pairs.begin(), pairs.end(), [&](const IndexPair& pair) {
        return pairInRange(pair, clips) && !at(clips, pair.first).muted &&
               !at(clips, pair.second).muted;
    });
}

std::vector<IndexPair> pairsWithoutSharedCrossfade(const std::vector<IndexPair>& pairs,
                                                   const std::vector<QVXNestedClip>& clips) {
    std::vector<IndexPair> result;
    for (const auto& pair : pairs)
        if (pairInRange(pair, clips) &&
            !crossfadeJoined(at(clips, pair.first), at(clips, pair.second)))
            result.push_back(pair);
    return result;
}

std::vector<IndexPair> simultaneousUnmutedPairs(const std::vector<IndexPair>& pairs,
                                                const std::vector<QVXNestedClip>& clips) {
    std::vector<IndexPair> result;
    for (const auto& pair : pairs) {
        if (!pairInRange(pair, clips))
            continue;
        const auto& a = at(clips, pair.first);
        const auto& b = at(clips, pair.second);
        if (!a.muted && !b.muted && soundsTogether(a, b))
            result.push_back(pair);
    }
    return result;
}

bool hasSimultaneousPairWithoutCrossfade(const std::vector<IndexPair>& pairs,
                                         const std::vector<QVXNestedClip>& clips) {
    for (const auto& pair : simultaneousUnmutedPairs(pairs, clips))
        if (!crossfadeJoined(at(clips, pair.first), at(clips, pair.second)))
            return true;
    return false;
}

std::vector<std::int64_t> laterOverlappingClipIndices(std::int64_t first, std::int64_t last,
                                                      std::int64_t d,
                                                      const std::vector<QVXNestedClip>& clips,
                                                      bool place) {
    std::vector<std::int64_t> result;
    if (!inRange(d, clips))
        return result;
    const auto& clipD = at(clips, d);
    const auto [from, to] = clipped(first, last, clips);
    for (std::int64_t i = std::max(from, d + 1); i < to; ++i)
        if (isLaterOverlapping(at(clips, i), clipD, place))
            result.push_back(i);
    return result;
}

std::vector<std::int64_t> laterOverlappingClipIndices(std::int64_t first, std::int64_t last,
                                                      std::int64_t d,
                                                      const std::vector<QVXNestedClip>& clips,
                                                      bool place,
                                                      const QVXClipNeighbours& neighbours) {
    std::vector<std::int64_t> result;
    if (!inRange(d, clips))
        return result;
    const auto& clipD = at(clips, d);
    const auto [from, to] = clipped(first, last, clips);
    // Overlapping spans meet, so only neighbours can overlap.
    for (const auto i : neighboursWithin(neighbours, d, std::max(from, d + 1), to))
        if (isLaterOverlapping(at(clips, i), clipD, place))
            result.push_back(i);
    return result;
}

std::vector<std::pair<std::int64_t, QVXNestedClip>> clipsExcludingIndices(
    const std::vector<QVXNestedClip>& clips, const std::vector<std::int64_t>& indices) {
    std::vector<char> excluded(clips.size(), 0);
    for (const auto index : indices)
        if (inRange(index, clips))
            excluded[static_cast<std::size_t>(index)] = 1;
    std::vector<std::pair<std::int64_t, QVXNestedClip>> result;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (!excluded[i])
            result.emplace_back(static_cast<std::int64_t>(i), clips[i]);
    return result;
}

bool isCoveredByAnotherClip(std::int64_t first, std::int64_t last, std::int64_t b,
                            const std::vector<QVXNestedClip>& clips) {
    if (!inRange(b, clips))
        return false;
    const auto& clipB = at(clips, b);
    const auto [from, to] = clipped(first, last, clips);
    for (std::int64_t i = from; i < to; ++i)
        if (i != b && covers(at(clips, i), clipB))
            return true;
    return false;
}

bool isCoveredByAnotherClip(std::int64_t first, std::int64_t last, std::int64_t b,
                            const std::vector<QVXNestedClip>& clips,
                            const QVXClipNeighbours& neighbours) {
    if (!inRange(b, clips))
        return false;
    const auto& clipB = at(clips, b);
    const auto [from, to] = clipped(first, last, clips);
    // A clip spanning b's window meets b's span, even when either window runs backwards.
    const auto within = neighboursWithin(neighbours, b, from, to);
    return std::any_of(within.begin(), within.end(),
                       [&](std::int64_t i) { return covers(at(clips, i), clipB); });
}

bool isWindowCoveredFromAbove(std::int64_t first, std::int64_t last,
                              const std::vector<QVXNestedClip>& clips, std::int64_t a,
                              const QVXNestedClip& w) {
    if (!inRange(a, clips))
        return false;
    const auto [from, to] = clipped(first, last, clips);
    for (std::int64_t i = from; i < to; ++i)
        if (coversFromAbove(i, a, clips, w))
            return true;
    return false;
}

bool isWindowCoveredFromAbove(std::int64_t first, std::int64_t last,
                              const std::vector<QVXNestedClip>& clips, std::int64_t a,
                              const QVXNestedClip& w, const QVXClipNeighbours& neighbours) {
    if (!inRange(a, clips))
        return false;
    const auto& clipA = at(clips, a);
    // A clip spanning a forward window spans it wholly, so when that window meets a's span
    // the clip does too and is a neighbour of a (a itself never lies above a).
    const bool windowMeetsA = w.start <= w.end && w.start <= std::max(clipA.start, clipA.end) &&
                              std::min(clipA.start, clipA.end) <= w.end;
    if (!windowMeetsA)
        return isWindowCoveredFromAbove(first, last, clips, a, w);
    const auto [from, to] = clipped(first, last, clips);
    const auto within = neighboursWithin(neighbours, a, from, to);
    return std::any_of(within.begin(), within.end(),
                       [&](std::int64_t i) { return coversFromAbove(i, a, clips, w); });
}

std::vector<std::int64_t> clipIndicesByStart(std::int64_t first, std::int64_t last,
                                             const std::vector<QVXNestedClip>& clips) {
    const auto [from, to] = clipped(first, last, clips);
    std::vector<std::int64_t> result;
    for (std::int64_t i = from; i < to; ++i)
        result.push_back(i);
    std::stable_sort(result.begin(), result.end(), [&](std::int64_t x, std::int64_t y) {
        return at(clips, x).start < at(clips, y).start;
    });
    return result;
}

bool hasPlainClipLayout(const QVXTrack& track) {
    if (!track.playlists.empty())
        return false;
    if (track.alternatives && track.alternatives->identities.size() > 1)
        return false;
    return std::none_of(track.clips.begin(), track.clips.end(), [](const QVXNestedClip& clip) {
        return clip.alternatives || clip.compFreshness || clip.playlistName || clip.chanTargetLane;
    });
}

}  // namespace mavrelund::QVXTrackClips
