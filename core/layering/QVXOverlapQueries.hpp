#pragma once

#include "core/model/QVXTrack.hpp"
#include "platform/HashCombine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The questions the overlap layering of a track asks about the clips of one clip list. All
// of them only read; index ranges are clipped to the list and indices outside it never
// match.
namespace mavrelund::QVXTrackClips {

class QVXClipNeighbours;

// The place of a clip within a track: its playlist, its channel lane and, where the overlap
// layering keys clips by it, the owner of its authored window.
struct Owner {
    std::optional<std::string> playlist;
    std::optional<std::int64_t> lane;
    std::string id;

    // The key of a clip's place, with the texts in their canonical composed form, so that
    // canonically equivalent playlist names and owners are one key.
    static Owner of(const std::optional<std::string>& playlist, std::optional<std::int64_t> lane,
                    std::string_view id);

    bool operator==(const Owner&) const = default;
    // An arbitrary total order, so that owners can key an ordered map.
    auto operator<=>(const Owner&) const = default;
};

using IndexPair = std::pair<std::int64_t, std::int64_t>;

std::map<Owner, std::vector<std::int64_t>> clipIndicesByOwner(
    const std::vector<std::int64_t>& indices, const std::vector<QVXNestedClip>& clips);
bool overlapsNone(const std::vector<QVXNestedClip>& others, const std::vector<QVXNestedClip>& clips,
                  std::int64_t a);
bool pairsAllUnmuted(const std::vector<IndexPair>& pairs, const std::vector<QVXNestedClip>& clips);
std::vector<IndexPair> pairsWithoutSharedCrossfade(const std::vector<IndexPair>& pairs,
                                                   const std::vector<QVXNestedClip>& clips);
std::vector<IndexPair> simultaneousUnmutedPairs(const std::vector<IndexPair>& pairs,
                                                const std::vector<QVXNestedClip>& clips);
bool hasSimultaneousPairWithoutCrossfade(const std::vector<IndexPair>& pairs,
                                         const std::vector<QVXNestedClip>& clips);
// Indices of first ..< last after `d` that overlap clip d and are not the same event on
// another lane; with `samePlace` only those in d's playlist and lane.
std::vector<std::int64_t> laterOverlappingClipIndices(std::int64_t first, std::int64_t last,
                                                      std::int64_t d,
                                                      const std::vector<QVXNestedClip>& clips,
                                                      bool samePlace);
std::vector<std::pair<std::int64_t, QVXNestedClip>> clipsExcludingIndices(
    const std::vector<QVXNestedClip>& clips, const std::vector<std::int64_t>& indices);
bool isCoveredByAnotherClip(std::int64_t first, std::int64_t last, std::int64_t b,
                            const std::vector<QVXNestedClip>& clips);
bool isWindowCoveredFromAbove(std::int64_t first, std::int64_t last,
                              const std::vector<QVXNestedClip>& clips, std::int64_t a,
                              const QVXNestedClip& w);

// The same three questions answered from the neighbours of the clip asked about, for callers
// that ask them for every clip of a long list. `neighbours` must have been built from
// `clips` as it is now; the answers are those of the overloads above.
std::vector<std::int64_t> laterOverlappingClipIndices(std::int64_t first, std::int64_t last,
                                                      std::int64_t d,
                                                      const std::vector<QVXNestedClip>& clips,
                                                      bool samePlace,
                                                      const QVXClipNeighbours& neighbours);
bool isCoveredByAnotherClip(std::int64_t first, std::int64_t last, std::int64_t b,
                            const std::vector<QVXNestedClip>& clips,
                            const QVXClipNeighbours& neighbours);
// Walks the neighbours of `a` when w's window lies forward and meets a's span (as a piece of
// a does); otherwise it walks the range.
bool isWindowCoveredFromAbove(std::int64_t first, std::int64_t last,
                              const std::vector<QVXNestedClip>& clips, std::int64_t a,
                              const QVXNestedClip& w, const QVXClipNeighbours& neighbours);

std::vector<std::int64_t> clipIndicesByStart(std::int64_t first, std::int64_t last,
                                             const std::vector<QVXNestedClip>& clips);
bool hasPlainClipLayout(const QVXTrack& track);

}  // namespace mavrelund::QVXTrackClips

template <>
struct std::hash<mavrelund::QVXTrackClips::Owner> {
    std::size_t operator()(const mavrelund::QVXTrackClips::Owner& owner) const {
        std::size_t seed = 0;
        mavrelund::hashCombine(seed, owner.playlist.has_value());
        if (owner.playlist)
            mavrelund::hashCombine(seed, *owner.playlist);
        mavrelund::hashCombine(seed, owner.lane.has_value());
        if (owner.lane)
            mavrelund::hashCombine(seed, *owner.lane);
        mavrelund::hashCombine(seed, owner.id);
        return seed;
    }
};
