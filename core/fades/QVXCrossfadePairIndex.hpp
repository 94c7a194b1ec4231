#pragma once

// Ties a crossfade read record to the clip-side copies of the same crossfade: which clips
// own it, which of them fades in (exactly one) and which fade out. Pure functions over
// copies of the clips; every inconsistency is reported as no pair.

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXReadFade.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace mavrelund::QVXFadeLinker {

// Where a crossfade lies, as its clip-side copies are grouped. Names compare byte for byte;
// an absent name equals only an absent name.
struct PairScope {
    std::int64_t start = 0;
    std::int64_t duration = 0;
    std::optional<std::string> playlistName;
    std::optional<std::string> region;

    bool operator==(const PairScope&) const = default;
};
MAVRELUND_FIELDS(PairScope, start, duration, playlistName, region)

struct PairScopeHash {
    std::size_t operator()(const PairScope& scope) const;
};

// The crossfade copies of a clip list, grouped by scope, then by the clip's channel lane
// (absent for clips that are not channel splits), then by the copy's source index.
struct SideIndex {
    using SourceOwners = std::map<std::int64_t, std::set<std::int64_t>>;
    using LaneOwners = std::map<std::optional<std::int64_t>, SourceOwners>;

    // The clips as they were when the index was built; resolution sees these positions.
    std::vector<QVXNestedClip> original;
    std::unordered_map<PairScope, LaneOwners, PairScopeHash> owners;

    SideIndex() = default;
    // Copies with a negative source index are not indexed.
    explicit SideIndex(const std::vector<QVXNestedClip>& clips);

    bool operator==(const SideIndex&) const = default;
};
MAVRELUND_FIELDS(SideIndex, original, owners)

// The owners of one crossfade: the clip fading in, and every other owner (ascending clip
// indices; callers treat it as a set).
struct CrossfadePair {
    std::vector<std::int64_t> outgoing;
    std::int64_t incoming = 0;

    bool operator==(const CrossfadePair&) const = default;
};
MAVRELUND_FIELDS(CrossfadePair, outgoing, incoming)

// The owners of a crossfade record. With `anyLane` the record's scope must occupy exactly
// one channel lane; otherwise the lane is that of the clip at `laneClipIndex`.
std::optional<CrossfadePair> resolveCrossfadePair(const QVXReadFade& fade,
                                                  std::int64_t laneClipIndex, bool anyLane,
                                                  const SideIndex& index);
std::optional<CrossfadePair> resolveCrossfadePair(const QVXReadFade& fade, const SideIndex& index);

// Whether the clip at `clipIndex` takes part in a resolvable crossfade pair on its own
// channel lane; false for an index outside the list.
bool hasLinkedCrossfade(std::int64_t clipIndex, const SideIndex& index);

// Whether a crossfade [crossfadeStart, crossfadeEnd] lies across the cut between an outgoing
// clip ending at `outgoingEnd` and an incoming clip starting at `incomingStart`, allowing
// `tolerance` samples beyond the region on either side.
bool crossfadeCoversCut(std::int64_t outgoingEnd, std::int64_t incomingStart,
                        std::int64_t crossfadeStart, std::int64_t crossfadeEnd,
                        std::int64_t tolerance);

}  // namespace mavrelund::QVXFadeLinker
