#include "core/layering/QVXClipRelations.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace mavrelund {
namespace {

QVXNestedClip window(std::int64_t start, std::int64_t end,
                     std::optional<std::int64_t> priority = std::nullopt) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    clip.playbackPriority = priority;
    return clip;
}

QVXFade crossfade(std::int64_t start, std::int64_t duration) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.start = start;
    fade.duration = duration;
    return fade;
}

TEST(QVXClipRelations, IsBelow) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        bool oneBelowZero;
    };
    const Case cases[] = {
        {"earlier start is below", {window(50, 100), window(0, 100)}, true},
        {"same start, lower index is below", {window(0, 100), window(0, 50)}, false},
        {"priority decides for different windows", {window(50, 100, 1), window(0, 100, 2)}, false},
        {"priority ignored for identical windows", {window(0, 100, 2), window(0, 100, 1)}, false},
        {"equal priorities fall back to start", {window(50, 100, 2), window(0, 100, 2)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::layerOrder(0, 1, c.clips), c.oneBelowZero);
    }
    EXPECT_FALSE(QVXTrackClips::layerOrder(0, 7, {window(0, 1)}));
}

TEST(QVXClipRelations, SameEventOnOtherLane) {
    QVXNestedClip a = window(0, 10);
    a.sourceEventID = "e";
    a.chanTargetLane = 0;
    QVXNestedClip b = a;
    b.chanTargetLane = 1;
    EXPECT_TRUE(QVXTrackClips::splitChannelSiblings(a, b));
    b.chanTargetLane = 0;
    EXPECT_FALSE(QVXTrackClips::splitChannelSiblings(a, b));
    b.chanTargetLane = 1;
    a.sourceEventID = "\u00e9v\u00e9nement";
    b.sourceEventID = "e\u0301ve\u0301nement";
    EXPECT_TRUE(QVXTrackClips::splitChannelSiblings(a, b));
    b.sourceEventID.reset();
    EXPECT_FALSE(QVXTrackClips::splitChannelSiblings(a, b));
    a.sourceEventID = "";
    b.sourceEventID = "";
    EXPECT_FALSE(QVXTrackClips::splitChannelSiblings(a, b));
}

TEST(QVXClipRelations, ShareCrossfade) {
    QVXNestedClip earlier = window(0, 100);
    earlier.fades = {crossfade(80, 20)};
    QVXNestedClip later = window(80, 200);
    EXPECT_TRUE(QVXTrackClips::crossfadeJoined(earlier, later));
    EXPECT_TRUE(QVXTrackClips::crossfadeJoined(later, earlier));
    later.start = 70;
    EXPECT_FALSE(QVXTrackClips::crossfadeJoined(earlier, later));

    // Centred crossfades with curves recorded on both sides.
    QVXFade centred = crossfade(70, 40);
    centred.crossfadeCurves = QVXCrossfadeCurves{"equal_power", {}, {}};
    earlier.fades = {centred};
    later.fades = {centred};
    EXPECT_TRUE(QVXTrackClips::crossfadeJoined(earlier, later));
    later.fades[0].crossfadeCurves->linkMode = "none";
    EXPECT_FALSE(QVXTrackClips::crossfadeJoined(earlier, later));

    QVXNestedClip enclosed = window(20, 60);
    EXPECT_FALSE(QVXTrackClips::crossfadeJoined(earlier, enclosed));

    QVXFade huge = crossfade(std::numeric_limits<std::int64_t>::max(),
                             std::numeric_limits<std::int64_t>::max());
    earlier.fades = {huge};
    EXPECT_FALSE(QVXTrackClips::crossfadeJoined(earlier, window(80, 200)));
}

TEST(QVXClipRelations, SoundsTogether) {
    struct Case {
        const char* name;
        QVXNestedClip a, b;
        std::optional<QVXAudioOverlapMode> topMode;
        bool expected;
    };
    const Case cases[] = {
        {"no overlap", window(0, 10), window(10, 20), std::nullopt, false},
        {"top without mode mixes", window(0, 100), window(50, 150), std::nullopt, true},
        {"later replace", window(0, 100), window(50, 150), QVXAudioOverlapMode::laterReplace,
         false},
        {"always mix", window(0, 100), window(50, 150), QVXAudioOverlapMode::alwaysMix, true},
        {"enclosed replace inside", window(0, 100), window(20, 60),
         QVXAudioOverlapMode::enclosedReplace, false},
        {"enclosed replace across", window(0, 100), window(50, 150),
         QVXAudioOverlapMode::enclosedReplace, true},
        {"enclosed replace from the lower start", window(0, 100), window(0, 60),
         QVXAudioOverlapMode::enclosedReplace, false},
        {"enclosed replace ending with the lower clip", window(0, 100), window(40, 100),
         QVXAudioOverlapMode::enclosedReplace, true},
        {"equal priorities: the later start is on top", window(50, 150, 3), window(0, 100, 3),
         QVXAudioOverlapMode::laterReplace, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip top = c.b;
        top.overlapMode = c.topMode;
        EXPECT_EQ(QVXTrackClips::soundsTogether(c.a, top), c.expected);
    }
}

TEST(QVXClipRelations, LayersAndRowOrder) {
    EXPECT_TRUE(QVXTrackClips::layersFitByte({}, {}));
    EXPECT_TRUE(QVXTrackClips::layersFitByte({1, 2}, {{1, 0}, {2, 255}}));
    EXPECT_FALSE(QVXTrackClips::layersFitByte({1, 2}, {{1, 0}, {2, 256}}));
    EXPECT_FALSE(QVXTrackClips::layersFitByte({1, 3}, {{1, 0}}));

    std::vector<QVXNestedClip> clips = {window(50, 60), window(10, 20), window(30, 40)};
    clips[0].ptxRowPlan = QVXPTXRowPlan{};
    clips[0].ptxRowPlan->order = 10;
    QVXTrackClips::sortByRowOrder(clips);
    EXPECT_EQ(clips[0].start, 50);
    EXPECT_EQ(clips[1].start, 10);
    EXPECT_EQ(clips[2].start, 30);
}

}  // namespace
}  // namespace mavrelund
