#include "core/layering/QVXLaneFit.hpp"

#include "core/layering/tests/LayeringTestClips.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using testing::muted;
using testing::onChannelLane;
using testing::span;
using testing::withMode;
using testing::withPriority;

using Mode = QVXAudioOverlapMode;

QVXNestedClip withCrossfade(QVXNestedClip clip, std::int64_t start, std::int64_t duration) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.start = start;
    fade.duration = duration;
    clip.fades.push_back(fade);
    return clip;
}

TEST(QVXLaneFit, UnmutedSoundTogether) {
    struct Case {
        const char* name;
        QVXNestedClip a;
        QVXNestedClip b;
        bool expected;
    };
    const Case cases[] = {
        {"overlap without modes", span(0, 100), span(50, 150), true},
        {"touching clips", span(0, 100), span(100, 200), false},
        {"first muted", muted(span(0, 100)), span(50, 150), false},
        {"second muted", span(0, 100), muted(span(50, 150)), false},
        {"later top replaces", span(0, 100, Mode::alwaysMix), span(50, 150, Mode::laterReplace),
         false},
        {"earlier clip's mode does not decide", span(0, 100, Mode::laterReplace),
         span(50, 150, Mode::alwaysMix), true},
        {"enclosed top starting with the lower clip", span(0, 100),
         span(0, 60, Mode::enclosedReplace), false},
        {"enclosed top ending with the lower clip still sounds", span(0, 100),
         span(40, 100, Mode::enclosedReplace), true},
        {"priority puts the earlier clip on top", withPriority(span(0, 100, Mode::laterReplace), 2),
         withPriority(span(50, 150), 1), false},
        {"equal priorities fall back to the later start",
         withPriority(span(0, 100, Mode::laterReplace), 1), withPriority(span(50, 150), 1), true},
        {"equal starts: the shorter clip is on top", span(0, 60, Mode::laterReplace), span(0, 100),
         false},
        {"equal spans: the second clip is on top", span(0, 100, Mode::laterReplace),
         span(0, 100, Mode::alwaysMix), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::unmutedSoundTogether(c.a, c.b), c.expected);
    }
}

TEST(QVXLaneFit, AllLaterReplace) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        bool expected;
    };
    const Case cases[] = {
        {"no clips", {}, true},
        {"all laterReplace",
         {span(0, 1, Mode::laterReplace), span(5, 9, Mode::laterReplace)},
         true},
        {"one without a mode", {span(0, 1, Mode::laterReplace), span(5, 9)}, false},
        {"one alwaysMix", {span(0, 1, Mode::alwaysMix), span(5, 9, Mode::laterReplace)}, false},
        {"one enclosedReplace",
         {span(0, 1, Mode::laterReplace), span(5, 9, Mode::enclosedReplace)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::allLaterReplace(c.clips), c.expected);
    }
}

