#include "core/playback/QVXAudioPlaybackResolver.hpp"

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Resolver = QVXAudioPlaybackResolver;

QVXNestedClip copy(std::optional<std::int64_t> priority = std::nullopt,
                   std::optional<std::int64_t> freshness = std::nullopt) {
    QVXNestedClip c;
    c.sourcePoolID = "pool-1";
    c.start = 100;
    c.end = 200;
    c.sourceIn = 10;
    c.playbackPriority = priority;
    c.compFreshness = freshness;
    return c;
}

QVXFade half(std::optional<QVXCrossfadeSide> side, std::int64_t sourceIndex = 3) {
    QVXFade fade;
    fade.sourceIndex = sourceIndex;
    fade.direction = "crossfade";
    fade.start = 150;
    fade.duration = 20;
    fade.crossfadeSide = side;
    return fade;
}

QVXFade plainFadeIn() {
    QVXFade fade;
    fade.direction = "fade_in";
    fade.duration = 5;
    return fade;
}

std::vector<bool> silenced(const std::vector<QVXNestedClip>& clips) {
    std::vector<bool> result;
    for (const QVXNestedClip& c : clips)
        result.push_back(c.silencedByOverlap);
    return result;
}

struct StackCase {
    std::string name;
    std::vector<QVXNestedClip> clips;
    std::vector<bool> expectedSilenced;
};

QVXNestedClip with(QVXNestedClip c, const std::function<void(QVXNestedClip&)>& change) {
    change(c);
    return c;
}

