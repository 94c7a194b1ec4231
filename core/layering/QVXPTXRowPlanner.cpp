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

using RowPlans = std::map<std::int64_t, QVXPTXRowPlan>;

// One lane group while it is planned: its members in group order, its number among the lane
// groups and the index of the whole clip list. Per-member tables are indexed by `place`.
struct LaneGroup {
    const std::vector<std::int64_t>& members;
    std::size_t number = 0;
    const ClipListIndex& index;

    std::size_t size() const { return members.size(); }
    const std::vector<QVXNestedClip>& clips() const { return index.clips; }
    const QVXNestedClip& clip(std::int64_t m) const { return at(index.clips, m); }
    // The place of member `m` within the group.
    std::size_t place(std::int64_t m) const {
        return index.placeInGroup[static_cast<std::size_t>(m)];
    }
    bool conflict(std::int64_t a, std::int64_t b) const {
        return a != b && clipsConflict(clip(a), clip(b));
    }
    // Calls `visit` with every neighbour of member `m` within the group, ascending, until it
    // returns false.
    template <typename Visit>
    void forEachNeighbour(std::int64_t m, Visit&& visit) const {
        index.forEachNeighbourInGroup(m, number, std::forward<Visit>(visit));
    }
};

// The members that conflict with another member, in group order. Conflicting clips overlap,
// so each member's neighbours answer for the whole group.
std::vector<std::int64_t> conflictingMembers(const LaneGroup& group) {
    std::vector<std::int64_t> conflicts;
    for (const auto a : group.members) {
        group.forEachNeighbour(a, [&](std::int64_t b) {
            if (!group.conflict(a, b))
                return true;
            conflicts.push_back(a);
            return false;
        });
    }
    return conflicts;
}

bool anyMuted(const LaneGroup& group, const std::vector<std::int64_t>& members) {
    return std::any_of(members.begin(), members.end(),
                       [&](std::int64_t m) { return group.clip(m).muted; });
}

