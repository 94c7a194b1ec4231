#include "core/playback/QVXAudioPlaybackResolver.hpp"

#include "core/model/QVXNestedClip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Resolver = QVXAudioPlaybackResolver;
using PlayRun = Resolver::Run;
using Transition = Resolver::Transition;
using Failure = Resolver::Failure;
using Mode = QVXAudioOverlapMode;
constexpr auto kNoMode = std::nullopt;

QVXNestedClip clip(std::int64_t start, std::int64_t end,
                   std::optional<Mode> mode = Mode::laterReplace,
                   std::optional<std::int64_t> priority = 0, bool muted = false) {
    QVXNestedClip c;
    c.start = start;
    c.end = end;
    c.overlapMode = mode;
    c.playbackPriority = priority;
    c.muted = muted;
    return c;
}

struct RunCase {
    std::string name;
    std::vector<QVXNestedClip> clips;
    QVXMutedTopPolicy policy;
    std::vector<Transition> transitions;
    std::vector<PlayRun> expected;
};

TEST(QVXAudioPlaybackResolverTest, OverlappingClipTable) {
    const auto opaque = QVXMutedTopPolicy::opaque;
    const auto veto = QVXMutedTopPolicy::veto;
    const std::vector<RunCase> cases = {
        {"nothing", {}, opaque, {}, {}},
        {"one clip", {clip(10, 20, kNoMode, std::nullopt)}, opaque, {}, {{0, 10, 20}}},
        {"zero-length clip", {clip(10, 10)}, opaque, {}, {}},
        {"touching clips need no mode",
         {clip(0, 10, kNoMode, std::nullopt), clip(10, 20, kNoMode, std::nullopt)},
         opaque,
         {},
         {{0, 0, 10}, {1, 10, 20}}},
        {"laterReplace inside splits the lower clip",
         {clip(0, 100, Mode::laterReplace, 0), clip(40, 60, Mode::laterReplace, 1)},
         opaque,
         {},
         {{0, 0, 40}, {0, 60, 100}, {1, 40, 60}}},
        {"enclosedReplace inside splits the lower clip",
         {clip(0, 100, Mode::laterReplace, 0), clip(40, 60, Mode::enclosedReplace, 1)},
         opaque,
         {},
         {{0, 0, 40}, {0, 60, 100}, {1, 40, 60}}},
        {"enclosedReplace ending exactly at the lower end mixes",
         {clip(0, 100, Mode::laterReplace, 0), clip(40, 100, Mode::enclosedReplace, 1)},
         opaque,
         {},
         {{0, 0, 100}, {1, 40, 100}}},
        {"enclosedReplace starting at the lower start hides",
         {clip(0, 100, Mode::laterReplace, 0), clip(0, 50, Mode::enclosedReplace, 1)},
         opaque,
         {},
         {{0, 50, 100}, {1, 0, 50}}},
        {"enclosedReplace reaching past the lower end mixes",
         {clip(0, 100, Mode::laterReplace, 0), clip(50, 150, Mode::enclosedReplace, 1)},
         opaque,
         {},
         {{0, 0, 100}, {1, 50, 150}}},
        {"alwaysMix on top: both sound",
         {clip(0, 100, Mode::laterReplace, 0), clip(40, 60, Mode::alwaysMix, 1)},
         opaque,
         {},
         {{0, 0, 100}, {1, 40, 60}}},
        {"equal priority: later in list lies higher",
         {clip(40, 60, Mode::laterReplace, 0), clip(0, 100, Mode::laterReplace, 0)},
         opaque,
         {},
         {{1, 0, 100}}},
        {"higher priority wins over list order",
         {clip(40, 60, Mode::laterReplace, 5), clip(0, 100, Mode::laterReplace, 0)},
         opaque,
         {},
         {{0, 40, 60}, {1, 0, 40}, {1, 60, 100}}},
        {"muted top under opaque silences beneath",
         {clip(0, 100, Mode::laterReplace, 0), clip(40, 60, Mode::laterReplace, 1, true)},
         opaque,
         {},
         {{0, 0, 40}, {0, 60, 100}}},
        {"muted top under veto lets beneath play",
         {clip(0, 100, Mode::laterReplace, 0), clip(40, 60, Mode::laterReplace, 1, true)},
         veto,
         {},
         {{0, 0, 100}}},
        {"muted top under veto needs no mode",
         {clip(0, 100, kNoMode, std::nullopt), clip(40, 60, kNoMode, std::nullopt, true)},
         veto,
         {},
         {{0, 0, 100}}},
        {"transition lets both sound over its span",
         {clip(0, 100, Mode::laterReplace, 0), clip(80, 200, Mode::laterReplace, 1)},
         opaque,
         {{0, 1, 80, 100}},
         {{0, 0, 100}, {1, 80, 200}}},
        {"transition indices in either order",
         {clip(0, 100, Mode::laterReplace, 0), clip(80, 200, Mode::laterReplace, 1)},
         opaque,
         {{1, 0, 80, 100}},
         {{0, 0, 100}, {1, 80, 200}}},
        {"outside the transition span the upper clip hides",
         {clip(0, 100, Mode::laterReplace, 0), clip(70, 200, Mode::laterReplace, 1)},
         opaque,
         {{0, 1, 80, 100}},
         {{0, 0, 70}, {0, 80, 100}, {1, 70, 200}}},
        {"transition edges never split a clip's run",
         {clip(0, 100, kNoMode, std::nullopt), clip(500, 600, kNoMode, std::nullopt)},
         opaque,
         {{0, 1, 20, 30}, {0, 1, 50, 60}},
         {{0, 0, 100}, {1, 500, 600}}},
        {"placement omitted takes no part",
         {clip(0, 100, kNoMode, std::nullopt),
          [] {
              QVXNestedClip c = clip(40, 60, kNoMode, std::nullopt);
              c.placementOmitted = true;
              return c;
          }()},
         opaque,
         {},
         {{0, 0, 100}}},
        {"runs ordered by clip index whatever the timeline order",
         {clip(200, 300, kNoMode, std::nullopt), clip(0, 100, kNoMode, std::nullopt)},
         opaque,
         {},
         {{0, 200, 300}, {1, 0, 100}}},
        {"three layers: middle laterReplace, top alwaysMix",
         {clip(0, 100, Mode::laterReplace, 0), clip(20, 80, Mode::laterReplace, 1),
          clip(40, 60, Mode::alwaysMix, 2)},
         opaque,
         {},
         {{0, 0, 20}, {0, 80, 100}, {1, 20, 80}, {2, 40, 60}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resolver::runs(c.clips, c.policy, c.transitions), c.expected);
    }
}

TEST(QVXAudioPlaybackResolverTest, ExactPositionsWinOverIntegerOnes) {
    QVXNestedClip lower = clip(0, 100, Mode::laterReplace, 0);
    QVXNestedClip upper = clip(40, 60, Mode::laterReplace, 1);
    upper.exactStartSamples = 40.5;
    upper.exactEndSamples = 59.25;
    EXPECT_EQ(Resolver::runs({lower, upper}, QVXMutedTopPolicy::opaque, {}),
              (std::vector<PlayRun>{{0, 0, 40.5}, {0, 59.25, 100}, {1, 40.5, 59.25}}));
}

struct FailureCase {
    std::string name;
    std::vector<QVXNestedClip> clips;
    std::vector<Transition> transitions;
    Failure::Case expectedCase;
    std::int64_t expectedIndex;
};

TEST(QVXAudioPlaybackResolverTest, FailureTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QVXNestedClip nanStart = clip(0, 10);
    nanStart.exactStartSamples = nan;
    QVXNestedClip backwardsMuted = clip(10, 5, Mode::laterReplace, 0, true);
    backwardsMuted.placementOmitted = true;
    const std::vector<FailureCase> cases = {
        {"transition on empty list", {}, {{0, 1, 0, 1}}, Failure::Case::invalidTransition, 0},
        {"end before start, muted and omitted",
         {clip(0, 10), backwardsMuted},
         {},
         Failure::Case::invalidGeometry,
         1},
        {"NaN exact start", {clip(0, 10), nanStart}, {}, Failure::Case::invalidGeometry, 1},
        {"geometry checked before transitions",
         {clip(0, 10), backwardsMuted},
         {{0, 0, 0, 1}},
         Failure::Case::invalidGeometry,
         1},
        {"transition to itself",
         {clip(0, 10), clip(20, 30)},
         {{0, 1, 0, 5}, {1, 1, 0, 5}},
         Failure::Case::invalidTransition,
         1},
        {"transition of zero length",
         {clip(0, 10), clip(20, 30)},
         {{0, 1, 5, 5}},
         Failure::Case::invalidTransition,
         0},
        {"transition out of range",
         {clip(0, 10), clip(20, 30)},
         {{0, 2, 0, 5}},
         Failure::Case::invalidTransition,
         0},
        {"transition negative index",
         {clip(0, 10), clip(20, 30)},
         {{-1, 0, 0, 5}},
         Failure::Case::invalidTransition,
         0},
        {"transition infinite end",
         {clip(0, 10), clip(20, 30)},
         {{0, 1, 0, inf}},
         Failure::Case::invalidTransition,
         0},
        {"overlap without priority",
         {clip(0, 10, Mode::laterReplace, 0), clip(5, 20, Mode::laterReplace, std::nullopt)},
         {},
         Failure::Case::missingPriority,
         1},
        {"overlap without mode",
         {clip(0, 10, kNoMode, 0), clip(5, 20, Mode::laterReplace, 0)},
         {},
         Failure::Case::missingMode,
         0},
        {"mode tested before priority",
         {clip(0, 10, kNoMode, std::nullopt), clip(5, 20, Mode::laterReplace, 0)},
         {},
         Failure::Case::missingMode,
         0},
        {"muted clip under opaque needs a priority",
         {clip(0, 10), clip(5, 20, Mode::laterReplace, std::nullopt, true)},
         {},
         Failure::Case::missingPriority,
         1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Resolver::runs(c.clips, QVXMutedTopPolicy::opaque, c.transitions);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure, Failure(c.expectedCase, c.expectedIndex));
            EXPECT_FALSE(std::string(failure.what()).empty());
        }
    }
}

TEST(QVXAudioPlaybackResolverTest, SameClipsPlacedApartNeedNoPriority) {
    const std::vector<QVXNestedClip> apart = {clip(0, 10, Mode::laterReplace, 0),
                                              clip(20, 30, Mode::laterReplace, std::nullopt)};
    EXPECT_EQ(Resolver::runs(apart, QVXMutedTopPolicy::opaque, {}),
              (std::vector<PlayRun>{{0, 0, 10}, {1, 20, 30}}));
}

}  // namespace
}  // namespace mavrelund
