#include "core/layering/tests/QVXPTXRowPlannerReference.hpp"

#include "core/layering/QVXClipRelations.hpp"

#include <algorithm>
#include <map>

namespace mavrelund::QVXPTXRowPlannerReference {

using QVXTrackClips::crossfadeJoined;
using QVXTrackClips::fadeEnd;
using QVXTrackClips::IndexPair;
using QVXTrackClips::layerOrder;
using QVXTrackClips::layersFitByte;
using QVXTrackClips::overlap;
using QVXTrackClips::sortByRowOrder;
using QVXTrackClips::splitChannelSiblings;

namespace {

struct Run {
    std::int64_t top = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

const QVXNestedClip& at(const std::vector<QVXNestedClip>& clips, std::int64_t index) {
    return clips[static_cast<std::size_t>(index)];
}

bool contains(const std::vector<std::int64_t>& list, std::int64_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool reachesEnd(const QVXFade& fade, const QVXNestedClip& clip) {
    return fade.direction == "fade_out" ||
           (fade.direction == "crossfade" && fadeEnd(fade) >= clip.end);
}

// Plans one lane group into `plans`, `layers` and `kept`; false means give up.
bool planGroup(const std::vector<std::int64_t>& group, const std::vector<QVXNestedClip>& clips,
               bool trusted, std::map<std::int64_t, QVXPTXRowPlan>& plans,
               std::set<std::int64_t>& kept) {
    auto conflict = [&](std::int64_t a, std::int64_t b) {
        return a != b && clipsConflict(at(clips, a), at(clips, b));
    };

    std::vector<std::int64_t> conflicts;
    for (const auto a : group)
        if (std::any_of(group.begin(), group.end(), [&](std::int64_t b) { return conflict(a, b); }))
            conflicts.push_back(a);
    if (!trusted && std::any_of(conflicts.begin(), conflicts.end(),
                                [&](std::int64_t a) { return at(clips, a).muted; }))
        return false;

    for (std::size_t i = 0; i < group.size(); ++i) {
        for (std::size_t j = i + 1; j < group.size(); ++j) {
            const auto& x = at(clips, group[i]);
            const auto& y = at(clips, group[j]);
            if (!overlap(x, y) || !crossfadeJoined(x, y))
                continue;
            const bool yEarlier = y.start < x.start;
            const auto& earlier = yEarlier ? y : x;
            const auto& later = yEarlier ? x : y;
            const bool covered =
                std::any_of(earlier.fades.begin(), earlier.fades.end(), [&](const QVXFade& fade) {
                    return fade.direction == "crossfade" && fade.start <= later.start &&
                           fadeEnd(fade) >= earlier.end;
                });
            if (!covered)
                return false;
        }
    }

    std::vector<std::int64_t> boundaries;
    for (const auto m : group) {
        boundaries.push_back(at(clips, m).start);
        boundaries.push_back(at(clips, m).end);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    std::vector<Run> runs;
    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
        const std::int64_t s = boundaries[k];
        const std::int64_t e = boundaries[k + 1];
        std::optional<std::int64_t> top;
        for (const auto m : group) {
            const auto& clip = at(clips, m);
            if (clip.start > s || clip.end < e)
                continue;
            if (!top || layerOrder(m, *top, clips))
                top = m;
        }
        if (!top)
            continue;
        if (!runs.empty() && runs.back().top == *top && runs.back().end == s)
            runs.back().end = e;
        else
            runs.push_back({*top, s, e});
        kept.insert(*top);
    }

    std::vector<std::int64_t> planned;
    std::map<std::int64_t, std::vector<std::size_t>> runsOf;
    for (std::size_t r = 0; r < runs.size(); ++r)
        runsOf[runs[r].top].push_back(r);
    for (const auto c : conflicts)
        if (runsOf.count(c) > 0)
            planned.push_back(c);
    if (planned.empty())
        return true;

    for (const auto g : planned) {
        const auto& clip = at(clips, g);
        const Run& firstRun = runs[runsOf[g].front()];
        const Run& lastRun = runs[runsOf[g].back()];
        for (const auto& fade : clip.fades) {
            const bool atStart = fade.direction == "fade_in" ||
                                 (fade.direction == "crossfade" && fadeEnd(fade) < clip.end);
            if (atStart ? firstRun.start != clip.start : lastRun.end != clip.end)
                return false;
        }
    }

    std::map<std::int64_t, std::int64_t> layers;
    const bool byPriority = std::all_of(planned.begin(), planned.end(), [&](std::int64_t g) {
        return at(clips, g).layeredByPriority && at(clips, g).playbackPriority.has_value();
    });
    if (byPriority) {
        for (const auto g : planned)
            layers[g] = *at(clips, g).playbackPriority;
    } else {
        std::vector<std::int64_t> remaining = planned;
        while (!remaining.empty()) {
            std::vector<std::int64_t> ready;
            for (const auto a : remaining) {
                const bool isReady =
                    std::all_of(planned.begin(), planned.end(), [&](std::int64_t d) {
                        return d == a || !conflict(a, d) || !layerOrder(a, d, clips) ||
                               layers.count(d) > 0;
                    });
                if (isReady)
                    ready.push_back(a);
            }
            if (ready.empty())
                return false;
            for (const auto a : ready) {
                std::int64_t layer = 0;
                for (const auto d : planned)
                    if (d != a && conflict(a, d) && layerOrder(a, d, clips) && layers.count(d) > 0)
                        layer = std::max(layer, layers[d] + 1);
                layers[a] = layer;
            }
            std::erase_if(remaining, [&](std::int64_t a) { return contains(ready, a); });
        }
    }
    for (const auto g : planned)
        if (layers.count(g) == 0 || layers[g] < 0)
            return false;
    if (!layersFitByte(planned, layers))
        return false;

    std::map<std::int64_t, std::size_t> seen;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const std::int64_t g = run.top;
        if (!contains(planned, g))
            continue;
        const auto& clip = at(clips, g);
        const std::size_t k = seen[g]++;
        const std::size_t n = runsOf[g].size();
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
        const auto layer = static_cast<std::uint8_t>(layers[g]);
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

    for (const auto a : planned) {
        for (const auto b : group) {
            if (!(at(clips, a).start < at(clips, b).start) ||
                !crossfadeJoined(at(clips, a), at(clips, b)))
                continue;
            if (plans.count(a) > 0 && plans.count(b) > 0 && layers[a] < layers[b])
                plans[a].endFadeLayer = static_cast<std::uint8_t>(layers[b]);
            break;
        }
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
    DAWFormat targetFormat, const std::vector<IndexPair>& overlappingPairs,
    std::optional<DAWFormat> sourceFormat, const std::vector<QVXNestedClip>& clips,
    std::set<std::int64_t>& keptIndices) {
    if (targetFormat != DAWFormat::ptx || overlappingPairs.empty())
        return std::nullopt;
    const bool trusted = sourceFormat == DAWFormat::cpr || sourceFormat == DAWFormat::npr ||
                         sourceFormat == DAWFormat::ptx;
    std::map<std::int64_t, QVXPTXRowPlan> plans;
    std::set<std::int64_t> kept;
    for (const auto& group : clipIndicesByChannelLane(clips))
        if (!planGroup(group, clips, trusted, plans, kept))
            return std::nullopt;
    keptIndices = kept;
    std::vector<QVXNestedClip> result;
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

}  // namespace mavrelund::QVXPTXRowPlannerReference
