#include "core/layering/QVXPTXRowPlanner.hpp"

#include "core/layering/QVXClipIndex.hpp"
#include "core/layering/QVXClipNeighbours.hpp"
#include "core/layering/QVXClipRelations.hpp"

#include <algorithm>
#include <compare>
#include <limits>
#include <map>
#include <utility>

namespace mavrelund::QVXTrackClips {

namespace {

struct Run {
    std::int64_t top = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

bool reachesEnd(const QVXFade& fade, const QVXNestedClip& clip) {
    return fade.direction == "fade_out" ||
           (fade.direction == "crossfade" && fadeEnd(fade) >= clip.end);
}

// What every lane group of one clip list looks up: which clips meet which, and where each
// clip sits among the lane groups. A track may hold thousands of clips, so every question
// about the clips overlapping one clip walks its neighbours, never the whole group.
struct ClipListIndex {
    const std::vector<QVXNestedClip>& clips;
    QVXClipNeighbours neighbours;
    // Per clip: its lane group and its place within that group.
    std::vector<std::size_t> groupOf;
    std::vector<std::size_t> placeInGroup;

    ClipListIndex(const std::vector<QVXNestedClip>& list,
                  const std::vector<std::vector<std::int64_t>>& groups)
        : clips(list), neighbours(list), groupOf(list.size()), placeInGroup(list.size()) {
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t p = 0; p < groups[g].size(); ++p) {
                groupOf[static_cast<std::size_t>(groups[g][p])] = g;
                placeInGroup[static_cast<std::size_t>(groups[g][p])] = p;
            }
    }

    // Calls `visit` with every neighbour of `index` in lane group `group`, ascending.
    template <typename Visit>
    void forEachNeighbourInGroup(std::int64_t index, std::size_t group, Visit&& visit) const {
        for (const auto other : neighbours.of(index))
            if (groupOf[static_cast<std::size_t>(other)] == group)
                if (!visit(other))
                    return;
    }
};

// Layers above 255 cannot be written, so the layer walk stops once one reaches this.
constexpr std::int64_t firstLayerBeyondByte = 256;

// The first member b of the group, in group order, with a.start < b.start that shares a
// crossfade with clip a, found without walking the whole group. Sharing a crossfade does
// not need the two clips to meet: it only needs a crossfade of a that either starts where b
// starts (and ends with a) or matches a crossfade of b fade for fade. So the candidates come
// from the group's clips by start and by their crossfades, and each is confirmed by the
// relation itself.
class CrossfadePartners final {
  public:
    CrossfadePartners(const std::vector<std::int64_t>& group,
                      const std::vector<QVXNestedClip>& clips)
        : clips_(clips) {
        for (const auto b : group) {
            const auto& clip = at(clips, b);
            byStart_.emplace_back(clip.start, b);
            for (const auto& fade : clip.fades)
                if (fade.direction == "crossfade" && fade.crossfadeCurves)
                    byCrossfade_.push_back({fade.start, fade.duration, b});
        }
        std::sort(byStart_.begin(), byStart_.end());
        std::sort(byCrossfade_.begin(), byCrossfade_.end());
        byCrossfade_.erase(std::unique(byCrossfade_.begin(), byCrossfade_.end()),
                           byCrossfade_.end());
    }

    std::optional<std::int64_t> firstLaterPartner(std::int64_t a) const {
        const auto& clipA = at(clips_, a);
        std::optional<std::int64_t> best;
        // Candidates come ascending; the first confirmed one is the best of its list.
        auto consider = [&](std::int64_t b) {
            if (best && b >= *best)
                return false;
            if (clipA.start < at(clips_, b).start && crossfadeJoined(clipA, at(clips_, b))) {
                best = b;
                return false;
            }
            return true;
        };
        for (const auto& fade : clipA.fades) {
            if (fade.direction != "crossfade")
                continue;
            if (fadeEnd(fade) == clipA.end && fade.start > clipA.start) {
                auto it =
                    std::lower_bound(byStart_.begin(), byStart_.end(),
                                     std::pair<std::int64_t, std::int64_t>{
                                         fade.start, std::numeric_limits<std::int64_t>::min()});
                for (; it != byStart_.end() && it->first == fade.start; ++it)
                    if (!consider(it->second))
                        break;
            }
            if (fade.crossfadeCurves && fade.start < clipA.end && fadeEnd(fade) > clipA.start) {
                auto it = std::lower_bound(
                    byCrossfade_.begin(), byCrossfade_.end(),
                    Crossfade{fade.start, fade.duration, std::numeric_limits<std::int64_t>::min()});
                for (; it != byCrossfade_.end() && it->start == fade.start &&
                       it->duration == fade.duration;
                     ++it)
                    if (!consider(it->clip))
                        break;
            }
        }
        return best;
    }

