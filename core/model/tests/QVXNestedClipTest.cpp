#include "core/model/QVXNestedClip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(QVXNestedClip, DefaultsAreTheInitialiserDefaults) {
    const QVXNestedClip clip;
    // A wrong play rate or a set working flag would silently change every writer's output.
    EXPECT_EQ(clip.playRate, 1.0);
    EXPECT_EQ(clip.pitchSemis, 0.0);
    EXPECT_EQ(clip.clipPan, 0.0);
    EXPECT_FALSE(clip.muted || clip.loop || clip.preservePitch || clip.silencedByOverlap ||
                 clip.placementOmitted || clip.layeredByPriority);
    EXPECT_FALSE(clip.assembly || clip.overlapMode || clip.playbackPriority ||
                 clip.authoredWindow || clip.rppPlayRateFields || clip.sourceTimeCurve ||
                 clip.preparedWarpMap || clip.stretchAlgorithm || clip.pitchState ||
                 clip.steinbergMusicalMode || clip.exactGainBreakpoints);
    EXPECT_TRUE(clip.materialMembers.empty());
    EXPECT_EQ(std::vector<double>(defaultRPPPlayRateFields.begin(), defaultRPPPlayRateFields.end()),
              (std::vector<double>{-1.0, 0.0, 0.0025}));
}

TEST(QVXNestedClip, EnumerationsKeepTheirRawTexts) {
    // The documents store these texts; a changed one would read back as absent.
    const auto raws = [](auto cases) {
        std::vector<std::string> texts;
        for (auto value : cases)
            texts.emplace_back(toRaw(value));
        return texts;
    };
    using Strings = std::vector<std::string>;
    EXPECT_EQ(raws(allCases<QVXAudioOverlapMode>()),
              (Strings{"enclosedReplace", "alwaysMix", "laterReplace"}));
    EXPECT_EQ(raws(allCases<QVXMutedTopPolicy>()), (Strings{"opaque", "veto"}));
    EXPECT_EQ(raws(allCases<QVXClipColorIntent>()), (Strings{"sourceDefault"}));
    EXPECT_EQ(raws(allCases<QVXAudioNativeFamily>()), (Strings{"ptx", "rpp", "steinberg"}));
    EXPECT_EQ(raws(allCases<QVXStretchAlgorithm::Character>()),
              (Strings{"none", "polyphonic", "monophonic", "rhythmic", "varispeed", "other"}));
    EXPECT_EQ(fromRaw<QVXAudioOverlapMode>("AlwaysMix"), std::nullopt);
    EXPECT_EQ(fromRaw<QVXAudioNativeFamily>("steinberg"), QVXAudioNativeFamily::steinberg);
}

TEST(QVXNestedClip, IdentityKeyPrefersTheSourceEvent) {
    struct Case {
        const char* name;
        QVXNestedClip clip;
        const char* prefix;
        const char* expected;
    };
    const auto clip = [](std::optional<std::string> event, std::optional<std::string> pool,
                         std::optional<std::string> file, std::optional<std::string> name,
                         std::int64_t start, std::int64_t end, std::int64_t sourceIn) {
        QVXNestedClip made;
        made.sourceEventID = std::move(event);
        made.sourcePoolID = std::move(pool);
        made.sourceFile = std::move(file);
        made.name = std::move(name);
        made.start = start;
        made.end = end;
        made.sourceIn = sourceIn;
        return made;
    };
    const std::vector<Case> cases = {
        {"nothing named", clip({}, {}, {}, {}, 0, 48000, 0), "t1", "t1:Audio clip:0:48000:0"},
        {"source event wins", clip("e7", "p1", "a.wav", "A", 5, 9, 1), "t1", "t1:e7"},
        {"empty prefix", clip({}, {}, {}, {}, 0, 1, 0), "", ":Audio clip:0:1:0"},
        {"pool id before file", clip({}, "p1", "a.wav", "A", 1, 2, 3), "x", "x:p1:1:2:3"},
        {"file before name", clip({}, {}, "a.wav", "A", 1, 2, 3), "x", "x:a.wav:1:2:3"},
        {"name last", clip({}, {}, {}, "A", 1, 2, 3), "x", "x:A:1:2:3"},
        {"negative and extreme numbers", clip({}, {}, {}, {}, kMin, -1, kMax), "x",
         "x:Audio clip:-9223372036854775808:-1:9223372036854775807"},
        {"empty event id still wins", clip("", "p1", {}, {}, 1, 2, 3), "x", "x:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.clip.identityKey(c.prefix), c.expected);
    }
}

TEST(QVXNestedClip, SameExactPositionAllowsOneSampleOfRounding) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* name;
        std::int64_t p;
        std::optional<double> pExact;
        std::int64_t q;
        std::optional<double> qExact;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"same exact twin across the rounding", 10, 9.5, 11, 9.5, true},
        {"one twin missing", 10, std::nullopt, 11, 10.5, false},
        {"two samples apart", 10, 10.4, 12, 10.4, false},
        {"equal integers, twins ignored", 7, 1.0, 7, 99.0, true},
        {"q below p", 11, 9.5, 10, 9.5, false},
        {"one unit apart", 10, 10.5, 11, std::nextafter(10.5, 11.0), true},
        {"two units apart", 10, 10.5, 11, std::nextafter(std::nextafter(10.5, 11.0), 11.0), false},
        {"subnormal units", 0, 0.0, 1, 2 * tiny, false},
        {"zero and smallest subnormal", 0, 0.0, 1, tiny, true},
        {"infinite twins", 10, std::numeric_limits<double>::infinity(), 11,
         std::numeric_limits<double>::infinity(), false},
        {"not a number", 10, std::numeric_limits<double>::quiet_NaN(), 11,
         std::numeric_limits<double>::quiet_NaN(), false},
        {"p + 1 overflows", kMax, 1.0, kMin, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameExactPosition(c.p, c.pExact, c.q, c.qExact), c.expected);
    }
}

