#include "core/fades/QVXCrossfadePairIndex.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using QVXFadeLinker::CrossfadePair;
using QVXFadeLinker::SideIndex;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// A clip-side copy of the crossfade over [900, 1000].
QVXFade copy(std::optional<QVXCrossfadeSide> side = std::nullopt, std::int64_t sourceIndex = 0) {
    QVXFade fade;
    fade.sourceIndex = sourceIndex;
    fade.direction = "crossfade";
    fade.start = 900;
    fade.duration = 100;
    fade.region = "Take 1";
    fade.curveSlope = "equal_power";
    fade.shape = 1;
    fade.crossfadeSide = side;
    return fade;
}

QVXNestedClip clip(std::int64_t start, std::int64_t end, std::vector<QVXFade> fades,
                   std::optional<std::int64_t> lane = std::nullopt) {
    QVXNestedClip result;
    result.start = start;
    result.end = end;
    result.fades = std::move(fades);
    result.chanTargetLane = lane;
    return result;
}

QVXReadFade record() {
    QVXReadFade fade;
    fade.track = "Dialog";
    fade.direction = "crossfade";
    fade.start = 900;
    fade.duration = 100;
    fade.region = "Take 1";
    fade.curveSlope = "equal_power";
    fade.shape = 1;
    return fade;
}

// Outgoing [0, 1000) and incoming [1000, 2000), both holding the copy.
std::vector<QVXNestedClip> buttSplice() {
    return {clip(0, 1000, {copy()}), clip(1000, 2000, {copy()})};
}

