#include "core/playback/QVXAudioPlaybackResolver.hpp"

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"
#include "platform/HashCombine.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace mavrelund::QVXAudioPlaybackResolver {
namespace {

std::string failureText(Failure::Case failureCase, std::int64_t index) {
    switch (failureCase) {
        case Failure::Case::invalidGeometry:
            return "Clip " + std::to_string(index) + " has an invalid span.";
        case Failure::Case::missingMode:
            return "Clip " + std::to_string(index) +
                   " overlaps another clip without an overlap mode.";
        case Failure::Case::missingPriority:
            return "Clip " + std::to_string(index) +
                   " overlaps another clip without a playback priority.";
        case Failure::Case::invalidTransition:
            return "Crossfade " + std::to_string(index) + " is invalid.";
    }
    return "Audio playback resolution failed.";
}

// One boundary of the sweep; index -1 marks a transition boundary, which only cuts.
struct Edge {
    double time = 0;
    std::int64_t index = -1;
    bool begins = false;
};

double spanStart(const QVXNestedClip& clip) {
    return clip.exactStartSamples ? *clip.exactStartSamples : static_cast<double>(clip.start);
}
double spanEnd(const QVXNestedClip& clip) {
    return clip.exactEndSamples ? *clip.exactEndSamples : static_cast<double>(clip.end);
}

}  // namespace

Failure::Failure(Case failureCase, std::int64_t index)
    : Error(failureText(failureCase, index)), case_(failureCase), index_(index) {}

std::vector<Run> runs(const std::vector<QVXNestedClip>& clips, QVXMutedTopPolicy mutedTopPolicy,
                      const std::vector<Transition>& transitions) {
    const std::size_t count = clips.size();
    std::vector<double> starts(count);
    std::vector<double> ends(count);
    for (std::size_t i = 0; i < count; ++i) {
        starts[i] = spanStart(clips[i]);
        ends[i] = spanEnd(clips[i]);
        if (!std::isfinite(starts[i]) || !std::isfinite(ends[i]) || ends[i] < starts[i])
            throw Failure(Failure::Case::invalidGeometry, static_cast<std::int64_t>(i));
    }

    std::vector<Edge> edges;
    for (std::size_t i = 0; i < count; ++i) {
        const QVXNestedClip& clip = clips[i];
        const bool takesPart = ends[i] > starts[i] && !clip.placementOmitted &&
                               (!clip.muted || mutedTopPolicy == QVXMutedTopPolicy::opaque);
        if (!takesPart)
            continue;
        edges.push_back({starts[i], static_cast<std::int64_t>(i), true});
        edges.push_back({ends[i], static_cast<std::int64_t>(i), false});
    }
    const auto validClip = [count](std::int64_t index) {
        return index >= 0 && static_cast<std::uint64_t>(index) < count;
    };
    for (std::size_t k = 0; k < transitions.size(); ++k) {
        const Transition& t = transitions[k];
        if (!validClip(t.outgoing) || !validClip(t.incoming) || t.outgoing == t.incoming ||
            !std::isfinite(t.start) || !std::isfinite(t.end) || !(t.end > t.start))
            throw Failure(Failure::Case::invalidTransition, static_cast<std::int64_t>(k));
        edges.push_back({t.start, -1, false});
        edges.push_back({t.end, -1, false});
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.time < b.time; });

    const auto joined = [&](std::int64_t a, std::int64_t b, double from, double to) {
        for (const Transition& t : transitions) {
            const bool pair =
                (t.outgoing == a && t.incoming == b) || (t.outgoing == b && t.incoming == a);
            if (pair && t.start <= from && t.end >= to)
                return true;
        }
        return false;
    };

    std::set<std::int64_t> active;
    std::vector<Run> result;
    std::vector<std::optional<std::size_t>> latestRun(count);
    std::size_t e = 0;
    while (e < edges.size()) {
        const double t = edges[e].time;
        while (e < edges.size() && edges[e].time == t) {
            if (edges[e].index >= 0) {
                if (edges[e].begins)
                    active.insert(edges[e].index);
                else
                    active.erase(edges[e].index);
            }
            ++e;
        }
        if (e == edges.size())
            break;
        const double u = edges[e].time;

        std::vector<std::int64_t> playing;
        if (active.size() == 1) {
            playing.push_back(*active.begin());
        } else if (active.size() > 1) {
            for (std::int64_t i : active) {
                if (!clips[i].overlapMode)
                    throw Failure(Failure::Case::missingMode, i);
                if (!clips[i].playbackPriority)
                    throw Failure(Failure::Case::missingPriority, i);
            }
            std::vector<std::int64_t> order(active.begin(), active.end());
            std::sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) {
                const std::int64_t pa = *clips[a].playbackPriority;
                const std::int64_t pb = *clips[b].playbackPriority;
                return pa != pb ? pa > pb : a > b;
            });
            std::vector<std::int64_t> hiding;
            for (std::int64_t candidate : order) {
                bool hidden = false;
                for (std::int64_t b : hiding) {
                    if (joined(candidate, b, t, u))
                        continue;
                    const QVXAudioOverlapMode mode = *clips[b].overlapMode;
                    if (mode == QVXAudioOverlapMode::laterReplace ||
                        (mode == QVXAudioOverlapMode::enclosedReplace &&
                         starts[b] >= starts[candidate] && ends[candidate] > ends[b])) {
                        hidden = true;
                        break;
                    }
                }
                if (hidden)
                    continue;
                playing.push_back(candidate);
                if (*clips[candidate].overlapMode != QVXAudioOverlapMode::alwaysMix)
                    hiding.push_back(candidate);
            }
        }

        for (std::int64_t i : playing) {
            if (clips[i].muted)
                continue;
            std::optional<std::size_t>& latest = latestRun[i];
            if (latest && result[*latest].end == t) {
                result[*latest].end = u;
            } else {
                latest = result.size();
                result.push_back({i, t, u});
            }
        }
    }

    std::stable_sort(result.begin(), result.end(), [](const Run& a, const Run& b) {
        return a.sourceIndex != b.sourceIndex ? a.sourceIndex < b.sourceIndex : a.start < b.start;
    });
    return result;
}

