#include "core/geometry/ClipSourceClock.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;
using geometry_test::Failure;
using geometry_test::failureOf;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(ClipSourceClockTest, NativeRateNeedsAnExactRateWithoutPitchChange) {
    struct Case {
        const char* name;
        double playRate;
        bool preservePitch;
        double pitchSemis;
        std::int64_t sessionRate;
        std::int64_t fileRate;
        bool native;
    };
    const Case cases[] = {
        {"exact ratio", 48000.0 / 44100.0, false, 0, 48000, 44100, true},
        {"equal rates at 1", 1.0, false, 0, 48000, 48000, true},
        {"normal playback of another rate", 1.0, false, 0, 48000, 44100, false},
        {"pitch preserved", 48000.0 / 44100.0, true, 0, 48000, 44100, false},
        {"pitch shifted", 48000.0 / 44100.0, false, 0.5, 48000, 44100, false},
        {"session rate zero", 1.0, false, 0, 0, 0, false},
        {"off by one ulp", 48000.0 / 44100.0 + 2.220446049250313e-16, false, 0, 48000, 44100,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = clipAt(0, 10, 0, c.playRate);
        clip.preservePitch = c.preservePitch;
        clip.pitchSemis = c.pitchSemis;
        EXPECT_EQ(playsAtNativeRate(clip, c.sessionRate, c.fileRate), c.native);
    }
}

TEST(ClipSourceClockTest, SessionAndNativeDirectionsUndoEachOther) {
    std::vector<QVXSourceReadIssue> issues;
    QVXNestedClip clip = clipAt(0, 96000, 96000);
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{96000, -6, 0}, {96001, 0, 0}};

    const QVXNestedClip session = convertedToSessionClock(clip, 48000, 96000, issues);
    EXPECT_EQ(session.sourceIn, 48000);
    EXPECT_EQ(session.exactSourceInSamples, 48000.0);
    EXPECT_EQ(session.exactSourceDurationSamples, 48000.0);
    EXPECT_EQ(session.playRate, 0.5);
    EXPECT_EQ(session.start, 0);
    EXPECT_EQ(session.end, 96000);
    // 96001 * 0.5 is fractional, so the exact list is kept.
    EXPECT_EQ(session.gainBreakpoints,
              (std::vector<QVXGainBreakpoint>{{48000, -6, 0}, {48000, 0, 0}}));
    EXPECT_EQ(session.exactGainBreakpoints,
              (std::vector<QVXExactGainBreakpoint>{{48000, -6, 0}, {48000.5, 0, 0}}));

    const QVXNestedClip native = convertedToNativeClock(session, 48000, 96000, issues);
    EXPECT_EQ(native.sourceIn, 96000);
    EXPECT_EQ(native.exactSourceInSamples, 96000.0);
    EXPECT_EQ(native.exactSourceDurationSamples, 96000.0);
    EXPECT_EQ(native.playRate, 1.0);
    EXPECT_EQ(native.gainBreakpoints, clip.gainBreakpoints);
    EXPECT_EQ(native.exactGainBreakpoints, std::nullopt);
    EXPECT_TRUE(issues.empty());
}

TEST(ClipSourceClockTest, EqualRatesLeaveWholeSampleClipsAlone) {
    std::vector<QVXSourceReadIssue> issues;
    QVXNestedClip clip = clipAt(10, 20, 5, 1.5);
    EXPECT_EQ(convertedToSessionClock(clip, 48000, 48000, issues), clip);
    EXPECT_EQ(convertedToNativeClock(clip, 48000, 48000, issues), clip);

    // A fractional source-in is rounded and the play rate reset on the native side.
    clip.exactSourceInSamples = 5.25;
    const QVXNestedClip native = convertedToNativeClock(clip, 48000, 48000, issues);
    EXPECT_EQ(native.sourceIn, 5);
    EXPECT_EQ(native.exactSourceInSamples, 5.25);
    EXPECT_EQ(native.exactSourceDurationSamples, 15.0);
    EXPECT_EQ(native.playRate, 1.0);
    // A present exact source-in equal to the integer changes nothing.
    clip.exactSourceInSamples = 5.0;
    EXPECT_EQ(convertedToNativeClock(clip, 48000, 48000, issues), clip);
}