TEST(QVXCrossfadePairIndex, ResolvesRecordsIntoOwners) {
    using Pair = std::optional<CrossfadePair>;
    struct Case {
        const char* name;
        std::function<void(std::vector<QVXNestedClip>&, QVXReadFade&)> change;
        Pair expected;
    };
    const CrossfadePair spliced{{0}, 1};
    const auto side = [](std::vector<QVXNestedClip>& clips, std::size_t index,
                         QVXCrossfadeSide value) { clips[index].fades[0].crossfadeSide = value; };
    const std::vector<Case> cases = {
        {"butt splice", [](auto&, auto&) {}, spliced},
        {"end instead of duration",
         [](auto&, QVXReadFade& r) {
             r.duration.reset();
             r.end = 1000;
         },
         spliced},
        {"neither duration nor end", [](auto&, QVXReadFade& r) { r.duration.reset(); },
         std::nullopt},
        {"zero length",
         [](std::vector<QVXNestedClip>& c, QVXReadFade& r) {
             r.duration = 0;
             c[0].fades[0].duration = 0;
             c[1].fades[0].duration = 0;
         },
         std::nullopt},
        {"end before start",
         [](auto&, QVXReadFade& r) {
             r.duration.reset();
             r.end = 800;
         },
         std::nullopt},
        {"end minus start overflows",
         [](auto&, QVXReadFade& r) {
             r.duration.reset();
             r.start = int64Min;
             r.end = int64Max;
         },
         std::nullopt},
        {"gap before the incoming clip",
         [](std::vector<QVXNestedClip>& c, auto&) { c[0].end = 999; }, std::nullopt},
        {"sides marked win over positions",
         [&](std::vector<QVXNestedClip>& c, auto&) {
             side(c, 0, QVXCrossfadeSide::incoming);
             side(c, 1, QVXCrossfadeSide::outgoing);
         },
         CrossfadePair{{1}, 0}},
        {"marked sides need exactly one incoming",
         [&](std::vector<QVXNestedClip>& c, auto&) {
             side(c, 0, QVXCrossfadeSide::outgoing);
             side(c, 1, QVXCrossfadeSide::outgoing);
         },
         std::nullopt},
        {"an owner with conflicting marks",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[1].fades = {copy(QVXCrossfadeSide::incoming), copy(QVXCrossfadeSide::outgoing)};
         },
         std::nullopt},
        {"an owner with conflicting marks, the last agreeing",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[1].fades = {copy(QVXCrossfadeSide::outgoing), copy(QVXCrossfadeSide::incoming)};
         },
         std::nullopt},
        {"one mark agreeing with the positions",
         [&](std::vector<QVXNestedClip>& c, auto&) { side(c, 1, QVXCrossfadeSide::incoming); },
         spliced},
        {"one mark against the positions",
         [&](std::vector<QVXNestedClip>& c, auto&) { side(c, 0, QVXCrossfadeSide::incoming); },
         std::nullopt},
        {"a mark on a copy that does not match the record still counts",
         [](std::vector<QVXNestedClip>& c, auto&) {
             QVXFade other = copy(QVXCrossfadeSide::outgoing);
             other.shape = 2;
             c[1].fades.push_back(other);
         },
         std::nullopt},
        {"two outgoing clips end at the incoming start",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c.insert(c.begin() + 1, clip(500, 1000, {copy()}));
         },
         CrossfadePair{{0, 1}, 2}},
        {"two clips start at the common end",
         [](std::vector<QVXNestedClip>& c, auto&) { c.push_back(clip(1000, 1500, {copy()})); },
         std::nullopt},
        {"owner list in any order",
         [](auto&, QVXReadFade& r) {
             r.ownerClipIndices = std::vector<std::int64_t>{1, 0};
         },
         spliced},
        {"owner list naming another clip",
         [](auto&, QVXReadFade& r) {
             r.ownerClipIndices = std::vector<std::int64_t>{0, 1, 2};
         },
         std::nullopt},
        {"owner list repeating a clip",
         [](auto&, QVXReadFade& r) {
             r.ownerClipIndices = std::vector<std::int64_t>{0, 0};
         },
         std::nullopt},
        {"owner without a matching copy",
         [](std::vector<QVXNestedClip>& c, auto&) { c[1].fades[0].shape = 2; }, std::nullopt},
        {"bookkeeping fields take no part",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[1].fades[0].exactDurationSamples = 99.5;
             c[1].fades[0].steinbergCrossfadeFlags = 7;
             c[1].fades[0].presetType = "Preset";
         },
         spliced},
        {"matching crossfade curves",
         [](std::vector<QVXNestedClip>& c, QVXReadFade& r) {
             QVXCrossfadeCurves curves;
             curves.linkMode = "equal_power";
             curves.outgoing.shape = 1;
             r.crossfadeCurves = curves;
             c[0].fades[0].crossfadeCurves = curves;
             c[1].fades[0].crossfadeCurves = curves;
         },
         spliced},
        {"crossfade curves differing in one side",
         [](std::vector<QVXNestedClip>& c, QVXReadFade& r) {
             QVXCrossfadeCurves curves;
             curves.linkMode = "equal_power";
             r.crossfadeCurves = curves;
             c[0].fades[0].crossfadeCurves = curves;
             curves.incoming.curvature = 0.5;
             c[1].fades[0].crossfadeCurves = curves;
         },
         std::nullopt},
        {"another region", [](auto&, QVXReadFade& r) { r.region = "Take 2"; }, std::nullopt},
        {"same playlist",
         [](std::vector<QVXNestedClip>& c, QVXReadFade& r) {
             c[0].playlistName = "Alt";
             c[1].playlistName = "Alt";
             r.playlistName = "Alt";
         },
         spliced},
        {"record without the clips' playlist",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[0].playlistName = "Alt";
             c[1].playlistName = "Alt";
         },
         std::nullopt},
        {"copies without a source index",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[0].fades[0].sourceIndex = -1;
             c[1].fades[0].sourceIndex = -1;
         },
         std::nullopt},
        {"two source crossfades in one scope",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c.push_back(clip(0, 1000, {copy(std::nullopt, 1)}));
             c.push_back(clip(1000, 2000, {copy(std::nullopt, 1)}));
         },
         std::nullopt},
        {"a single owner", [](std::vector<QVXNestedClip>& c, auto&) { c[1].fades.clear(); },
         std::nullopt},
        {"incoming clip after the crossfade",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[0].end = 1200;
             c[1].start = 1200;
         },
         std::nullopt},
        {"incoming clip at the crossfade start",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[0].end = 900;
             c[1].start = 900;
         },
         spliced},
        {"incoming clip before the crossfade",
         [](std::vector<QVXNestedClip>& c, auto&) {
             c[0].end = 899;
             c[1].start = 899;
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QVXNestedClip> clips = buttSplice();
        QVXReadFade fade = record();
        c.change(clips, fade);
        const SideIndex index(clips);
        EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(fade, index), c.expected);
    }
}