std::optional<Window> window(const QVXNestedClip& clip) {
    if (!clip.sourcePoolID || clip.sourcePoolID->empty() || clip.muted ||
        clip.overlapMode == QVXAudioOverlapMode::alwaysMix || clip.playRate != 1.0)
        return std::nullopt;
    Window result;
    result.pool = TextKey(*clip.sourcePoolID);
    result.playlist = clip.playlistName;
    result.channel = clip.chanTargetLane;
    result.laneOrdinal = clip.targetLaneOrdinal;
    result.start = clip.start;
    result.end = clip.end;
    result.sourceIn = clip.sourceIn;
    result.exactStart = spanStart(clip);
    result.exactEnd = spanEnd(clip);
    result.exactSourceIn =
        clip.exactSourceInSamples ? *clip.exactSourceInSamples : static_cast<double>(clip.sourceIn);
    result.channelOffset = clip.chanSourceStart.value_or(0);
    result.channelCount = clip.chanSourceCount.value_or(0);
    return result;
}

namespace {

struct WindowHash {
    static std::size_t of(double value) {
        // +0 and -0 are equal and must hash alike.
        return std::hash<double>{}(value == 0.0 ? 0.0 : value);
    }
    std::size_t operator()(const Window& w) const {
        std::size_t seed = 0;
        hashCombine(seed, w.pool);
        hashCombine(seed, w.playlist);
        hashCombine(seed, w.channel);
        hashCombine(seed, w.laneOrdinal);
        hashCombine(seed, w.start);
        hashCombine(seed, w.end);
        hashCombine(seed, w.sourceIn);
        hashCombine(seed, of(w.exactStart));
        hashCombine(seed, of(w.exactEnd));
        hashCombine(seed, of(w.exactSourceIn));
        hashCombine(seed, w.channelOffset);
        hashCombine(seed, w.channelCount);
        return seed;
    }
};

// The key of one crossfade between clips of one layer.
using Zone = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::optional<std::string>,
                        std::optional<std::int64_t>, std::optional<std::int64_t>>;

bool isCrossfadeHalf(const QVXFade& fade) {
    return fade.direction == "crossfade";
}

bool matches(const QVXFade& fade, const Zone& zone) {
    return isCrossfadeHalf(fade) && fade.sourceIndex == std::get<0>(zone) &&
           fade.start == std::get<1>(zone) && fade.duration == std::get<2>(zone);
}

std::vector<const QVXFade*> halvesIn(const QVXNestedClip& clip, const Zone& zone) {
    std::vector<const QVXFade*> result;
    for (const QVXFade& fade : clip.fades) {
        if (matches(fade, zone))
            result.push_back(&fade);
    }
    return result;
}

bool hasNaN(const Window& w) {
    return std::isnan(w.exactStart) || std::isnan(w.exactEnd) || std::isnan(w.exactSourceIn);
}

// The copy of a stack that stays audible: highest priority when all have one, else highest
// freshness when all have one, else the latest; ties go to the latest.
std::size_t audibleCopy(const std::vector<QVXNestedClip>& clips,
                        const std::vector<std::size_t>& group) {
    const auto allHave = [&](auto member) {
        return std::all_of(group.begin(), group.end(),
                           [&](std::size_t i) { return (clips[i].*member).has_value(); });
    };
    const auto highest = [&](auto member) {
        std::size_t best = group.front();
        for (std::size_t i : group) {
            if (*(clips[i].*member) >= *(clips[best].*member))
                best = i;
        }
        return best;
    };
    if (allHave(&QVXNestedClip::playbackPriority))
        return highest(&QVXNestedClip::playbackPriority);
    if (allHave(&QVXNestedClip::compFreshness))
        return highest(&QVXNestedClip::compFreshness);
    return group.back();
}

}  // namespace