TEST(QVXIdenticalStackCollapseTest, StackTable) {
    const std::vector<StackCase> cases = {
        {"two plain copies: the later stays", {copy(), copy()}, {true, false}},
        {"priority 5 over 3 whatever the order", {copy(5), copy(3)}, {false, true}},
        {"priority 3 then 5", {copy(3), copy(5)}, {true, false}},
        {"equal priorities: the later stays", {copy(4), copy(4)}, {true, false}},
        {"one lacks priority, freshness decides",
         {copy(9, 2), copy(std::nullopt, 1)},
         {false, true}},
        {"neither complete: the later stays", {copy(9, 2), copy(std::nullopt)}, {true, false}},
        {"three copies", {copy(), copy(), copy()}, {true, true, false}},
        {"exact start differs",
         {copy(), with(copy(), [](QVXNestedClip& c) { c.exactStartSamples = 100.000001; })},
         {false, false}},
        {"exact start equal to the integer start",
         {copy(), with(copy(), [](QVXNestedClip& c) { c.exactStartSamples = 100.0; })},
         {true, false}},
        {"channel offset differs",
         {copy(), with(copy(), [](QVXNestedClip& c) { c.chanSourceStart = 1; })},
         {false, false}},
        {"channel offset 0 equals absent",
         {copy(), with(copy(), [](QVXNestedClip& c) { c.chanSourceStart = 0; })},
         {true, false}},
        {"playlist differs",
         {copy(), with(copy(), [](QVXNestedClip& c) { c.playlistName = "Alt"; })},
         {false, false}},
        {"muted copy is no stack",
         {with(copy(), [](QVXNestedClip& c) { c.muted = true; }), copy()},
         {false, false}},
        {"alwaysMix copies never group",
         {with(copy(), [](QVXNestedClip& c) { c.overlapMode = QVXAudioOverlapMode::alwaysMix; }),
          with(copy(), [](QVXNestedClip& c) { c.overlapMode = QVXAudioOverlapMode::alwaysMix; })},
         {false, false}},
        {"laterReplace copies do group",
         {with(copy(), [](QVXNestedClip& c) { c.overlapMode = QVXAudioOverlapMode::laterReplace; }),
          copy()},
         {true, false}},
        {"play rate not exactly 1",
         {with(copy(), [](QVXNestedClip& c) { c.playRate = 1.0000001; }),
          with(copy(), [](QVXNestedClip& c) { c.playRate = 1.0000001; })},
         {false, false}},
        {"no pool id",
         {with(copy(), [](QVXNestedClip& c) { c.sourcePoolID.reset(); }),
          with(copy(), [](QVXNestedClip& c) { c.sourcePoolID.reset(); })},
         {false, false}},
        {"empty pool id",
         {with(copy(), [](QVXNestedClip& c) { c.sourcePoolID = ""; }),
          with(copy(), [](QVXNestedClip& c) { c.sourcePoolID = ""; })},
         {false, false}},
        {"copies differing only in fades and gain still stack",
         {with(copy(),
               [](QVXNestedClip& c) {
                   c.gainDB = -6.0;
                   c.fades.push_back(plainFadeIn());
               }),
          copy()},
         {true, false}},
        {"already silenced stays silenced",
         {copy(), with(copy(),
                       [](QVXNestedClip& c) {
                           c.silencedByOverlap = true;
                           c.sourcePoolID = "other";
                       })},
         {false, true}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QVXNestedClip> result = Resolver::collapseIdenticalStacks(c.clips);
        EXPECT_EQ(silenced(result), c.expectedSilenced);
        ASSERT_EQ(result.size(), c.clips.size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            QVXNestedClip restored = result[i];
            restored.silencedByOverlap = c.clips[i].silencedByOverlap;
            EXPECT_EQ(restored, c.clips[i]) << "only silencedByOverlap may change, clip " << i;
        }
    }
}

struct CrossfadeCase {
    std::string name;
    std::vector<QVXFade> fadesA;
    std::vector<QVXFade> fadesB;
    bool removed;
};

TEST(QVXIdenticalStackCollapseTest, CrossfadeBetweenIdenticalCopiesTable) {
    const auto out = QVXCrossfadeSide::outgoing;
    const auto in = QVXCrossfadeSide::incoming;
    QVXFade curvedOut = half(out);
    curvedOut.crossfadeCurves = QVXCrossfadeCurves{};
    QVXFade curvedIn = half(in);
    curvedIn.crossfadeCurves = QVXCrossfadeCurves{};
    QVXFade otherLinkIn = curvedIn;
    otherLinkIn.crossfadeCurves->linkMode = "unlinked-other";
    const std::vector<CrossfadeCase> cases = {
        {"outgoing and incoming without curves", {half(out)}, {half(in)}, true},
        {"sides in the other assignment", {half(in)}, {half(out)}, true},
        {"equal curves", {curvedOut}, {curvedIn}, true},
        {"different link mode", {curvedOut}, {otherLinkIn}, false},
        {"curves on one side only", {curvedOut}, {half(in)}, false},
        {"both outgoing", {half(out)}, {half(out)}, false},
        {"one without a side", {half(out)}, {half(std::nullopt)}, false},
        {"two halves of the zone on one clip", {half(out), half(out)}, {half(in)}, false},
        {"negative source index forms no zone", {half(out, -1)}, {half(in, -1)}, false},
    };
    for (const CrossfadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip a = copy();
        a.fades = c.fadesA;
        a.fades.insert(a.fades.begin(), plainFadeIn());
        QVXNestedClip b = copy();
        b.fades = c.fadesB;
        const std::vector<QVXNestedClip> result = Resolver::collapseIdenticalStacks({a, b});
        EXPECT_EQ(silenced(result), (std::vector<bool>{true, false}));
        if (c.removed) {
            EXPECT_EQ(result[0].fades, std::vector<QVXFade>{plainFadeIn()});
            EXPECT_TRUE(result[1].fades.empty());
        } else {
            EXPECT_EQ(result[0].fades, a.fades);
            EXPECT_EQ(result[1].fades, b.fades);
        }
    }
}

TEST(QVXIdenticalStackCollapseTest, CrossfadeBetweenDifferentClipsOrThreeClipsStays) {
    QVXNestedClip a = copy();
    a.fades = {half(QVXCrossfadeSide::outgoing)};
    QVXNestedClip b = copy();
    b.sourceIn = 11;
    b.fades = {half(QVXCrossfadeSide::incoming)};
    std::vector<QVXNestedClip> result = Resolver::collapseIdenticalStacks({a, b});
    EXPECT_EQ(result[0], a);
    EXPECT_EQ(result[1], b);

    QVXNestedClip c = copy();
    c.fades = {half(QVXCrossfadeSide::incoming)};
    result = Resolver::collapseIdenticalStacks({a, copy(), c, a});
    EXPECT_EQ(result[0].fades, a.fades);
    EXPECT_EQ(result[2].fades, c.fades);
}

TEST(QVXIdenticalStackCollapseTest, WindowFieldsAndZeroSigns) {
    QVXNestedClip c = copy();
    c.exactSourceInSamples = -0.0;
    c.sourceIn = 0;
    const auto w = Resolver::window(c);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->exactStart, 100.0);
    EXPECT_EQ(w->channelCount, 0);
    QVXNestedClip d = copy();
    d.sourceIn = 0;
    EXPECT_EQ(Resolver::window(d), w);
    EXPECT_EQ(silenced(Resolver::collapseIdenticalStacks({c, d})),
              (std::vector<bool>{true, false}));
    c.muted = true;
    EXPECT_EQ(Resolver::window(c), std::nullopt);
}

TEST(QVXIdenticalStackCollapseTest, SessionWideCollapsesEachAudioListOnItsOwn) {
    QVXSession session;
    QVXTrack audio("a", "A");
    audio.clips = {copy(), copy()};
    audio.playlists.push_back(QVXPlaylist{"P", {copy()}, std::nullopt});
    audio.alternatives = QVXTrackAlternatives{};
    audio.alternatives->audio.push_back({"v1", {copy(), copy()}, std::nullopt});
    QVXTrack aux("b", "B");
    aux.kind = QVXTrackKind(QVXTrackKind::Case::aux);
    aux.clips = {copy(), copy()};
    QVXTrack midi("c", "C");
    midi.kind = QVXTrackKind(QVXTrackKind::Case::midi);
    midi.clips = {copy(), copy()};
    session.tracks = {audio, aux, midi};

    Resolver::collapseIdenticalStacks(session);
    EXPECT_EQ(silenced(session.tracks[0].clips), (std::vector<bool>{true, false}));
    EXPECT_EQ(silenced(session.tracks[0].playlists[0].clips), (std::vector<bool>{false}));
    EXPECT_EQ(silenced(session.tracks[0].alternatives->audio[0].clips),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(session.tracks[1], aux);
    EXPECT_EQ(session.tracks[2], midi);
}

}  // namespace
}  // namespace mavrelund
