#include "core/geometry/NativeRatePoolEntries.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;

constexpr double kNative = 48000.0 / 44100.0;

QVXPoolFile poolFile(const std::string& id, std::optional<std::int64_t> rate,
                     QVXMediaKind kind = QVXMediaKind::audio) {
    QVXPoolFile file;
    file.id = id;
    file.path = id + ".wav";
    file.sampleRateHint = rate;
    file.declaredKind = kind;
    file.retainedName = "retained " + id;
    return file;
}

QVXNestedClip clipOf(const std::string& poolID, double playRate) {
    QVXNestedClip clip = clipAt(0, 100, 0, playRate);
    clip.sourcePoolID = poolID;
    return clip;
}

QVXSession sessionWith(std::vector<QVXPoolFile> files, std::vector<QVXNestedClip> clips) {
    QVXSession session;
    session.sampleRate = 48000;
    session.poolFiles = std::move(files);
    QVXTrack track("t1", "Track");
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

TEST(NativeRatePoolEntriesTest, MixedEntryIsSplitAndTheNormalClipMoves) {
    const QVXSession session =
        sessionWith({poolFile("a", 44100)}, {clipOf("a", kNative), clipOf("a", 1.0)});
    const QVXSession split = splittingMixedRatePoolEntries(session);
    ASSERT_EQ(split.poolFiles.size(), 2U);
    const QVXPoolFile& added = split.poolFiles[1];
    EXPECT_EQ(added.id, "a.playback.1");
    EXPECT_EQ(added.retainedName, std::nullopt);
    EXPECT_EQ(added.path, "a.wav");
    EXPECT_EQ(added.sampleRateHint, 44100);
    EXPECT_EQ(split.poolFiles[0].retainedName, "retained a");
    EXPECT_EQ(split.tracks[0].clips[0].sourcePoolID, "a");
    EXPECT_EQ(split.tracks[0].clips[1].sourcePoolID, "a.playback.1");
    EXPECT_EQ(plain(nativeRatePoolSampleRates(split)),
              (std::map<std::string, std::int64_t>{{"a", 44100}}));
    EXPECT_TRUE(nativeRatePoolSampleRates(session).empty());
}

TEST(NativeRatePoolEntriesTest, NewIdentitiesAvoidEveryKnownIdentity) {
    QVXSession session = sessionWith({poolFile("b", 44100), poolFile("a", 44100),
                                      poolFile("a.playback.1", std::nullopt, QVXMediaKind::video)},
                                     {clipOf("a", kNative), clipOf("a", 1.0), clipOf("b", kNative),
                                      clipOf("b", 1.0), clipOf("b.playback.1", 1.0)});
    const QVXSession split = splittingMixedRatePoolEntries(session);
    ASSERT_EQ(split.poolFiles.size(), 5U);
    // Ascending identity order, whatever the pool order; taken candidates are skipped.
    EXPECT_EQ(split.poolFiles[3].id, "a.playback.2");
    EXPECT_EQ(split.poolFiles[4].id, "b.playback.2");
    EXPECT_EQ(split.tracks[0].clips[1].sourcePoolID, "a.playback.2");
    EXPECT_EQ(split.tracks[0].clips[3].sourcePoolID, "b.playback.2");
    EXPECT_EQ(split.tracks[0].clips[4].sourcePoolID, "b.playback.1");
}

TEST(NativeRatePoolEntriesTest, EntriesThatAreNeverSplit) {
    struct Case {
        const char* name;
        std::vector<QVXPoolFile> files;
        std::vector<QVXNestedClip> clips;
    };
    QVXNestedClip shifted = clipOf("a", kNative);
    shifted.pitchSemis = 0.5;
    QVXNestedClip preserved = clipOf("a", kNative);
    preserved.preservePitch = true;
    const Case cases[] = {
        {"session rate file", {poolFile("a", 48000)}, {clipOf("a", 1.0), clipOf("a", 1.5)}},
        {"shared identity",
         {poolFile("a", 44100), poolFile("a", 44100)},
         {clipOf("a", kNative), clipOf("a", 1.0)}},
        {"video file",
         {poolFile("a", 44100, QVXMediaKind::video)},
         {clipOf("a", kNative), clipOf("a", 1.0)}},
        {"pitch shift is not native", {poolFile("a", 44100)}, {shifted, clipOf("a", 1.0)}},
        {"preserved pitch is not native", {poolFile("a", 44100)}, {preserved, clipOf("a", 1.0)}},
        {"no rate", {poolFile("a", std::nullopt)}, {clipOf("a", kNative), clipOf("a", 1.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSession session = sessionWith(c.files, c.clips);
        const QVXSession split = splittingMixedRatePoolEntries(session);
        EXPECT_EQ(split.poolFiles.size(), c.files.size());
        EXPECT_EQ(split.tracks, session.tracks);
    }
}

TEST(NativeRatePoolEntriesTest, NativeRateMap) {
    QVXSession session = sessionWith(
        {poolFile("native", 44100), poolFile("normal", 44100), poolFile("unused", 96000),
         poolFile("same", 48000), poolFile("zero", 0), poolFile("shared", 44100),
         poolFile("shared", 44100), poolFile("film", 44100, QVXMediaKind::video)},
        {clipOf("native", kNative), clipOf("normal", 1.0), clipOf("same", 1.0),
         clipOf("shared", kNative), clipOf("film", kNative)});
    // Facts read from the file win over the hint.
    session.poolFiles[1].cachedAudioInfo = AudioFileInfo{};
    session.poolFiles[1].cachedAudioInfo->sampleRate = 48000;
    EXPECT_EQ(plain(nativeRatePoolSampleRates(session)),
              (std::map<std::string, std::int64_t>{
                  {"native", 44100}, {"normal", 48000}, {"same", 48000}, {"unused", 96000}}));

    session.sampleRate = 0;
    EXPECT_EQ(plain(nativeRatePoolSampleRates(session)),
              (std::map<std::string, std::int64_t>{{"unused", 96000}}));
    EXPECT_EQ(splittingMixedRatePoolEntries(session).poolFiles.size(), session.poolFiles.size());
}

TEST(NativeRatePoolEntriesTest, NestedClipsAndPoolClipsAreRewritten) {
    QVXNestedClip parent = clipOf("a", kNative);
    parent.materialMembers = {clipOf("a", 1.0), clipOf("a", kNative)};
    QVXTake take;
    take.id = "take";
    take.clip = clipOf("a", 1.0);
    take.clip->materialMembers = {clipOf("a", 1.0)};
    parent.alternatives = QVXClipAlternatives{{take}, 0};
    QVXSession session = sessionWith({poolFile("a", 44100)}, {parent});
    session.poolClips.emplace_back("p1", "Pool", clipOf("a", 1.0));
    session.poolClips.emplace_back("p2", "MIDI", clipOf("a", 1.0), QVXMIDIClip{});
    QVXTrack& track = session.tracks[0];
    track.playlists.push_back(QVXPlaylist{"alt", {clipOf("a", 1.0)}, std::nullopt});

    const QVXSession split = splittingMixedRatePoolEntries(session);
    const QVXNestedClip& rewritten = split.tracks[0].clips[0];
    EXPECT_EQ(rewritten.sourcePoolID, "a");
    ASSERT_EQ(rewritten.materialMembers.size(), 2U);
    EXPECT_EQ(rewritten.materialMembers[0].sourcePoolID, "a.playback.1");
    EXPECT_EQ(rewritten.materialMembers[1].sourcePoolID, "a");
    ASSERT_TRUE(rewritten.alternatives);
    EXPECT_EQ(rewritten.alternatives->takes[0].id, "take");
    EXPECT_EQ(rewritten.alternatives->takes[0].clip->sourcePoolID, "a.playback.1");
    ASSERT_EQ(rewritten.alternatives->takes[0].clip->materialMembers.size(), 1U);
    EXPECT_EQ(rewritten.alternatives->takes[0].clip->materialMembers[0].sourcePoolID,
              "a.playback.1");
    EXPECT_EQ(split.tracks[0].playlists[0].clips[0].sourcePoolID, "a.playback.1");
    EXPECT_EQ(split.poolClips[0].clip.sourcePoolID, "a.playback.1");
    EXPECT_EQ(split.poolClips[1].clip.sourcePoolID, "a");
}

}  // namespace
}  // namespace mavrelund