std::vector<QVXNestedClip> collapseIdenticalStacks(const std::vector<QVXNestedClip>& clips) {
    std::vector<QVXNestedClip> result = clips;
    std::vector<std::optional<Window>> windows;
    windows.reserve(clips.size());
    for (const QVXNestedClip& clip : clips)
        windows.push_back(window(clip));

    std::map<Zone, std::set<std::size_t>> zones;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (const QVXFade& fade : clips[i].fades) {
            if (!isCrossfadeHalf(fade) || fade.sourceIndex < 0)
                continue;
            zones[Zone{fade.sourceIndex, fade.start, fade.duration, clips[i].playlistName,
                       clips[i].chanTargetLane, clips[i].targetLaneOrdinal}]
                .insert(i);
        }
    }
    for (const auto& entry : zones) {
        // Named, not a structured binding: the lambda below captures the zone.
        const Zone& zone = entry.first;
        const std::set<std::size_t>& members = entry.second;
        if (members.size() != 2)
            continue;
        const std::size_t a = *members.begin();
        const std::size_t b = *members.rbegin();
        if (!windows[a] || !windows[b] || !(*windows[a] == *windows[b]))
            continue;
        const std::vector<const QVXFade*> halvesA = halvesIn(clips[a], zone);
        const std::vector<const QVXFade*> halvesB = halvesIn(clips[b], zone);
        if (halvesA.size() != 1 || halvesB.size() != 1)
            continue;
        if (halvesA[0]->crossfadeCurves != halvesB[0]->crossfadeCurves)
            continue;
        if (!halvesA[0]->crossfadeSide || !halvesB[0]->crossfadeSide ||
            *halvesA[0]->crossfadeSide == *halvesB[0]->crossfadeSide)
            continue;
        for (std::size_t i : {a, b}) {
            std::vector<QVXFade>& fades = result[i].fades;
            fades.erase(std::remove_if(fades.begin(), fades.end(),
                                       [&](const QVXFade& fade) { return matches(fade, zone); }),
                        fades.end());
        }
    }

    std::unordered_map<Window, std::vector<std::size_t>, WindowHash> stacks;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // A NaN position equals nothing, so such a clip can never be part of a stack.
        if (windows[i] && !hasNaN(*windows[i]))
            stacks[*windows[i]].push_back(i);
    }
    for (const auto& [key, group] : stacks) {
        if (group.size() < 2)
            continue;
        const std::size_t keep = audibleCopy(clips, group);
        for (std::size_t i : group) {
            if (i != keep)
                result[i].silencedByOverlap = true;
        }
    }
    return result;
}

void collapseIdenticalStacks(QVXSession& session) {
    for (QVXTrack& track : session.tracks) {
        if (track.kind.kindCase() != QVXTrackKind::Case::audio)
            continue;
        track.clips = collapseIdenticalStacks(track.clips);
        for (QVXPlaylist& playlist : track.playlists)
            playlist.clips = collapseIdenticalStacks(playlist.clips);
        if (track.alternatives) {
            for (auto& payload : track.alternatives->audio)
                payload.clips = collapseIdenticalStacks(payload.clips);
        }
    }
}

}  // namespace mavrelund::QVXAudioPlaybackResolver
