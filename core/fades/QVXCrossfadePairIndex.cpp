#include "core/fades/QVXCrossfadePairIndex.hpp"

#include "platform/HashCombine.hpp"

#include <algorithm>

namespace mavrelund::QVXFadeLinker {
namespace {

constexpr std::string_view crossfadeDirection = "crossfade";

// Whether a clip-side copy is the copy of `record` under `sourceIndex`. Only the fields that
// describe the crossfade take part, not its exact length or Cubase/Nuendo bookkeeping.
bool matches(const QVXFade& copy, const QVXReadFade& record, std::int64_t sourceIndex,
             std::int64_t length) {
    return copy.sourceIndex == sourceIndex && copy.direction == crossfadeDirection &&
           copy.start == record.start && copy.duration == length && copy.region == record.region &&
           copy.curveSlope == record.curveSlope && copy.shape == record.shape &&
           copy.curvature == record.curvature && copy.curvatureIsKnown == record.curvatureIsKnown &&
           copy.rppFamily == record.rppFamily && copy.nativeCurveSlot == record.nativeCurveSlot &&
           copy.sourceTransitionCurves == record.sourceTransitionCurves &&
           copy.crossfadeMid == record.crossfadeMid &&
           copy.crossfadeCurves == record.crossfadeCurves;
}

// The crossfade end of a record, wide enough that `start` + `duration` cannot overflow.
__int128 wideEnd(const QVXReadFade& record) {
    if (record.end)
        return *record.end;
    return static_cast<__int128>(record.start) + record.duration.value_or(0);
}

// The side the owner's copies claim: none when no copy says, nothing at all (the outer
// optional empty) when the copies disagree.
std::optional<std::optional<QVXCrossfadeSide>> claimedSide(const QVXNestedClip& owner,
                                                           const QVXReadFade& record,
                                                           std::int64_t sourceIndex,
                                                           std::int64_t length) {
    std::optional<QVXCrossfadeSide> side;
    for (const QVXFade& copy : owner.fades) {
        if (copy.direction != crossfadeDirection || copy.sourceIndex != sourceIndex ||
            copy.start != record.start || copy.duration != length ||
            copy.crossfadeCurves != record.crossfadeCurves || !copy.crossfadeSide)
            continue;
        if (side && *side != *copy.crossfadeSide)
            return std::nullopt;
        side = copy.crossfadeSide;
    }
    return side;
}

QVXReadFade recordOf(const QVXNestedClip& clip, const QVXFade& fade) {
    QVXReadFade record;
    record.track = "";
    record.region = fade.region;
    record.playlistName = clip.playlistName;
    record.start = fade.start;
    record.duration = fade.duration;
    record.direction = fade.direction;
    record.curveSlope = fade.curveSlope;
    record.shape = fade.shape;
    record.curvature = fade.curvature;
    record.curvatureIsKnown = fade.curvatureIsKnown;
    record.rppFamily = fade.rppFamily;
    record.nativeCurveSlot = fade.nativeCurveSlot;
    record.sourceTransitionCurves = fade.sourceTransitionCurves;
    record.crossfadeMid = fade.crossfadeMid;
    record.crossfadeCurves = fade.crossfadeCurves;
    record.exactDurationSamples = fade.exactDurationSamples;
    record.steinbergCrossfadeFlags = fade.steinbergCrossfadeFlags;
    record.crossfadeForm = fade.crossfadeForm;
    record.presetType = fade.presetType;
    return record;
}

}  // namespace

std::size_t PairScopeHash::operator()(const PairScope& scope) const {
    std::size_t seed = 0;
    hashCombine(seed, scope.start);
    hashCombine(seed, scope.duration);
    for (const std::optional<std::string>* name : {&scope.playlistName, &scope.region}) {
        hashCombine(seed, name->has_value());
        if (*name)
            hashCombine(seed, **name);
    }
    return seed;
}

SideIndex::SideIndex(const std::vector<QVXNestedClip>& clips) : original(clips) {
    for (std::size_t index = 0; index < clips.size(); ++index) {
        const QVXNestedClip& clip = clips[index];
        for (const QVXFade& fade : clip.fades) {
            if (fade.direction != crossfadeDirection || fade.sourceIndex < 0)
                continue;
            const PairScope scope{fade.start, fade.duration, clip.playlistName, fade.region};
            owners[scope][clip.chanTargetLane][fade.sourceIndex].insert(
                static_cast<std::int64_t>(index));
        }
    }
}

std::optional<CrossfadePair> resolveCrossfadePair(const QVXReadFade& fade,
                                                  std::int64_t laneClipIndex, bool anyLane,
                                                  const SideIndex& index) {
    const std::optional<std::int64_t> length = fade.resolvedDuration();
    if (!length || *length < 1)
        return std::nullopt;
    const auto scope =
        index.owners.find(PairScope{fade.start, *length, fade.playlistName, fade.region});
    if (scope == index.owners.end())
        return std::nullopt;

    const SideIndex::LaneOwners& lanes = scope->second;
    const SideIndex::SourceOwners* sources = nullptr;
    if (anyLane) {
        if (lanes.size() != 1)
            return std::nullopt;
        sources = &lanes.begin()->second;
    } else {
        if (laneClipIndex < 0 || static_cast<std::size_t>(laneClipIndex) >= index.original.size())
            return std::nullopt;
        const auto lane =
            lanes.find(index.original[static_cast<std::size_t>(laneClipIndex)].chanTargetLane);
        if (lane == lanes.end())
            return std::nullopt;
        sources = &lane->second;
    }
    if (sources->size() != 1)
        return std::nullopt;
    const std::int64_t sourceIndex = sources->begin()->first;
    const std::set<std::int64_t>& owners = sources->begin()->second;
    if (owners.size() < 2)
        return std::nullopt;

    const auto clipAt = [&](std::int64_t owner) -> const QVXNestedClip& {
        return index.original[static_cast<std::size_t>(owner)];
    };
    const std::optional<std::int64_t> lane = clipAt(*owners.begin()).chanTargetLane;
    for (const std::int64_t owner : owners) {
        if (clipAt(owner).chanTargetLane != lane)
            return std::nullopt;
    }
    if (fade.ownerClipIndices) {
        const std::set<std::int64_t> named(fade.ownerClipIndices->begin(),
                                           fade.ownerClipIndices->end());
        if (fade.ownerClipIndices->size() != owners.size() || named != owners)
            return std::nullopt;
    }
    for (const std::int64_t owner : owners) {
        const QVXNestedClip& clip = clipAt(owner);
        if (clip.playlistName != fade.playlistName ||
            std::none_of(clip.fades.begin(), clip.fades.end(), [&](const QVXFade& copy) {
                return matches(copy, fade, sourceIndex, *length);
            }))
            return std::nullopt;
    }

    std::map<std::int64_t, std::optional<QVXCrossfadeSide>> sides;
    bool everyOwnerHasSide = true;
    for (const std::int64_t owner : owners) {
        const auto side = claimedSide(clipAt(owner), fade, sourceIndex, *length);
        if (!side)
            return std::nullopt;
        sides[owner] = *side;
        everyOwnerHasSide = everyOwnerHasSide && side->has_value();
    }

    CrossfadePair pair;
    if (everyOwnerHasSide) {
        std::int64_t incomingCount = 0;
        for (const auto& [owner, side] : sides) {
            if (*side == QVXCrossfadeSide::incoming) {
                pair.incoming = owner;
                ++incomingCount;
            } else {
                pair.outgoing.push_back(owner);
            }
        }
        if (incomingCount != 1)
            return std::nullopt;
        return pair;
    }

    // Without a side on every copy the incoming clip is the one spliced after all others:
    // it starts after each of them and exactly where each of them ends.
    std::optional<std::int64_t> candidate;
    for (const std::int64_t owner : owners) {
        const QVXNestedClip& clip = clipAt(owner);
        const bool splicedAfterAll =
            std::all_of(owners.begin(), owners.end(), [&](std::int64_t other) {
                return other == owner ||
                       (clip.start > clipAt(other).start && clip.start == clipAt(other).end);
            });
        if (!splicedAfterAll)
            continue;
        if (candidate)
            return std::nullopt;
        candidate = owner;
    }
    if (!candidate)
        return std::nullopt;
    const std::int64_t incomingStart = clipAt(*candidate).start;
    if (incomingStart < fade.start || incomingStart > wideEnd(fade))
        return std::nullopt;
    for (const auto& [owner, side] : sides) {
        if (!side)
            continue;
        const QVXCrossfadeSide expected =
            owner == *candidate ? QVXCrossfadeSide::incoming : QVXCrossfadeSide::outgoing;
        if (*side != expected)
            return std::nullopt;
    }
    pair.incoming = *candidate;
    for (const std::int64_t owner : owners) {
        if (owner != *candidate)
            pair.outgoing.push_back(owner);
    }
    return pair;
}

std::optional<CrossfadePair> resolveCrossfadePair(const QVXReadFade& fade, const SideIndex& index) {
    return resolveCrossfadePair(fade, 0, true, index);
}

bool hasLinkedCrossfade(std::int64_t clipIndex, const SideIndex& index) {
    if (clipIndex < 0 || static_cast<std::size_t>(clipIndex) >= index.original.size())
        return false;
    const QVXNestedClip& clip = index.original[static_cast<std::size_t>(clipIndex)];
    for (const QVXFade& fade : clip.fades) {
        if (fade.direction != crossfadeDirection || fade.sourceIndex < 0)
            continue;
        const std::optional<CrossfadePair> pair =
            resolveCrossfadePair(recordOf(clip, fade), clipIndex, false, index);
        if (!pair)
            continue;
        const bool member = pair->incoming == clipIndex ||
                            std::find(pair->outgoing.begin(), pair->outgoing.end(), clipIndex) !=
                                pair->outgoing.end();
        const auto sameLane = [&](std::int64_t other) {
            return index.original[static_cast<std::size_t>(other)].chanTargetLane ==
                   clip.chanTargetLane;
        };
        if (member && sameLane(pair->incoming) &&
            std::all_of(pair->outgoing.begin(), pair->outgoing.end(), sameLane))
            return true;
    }
    return false;
}

bool crossfadeCoversCut(std::int64_t outgoingEnd, std::int64_t incomingStart,
                        std::int64_t crossfadeStart, std::int64_t crossfadeEnd,
                        std::int64_t tolerance) {
    // In 128 bits a bound beyond the 64-bit range is simply satisfied.
    const __int128 latestEnd = static_cast<__int128>(crossfadeEnd) + tolerance;
    const __int128 earliestStart = static_cast<__int128>(crossfadeStart) - tolerance;
    return tolerance >= 0 && crossfadeStart < crossfadeEnd && crossfadeStart <= outgoingEnd &&
           outgoingEnd <= latestEnd && earliestStart <= incomingStart &&
           incomingStart <= crossfadeEnd;
}

}  // namespace mavrelund::QVXFadeLinker