TEST(QVXLaneFit, LaneAcceptsInBothModes) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> lane;
        QVXNestedClip clip;
        bool mix;
        bool replace;
    };
    const Case cases[] = {
        {"empty lane", {}, span(0, 100), true, true},
        {"touching clips", {span(0, 100), span(200, 300)}, span(100, 200), true, true},
        {"overlap that sounds together", {span(0, 100)}, span(50, 150), false, false},
        {"muted lane clip", {muted(span(0, 100))}, span(50, 150), true, false},
        {"muted new clip", {span(0, 100)}, muted(span(50, 150)), true, false},
        {"later clip replaces the lane clip",
         {span(0, 100)},
         span(50, 150, Mode::laterReplace),
         true,
         false},
        {"only one lane clip conflicts",
         {span(0, 10), span(20, 30), span(40, 60)},
         span(50, 70),
         false,
         false},
        {"split-channel siblings",
         {onChannelLane(span(0, 100), "e", 0)},
         onChannelLane(span(0, 100), "e", 1),
         true,
         true},
        {"same event on the same channel lane",
         {onChannelLane(span(0, 100), "e", 0)},
         onChannelLane(span(0, 100), "e", 0),
         false,
         false},
        {"joined by a crossfade on the lane clip",
         {withCrossfade(span(0, 100), 60, 40)},
         span(60, 150),
         true,
         true},
        // The join test is asked with the lane clip first: a lane clip that starts with the
        // new clip is the earlier one and encloses it, so the new clip's fade does not join.
        {"crossfade asked with the lane clip first",
         {span(0, 100)},
         withCrossfade(span(0, 50), 0, 50),
         false,
         false},
        // soundsTogether is asked with the lane clip first: for equal spans the new clip is
        // on top and its mode decides.
        {"equal spans: new clip on top replaces",
         {span(0, 100, Mode::alwaysMix)},
         span(0, 100, Mode::laterReplace),
         true,
         false},
        {"equal spans: new clip on top mixes",
         {span(0, 100, Mode::laterReplace)},
         span(0, 100, Mode::alwaysMix),
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::laneAccepts(c.lane, c.clip, false), c.mix);
        EXPECT_EQ(QVXTrackClips::laneAccepts(c.lane, c.clip, true), c.replace);
        bool anyConflict[2] = {false, false};
        for (const auto& laneClip : c.lane)
            for (int replace = 0; replace < 2; ++replace)
                anyConflict[replace] |= QVXTrackClips::laneConflict(laneClip, c.clip, replace == 1);
        EXPECT_EQ(!anyConflict[0], c.mix);
        EXPECT_EQ(!anyConflict[1], c.replace);
    }
}

TEST(QVXLaneFit, FirstAcceptingLane) {
    using Lanes = std::vector<std::vector<QVXNestedClip>>;
    struct Case {
        const char* name;
        Lanes lanes;
        QVXNestedClip clip;
        bool skipFirst;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"no lanes", {}, span(0, 10), false, std::nullopt},
        {"empty first lane", {{}}, span(0, 10), false, 0},
        {"skip-first never answers lane 0, even empty", {{}}, span(0, 10), true, std::nullopt},
        {"skip-first takes lane 1", {{}, {}}, span(0, 10), true, 1},
        {"first lane that accepts",
         {{span(0, 100)}, {span(50, 60)}, {span(200, 300)}},
         span(40, 80),
         false,
         2},
        {"none accepts", {{span(0, 100)}, {span(50, 60)}}, span(40, 80), false, std::nullopt},
        // Without skip-first the lanes are asked in mix mode, where a muted clip fits.
        {"mix mode lets a muted clip share", {{span(0, 100)}}, muted(span(40, 80)), false, 0},
        // With skip-first they are asked in replace mode, where it does not.
        {"replace mode keeps a muted clip apart",
         {{}, {span(0, 100)}, {}},
         muted(span(40, 80)),
         true,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::firstAcceptingLane(c.lanes, c.clip, c.skipFirst), c.expected);
    }
}

TEST(QVXLaneFit, ExpandChildTrackIDs) {
    const std::string composed = "caf\xC3\xA9";     // "café", precomposed
    const std::string decomposed = "cafe\xCC\x81";  // the same text with a combining accent
    std::map<TextKey, std::vector<std::string>> lanes;
    lanes[TextKey("a")] = {"a-lane2", "a-lane3"};
    lanes[TextKey(composed)] = {"cafe-lane2"};
    lanes[TextKey("unlisted")] = {"never"};

    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no identities", {}, {}},
        {"identities without lanes keep their order", {"x", "y"}, {"x", "y"}},
        {"lanes follow their track in order",
         {"x", "a", "y"},
         {"x", "a", "a-lane2", "a-lane3", "y"}},
        {"repeated identity repeats its lanes",
         {"a", "a"},
         {"a", "a-lane2", "a-lane3", "a", "a-lane2", "a-lane3"}},
        {"canonically equivalent identity matches", {decomposed}, {decomposed, "cafe-lane2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXTrackClips::expandChildTrackIDs(c.ids, lanes), c.expected);
    }
    EXPECT_EQ(QVXTrackClips::expandChildTrackIDs({"a"}, {}), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace mavrelund