  private:
    struct Crossfade {
        std::int64_t start = 0;
        std::int64_t duration = 0;
        std::int64_t clip = 0;
        auto operator<=>(const Crossfade&) const = default;
    };

    const std::vector<QVXNestedClip>& clips_;
    std::vector<std::pair<std::int64_t, std::int64_t>> byStart_;
    std::vector<Crossfade> byCrossfade_;
};

// Plans lane group `groupNumber` into `plans` and `kept`; false means give up.
bool planGroup(const std::vector<std::int64_t>& group, std::size_t groupNumber,
               const ClipListIndex& index, bool trusted,
               std::map<std::int64_t, QVXPTXRowPlan>& plans, std::set<std::int64_t>& kept) {
    const auto& clips = index.clips;
    auto place = [&](std::int64_t clip) {
        return index.placeInGroup[static_cast<std::size_t>(clip)];
    };
    auto conflict = [&](std::int64_t a, std::int64_t b) {
        return a != b && clipsConflict(at(clips, a), at(clips, b));
    };

    // Conflicting clips overlap, so each member's neighbours answer for the whole group.
    std::vector<std::int64_t> conflicts;
    for (const auto a : group) {
        index.forEachNeighbourInGroup(a, groupNumber, [&](std::int64_t b) {
            if (!conflict(a, b))
                return true;
            conflicts.push_back(a);
            return false;
        });
    }
    if (!trusted && std::any_of(conflicts.begin(), conflicts.end(),
                                [&](std::int64_t a) { return at(clips, a).muted; }))
        return false;

    bool crossfadesCovered = true;
    for (const auto x : group) {
        index.forEachNeighbourInGroup(x, groupNumber, [&](std::int64_t y) {
            const auto& clipX = at(clips, x);
            const auto& clipY = at(clips, y);
            if (y < x || !overlap(clipX, clipY) || !crossfadeJoined(clipX, clipY))
                return true;
            const bool yEarlier = clipY.start < clipX.start;
            const auto& earlier = yEarlier ? clipY : clipX;
            const auto& later = yEarlier ? clipX : clipY;
            crossfadesCovered =
                std::any_of(earlier.fades.begin(), earlier.fades.end(), [&](const QVXFade& fade) {
                    return fade.direction == "crossfade" && fade.start <= later.start &&
                           fadeEnd(fade) >= earlier.end;
                });
            return crossfadesCovered;
        });
        if (!crossfadesCovered)
            return false;
    }

    // The top of every stretch between two boundaries, from a sweep that keeps the clips
    // covering the stretch in group order. The top is a running choice over those clips in
    // that order, as the order between clips need not be transitive; each clip takes part
    // once per stretch it covers, and a clip covers one stretch more than the boundaries of
    // other clips inside it.
    std::vector<std::int64_t> boundaries;
    for (const auto m : group) {
        boundaries.push_back(at(clips, m).start);
        boundaries.push_back(at(clips, m).end);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    // Only a clip that starts before it ends covers a stretch.
    std::vector<std::pair<std::int64_t, std::int64_t>> opening;
    std::vector<std::pair<std::int64_t, std::int64_t>> closing;
    for (const auto m : group) {
        if (at(clips, m).start < at(clips, m).end) {
            opening.emplace_back(at(clips, m).start, m);
            closing.emplace_back(at(clips, m).end, m);
        }
    }
    std::sort(opening.begin(), opening.end());
    std::sort(closing.begin(), closing.end());
    std::set<std::int64_t> covering;
    std::size_t nextOpening = 0;
    std::size_t nextClosing = 0;
    std::vector<Run> runs;
    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
        const std::int64_t s = boundaries[k];
        const std::int64_t e = boundaries[k + 1];
        // Covering the stretch s ..< e means start <= s and end > s: no boundary lies
        // between s and e.
        for (; nextOpening < opening.size() && opening[nextOpening].first <= s; ++nextOpening)
            covering.insert(opening[nextOpening].second);
        for (; nextClosing < closing.size() && closing[nextClosing].first <= s; ++nextClosing)
            covering.erase(closing[nextClosing].second);
        std::optional<std::int64_t> top;
        for (const auto m : covering)
            if (!top || layerOrder(m, *top, clips))
                top = m;
        if (!top)
            continue;
        if (!runs.empty() && runs.back().top == *top && runs.back().end == s)
            runs.back().end = e;
        else
            runs.push_back({*top, s, e});
        kept.insert(*top);
    }

    // Per member: how many runs it tops, its first and last run.
    std::vector<std::size_t> runCount(group.size(), 0);
    std::vector<std::size_t> firstRun(group.size(), 0);
    std::vector<std::size_t> lastRun(group.size(), 0);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t p = place(runs[r].top);
        if (runCount[p]++ == 0)
            firstRun[p] = r;
        lastRun[p] = r;
    }
    std::vector<std::int64_t> planned;
    std::vector<char> isPlanned(group.size(), 0);
    for (const auto c : conflicts)
        if (runCount[place(c)] > 0) {
            planned.push_back(c);
            isPlanned[place(c)] = 1;
        }
    if (planned.empty())
        return true;