TEST(QVXCrossfadePairIndex, ChannelLanes) {
    const std::vector<QVXNestedClip> clips = {
        clip(0, 1000, {copy()}, 0), clip(1000, 2000, {copy()}, 0), clip(0, 1000, {copy()}, 1),
        clip(1000, 2000, {copy()}, 1), clip(0, 3000, {}, 2)};
    const SideIndex index(clips);
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), index), std::nullopt);
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), 0, false, index),
              (CrossfadePair{{0}, 1}));
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), 3, false, index),
              (CrossfadePair{{2}, 3}));
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), 4, false, index), std::nullopt);
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), 5, false, index), std::nullopt);
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), -1, false, index), std::nullopt);

    struct Case {
        std::int64_t clipIndex;
        bool expected;
    };
    for (const Case& c :
         std::vector<Case>{{0, true}, {1, true}, {3, true}, {4, false}, {5, false}, {-1, false}}) {
        SCOPED_TRACE(c.clipIndex);
        EXPECT_EQ(QVXFadeLinker::hasLinkedCrossfade(c.clipIndex, index), c.expected);
    }
}

TEST(QVXCrossfadePairIndex, IndexKeepsTheClipsAsBuilt) {
    std::vector<QVXNestedClip> clips = buttSplice();
    const SideIndex index(clips);
    clips[1].start = 5000;
    clips[1].fades.clear();
    EXPECT_EQ(QVXFadeLinker::resolveCrossfadePair(record(), index), (CrossfadePair{{0}, 1}));
    EXPECT_TRUE(QVXFadeLinker::hasLinkedCrossfade(1, index));

    std::vector<QVXNestedClip> unpaired = buttSplice();
    unpaired[0].end = 999;
    EXPECT_FALSE(QVXFadeLinker::hasLinkedCrossfade(0, SideIndex(unpaired)));
}

TEST(QVXCrossfadePairIndex, CrossfadeWindowAroundACut) {
    struct Case {
        const char* name;
        std::int64_t outgoingEnd, incomingStart, crossfadeStart, crossfadeEnd, tolerance;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"cut inside", 950, 950, 900, 1000, 0, true},
        {"negative tolerance", 950, 950, 900, 1000, -1, false},
        {"empty region", 900, 900, 900, 900, 10, false},
        {"outgoing end at the tolerance", 1010, 950, 900, 1000, 10, true},
        {"outgoing end beyond the tolerance", 1011, 950, 900, 1000, 10, false},
        {"outgoing end before the region", 899, 950, 900, 1000, 10, false},
        {"incoming start at the tolerance", 950, 890, 900, 1000, 10, true},
        {"incoming start before the tolerance", 950, 889, 900, 1000, 10, false},
        {"incoming start after the region", 950, 1001, 900, 1000, 10, false},
        {"upper bound beyond the integer range", int64Max, 0, -10, int64Max, 10, true},
        {"lower bound beyond the integer range", 0, int64Min, int64Min, 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXFadeLinker::crossfadeCoversCut(c.outgoingEnd, c.incomingStart,
                                                    c.crossfadeStart, c.crossfadeEnd, c.tolerance),
                  c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
