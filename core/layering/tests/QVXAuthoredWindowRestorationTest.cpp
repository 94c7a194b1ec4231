#include "core/layering/QVXAuthoredWindowRestoration.hpp"

#include "core/model/QVXError.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace mavrelund {
namespace {

using QVXTrackClips::restoreAuthoredWindows;
using Clips = std::vector<QVXNestedClip>;

QVXNestedClip clipAt(std::int64_t start, std::int64_t end, std::int64_t sourceIn = 0) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    clip.sourceIn = sourceIn;
    return clip;
}

QVXNestedClip onLane(QVXNestedClip clip, std::optional<std::string> playlist,
                     std::optional<std::int64_t> lane) {
    clip.playlistName = std::move(playlist);
    clip.chanTargetLane = lane;
    return clip;
}

// A piece of a placed clip [start, end) that played from `sourceIn`, on `layer`.
QVXNestedClip authored(QVXNestedClip clip, std::int64_t start, std::int64_t end,
                       std::int64_t sourceIn, std::int64_t layer,
                       std::optional<std::string> owner = std::nullopt) {
    QVXAuthoredWindow window;
    window.start = start;
    window.end = end;
    window.sourceIn = sourceIn;
    window.layer = layer;
    window.owner = std::move(owner);
    clip.authoredWindow = window;
    return clip;
}

QVXNestedClip placedWhole(std::int64_t start, std::int64_t end, std::int64_t layer,
                          std::optional<std::string> owner = std::nullopt) {
    return authored(clipAt(start, end), start, end, 0, layer, std::move(owner));
}

// What restoration makes of a placed clip: its geometry on the restored window (whole
// samples, rate 1, no exact twins) and its layer as priority.
QVXNestedClip restored(QVXNestedClip clip, std::int64_t start, std::int64_t end,
                       std::int64_t sourceIn, std::int64_t layer) {
    clip.start = start;
    clip.end = end;
    clip.sourceIn = sourceIn;
    clip.authoredWindow.reset();
    clip.overlapMode = QVXAudioOverlapMode::laterReplace;
    clip.playbackPriority = layer;
    clip.layeredByPriority = true;
    return clip;
}

Clips withoutWindows(Clips clips) {
    for (auto& clip : clips)
        clip.authoredWindow.reset();
    return clips;
}

QVXFade fade(const char* direction, std::int64_t start, std::int64_t duration) {
    QVXFade made;
    made.direction = direction;
    made.start = start;
    made.duration = duration;
    return made;
}

std::string describe(const Clips& clips) {
    std::ostringstream out;
    for (const auto& clip : clips) {
        out << "[" << clip.start << "," << clip.end << ") in " << clip.sourceIn;
        if (clip.playbackPriority)
            out << " p" << *clip.playbackPriority;
        if (clip.layeredByPriority)
            out << " L";
        if (clip.authoredWindow)
            out << " aw[" << clip.authoredWindow->start << "," << clip.authoredWindow->end << ")";
        out << " fades " << clip.fades.size() << "; ";
    }
    return out.str();
}

// ---------------------------------------------------------------------------------------
// A direct, quadratic reading of the restoration rules, kept independent of the
// implementation: the fast version must give exactly the same lists.

using LaneKey = std::pair<std::optional<std::string>, std::optional<std::int64_t>>;
using OwnerKey = std::tuple<std::optional<std::string>, std::optional<std::int64_t>, std::string>;

bool sameLane(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.playlistName == b.playlistName && a.chanTargetLane == b.chanTargetLane;
}

// Priority a above priority b, an absent one below every present one.
bool priorityAbove(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
    if (!a)
        return false;
    return !b || *a > *b;
}