// Every two overlapping members that share a crossfade have it on the earlier clip, reaching
// from the later clip's start to the earlier clip's end.
bool crossfadesCoverTheirOverlaps(const LaneGroup& group) {
    bool crossfadesCovered = true;
    for (const auto x : group.members) {
        group.forEachNeighbour(x, [&](std::int64_t y) {
            const auto& clipX = group.clip(x);
            const auto& clipY = group.clip(y);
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
    return true;
}

// The top of every stretch between two boundaries, from a sweep that keeps the clips
// covering the stretch in group order; neighbouring stretches with the same top form one run.
// The top is a running choice over those clips in that order, as the order between clips
// need not be transitive; each clip takes part once per stretch it covers, and a clip covers
// one stretch more than the boundaries of other clips inside it.
std::vector<Run> topRuns(const LaneGroup& group) {
    const auto& clips = group.clips();
    std::vector<std::int64_t> boundaries;
    for (const auto m : group.members) {
        boundaries.push_back(group.clip(m).start);
        boundaries.push_back(group.clip(m).end);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    // Only a clip that starts before it ends covers a stretch.
    std::vector<std::pair<std::int64_t, std::int64_t>> opening;
    std::vector<std::pair<std::int64_t, std::int64_t>> closing;
    for (const auto m : group.members) {
        if (group.clip(m).start < group.clip(m).end) {
            opening.emplace_back(group.clip(m).start, m);
            closing.emplace_back(group.clip(m).end, m);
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
    }
    return runs;
}

// Per member (by place): how many runs it tops, its first and last run.
struct RunsPerMember {
    std::vector<std::size_t> count;
    std::vector<std::size_t> first;
    std::vector<std::size_t> last;
};

RunsPerMember runsPerMember(const LaneGroup& group, const std::vector<Run>& runs) {
    RunsPerMember result{std::vector<std::size_t>(group.size(), 0),
                         std::vector<std::size_t>(group.size(), 0),
                         std::vector<std::size_t>(group.size(), 0)};
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t p = group.place(runs[r].top);
        if (result.count[p]++ == 0)
            result.first[p] = r;
        result.last[p] = r;
    }
    return result;
}

// The members that get a row plan: those that conflict and are on top somewhere.
struct PlannedMembers {
    // In group order of the conflicts.
    std::vector<std::int64_t> clips;
    // Per member (by place): whether it is planned.
    std::vector<char> isPlanned;
};

PlannedMembers plannedMembers(const LaneGroup& group, const std::vector<std::int64_t>& conflicts,
                              const RunsPerMember& perMember) {
    PlannedMembers planned{{}, std::vector<char>(group.size(), 0)};
    for (const auto c : conflicts)
        if (perMember.count[group.place(c)] > 0) {
            planned.clips.push_back(c);
            planned.isPlanned[group.place(c)] = 1;
        }
    return planned;
}

// Every fade of a planned clip survives its runs: a fade at the clip's start needs its first
// run to start with the clip, one at its end needs its last run to end with the clip.
bool fadesKeptByRuns(const LaneGroup& group, const PlannedMembers& planned,
                     const std::vector<Run>& runs, const RunsPerMember& perMember) {
    for (const auto g : planned.clips) {
        const auto& clip = group.clip(g);
        const Run& first = runs[perMember.first[group.place(g)]];
        const Run& last = runs[perMember.last[group.place(g)]];
        for (const auto& fade : clip.fades) {
            const bool atStart = fade.direction == "fade_in" ||
                                 (fade.direction == "crossfade" && fadeEnd(fade) < clip.end);
            if (atStart ? first.start != clip.start : last.end != clip.end)
                return false;
        }
    }
    return true;
}

// The layer per member (by place) when every planned clip was layered by its playback
// priority: that priority; -1 for members that are not planned.
std::vector<std::int64_t> priorityLayers(const LaneGroup& group, const PlannedMembers& planned) {
    std::vector<std::int64_t> layers(group.size(), -1);
    for (const auto g : planned.clips)
        layers[group.place(g)] = *group.clip(g).playbackPriority;
    return layers;
}

// Which planned clips lie above which: for every planned clip, how many conflicting planned
// clips lie below it and which lie above it.
struct StackingOrder {
    // Per member (by place): the number of planned clips below it.
    std::vector<std::size_t> waitingOn;
    // The clips above the member at place p: above[aboveStart[p] ..< aboveStart[p + 1]].
    std::vector<std::size_t> aboveStart;
    std::vector<std::int64_t> above;
};

StackingOrder stackingOrder(const LaneGroup& group, const PlannedMembers& planned) {
    const auto& clips = group.clips();
    StackingOrder order{std::vector<std::size_t>(group.size(), 0),
                        std::vector<std::size_t>(group.size() + 1, 0),
                        {}};
    std::vector<std::pair<std::int64_t, std::int64_t>> belowAbove;
    for (const auto a : planned.clips) {
        group.forEachNeighbour(a, [&](std::int64_t d) {
            if (planned.isPlanned[group.place(d)] && group.conflict(a, d) &&
                layerOrder(a, d, clips)) {
                belowAbove.emplace_back(d, a);
                ++order.waitingOn[group.place(a)];
            }
            return true;
        });
    }
    for (const auto& [below, above] : belowAbove)
        ++order.aboveStart[group.place(below) + 1];
    for (std::size_t p = 0; p < group.size(); ++p)
        order.aboveStart[p + 1] += order.aboveStart[p];
    order.above.resize(belowAbove.size());
    std::vector<std::size_t> fill(order.aboveStart.begin(), order.aboveStart.end() - 1);
    for (const auto& [below, over] : belowAbove)
        order.above[fill[group.place(below)]++] = over;
    return order;
}

// The layer per member (by place), bottom-up: a clip lies one above the highest conflicting
// planned clip below it; -1 for members that are not planned. Each clip waits for the clips
// below it (a topological walk), so none when a clip waits on a cycle and never gets a layer,
// or when a layer reaches beyond a byte.
std::optional<std::vector<std::int64_t>> stackedLayers(const LaneGroup& group,
                                                       const PlannedMembers& planned) {
    StackingOrder order = stackingOrder(group, planned);
    std::vector<std::int64_t> layers(group.size(), -1);
    std::vector<std::int64_t> lowest(group.size(), 0);
    std::vector<std::int64_t> ready;
    for (const auto a : planned.clips)
        if (order.waitingOn[group.place(a)] == 0)
            ready.push_back(a);
    std::size_t placed = 0;
    while (!ready.empty()) {
        const std::int64_t d = ready.back();
        ready.pop_back();
        const std::int64_t layer = lowest[group.place(d)];
        // A layer never changes once given, so one beyond a byte already means giving up.
        if (layer >= firstLayerBeyondByte)
            return std::nullopt;
        layers[group.place(d)] = layer;
        ++placed;
        for (std::size_t i = order.aboveStart[group.place(d)];
             i < order.aboveStart[group.place(d) + 1]; ++i) {
            const std::size_t p = group.place(order.above[i]);
            lowest[p] = std::max(lowest[p], layer + 1);
            if (--order.waitingOn[p] == 0)
                ready.push_back(order.above[i]);
        }
    }
    if (placed != planned.clips.size())
        return std::nullopt;
    return layers;
}

// The layer per member (by place), -1 for members that are not planned: from the playback
// priorities when every planned clip was layered by one, else stacked bottom-up. None when a
// planned clip gets no layer that fits a byte.
std::optional<std::vector<std::int64_t>> layersOf(const LaneGroup& group,
                                                  const PlannedMembers& planned) {
    const bool byPriority =
        std::all_of(planned.clips.begin(), planned.clips.end(), [&](std::int64_t g) {
            return group.clip(g).layeredByPriority && group.clip(g).playbackPriority.has_value();
        });
    auto layers =
        byPriority ? std::optional(priorityLayers(group, planned)) : stackedLayers(group, planned);
    if (!layers)
        return std::nullopt;
    for (const auto g : planned.clips) {
        const std::int64_t layer = (*layers)[group.place(g)];
        if (layer < 0 || layer >= firstLayerBeyondByte)
            return std::nullopt;
    }
    return layers;
}

bool fadesOut(const QVXNestedClip& clip) {
    return std::any_of(clip.fades.begin(), clip.fades.end(),
                       [&](const QVXFade& fade) { return reachesEnd(fade, clip); });
}

// How run `r` of a planned clip ends: 3 on its own, 2 where the next run's clip starts, 1
// where the clip itself ends under the next run's clip. The last run of a clip that fades
// out ends on its own. None when the next run's clip conflicts with it but the two runs do
// not meet, or the clip ends elsewhere.
std::optional<std::uint8_t> runEdge(const LaneGroup& group, const std::vector<Run>& runs,
                                    std::size_t r, bool lastOfClip) {
    const Run& run = runs[r];
    const auto& clip = group.clip(run.top);
    if ((lastOfClip && fadesOut(clip)) || r + 1 >= runs.size() ||
        !group.conflict(run.top, runs[r + 1].top))
        return std::uint8_t{3};
    const Run& next = runs[r + 1];
    if (next.start != run.end)
        return std::nullopt;
    if (run.end == group.clip(next.top).start)
        return std::uint8_t{2};
    if (run.end != clip.end)
        return std::nullopt;
    return std::uint8_t{1};
}

// The row plans of the planned clips: each starts at its first run on its layer, and every
// further run it tops is a continuation. None when a run cannot end as its neighbours need.
std::optional<RowPlans> rowPlansOf(const LaneGroup& group, const PlannedMembers& planned,
                                   const std::vector<Run>& runs, const RunsPerMember& perMember,
                                   const std::vector<std::int64_t>& layers) {
    RowPlans plans;
    std::vector<std::size_t> seen(group.size(), 0);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const std::int64_t g = run.top;
        const std::size_t p = group.place(g);
        if (!planned.isPlanned[p])
            continue;
        const std::size_t k = seen[p]++;
        const std::size_t n = perMember.count[p];
        const auto edge = runEdge(group, runs, r, k + 1 == n);
        if (!edge)
            return std::nullopt;
        if (k == 0) {
            QVXPTXRowPlan plan;
            plan.order = run.start;
            plan.edge = *edge;
            plan.link = n == 1 ? 0 : 8;
            plan.layer = static_cast<std::uint8_t>(layers[p]);
            plans[g] = plan;
        } else {
            plans[g].continuations.push_back(
                {run.start, *edge, static_cast<std::uint8_t>(k + 1 == n ? 2 : 10)});
        }
    }
    return plans;
}

// Gives a planned clip whose crossfade leads into a higher planned clip that clip's layer
// as its end fade layer. Only the first later partner of a crossfade counts, planned or not.
void addCrossfadeEndLayers(const LaneGroup& group, const PlannedMembers& planned,
                           const std::vector<std::int64_t>& layers, RowPlans& plans) {
    const CrossfadePartners partners(group.members, group.clips());
    for (const auto a : planned.clips) {
        const auto b = partners.firstLaterPartner(a);
        if (!b || !planned.isPlanned[group.place(*b)])
            continue;
        const std::int64_t layerA = layers[group.place(a)];
        const std::int64_t layerB = layers[group.place(*b)];
        if (layerA < layerB)
            plans[a].endFadeLayer = static_cast<std::uint8_t>(layerB);
    }
}

// Plans one lane group: adds the clips on top somewhere to `kept` and the row plans of its
// conflicting clips to `plans`; false means give up.
bool planGroup(const LaneGroup& group, bool trusted, RowPlans& plans,
               std::set<std::int64_t>& kept) {
    const std::vector<std::int64_t> conflicts = conflictingMembers(group);
    if (!trusted && anyMuted(group, conflicts))
        return false;
    if (!crossfadesCoverTheirOverlaps(group))
        return false;

    const std::vector<Run> runs = topRuns(group);
    for (const Run& run : runs)
        kept.insert(run.top);
    const RunsPerMember perMember = runsPerMember(group, runs);
    const PlannedMembers planned = plannedMembers(group, conflicts, perMember);
    if (planned.clips.empty())
        return true;
    if (!fadesKeptByRuns(group, planned, runs, perMember))
        return false;

    const auto layers = layersOf(group, planned);
    if (!layers)
        return false;
    auto groupPlans = rowPlansOf(group, planned, runs, perMember, *layers);
    if (!groupPlans)
        return false;
    addCrossfadeEndLayers(group, planned, *layers, *groupPlans);
    plans.merge(*groupPlans);
    return true;
}

// Copies of the kept clips, each with its row plan or none, in row order.
std::vector<QVXNestedClip> keptClipsInRowOrder(const std::vector<QVXNestedClip>& clips,
                                               const std::set<std::int64_t>& kept,
                                               const RowPlans& plans) {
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
    DAWFormat targetFormat, const std::vector<IndexPair>& overlappingPairs,
    std::optional<DAWFormat> sourceFormat, const std::vector<QVXNestedClip>& clips,
    std::set<std::int64_t>& keptIndices) {
    if (targetFormat != DAWFormat::ptx || overlappingPairs.empty())
        return std::nullopt;
    const bool trusted =
        sourceFormat && (isSteinberg(*sourceFormat) || *sourceFormat == DAWFormat::ptx);
    RowPlans plans;
    std::set<std::int64_t> kept;
    const auto groups = clipIndicesByChannelLane(clips);
    const ClipListIndex listIndex(clips, groups);
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (!planGroup(LaneGroup{groups[g], g, listIndex}, trusted, plans, kept))
            return std::nullopt;
    keptIndices = kept;
    return keptClipsInRowOrder(clips, kept, plans);
}

}  // namespace mavrelund::QVXTrackClips
