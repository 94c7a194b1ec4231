#include "core/geometry/QVXNativePlaybackClock.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;

constexpr const char* kFailed =
    "Placement omitted — source clock coordinates exceed the supported range";
constexpr const char* kDependent =
    "Placement omitted — a dependent source-clock constituent is unavailable";

QVXPoolFile file(const std::string& id, std::optional<std::int64_t> hint,
                 QVXMediaKind kind = QVXMediaKind::audio) {
    QVXPoolFile made;
    made.id = id;
    made.path = id + ".wav";
    made.declaredKind = kind;
    made.sampleRateHint = hint;
    return made;
}

QVXNestedClip clipOf(const std::string& poolID, std::optional<std::string> name = std::nullopt) {
    QVXNestedClip clip = clipAt(0, 96000, 96000);
    clip.sourcePoolID = poolID;
    clip.name = std::move(name);
    return clip;
}

// Fails to convert: its source window does not fit once doubled.
QVXNestedClip failingClip(const std::string& poolID, std::optional<std::string> name) {
    QVXNestedClip clip = clipOf(poolID, std::move(name));
    clip.sourceIn = 8'000'000'000'000'000'000;
    return clip;
}

QVXSession sessionWith(std::vector<QVXPoolFile> files, std::vector<QVXNestedClip> clips,
                       std::int64_t rate = 96000) {
    QVXSession session;
    session.sampleRate = rate;
    session.poolFiles = std::move(files);
    QVXTrack track("t", "Track");
    track.clips = std::move(clips);
    session.tracks.push_back(std::move(track));
    return session;
}

std::map<std::string, std::int64_t> plain(const std::map<TextKey, std::int64_t>& rates) {
    std::map<std::string, std::int64_t> texts;
    for (const auto& [id, rate] : rates)
        texts.emplace(id.text(), rate);
    return texts;
}

TEST(QVXNativePlaybackClockTest, RateMapKeepsSingleUsableRates) {
    QVXPoolFile zeroFacts = file("facts", 48000);
    zeroFacts.cachedAudioInfo = AudioFileInfo{};
    zeroFacts.cachedAudioInfo->sampleRate = 0;
    QVXPoolFile noID = file("x", 48000);
    noID.id.reset();
    const QVXSession session = sessionWith(
        {file("a", 48000), file("same", 96000), file("twice", 44100), file("twice", 44100),
         file("half", 44100), file("half", std::nullopt), zeroFacts,
         file("film", 48000, QVXMediaKind::video), noID, file("negative", -1)},
        {});
    EXPECT_EQ(
        plain(QVXNativePlaybackClock::rateMap(session)),
        (std::map<std::string, std::int64_t>{{"a", 48000}, {"half", 44100}, {"same", 96000}}));
}

