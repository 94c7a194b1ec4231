#include "core/layering/QVXClipRelations.hpp"

#include "core/layering/QVXClipIndex.hpp"
#include "platform/text/Text.hpp"

#include <algorithm>

namespace mavrelund::QVXTrackClips {

namespace {

bool sameWindow(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.start == b.start && a.end == b.end;
}

bool isCrossfade(const QVXFade& fade) {
    return fade.direction == "crossfade";
}

}  // namespace

__int128 fadeEnd(const QVXFade& fade) {
    return static_cast<__int128>(fade.start) + static_cast<__int128>(fade.duration);
}

bool overlap(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.start < b.end && b.start < a.end;
}

bool layerOrder(std::int64_t a, std::int64_t b, const std::vector<QVXNestedClip>& clips) {
    if (!inRange(a, clips) || !inRange(b, clips))
        return false;
    const auto& clipA = clips[static_cast<std::size_t>(a)];
    const auto& clipB = clips[static_cast<std::size_t>(b)];
    if (!sameWindow(clipA, clipB) && clipA.playbackPriority && clipB.playbackPriority &&
        *clipA.playbackPriority != *clipB.playbackPriority)
        return *clipB.playbackPriority < *clipA.playbackPriority;
    return clipB.start < clipA.start || (clipB.start == clipA.start && b < a);
}

bool splitChannelSiblings(const QVXNestedClip& first, const QVXNestedClip& second) {
    return first.sourceEventID && !first.sourceEventID->empty() && first.chanTargetLane &&
           second.chanTargetLane && *first.chanTargetLane != *second.chanTargetLane &&
           second.sourceEventID &&
           Text::canonicallyEqual(*second.sourceEventID, *first.sourceEventID);
}

bool crossfadeJoined(const QVXNestedClip& first, const QVXNestedClip& second) {
    const bool secondEarlier = second.start < first.start;
    const QVXNestedClip& earlier = secondEarlier ? second : first;
    const QVXNestedClip& later = secondEarlier ? first : second;
    if (later.end < earlier.end)
        return false;
    if (earlier.start == later.start && earlier.end >= later.end)
        return false;
    for (const auto& fade : earlier.fades) {
        if (!isCrossfade(fade))
            continue;
        if (fade.start == later.start && fadeEnd(fade) == earlier.end)
            return true;
        if (fade.crossfadeCurves && fade.start < earlier.end && fadeEnd(fade) > later.start) {
            for (const auto& other : later.fades)
                if (isCrossfade(other) && other.start == fade.start &&
                    other.duration == fade.duration &&
                    other.crossfadeCurves == fade.crossfadeCurves)
                    return true;
        }
    }
    return false;
}

bool soundsTogether(const QVXNestedClip& first, const QVXNestedClip& second) {
    if (!overlap(first, second))
        return false;
    bool secondOnTop = false;
    if (first.playbackPriority && second.playbackPriority &&
        *first.playbackPriority != *second.playbackPriority)
        secondOnTop = *second.playbackPriority > *first.playbackPriority;
    else if (first.start != second.start)
        secondOnTop = second.start > first.start;
    else
        secondOnTop = second.end <= first.end;
    const QVXNestedClip& top = secondOnTop ? second : first;
    const QVXNestedClip& other = secondOnTop ? first : second;
    if (!top.overlapMode)
        return true;
    switch (*top.overlapMode) {
        case QVXAudioOverlapMode::laterReplace:
            return false;
        case QVXAudioOverlapMode::alwaysMix:
            return true;
        case QVXAudioOverlapMode::enclosedReplace:
            // A top clip that ends exactly with the lower one is not enclosed by it.
            return !(other.start <= top.start && top.end < other.end);
    }
    return true;
}

bool layersFitByte(const std::vector<std::int64_t>& indices,
                   const std::map<std::int64_t, std::int64_t>& layers) {
    for (const auto index : indices) {
        const auto found = layers.find(index);
        if (found == layers.end() || found->second >= 256)
            return false;
    }
    return true;
}

void sortByRowOrder(std::vector<QVXNestedClip>& clips) {
    std::stable_sort(clips.begin(), clips.end(),
                     [](const QVXNestedClip& a, const QVXNestedClip& b) {
                         const std::int64_t keyA = a.ptxRowPlan ? a.ptxRowPlan->order : a.start;
                         const std::int64_t keyB = b.ptxRowPlan ? b.ptxRowPlan->order : b.start;
                         return keyA < keyB;
                     });
}

}  // namespace mavrelund::QVXTrackClips