    for (const auto g : planned) {
        const auto& clip = at(clips, g);
        const Run& first = runs[firstRun[place(g)]];
        const Run& last = runs[lastRun[place(g)]];
        for (const auto& fade : clip.fades) {
            const bool atStart = fade.direction == "fade_in" ||
                                 (fade.direction == "crossfade" && fadeEnd(fade) < clip.end);
            if (atStart ? first.start != clip.start : last.end != clip.end)
                return false;
        }
    }

    // Layers bottom-up: a clip lies one above the highest conflicting planned clip below it.
    // Each clip waits for the clips below it (a topological walk), so a clip that waits on
    // a cycle never gets a layer and the group gives up.
    std::vector<std::int64_t> layers(group.size(), -1);
    auto layerOf = [&](std::int64_t clip) { return layers[place(clip)]; };
    const bool byPriority = std::all_of(planned.begin(), planned.end(), [&](std::int64_t g) {
        return at(clips, g).layeredByPriority && at(clips, g).playbackPriority.has_value();
    });
    if (byPriority) {
        for (const auto g : planned)
            layers[place(g)] = *at(clips, g).playbackPriority;
    } else {
        std::vector<std::size_t> waitingOn(group.size(), 0);
        std::vector<std::pair<std::int64_t, std::int64_t>> belowAbove;
        for (const auto a : planned) {
            index.forEachNeighbourInGroup(a, groupNumber, [&](std::int64_t d) {
                if (isPlanned[place(d)] && conflict(a, d) && layerOrder(a, d, clips)) {
                    belowAbove.emplace_back(d, a);
                    ++waitingOn[place(a)];
                }
                return true;
            });
        }
        // The clips above each planned clip: above[aboveStart[p] ..< aboveStart[p + 1]].
        std::vector<std::size_t> aboveStart(group.size() + 1, 0);
        for (const auto& [below, above] : belowAbove)
            ++aboveStart[place(below) + 1];
        for (std::size_t p = 0; p < group.size(); ++p)
            aboveStart[p + 1] += aboveStart[p];
        std::vector<std::int64_t> above(belowAbove.size());
        std::vector<std::size_t> fill(aboveStart.begin(), aboveStart.end() - 1);
        for (const auto& [below, over] : belowAbove)
            above[fill[place(below)]++] = over;

        std::vector<std::int64_t> lowest(group.size(), 0);
        std::vector<std::int64_t> ready;
        for (const auto a : planned)
            if (waitingOn[place(a)] == 0)
                ready.push_back(a);
        std::size_t placed = 0;
        while (!ready.empty()) {
            const std::int64_t d = ready.back();
            ready.pop_back();
            const std::int64_t layer = lowest[place(d)];
            // A layer never changes once given, so one beyond a byte already means giving up.
            if (layer >= firstLayerBeyondByte)
                return false;
            layers[place(d)] = layer;
            ++placed;
            for (std::size_t i = aboveStart[place(d)]; i < aboveStart[place(d) + 1]; ++i) {
                const std::size_t p = place(above[i]);
                lowest[p] = std::max(lowest[p], layer + 1);
                if (--waitingOn[p] == 0)
                    ready.push_back(above[i]);
            }
        }
        if (placed != planned.size())
            return false;
    }
    for (const auto g : planned)
        if (layerOf(g) < 0 || layerOf(g) >= firstLayerBeyondByte)
            return false;