Clips referenceRestore(const Clips& clips, bool restore, bool reaper, const WarpContext& warp) {
    if (clips.empty() || std::none_of(clips.begin(), clips.end(),
                                      [](const auto& c) { return c.authoredWindow.has_value(); }))
        return clips;
    const Clips plain = withoutWindows(clips);
    if (!restore)
        return plain;

    const auto ownerOf = [](const QVXNestedClip& c) -> std::optional<OwnerKey> {
        if (!c.authoredWindow || !c.authoredWindow->owner)
            return std::nullopt;
        return OwnerKey{c.playlistName, c.chanTargetLane, *c.authoredWindow->owner};
    };
    std::map<OwnerKey, std::int64_t> earliest;
    for (const auto& c : clips) {
        if (const auto key = ownerOf(c)) {
            auto it = earliest.find(*key);
            if (it == earliest.end())
                earliest[*key] = c.start;
            else if (c.start < it->second)
                it->second = c.start;
        }
    }

    std::set<OwnerKey> restoredOwners;
    Clips result;
    for (const auto& clip : clips) {
        if (!clip.authoredWindow) {
            result.push_back(clip);
            continue;
        }
        const QVXAuthoredWindow aw = *clip.authoredWindow;
        const auto key = ownerOf(clip);
        if (key) {
            if (restoredOwners.count(*key))
                continue;
            restoredOwners.insert(*key);
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> intervals;
        for (const auto& other : clips) {
            if (!sameLane(other, clip))
                continue;
            const std::int64_t lo = std::max(other.start, aw.start);
            const std::int64_t hi = std::min(aw.end, other.end);
            if (lo < hi)
                intervals.emplace_back(lo, hi);
        }
        std::stable_sort(intervals.begin(), intervals.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (intervals.empty())
            return plain;
        std::int64_t runningEnd = intervals[0].second;
        for (std::size_t k = 1; k < intervals.size(); ++k) {
            if (intervals[k].first > runningEnd)
                return plain;
            runningEnd = std::max(runningEnd, intervals[k].second);
        }
        std::int64_t newStart = intervals[0].first;
        if (reaper) {
            const std::int64_t floor = key ? earliest.at(*key) : clip.start;
            if (floor > newStart)
                newStart = floor;
        }
        const std::int64_t newEnd = runningEnd;

        QVXNestedClip rebuilt = clip;
        rebuilt.start = aw.start;
        rebuilt.end = aw.end;
        rebuilt.sourceIn = aw.sourceIn;
        rebuilt.exactStartSamples = aw.exactStartSamples;
        rebuilt.exactEndSamples = aw.exactEndSamples;
        rebuilt.exactSourceInSamples = aw.exactSourceInSamples;
        rebuilt.exactSourceDurationSamples = aw.exactSourceDurationSamples;
        rebuilt.syncOffsetSamples = aw.syncOffsetSamples;
        rebuilt.exactSyncOffsetSamples = aw.exactSyncOffsetSamples;
        rebuilt.tickPosition = aw.tickPosition;
        std::vector<QVXFade> fades = aw.fades ? *aw.fades : clip.fades;
        rebuilt.fades = fades;
        if (!(newStart == aw.start && newEnd == aw.end)) {
            try {
                rebuilt = retainingTimeline(rebuilt, newStart, newEnd, warp);
            } catch (const QVXError&) {
                return plain;
            }
            std::vector<QVXFade> kept;
            for (const auto& f : fades) {
                const __int128 fadeEnd = static_cast<__int128>(f.start) + f.duration;
                if (newStart > aw.start && (f.direction == "fade_in" ||
                                            (f.direction == "crossfade" && fadeEnd <= newStart)))
                    continue;
                if (newEnd < aw.end && (f.direction == "fade_out" ||
                                        (f.direction == "crossfade" && f.start >= newEnd)))
                    continue;
                kept.push_back(f);
            }
            rebuilt.fades = kept;
            if (newStart > aw.start)
                rebuilt.tickPosition.reset();
        }
        rebuilt.overlapMode = QVXAudioOverlapMode::laterReplace;
        rebuilt.playbackPriority = aw.layer;
        rebuilt.layeredByPriority = true;
        rebuilt.authoredWindow.reset();
        result.push_back(rebuilt);
    }

    if (reaper) {
        std::set<std::int64_t> boundarySet;
        for (const auto& c : result) {
            if (c.layeredByPriority) {
                boundarySet.insert(c.start);
                boundarySet.insert(c.end);
            }
        }
        const std::vector<std::int64_t> boundaries(boundarySet.begin(), boundarySet.end());
        for (std::size_t b = 0; b + 1 < boundaries.size(); ++b) {
            std::map<LaneKey, std::vector<std::size_t>> groups;
            for (std::size_t i = 0; i < result.size(); ++i) {
                const auto& c = result[i];
                if (c.layeredByPriority && c.start <= boundaries[b] && c.end >= boundaries[b + 1])
                    groups[LaneKey{c.playlistName, c.chanTargetLane}].push_back(i);
            }
            for (const auto& [lane, members] : groups) {
                if (members.size() < 2)
                    continue;
                std::size_t latest = members[0];
                std::size_t top = members[0];
                for (const std::size_t i : members) {
                    if (result[i].start >= result[latest].start)
                        latest = i;
                    if (priorityAbove(result[i].playbackPriority, result[top].playbackPriority))
                        top = i;
                }
                if (latest != top || result[latest].muted)
                    return plain;
            }
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------

TEST(QVXAuthoredWindowRestoration, ListsWithoutAuthoredWindowsComeBackUnchanged) {
    QVXNestedClip annotated = clipAt(0, 500);
    annotated.layeredByPriority = true;
    annotated.playbackPriority = 4;
    annotated.muted = true;
    const Clips cases[] = {
        {},
        {clipAt(0, 500), clipAt(200, 300)},
        {annotated, clipAt(100, 900, 7), onLane(clipAt(0, 1000), "B", 1)},
    };
    for (const auto& clips : cases) {
        for (const bool restore : {false, true}) {
            for (const bool reaper : {false, true}) {
                SCOPED_TRACE(describe(clips) + " restore " + std::to_string(restore) + " reaper " +
                             std::to_string(reaper));
                EXPECT_EQ(restoreAuthoredWindows(clips, restore, reaper), clips);
            }
        }
    }
}

TEST(QVXAuthoredWindowRestoration, WithoutRestoreOnlyTheWindowsGo) {
    // Pieces that would restore cleanly, and a gap that would not: either way only the
    // authored windows are dropped.
    const Clips restorable = {authored(clipAt(0, 400), 0, 1000, 0, 0, "p"), clipAt(400, 600),
                              authored(clipAt(600, 1000, 600), 0, 1000, 0, 0, "p")};
    const Clips gapped = {authored(clipAt(0, 400), 0, 1000, 0, 0, "p"),
                          authored(clipAt(800, 1000, 800), 0, 1000, 0, 0, "p")};
    for (const auto& clips : {restorable, gapped}) {
        for (const bool reaper : {false, true}) {
            SCOPED_TRACE(describe(clips));
            const Clips result = restoreAuthoredWindows(clips, false, reaper);
            EXPECT_EQ(result, withoutWindows(clips));
            EXPECT_TRUE(std::none_of(result.begin(), result.end(),
                                     [](const auto& c) { return c.layeredByPriority; }));
        }
    }
}

TEST(QVXAuthoredWindowRestoration, RestorationCases) {
    struct Case {
        const char* name;
        Clips clips;
        bool reaper;
        // Absent: the plain list.
        std::optional<Clips> expected;
    };

    // Two pieces of one placed clip [0, 1000) around a short clip on top.
    const QVXNestedClip head = authored(clipAt(0, 400, 100), 0, 1000, 100, 0, "p");
    const QVXNestedClip top = clipAt(400, 600, 50);
    const QVXNestedClip tail = authored(clipAt(600, 1000, 700), 0, 1000, 100, 0, "p");
    const QVXNestedClip topPlaced = placedWhole(400, 600, 3, "t");

    // A placed clip whose head lies in a stretch of the lane that nothing plays.
    QVXNestedClip headless = authored(clipAt(300, 600, 350), 0, 600, 50, 2, "h");
    headless.authoredWindow->tickPosition = 960;
    headless.authoredWindow->fades = std::vector<QVXFade>{
        fade("fade_in", 0, 50),    fade("crossfade", 40, 50), fade("crossfade", 60, 40),
        fade("crossfade", 90, 40), fade("fade_out", 550, 50),
    };
    headless.fades = {fade("fade_out", 590, 10)};
    QVXNestedClip headlessRestored = restored(headless, 100, 600, 150, 2);
    headlessRestored.fades = {fade("crossfade", 90, 40), fade("fade_out", 550, 50)};

    // The same at the tail: the authored window reaches past the last clip of the lane, and
    // the clip's own fades stand in for absent authored ones.
    QVXNestedClip tailless = authored(clipAt(0, 300, 20), 0, 1000, 20, 1);
    tailless.fades = {fade("fade_in", 0, 30), fade("crossfade", 450, 60),
                      fade("crossfade", 500, 10), fade("fade_out", 900, 100)};
    tailless.tickPosition = 480;
    tailless.authoredWindow->tickPosition = 960;
    QVXNestedClip taillessRestored = restored(tailless, 0, 500, 20, 1);
    taillessRestored.fades = {fade("fade_in", 0, 30), fade("crossfade", 450, 60)};
    taillessRestored.tickPosition = 960;

    // Restored in the middle of a placement: the head of the authored source window comes
    // back.
    const QVXNestedClip lowerPiece = authored(clipAt(600, 1000, 1600), 400, 1000, 1400, 1, "y");
    const QVXNestedClip upperWhole = placedWhole(0, 600, 2, "x");

    QVXNestedClip mutedLater = placedWhole(400, 1000, 3, "y");
    mutedLater.muted = true;

    QVXNestedClip badSource = authored(clipAt(300, 600), 0, 600, 0, 1);
    badSource.authoredWindow->exactSourceInSamples = -10.0;

    const Case cases[] = {
        {"pieces around a clip on top",
         {head, top, tail},
         false,
         Clips{restored(head, 0, 1000, 100, 0), top}},
        {"pieces around a clip on top, for REAPER",
         {head, top, tail},
         true,
         Clips{restored(head, 0, 1000, 100, 0), top}},
        {"pieces around a placed clip on top, for REAPER",
         {head, topPlaced, tail},
         true,
         Clips{restored(head, 0, 1000, 100, 0), restored(topPlaced, 400, 600, 0, 3)}},
        {"a stretch of the lane without a clip inside the window",
         {head, clipAt(400, 500), authored(clipAt(800, 1000, 900), 0, 1000, 100, 0, "p")},
         false,
         std::nullopt},
        {"clips touching leave no gap",
         {authored(clipAt(0, 10), 0, 30, 0, 0), clipAt(10, 20), clipAt(20, 30)},
         false,
         Clips{restored(authored(clipAt(0, 10), 0, 30, 0, 0), 0, 30, 0, 0), clipAt(10, 20),
               clipAt(20, 30)}},
        {"a clip of another lane does not fill a gap",
         {head, onLane(clipAt(400, 600), std::nullopt, 1), tail},
         false,
         std::nullopt},
        {"a clip of another playlist does not fill a gap",
         {head, onLane(clipAt(400, 600), "other", std::nullopt), tail},
         false,
         std::nullopt},
        {"uncovered head narrows the window and drops the head fades",
         {clipAt(100, 300), headless},
         false,
         Clips{clipAt(100, 300), headlessRestored}},
        {"uncovered tail narrows the window and drops the tail fades",
         {tailless, clipAt(300, 500)},
         false,
         Clips{taillessRestored, clipAt(300, 500)}},
        {"a hidden head comes back under the clip above",
         {upperWhole, lowerPiece},
         false,
         Clips{restored(upperWhole, 0, 600, 0, 2), restored(lowerPiece, 400, 1000, 1400, 1)}},
        // REAPER starts the lower clip at its first piece, so that it does not lie over the
        // earlier, higher clip.
        {"REAPER keeps a restored clip from starting before its first piece",
         {upperWhole, lowerPiece},
         true,
         Clips{restored(upperWhole, 0, 600, 0, 2), restored(lowerPiece, 600, 1000, 1600, 1)}},
        {"REAPER: an earlier clip with the higher layer",
         {placedWhole(0, 600, 2, "x"), placedWhole(400, 1000, 1, "y")},
         true,
         std::nullopt},
        {"the same placement for Pro Tools",
         {placedWhole(0, 600, 2, "x"), placedWhole(400, 1000, 1, "y")},
         false,
         Clips{restored(placedWhole(0, 600, 2, "x"), 0, 600, 0, 2),
               restored(placedWhole(400, 1000, 1, "y"), 400, 1000, 0, 1)}},
        {"REAPER: the later clip on top but muted",
         {placedWhole(0, 600, 2, "x"), mutedLater},
         true,
         std::nullopt},
        {"REAPER: equal layers let the earlier clip win",
         {placedWhole(0, 600, 1, "x"), placedWhole(400, 1000, 1, "y")},
         true,
         std::nullopt},
        {"REAPER: equal starts make the later clip the latest",
         {placedWhole(0, 600, 1, "x"), placedWhole(0, 600, 2, "y")},
         true,
         Clips{restored(placedWhole(0, 600, 1, "x"), 0, 600, 0, 1),
               restored(placedWhole(0, 600, 2, "y"), 0, 600, 0, 2)}},
        {"REAPER: equal starts with the higher layer first",
         {placedWhole(0, 600, 2, "x"), placedWhole(0, 600, 1, "y")},
         true,
         std::nullopt},
        // Where the later, higher clip ends first, the earlier clip of the two left is on top
        // but the later one plays.
        {"REAPER: the top clip ends first",
         {placedWhole(0, 1000, 2, "a"), placedWhole(500, 1000, 1, "c"),
          placedWhole(500, 800, 3, "b")},
         true,
         std::nullopt},
        {"REAPER: overlaps on different lanes are not compared",
         {onLane(placedWhole(0, 600, 2, "x"), std::nullopt, 0),
          onLane(placedWhole(400, 1000, 1, "y"), std::nullopt, 1)},
         true,
         Clips{restored(onLane(placedWhole(0, 600, 2, "x"), std::nullopt, 0), 0, 600, 0, 2),
               restored(onLane(placedWhole(400, 1000, 1, "y"), std::nullopt, 1), 400, 1000, 0, 1)}},
        {"REAPER: clips that only touch are not compared",
         {placedWhole(0, 600, 2, "x"), placedWhole(600, 1000, 1, "y")},
         true,
         Clips{restored(placedWhole(0, 600, 2, "x"), 0, 600, 0, 2),
               restored(placedWhole(600, 1000, 1, "y"), 600, 1000, 0, 1)}},
        {"one owner on two lanes is two placed clips",
         {onLane(authored(clipAt(0, 100), 0, 100, 0, 0, "p"), std::nullopt, 0),
          onLane(authored(clipAt(0, 100), 0, 100, 0, 0, "p"), std::nullopt, 1)},
         false,
         Clips{restored(onLane(authored(clipAt(0, 100), 0, 100, 0, 0, "p"), std::nullopt, 0), 0,
                        100, 0, 0),
               restored(onLane(authored(clipAt(0, 100), 0, 100, 0, 0, "p"), std::nullopt, 1), 0,
                        100, 0, 0)}},
        {"a cut the geometry refuses", {clipAt(100, 300), badSource}, false, std::nullopt},
        {"a clip outside its own window with nothing under the window",
         {authored(clipAt(500, 600), 0, 100, 0, 0)},
         false,
         std::nullopt},
        {"an empty authored window", {authored(clipAt(0, 100), 50, 50, 0, 0)}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clips result = restoreAuthoredWindows(c.clips, true, c.reaper);
        const Clips expected = c.expected ? *c.expected : withoutWindows(c.clips);
        EXPECT_EQ(result, expected)
            << "got      " << describe(result) << "\nexpected " << describe(expected);
        // The reading of the rules gives the same.
        EXPECT_EQ(referenceRestore(c.clips, true, c.reaper, {}), expected);
    }
}

TEST(QVXAuthoredWindowRestoration, RestoredClipsKeepTheirOtherFields) {
    QVXNestedClip piece = authored(clipAt(600, 1000, 1600), 400, 1000, 1400, 1, "y");
    piece.name = "Dialog 03";
    piece.sourcePoolID = "pool-7";
    piece.gainDB = -3.5;
    piece.muted = true;
    piece.playbackPriority = 9;
    piece.overlapMode = QVXAudioOverlapMode::alwaysMix;
    piece.exactStartSamples = 600.0;
    piece.syncOffsetSamples = 40;
    piece.authoredWindow->syncOffsetSamples = 240;
    const Clips clips = {placedWhole(0, 600, 2, "x"), piece};

    const Clips result = restoreAuthoredWindows(clips, true, false);
    ASSERT_EQ(result.size(), 2u);
    const QVXNestedClip& back = result[1];
    EXPECT_EQ(back.name, "Dialog 03");
    EXPECT_EQ(back.sourcePoolID, "pool-7");
    EXPECT_EQ(back.gainDB, -3.5);
    EXPECT_TRUE(back.muted);
    EXPECT_EQ(back.playbackPriority, 1);
    EXPECT_EQ(back.overlapMode, QVXAudioOverlapMode::laterReplace);
    // Geometry comes from the authored window, not from the piece.
    EXPECT_EQ(back.start, 400);
    EXPECT_EQ(back.end, 1000);
    EXPECT_EQ(back.sourceIn, 1400);
    EXPECT_EQ(back.exactStartSamples, std::nullopt);
    EXPECT_EQ(back.syncOffsetSamples, 240);
    EXPECT_FALSE(back.authoredWindow.has_value());

    // Cut 200 samples into the authored window, the sync point moves with the start.
    const Clips forReaper = restoreAuthoredWindows(clips, true, true);
    ASSERT_EQ(forReaper.size(), 2u);
    EXPECT_EQ(forReaper[1].start, 600);
    EXPECT_EQ(forReaper[1].sourceIn, 1600);
    EXPECT_EQ(forReaper[1].syncOffsetSamples, 40);
}

TEST(QVXAuthoredWindowRestoration, TheWarpContextReachesTheCut) {
    // A bending curve: cut along it with a warp context, by the play rate without one.
    QVXSourceTimeCurve curve;
    const std::pair<std::int64_t, std::int64_t> points[] = {{0, 0}, {100, 100}, {200, 300}};
    for (const auto& [offset, position] : points) {
        QVXSourceTimeCurve::Point point;
        point.sourceFrameOffset = offset;
        point.position = position;
        curve.points.push_back(point);
    }
    QVXNestedClip piece = authored(clipAt(100, 300, 100), 0, 300, 0, 1);
    piece.authoredWindow->exactSourceDurationSamples = 200.0;
    piece.playRate = 200.0 / 300.0;
    piece.sourceTimeCurve = curve;
    const WarpContext identity = [](double x) { return x; };

    const Clips along = restoreAuthoredWindows({piece}, true, false, identity);
    ASSERT_EQ(along.size(), 1u);
    EXPECT_EQ(along[0].start, 100);
    EXPECT_EQ(along[0].exactSourceInSamples, 100.0);
    EXPECT_EQ(along[0].playRate, 0.5);

    const Clips linear = restoreAuthoredWindows({piece}, true, false);
    ASSERT_EQ(linear.size(), 1u);
    EXPECT_NEAR(*linear[0].exactSourceInSamples, 200.0 / 3.0, 1e-9);
    EXPECT_EQ(linear[0].playRate, piece.playRate);
}

// ---------------------------------------------------------------------------------------

std::vector<QVXFade> randomFades(std::mt19937_64& rng, std::int64_t from, std::int64_t to) {
    const char* directions[] = {"fade_in", "fade_out", "crossfade"};
    std::vector<QVXFade> fades;
    const int count = static_cast<int>(rng() % 4);
    for (int k = 0; k < count; ++k) {
        const std::int64_t span = std::max<std::int64_t>(1, to - from + 4);
        fades.push_back(fade(directions[rng() % 3],
                             from - 2 + static_cast<std::int64_t>(rng() % span),
                             static_cast<std::int64_t>(rng() % 7)));
    }
    return fades;
}

// With `wholePlacements` every authored window is the clip's own span, so that restoration
// always succeeds and the REAPER layer check decides.
Clips randomTrack(std::mt19937_64& rng, bool wholePlacements) {
    const auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const auto below = [&](std::int64_t n) { return static_cast<std::int64_t>(rng() % n); };
    const char* owners[] = {"p", "q", "r"};
    Clips clips;
    const std::int64_t count = below(8);
    for (std::int64_t k = 0; k < count; ++k) {
        QVXNestedClip clip = clipAt(0, 0, below(20));
        clip.start = below(24);
        clip.end = clip.start + (chance(8) ? 0 : 1 + below(9));
        if (chance(25))
            clip.playlistName = chance(50) ? "A" : "B";
        if (chance(25))
            clip.chanTargetLane = below(2);
        clip.muted = chance(15);
        if (chance(30))
            clip.playbackPriority = below(4);
        if (chance(20))
            clip.tickPosition = below(1000);
        clip.fades = randomFades(rng, clip.start, clip.end);
        if (chance(80)) {
            QVXAuthoredWindow window;
            if (wholePlacements) {
                window.start = clip.start;
                window.end = clip.end;
            } else if (chance(88)) {
                window.start = clip.start - below(7);
                window.end = clip.end + below(7);
            } else {
                window.start = below(24);
                window.end = window.start + below(10);
            }
            window.sourceIn = chance(5) ? -3 : below(30);
            window.layer = below(4);
            if (chance(65))
                window.owner = owners[below(3)];
            if (chance(40))
                window.tickPosition = below(1000);
            if (chance(10))
                window.exactSourceInSamples = static_cast<double>(window.sourceIn) + 0.5;
            if (chance(10))
                window.syncOffsetSamples = below(50) - 25;
            if (chance(60))
                window.fades = randomFades(rng, window.start, window.end);
            clip.authoredWindow = window;
        } else if (chance(15)) {
            clip.layeredByPriority = true;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

TEST(QVXAuthoredWindowRestoration, AgreesWithTheRulesOnRandomTracks) {
    std::mt19937_64 rng(20261218);
    int restoredCount[2] = {0, 0};
    int plainCount[2] = {0, 0};
    int mismatches = 0;
    for (int iteration = 0; iteration < 4000 && mismatches < 5; ++iteration) {
        const Clips clips = randomTrack(rng, iteration % 3 == 0);
        for (const bool restore : {false, true}) {
            for (const bool reaper : {false, true}) {
                const Clips fast = restoreAuthoredWindows(clips, restore, reaper);
                const Clips reference = referenceRestore(clips, restore, reaper, {});
                if (fast != reference) {
                    ++mismatches;
                    ADD_FAILURE() << "iteration " << iteration << " restore " << restore
                                  << " reaper " << reaper << "\ninput     " << describe(clips)
                                  << "\nfast      " << describe(fast) << "\nreference "
                                  << describe(reference);
                }
                if (restore && clips.size() >= 2 &&
                    std::any_of(clips.begin(), clips.end(),
                                [](const auto& c) { return c.authoredWindow.has_value(); })) {
                    const bool any = std::any_of(fast.begin(), fast.end(), [](const auto& c) {
                        return c.layeredByPriority && c.overlapMode;
                    });
                    ++(any ? restoredCount : plainCount)[reaper];
                }
            }
        }
    }
    // Both outcomes must be well represented, or the comparison proves little.
    for (const int reaper : {0, 1}) {
        SCOPED_TRACE(reaper);
        EXPECT_GT(restoredCount[reaper], 600);
        EXPECT_GT(plainCount[reaper], 600);
    }
}

TEST(QVXAuthoredWindowRestoration, TenThousandClipsRestoreQuickly) {
    // Placed clips in two pieces around a short clip on top, back to back along the track.
    constexpr std::int64_t kGroups = 3334;
    Clips clips;
    clips.reserve(3 * kGroups);
    for (std::int64_t g = 0; g < kGroups; ++g) {
        const std::int64_t base = g * 1000;
        const std::string owner = "placed-" + std::to_string(g);
        clips.push_back(authored(clipAt(base, base + 400, 10), base, base + 1000, 10, 0, owner));
        clips.push_back(placedWhole(base + 400, base + 600, 1, "top-" + std::to_string(g)));
        clips.push_back(
            authored(clipAt(base + 600, base + 1000, 610), base, base + 1000, 10, 0, owner));
    }

    for (const bool reaper : {false, true}) {
        SCOPED_TRACE(reaper);
        const auto began = std::chrono::steady_clock::now();
        const Clips result = restoreAuthoredWindows(clips, true, reaper);
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);

        ASSERT_EQ(result.size(), static_cast<std::size_t>(2 * kGroups));
        for (std::int64_t g = 0; g < kGroups; g += 1111) {
            const auto& placed = result[static_cast<std::size_t>(2 * g)];
            const auto& onTop = result[static_cast<std::size_t>(2 * g + 1)];
            EXPECT_EQ(placed.start, g * 1000);
            EXPECT_EQ(placed.end, g * 1000 + 1000);
            EXPECT_EQ(placed.playbackPriority, 0);
            EXPECT_EQ(onTop.start, g * 1000 + 400);
            EXPECT_EQ(onTop.playbackPriority, 1);
        }
    }

    // One gap at the very end makes the whole track plain.
    Clips gapped = clips;
    gapped.push_back(authored(clipAt(kGroups * 1000 + 10, kGroups * 1000 + 20), kGroups * 1000,
                              kGroups * 1000 + 30, 0, 0, "late"));
    gapped.push_back(clipAt(kGroups * 1000 + 25, kGroups * 1000 + 30));
    gapped.push_back(clipAt(kGroups * 1000 + 0, kGroups * 1000 + 5));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(restoreAuthoredWindows(gapped, true, false), withoutWindows(gapped));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - began)
                  .count(),
              1000);
}

}  // namespace
}  // namespace mavrelund
