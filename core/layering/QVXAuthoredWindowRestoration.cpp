#include "core/layering/QVXAuthoredWindowRestoration.hpp"

#include "core/layering/QVXClipRelations.hpp"
#include "core/layering/QVXOverlapQueries.hpp"
#include "platform/Error.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace mavrelund::QVXTrackClips {

namespace {

struct Span {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

Owner laneKey(const QVXNestedClip& clip) {
    return Owner::of(clip.playlistName, clip.chanTargetLane, "");
}

// Numbers the lanes (playlist, channel lane) of a clip list in order of first appearance.
class LaneNumbers {
  public:
    std::size_t of(const QVXNestedClip& clip) {
        const auto [it, inserted] = numbers_.try_emplace(laneKey(clip), numbers_.size());
        return it->second;
    }
    std::size_t count() const { return numbers_.size(); }

  private:
    std::unordered_map<Owner, std::size_t> numbers_;
};

// The stretches of one lane's timeline that some clip of the lane plays, as disjoint spans in
// ascending order. Spans that touch are one stretch: a clip that starts where another ends
// leaves no gap.
using LaneCover = std::vector<Span>;

std::vector<LaneCover> laneCovers(const std::vector<QVXNestedClip>& clips,
                                  const std::vector<std::size_t>& lanes, std::size_t laneCount) {
    std::vector<std::vector<Span>> spans(laneCount);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].start < clips[i].end)
            spans[lanes[i]].push_back(Span{clips[i].start, clips[i].end});
    }
    std::vector<LaneCover> covers(laneCount);
    for (std::size_t lane = 0; lane < laneCount; ++lane) {
        auto& laneSpans = spans[lane];
        std::sort(laneSpans.begin(), laneSpans.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
        auto& cover = covers[lane];
        for (const Span& span : laneSpans) {
            if (!cover.empty() && span.start <= cover.back().end)
                cover.back().end = std::max(cover.back().end, span.end);
            else
                cover.push_back(span);
        }
    }
    return covers;
}

enum class Coverage { none, gap, window };

// How the lane's clips cover [from, to): the covered part is one stretch (its span in
// `window`), it has a gap, or nothing of it is covered. Only clips that reach into the window
// count, so a gap is a hole between two covered stretches inside the window; uncovered ends
// merely narrow it.
Coverage coverWithin(const LaneCover& cover, std::int64_t from, std::int64_t to, Span& window) {
    if (from >= to)
        return Coverage::none;
    const auto first = std::partition_point(cover.begin(), cover.end(),
                                            [&](const Span& span) { return span.end <= from; });
    if (first == cover.end() || first->start >= to)
        return Coverage::none;
    const auto next = std::next(first);
    if (next != cover.end() && next->start < to)
        return Coverage::gap;
    window = Span{std::max(from, first->start), std::min(to, first->end)};
    return Coverage::window;
}

std::vector<QVXNestedClip> plainList(const std::vector<QVXNestedClip>& clips) {
    std::vector<QVXNestedClip> plain = clips;
    for (auto& clip : plain)
        clip.authoredWindow.reset();
    return plain;
}

// Authored fades that no longer reach an edge of the narrowed clip go: fade-ins and
// crossfades that end by the new start when the head was cut, fade-outs and crossfades that
// begin at or after the new end when the tail was cut.
void dropCutFades(std::vector<QVXFade>& fades, bool headCut, std::int64_t newStart, bool tailCut,
                  std::int64_t newEnd) {
    std::erase_if(fades, [&](const QVXFade& fade) {
        const bool crossfade = fade.direction == "crossfade";
        if (headCut && (fade.direction == "fade_in" || (crossfade && fadeEnd(fade) <= newStart)))
            return true;
        return tailCut && (fade.direction == "fade_out" || (crossfade && fade.start >= newEnd));
    });
}

// The clip as placed: the authored geometry, tick position and fades over the clip's other
// fields.
QVXNestedClip asAuthored(const QVXNestedClip& clip, const QVXAuthoredWindow& authored) {
    QVXNestedClip rebuilt = clip;
    rebuilt.start = authored.start;
    rebuilt.end = authored.end;
    rebuilt.sourceIn = authored.sourceIn;
    rebuilt.exactStartSamples = authored.exactStartSamples;
    rebuilt.exactEndSamples = authored.exactEndSamples;
    rebuilt.exactSourceInSamples = authored.exactSourceInSamples;
    rebuilt.exactSourceDurationSamples = authored.exactSourceDurationSamples;
    rebuilt.syncOffsetSamples = authored.syncOffsetSamples;
    rebuilt.exactSyncOffsetSamples = authored.exactSyncOffsetSamples;
    rebuilt.tickPosition = authored.tickPosition;
    if (authored.fades)
        rebuilt.fades = *authored.fades;
    return rebuilt;
}