TEST(QVXNativePlaybackClockTest, ToSessionClockConvertsAndAppendsIssues) {
    QVXSession session = sessionWith({file("a", 48000)}, {clipOf("a"), failingClip("a", "Vox")});
    session.sourceReadIssues.push_back(QVXSourceReadIssue(
        "Earlier", "s", "d", std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    const auto result = QVXNativePlaybackClock::toSessionClock(session);
    ASSERT_EQ(result.session.tracks[0].clips.size(), 1U);
    const QVXNestedClip& converted = result.session.tracks[0].clips[0];
    EXPECT_EQ(converted.sourceIn, 192000);
    EXPECT_EQ(converted.playRate, 2.0);
    ASSERT_EQ(result.issues.size(), 1U);
    EXPECT_EQ(result.issues[0].section, "Audio source clock");
    EXPECT_EQ(result.issues[0].subject, "Vox");
    EXPECT_EQ(result.issues[0].detail, kFailed);
    ASSERT_EQ(result.session.sourceReadIssues.size(), 2U);
    EXPECT_EQ(result.session.sourceReadIssues[0].section, "Earlier");
    EXPECT_EQ(result.session.sourceReadIssues[1], result.issues[0]);

    const auto native = QVXNativePlaybackClock::toNativeClock(session);
    EXPECT_EQ(native.session.sourceReadIssues.size(), 1U);
    ASSERT_EQ(native.session.tracks[0].clips.size(), 2U);
    EXPECT_EQ(native.session.tracks[0].clips[0].sourceIn, 48000);
    EXPECT_TRUE(native.issues.empty());
}

TEST(QVXNativePlaybackClockTest, ClipsWithoutARateStayAsTheyAre) {
    QVXNestedClip loose = clipAt(0, 10, 3);
    const QVXSession session =
        sessionWith({file("b", std::nullopt), file("v", 48000, QVXMediaKind::video)},
                    {clipOf("b"), clipOf("v"), clipOf("missing"), loose});
    const auto result = QVXNativePlaybackClock::toSessionClock(session);
    EXPECT_EQ(result.session.tracks, session.tracks);
    EXPECT_TRUE(result.issues.empty());
}

TEST(QVXNativePlaybackClockTest, FailuresTakeTheirAncestorsWithThem) {
    QVXNestedClip parent = clipOf("a", "Parent");
    parent.materialMembers = {clipOf("a", "Good member"), failingClip("a", std::nullopt)};
    QVXNestedClip withTake = clipOf("loose", "Holder");
    QVXTake inactive;
    inactive.id = "t2";
    inactive.clip = failingClip("a", "Take");
    QVXTake active;
    active.id = "t1";
    active.clip = clipOf("a");
    withTake.alternatives = QVXClipAlternatives{{active, inactive}, 0};
    QVXNestedClip survivor = clipOf("a", "Survivor");
    QVXTake goodTake;
    goodTake.id = "only";
    goodTake.clip = clipOf("a");
    survivor.alternatives = QVXClipAlternatives{{goodTake}, 0};
    survivor.materialMembers = {clipOf("a")};

    const QVXSession session = sessionWith({file("a", 48000)}, {parent, withTake, survivor});
    const auto result = QVXNativePlaybackClock::toSessionClock(session);
    ASSERT_EQ(result.session.tracks[0].clips.size(), 1U);
    const QVXNestedClip& kept = result.session.tracks[0].clips[0];
    EXPECT_EQ(kept.name, "Survivor");
    EXPECT_EQ(kept.sourceIn, 192000);
    ASSERT_EQ(kept.materialMembers.size(), 1U);
    EXPECT_EQ(kept.materialMembers[0].sourceIn, 192000);
    ASSERT_TRUE(kept.alternatives);
    EXPECT_EQ(kept.alternatives->takes[0].id, "only");
    EXPECT_EQ(kept.alternatives->takes[0].clip->sourceIn, 192000);

    // Conversion failures first in work-list order, then the dependents from last to first.
    std::vector<std::pair<std::string, std::string>> issues;
    for (const QVXSourceReadIssue& issue : result.issues)
        issues.emplace_back(issue.subject, issue.detail);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", kFailed}, {"Take", kFailed}, {"Holder", kDependent}, {"Parent", kDependent}};
    EXPECT_EQ(issues, expected);
}

TEST(QVXNativePlaybackClockTest, PoolClipsAndOtherClipLists) {
    QVXSession session = sessionWith({file("a", 48000)}, {});
    QVXTrack& track = session.tracks[0];
    track.playlists.push_back(QVXPlaylist{"p", {failingClip("a", "In playlist")}, std::nullopt});
    track.alternatives = QVXTrackAlternatives{};
    track.alternatives->audio.push_back({"alt", {clipOf("a")}, std::nullopt});
    session.poolClips.emplace_back("gone", "Gone", failingClip("a", "Pool"));
    session.poolClips.emplace_back("kept", "Kept", clipOf("a"));
    session.poolClips.emplace_back("midi", "MIDI", failingClip("a", "MIDI"), QVXMIDIClip{});

    const auto result = QVXNativePlaybackClock::toSessionClock(session);
    EXPECT_TRUE(result.session.tracks[0].playlists[0].clips.empty());
    EXPECT_EQ(result.session.tracks[0].alternatives->audio[0].clips[0].sourceIn, 192000);
    ASSERT_EQ(result.session.poolClips.size(), 2U);
    EXPECT_EQ(result.session.poolClips[0].id, "kept");
    EXPECT_EQ(result.session.poolClips[0].clip.sourceIn, 192000);
    EXPECT_EQ(result.session.poolClips[1].id, "midi");
    EXPECT_EQ(result.session.poolClips[1].clip, session.poolClips[2].clip);
    ASSERT_EQ(result.issues.size(), 2U);
    EXPECT_EQ(result.issues[0].subject, "In playlist");
    EXPECT_EQ(result.issues[1].subject, "Pool");
}

}  // namespace
}  // namespace mavrelund
