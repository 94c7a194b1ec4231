#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "reaper/import/RPPToQVXItemProjection.hpp"

namespace mavrelund {
namespace {

using RPPToQVXItemProjection::finalizeTrackClips;

QVXFade fade(const std::string& direction, std::int64_t start, std::int64_t duration,
             double curvature = 0) {
    QVXFade f;
    f.direction = direction;
    f.start = start;
    f.duration = duration;
    f.curveSlope = "equal_gain";
    f.curvature = curvature;
    f.curvatureIsKnown = true;
    f.rppFamily = 0;
    f.exactDurationSamples = static_cast<double>(duration);
    return f;
}

QVXNestedClip clip(std::int64_t start, std::int64_t end, std::vector<QVXFade> fades = {}) {
    QVXNestedClip c;
    c.start = start;
    c.end = end;
    c.fades = std::move(fades);
    return c;
}

std::vector<std::string> directions(const QVXNestedClip& c) {
    std::vector<std::string> out;
    for (const auto& f : c.fades)
        out.push_back(f.direction);
    return out;
}

using Strings = std::vector<std::string>;

struct Case {
    std::string name;
    std::vector<QVXNestedClip> clips;
    std::function<void(const std::vector<QVXNestedClip>&)> check;
};

TEST(RPPTrackClipFinalizationTest, Pairs) {
    const auto laterReplaceMissingIn = [] {
        auto a = clip(0, 150, {fade("fade_out", 150, 50)});
        a.overlapMode = QVXAudioOverlapMode::laterReplace;
        return std::vector{a, clip(100, 200)};
    };
    const std::vector<Case> cases = {
        {"touching clips take no crossfade",
         {clip(100, 200, {fade("fade_in", 100, 10)}), clip(0, 100, {fade("fade_out", 100, 10)})},
         [](const auto& out) {
             EXPECT_EQ(out[0].start, 0);  // ordered by start
             EXPECT_EQ(directions(out[0]), Strings{"fade_out"});
             EXPECT_EQ(directions(out[1]), Strings{"fade_in"});
         }},
        {"an enclosed clip takes no crossfade",
         {clip(0, 300, {fade("fade_out", 300, 50)}), clip(100, 200, {fade("fade_in", 100, 50)})},
         [](const auto& out) {
             EXPECT_EQ(directions(out[0]), Strings{"fade_out"});
             EXPECT_EQ(directions(out[1]), Strings{"fade_in"});
         }},
        {"clips starting together take no crossfade",
         {clip(0, 150, {fade("fade_out", 150, 50)}), clip(0, 200, {fade("fade_in", 0, 50)})},
         [](const auto& out) { EXPECT_EQ(directions(out[0]), Strings{"fade_out"}); }},
        {"a one-sample overshoot snaps and no longer overlaps",
         [] {
             auto a = clip(0, 101, {fade("fade_out", 101, 20)});
             a.playbackSpan = QVXNestedClip::PlaybackSpan{0, 100.4};
             auto b = clip(100, 200, {fade("fade_in", 100, 20)});
             b.playbackSpan = QVXNestedClip::PlaybackSpan{100.2, 200};
             return std::vector{a, b};
         }(),
         [](const auto& out) {
             EXPECT_EQ(out[0].end, 100);
             EXPECT_EQ(out[0].fades[0].start, 100);
             EXPECT_EQ(directions(out[0]), Strings{"fade_out"});
             EXPECT_EQ(directions(out[1]), Strings{"fade_in"});
         }},
        {"alwaysMix keeps a lone fade-out",
         [&] {
             auto clips = laterReplaceMissingIn();
             clips[1].overlapMode = QVXAudioOverlapMode::alwaysMix;
             return clips;
         }(),
         [](const auto& out) {
             EXPECT_EQ(directions(out[0]), Strings{"fade_out"});
             EXPECT_TRUE(out[1].fades.empty());
         }},
        {"laterReplace crossfades a lone fade-out against unity", laterReplaceMissingIn(),
         [](const auto& out) {
             ASSERT_EQ(directions(out[0]), Strings{"crossfade"});
             ASSERT_EQ(directions(out[1]), Strings{"crossfade"});
             const QVXFade& x = out[0].fades[0];
             EXPECT_EQ(x, out[1].fades[0]);
             EXPECT_EQ(x.start, 100);
             EXPECT_EQ(x.duration, 50);
             EXPECT_EQ(x.sourceIndex, -1);
             ASSERT_TRUE(x.crossfadeCurves);
             EXPECT_EQ(x.crossfadeCurves->linkMode, "none");
             EXPECT_EQ(x.crossfadeCurves->incoming.unity, true);
             EXPECT_FALSE(x.crossfadeCurves->outgoing.unity);
             EXPECT_EQ(x.crossfadeCurves->outgoing.startFraction, 0.0);
             EXPECT_EQ(x.crossfadeCurves->outgoing.endTrimFraction, 0.0);
             EXPECT_EQ(out[0].end, 150);  // an asymmetric crossfade moves no edge
             EXPECT_EQ(out[1].start, 100);
         }},
        {"a symmetric crossfade has no curves and pulls the edges",
         [] {
             auto a = clip(0, 151, {fade("fade_out", 151, 50, 3.5)});
             a.playbackSpan = QVXNestedClip::PlaybackSpan{0, 150.3};
             a.fades[0].curveSlope = "something";
             auto b = clip(100, 200, {fade("fade_in", 100, 50, 3.5)});
             return std::vector{a, b};
         }(),
         [](const auto& out) {
             ASSERT_EQ(directions(out[0]), Strings{"crossfade"});
             const QVXFade& x = out[0].fades[0];
             EXPECT_FALSE(x.crossfadeCurves);
             EXPECT_EQ(x.start, 100);
             EXPECT_EQ(x.duration, 50);
             EXPECT_EQ(x.curveSlope, "equal_gain");
             EXPECT_EQ(x.curvature, 2.0);
             EXPECT_EQ(out[0].end, 150);
             EXPECT_EQ(out[1].start, 100);
         }},
        {"a crossfade outside the media window is dropped",
         [] {
             auto a = clip(0, 150, {fade("fade_out", 150, 50)});
             a.playbackMediaEnd = 90;
             return std::vector{a, clip(100, 200, {fade("fade_in", 100, 50)})};
         }(),
         [](const auto& out) {
             EXPECT_EQ(directions(out[0]), Strings{"fade_out"});
             EXPECT_EQ(directions(out[1]), Strings{"fade_in"});
             EXPECT_EQ(out[0].end, 150);
         }},
        {"a crossfade is trimmed to the media window",
         [] {
             auto a = clip(0, 150, {fade("fade_out", 150, 50)});
             a.playbackMediaEnd = 140.5;
             return std::vector{a, clip(100, 200, {fade("fade_in", 100, 50)})};
         }(),
         [](const auto& out) {
             ASSERT_EQ(directions(out[1]), Strings{"crossfade"});
             EXPECT_EQ(out[1].fades[0].start, 100);
             EXPECT_EQ(out[1].fades[0].duration, 40);
             EXPECT_EQ(out[0].end, 140);
         }},
        {"a zero-length span keeps each clip's own fades",
         [] {
             auto a = clip(0, 101);
             a.playbackSpan = QVXNestedClip::PlaybackSpan{0, 100.2};
             auto b = clip(100, 200, {fade("fade_in", 100, 0)});
             b.playbackFades = QVXNestedClip::PlaybackFades{0, 0};
             return std::vector{a, b};
         }(),
         [](const auto& out) {
             EXPECT_TRUE(out[0].fades.empty());
             EXPECT_EQ(directions(out[1]), Strings{"fade_in"});
         }},
        {"exact fade lengths that are not finite skip the pair",
         [] {
             auto a = clip(0, 150, {fade("fade_out", 150, 50)});
             a.playbackFades = QVXNestedClip::PlaybackFades{0, NAN};
             return std::vector{a, clip(100, 200, {fade("fade_in", 100, 50)})};
         }(),
         [](const auto& out) {
             EXPECT_EQ(directions(out[0]), Strings{"fade_out"});
             EXPECT_EQ(directions(out[1]), Strings{"fade_in"});
         }},
        {"exact spans beyond the sample range skip the pair",
         [] {
             auto a = clip(0, 150, {fade("fade_out", 150, 50)});
             a.playbackSpan = QVXNestedClip::PlaybackSpan{0, 1e300};
             return std::vector{a, clip(100, 200, {fade("fade_in", 100, 50)})};
         }(),
         [](const auto& out) { EXPECT_EQ(directions(out[0]), Strings{"fade_out"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = finalizeTrackClips(c.clips);
        ASSERT_EQ(out.size(), c.clips.size());
        c.check(out);
        for (const auto& result : out) {
            EXPECT_FALSE(result.playbackSpan);
            EXPECT_FALSE(result.playbackFades);
            EXPECT_FALSE(result.playbackMediaStart);
            EXPECT_FALSE(result.playbackMediaEnd);
            for (const auto& f : result.fades)
                EXPECT_FALSE(f.exactDurationSamples);
        }
    }
}

TEST(RPPTrackClipFinalizationTest, ASingleClipOnlyLosesItsTransientFields) {
    auto one = clip(5, 50, {fade("fade_in", 5, 10)});
    one.playbackSpan = QVXNestedClip::PlaybackSpan{5, 50};
    one.playbackMediaEnd = 60;
    const auto out = finalizeTrackClips({one});
    ASSERT_EQ(out.size(), 1u);
    auto expected = one;
    expected.playbackSpan.reset();
    expected.playbackMediaEnd.reset();
    expected.fades[0].exactDurationSamples.reset();
    EXPECT_EQ(out[0], expected);
    EXPECT_TRUE(finalizeTrackClips({}).empty());
}

}  // namespace
}  // namespace mavrelund