    std::vector<std::size_t> seen(group.size(), 0);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const std::int64_t g = run.top;
        if (!isPlanned[place(g)])
            continue;
        const auto& clip = at(clips, g);
        const std::size_t k = seen[place(g)]++;
        const std::size_t n = runCount[place(g)];
        std::uint8_t edge = 3;
        const bool last = k + 1 == n;
        const bool fadesOut =
            std::any_of(clip.fades.begin(), clip.fades.end(),
                        [&](const QVXFade& fade) { return reachesEnd(fade, clip); });
        if (!(last && fadesOut) && r + 1 < runs.size() && conflict(g, runs[r + 1].top)) {
            const Run& next = runs[r + 1];
            if (next.start != run.end)
                return false;
            if (run.end == at(clips, next.top).start) {
                edge = 2;
            } else {
                edge = 1;
                if (run.end != clip.end)
                    return false;
            }
        }
        const auto layer = static_cast<std::uint8_t>(layerOf(g));
        if (k == 0) {
            QVXPTXRowPlan plan;
            plan.order = run.start;
            plan.edge = edge;
            plan.link = n == 1 ? 0 : 8;
            plan.layer = layer;
            plans[g] = plan;
        } else {
            plans[g].continuations.push_back(
                {run.start, edge, static_cast<std::uint8_t>(k + 1 == n ? 2 : 10)});
        }
    }

    // Only the first later partner of a crossfade counts, planned or not.
    const CrossfadePartners partners(group, clips);
    for (const auto a : planned) {
        const auto b = partners.firstLaterPartner(a);
        if (b && isPlanned[place(*b)] && layerOf(a) < layerOf(*b))
            plans[a].endFadeLayer = static_cast<std::uint8_t>(layerOf(*b));
    }
    return true;
}

}  // namespace

bool clipsConflict(const QVXNestedClip& a, const QVXNestedClip& b) {
    return overlap(a, b) && !splitChannelSiblings(a, b) && !crossfadeJoined(a, b);
}

std::vector<std::vector<std::int64_t>> clipIndicesByChannelLane(
    const std::vector<QVXNestedClip>& clips) {
    std::map<std::optional<std::int64_t>, std::vector<std::int64_t>> lanes;
    for (std::size_t i = 0; i < clips.size(); ++i)
        lanes[clips[i].chanTargetLane].push_back(static_cast<std::int64_t>(i));
    std::vector<std::vector<std::int64_t>> groups;
    for (auto& [lane, indices] : lanes)
        groups.push_back(std::move(indices));
    return groups;
}

std::optional<std::vector<QVXNestedClip>> planPTXRows(
    std::string_view targetFormat, const std::vector<IndexPair>& overlappingPairs,
    std::string_view sourceFormat, const std::vector<QVXNestedClip>& clips,
    std::set<std::int64_t>& keptIndices) {
    if (targetFormat != "ptx" || overlappingPairs.empty())
        return std::nullopt;
    const bool trusted = sourceFormat == "cpr" || sourceFormat == "npr" || sourceFormat == "ptx";
    std::map<std::int64_t, QVXPTXRowPlan> plans;
    std::set<std::int64_t> kept;
    const auto groups = clipIndicesByChannelLane(clips);
    const ClipListIndex listIndex(clips, groups);
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (!planGroup(groups[g], g, listIndex, trusted, plans, kept))
            return std::nullopt;
    keptIndices = kept;
    std::vector<QVXNestedClip> result;
    result.reserve(kept.size());
    for (const auto index : kept) {
        QVXNestedClip clip = at(clips, index);
        if (auto plan = plans.find(index); plan != plans.end())
            clip.ptxRowPlan = plan->second;
        else
            clip.ptxRowPlan.reset();
        result.push_back(std::move(clip));
    }
    sortByRowOrder(result);
    return result;
}

}  // namespace mavrelund::QVXTrackClips