TEST(ClipSourceClockTest, FailuresAreCheckedInOrderAndChangeNothing) {
    const Failure rate{"clip.sourceClock", "invalid sample rate"};
    const Failure duration{"clip.sourceClock", "invalid native duration"};
    const Failure geometry{"clip.exactSourceDurationSamples", "invalid retained source geometry"};
    const Failure playRate{"clip.playRate", "unrepresentable native source clock"};
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::int64_t sessionRate;
        std::int64_t fileRate;
        std::optional<Failure> toSession;
        std::optional<Failure> toNative;
    };
    QVXNestedClip reversed = clipAt(100, 50, 0);
    QVXNestedClip hugeSpan = clipAt(kMin, kMax, 0);
    QVXNestedClip hugeSpanWithDuration = hugeSpan;
    hugeSpanWithDuration.exactSourceDurationSamples = 10.0;
    QVXNestedClip negativeSource = clipAt(0, 10, -5);
    QVXNestedClip farSource = clipAt(0, 10, 8'000'000'000'000'000'000);
    QVXNestedClip tinyRate = clipAt(0, 10, 0, 4.9406564584124654e-324);
    const Case cases[] = {
        {"session rate zero", clipAt(0, 10, 0), 0, 48000, rate, rate},
        {"file rate zero", reversed, 48000, 0, rate, rate},
        {"end before start", reversed, 48000, 96000, duration, geometry},
        {"span overflows", hugeSpan, 48000, 96000, duration, duration},
        {"span not needed natively", hugeSpanWithDuration, 48000, 96000, duration, std::nullopt},
        {"negative source-in", negativeSource, 48000, 96000, geometry, geometry},
        {"source past 64 bits", farSource, 96000, 48000, geometry, std::nullopt},
        {"rate underflows", tinyRate, 1, 96000, playRate, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QVXSourceReadIssue> issues;
        EXPECT_EQ(
            failureOf([&] { convertedToSessionClock(c.clip, c.sessionRate, c.fileRate, issues); }),
            c.toSession);
        EXPECT_EQ(
            failureOf([&] { convertedToNativeClock(c.clip, c.sessionRate, c.fileRate, issues); }),
            c.toNative);
        EXPECT_TRUE(issues.empty());
    }
}

TEST(ClipSourceClockTest, GainThatLeavesTheRangeIsDroppedWithOneWarning) {
    std::vector<QVXSourceReadIssue> issues(1);
    QVXNestedClip clip = clipAt(0, 100, 0);
    clip.sourcePoolID = "pool-7";
    clip.gainBreakpoints =
        std::vector<QVXGainBreakpoint>{{0, 0, 0}, {6'000'000'000'000'000'000, -3, 0}};
    const QVXNestedClip converted = convertedToSessionClock(clip, 96000, 48000, issues);
    EXPECT_EQ(converted.playRate, 2.0);
    EXPECT_EQ(converted.sourceIn, 0);
    EXPECT_EQ(converted.gainBreakpoints, std::nullopt);
    EXPECT_EQ(converted.exactGainBreakpoints, std::nullopt);
    ASSERT_EQ(issues.size(), 2U);
    EXPECT_EQ(issues[1].section, "Clip gain");
    EXPECT_EQ(issues[1].subject, "pool-7");
    EXPECT_EQ(issues[1].detail, "Native clip-gain source clock exceeds the supported sample range");
    EXPECT_EQ(issues[1].problem, std::nullopt);

    // An empty envelope stays an empty integer list.
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{};
    clip.name = "Kick";
    const QVXNestedClip empty = convertedToSessionClock(clip, 96000, 48000, issues);
    EXPECT_EQ(empty.gainBreakpoints, std::vector<QVXGainBreakpoint>{});
    EXPECT_EQ(empty.exactGainBreakpoints, std::nullopt);
    EXPECT_EQ(issues.size(), 2U);
}

}  // namespace
}  // namespace mavrelund