// REAPER plays the later item on top. Wherever two or more restored clips of one lane play
// at once, the one that starts last (the later in the list on a tie) must be the one with the
// highest priority (the earlier in the list on a tie), and it must sound. Sweeps the clip
// boundaries once, keeping per lane the clips that play in the current stretch; a lane is
// judged again only where its set of clips changes.
bool reaperPlaysTopLayer(const std::vector<QVXNestedClip>& clips) {
    struct Event {
        std::int64_t position = 0;
        bool opens = false;
        std::size_t index = 0;
    };
    // An absent priority ranks below every present one.
    using PriorityRank = std::tuple<bool, std::int64_t, std::int64_t>;
    struct Playing {
        std::set<std::pair<std::int64_t, std::size_t>> byStart;
        std::set<PriorityRank> byPriority;
    };

    LaneNumbers numbers;
    std::vector<std::size_t> lanes(clips.size());
    std::vector<Event> events;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = clips[i];
        if (!clip.layeredByPriority || clip.start >= clip.end)
            continue;
        lanes[i] = numbers.of(clip);
        events.push_back(Event{clip.start, true, i});
        events.push_back(Event{clip.end, false, i});
    }
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.position < b.position; });

    const auto rankOf = [&](std::size_t i) {
        const auto& priority = clips[i].playbackPriority;
        return PriorityRank{priority.has_value(), priority.value_or(0),
                            -static_cast<std::int64_t>(i)};
    };
    std::vector<Playing> playing(numbers.count());
    std::vector<std::size_t> changed;
    std::vector<bool> marked(numbers.count(), false);
    for (std::size_t e = 0; e < events.size();) {
        const std::int64_t position = events[e].position;
        for (; e < events.size() && events[e].position == position; ++e) {
            const std::size_t i = events[e].index;
            auto& lane = playing[lanes[i]];
            const std::pair<std::int64_t, std::size_t> startKey{clips[i].start, i};
            if (events[e].opens) {
                lane.byStart.insert(startKey);
                lane.byPriority.insert(rankOf(i));
            } else {
                lane.byStart.erase(startKey);
                lane.byPriority.erase(rankOf(i));
            }
            if (!marked[lanes[i]]) {
                marked[lanes[i]] = true;
                changed.push_back(lanes[i]);
            }
        }
        for (const std::size_t lane : changed) {
            marked[lane] = false;
            const auto& now = playing[lane];
            if (now.byStart.size() < 2)
                continue;
            const std::size_t latest = now.byStart.rbegin()->second;
            const auto top = static_cast<std::size_t>(-std::get<2>(*now.byPriority.rbegin()));
            if (latest != top || clips[latest].muted)
                return false;
        }
        changed.clear();
    }
    return true;
}

}  // namespace

std::vector<QVXNestedClip> restoreAuthoredWindows(std::vector<QVXNestedClip> clips, bool restore,
                                                  bool targetIsReaper, const WarpContext& warp) {
    const bool anyAuthored = std::any_of(clips.begin(), clips.end(), [](const QVXNestedClip& clip) {
        return clip.authoredWindow.has_value();
    });
    if (!anyAuthored)
        return clips;
    if (!restore) {
        for (auto& clip : clips)
            clip.authoredWindow.reset();
        return clips;
    }

    const auto ownerOf = [](const QVXNestedClip& clip) -> std::optional<Owner> {
        if (!clip.authoredWindow || !clip.authoredWindow->owner)
            return std::nullopt;
        return Owner::of(clip.playlistName, clip.chanTargetLane, *clip.authoredWindow->owner);
    };
    std::unordered_map<Owner, std::int64_t> earliestStart;
    for (const auto& clip : clips) {
        if (const auto owner = ownerOf(clip)) {
            const auto [it, inserted] = earliestStart.try_emplace(*owner, clip.start);
            if (!inserted)
                it->second = std::min(it->second, clip.start);
        }
    }

    LaneNumbers numbers;
    std::vector<std::size_t> lanes(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i)
        lanes[i] = numbers.of(clips[i]);
    const std::vector<LaneCover> covers = laneCovers(clips, lanes, numbers.count());

    std::unordered_set<Owner> restoredOwners;
    std::vector<QVXNestedClip> restored;
    restored.reserve(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = clips[i];
        if (!clip.authoredWindow) {
            restored.push_back(clip);
            continue;
        }
        const QVXAuthoredWindow& authored = *clip.authoredWindow;
        const auto owner = ownerOf(clip);
        // A later piece of a placed clip is played by the restored first piece.
        if (owner && !restoredOwners.insert(*owner).second)
            continue;

        Span window;
        // A window with nothing under it at all (the clip does not even lie in its own
        // window) has nothing to be restored to either.
        if (coverWithin(covers[lanes[i]], authored.start, authored.end, window) != Coverage::window)
            return plainList(clips);
        if (targetIsReaper)
            window.start = std::max(window.start, owner ? earliestStart.at(*owner) : clip.start);

        QVXNestedClip rebuilt = asAuthored(clip, authored);
        if (window.start != authored.start || window.end != authored.end) {
            try {
                rebuilt = retainingTimeline(rebuilt, window.start, window.end, warp);
            } catch (const Error&) {
                return plainList(clips);
            }
            const bool headCut = window.start > authored.start;
            dropCutFades(rebuilt.fades, headCut, window.start, window.end < authored.end,
                         window.end);
            if (headCut)
                rebuilt.tickPosition.reset();
        }
        rebuilt.overlapMode = QVXAudioOverlapMode::laterReplace;
        rebuilt.playbackPriority = authored.layer;
        rebuilt.layeredByPriority = true;
        rebuilt.authoredWindow.reset();
        restored.push_back(std::move(rebuilt));
    }

    if (targetIsReaper && !reaperPlaysTopLayer(restored))
        return plainList(clips);
    return restored;
}

}  // namespace mavrelund::QVXTrackClips