TEST(QVXNestedClip, SourceChannelAccessors) {
    QVXNestedClip clip;
    clip.setSourceChannelOffset(0);
    EXPECT_FALSE(clip.chanSourceStart) << "0 without a count stays absent";
    clip.chanSourceCount = 2;
    clip.setSourceChannelOffset(0);
    EXPECT_EQ(clip.chanSourceStart, 0);
    clip.setSourceChannelOffset(3);
    EXPECT_EQ(clip.sourceChannelOffset(), 3);
    EXPECT_EQ(clip.sourceChannelNumber(), 4);

    clip.setSourceChannelCount(0);
    EXPECT_FALSE(clip.chanSourceCount);
    EXPECT_EQ(clip.sourceChannelCount(), 0);
    clip.setSourceChannelCount(6);
    EXPECT_EQ(clip.chanSourceCount, 6);

    struct Case {
        const char* name;
        std::optional<std::int64_t> number;
        bool stored;
        std::optional<std::int64_t> start;
        std::optional<std::int64_t> numberAfter;
    };
    const std::vector<Case> cases = {
        {"first channel", 1, true, 0, 1},
        {"none clears", std::nullopt, true, std::nullopt, std::nullopt},
        {"largest", kMax, true, kMax - 1, kMax},
        {"smallest does not fit", kMin, false, 41, 42},
        {"zero stores minus one", 0, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clip.chanSourceStart = 41;
        EXPECT_EQ(clip.setSourceChannelNumber(c.number), c.stored);
        EXPECT_EQ(clip.chanSourceStart, c.start);
        EXPECT_EQ(clip.sourceChannelNumber(), c.numberAfter);
    }
    clip.chanSourceStart = kMax;
    EXPECT_EQ(clip.sourceChannelNumber(), std::nullopt) << "one-based form does not fit";
    clip.chanSourceStart.reset();
    EXPECT_EQ(clip.sourceChannelOffset(), 0);
    EXPECT_EQ(clip.sourceChannelNumber(), std::nullopt);
}

TEST(QVXNestedClip, EffectivePitchFollowsThePitchState) {
    struct Case {
        const char* name;
        std::optional<QVXPitchState> state;
        double expected;
    };
    const std::vector<Case> cases = {
        {"no state", std::nullopt, 3.0},
        {"active", QVXPitchState{true, std::nullopt}, 3.0},
        {"inactive", QVXPitchState{false, std::nullopt}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip;
        clip.pitchSemis = 3.0;
        clip.pitchState = c.state;
        EXPECT_EQ(clip.effectivePitchSemis(), c.expected);
    }
}

TEST(QVXNestedClip, ClipsAtFollowsTheIndices) {
    std::vector<QVXNestedClip> clips(3);
    for (std::size_t index = 0; index < clips.size(); ++index)
        clips[index].name = "c" + std::to_string(index);
    const std::vector<QVXNestedClip> picked = clipsAt({2, 0, 2}, clips);
    ASSERT_EQ(picked.size(), 3U);
    EXPECT_EQ(picked[0].name, "c2");
    EXPECT_EQ(picked[1].name, "c0");
    EXPECT_EQ(picked[2].name, "c2");
    EXPECT_TRUE(clipsAt({}, clips).empty());
    EXPECT_THROW(clipsAt({3}, clips), std::out_of_range);
    EXPECT_THROW(clipsAt({-1}, clips), std::out_of_range);
}

TEST(QVXNestedClip, TakesHoldIndependentClipCopies) {
    QVXNestedClip inner;
    inner.name = "take clip";
    QVXNestedClip member;
    member.name = "member";
    inner.materialMembers.push_back(member);

    QVXNestedClip outer;
    outer.alternatives = QVXClipAlternatives{
        {QVXTake{"t1", "Take 1", QVXIdentityOrigin::native, std::nullopt, 2, inner}}, 0};
    QVXNestedClip copy = outer;
    EXPECT_EQ(copy, outer);
    copy.alternatives->takes[0].clip->materialMembers[0].name = "changed";
    EXPECT_NE(copy, outer);
    EXPECT_EQ(outer.alternatives->takes[0].clip->materialMembers[0].name, "member");
}

}  // namespace
}  // namespace mavrelund
