#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/QVXMIDISource.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "reaper/import/RPPPoolAudioFacts.hpp"
#include "reaper/import/RPPSourceMediaFacts.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

using namespace RPPToQVXAdapter;

TEST(RPPSourceMediaFactsTest, ChannelFormatNames) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-3, "stereo"}, {0, "stereo"}, {1, "mono"},   {2, "stereo"}, {3, "3.0"},
        {6, "5.1"},     {8, "7.1"},    {10, "7.1.2"}, {11, "7.1.4"}, {12, "7.1.4"},
        {13, "9.1.4"},  {14, "9.1.4"}, {15, "9.1.6"}, {16, "9.1.6"}, {17, "9.1.6"},
    };
    for (const auto& [count, name] : cases)
        EXPECT_EQ(channelFormatName(count), name) << count;
}

TEST(RPPSourceMediaFactsTest, ChannelModesAndNominalTrackChannels) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> highest = {
        {0, 0},   {2, 0},    {3, 1},   {66, 64},  {67, 2},  {70, 5}, {130, 65},
        {131, 1}, {194, 64}, {195, 2}, {257, 64}, {258, 0}, {-1, 0}};
    for (const auto& [mode, channel] : highest)
        EXPECT_EQ(channelModeHighestChannel(mode), channel) << mode;

    const struct {
        std::int64_t nchan;
        std::int64_t panMode;
        std::int64_t channels;
    } tracks[] = {{2, 5, 1}, {2, 3, 1},   {2, 0, 2},   {0, 0, 2},
                  {6, 0, 6}, {11, 0, 12}, {-1, 0, 16}, {17, 0, 1}};
    for (const auto& t : tracks) {
        RPPTrack track;
        track.nchan = t.nchan;
        track.panMode = t.panMode;
        EXPECT_EQ(trackNominalChannels(track), t.channels) << t.nchan << "/" << t.panMode;
    }
}

TEST(RPPSourceMediaFactsTest, PoolFileLengthsPreferTheCachedFacts) {
    QVXPoolFile cached;
    cached.cachedAudioInfo = AudioFileInfo{};
    cached.cachedAudioInfo->durationSamples = 0;
    cached.fileFrameCountHint = 999;
    QVXPoolFile hinted;
    hinted.fileFrameCountHint = 44100;
    hinted.sampleRateHint = 44100;
    hinted.name = "hinted";
    QVXPoolFile unknown;
    unknown.path = "/nonexistent/file.wav";
    const std::vector<QVXPoolFile> pool = {cached, hinted, unknown};
    EXPECT_EQ(poolFileLength(pool, 0), 0);
    EXPECT_EQ(poolFileLength(pool, 1), 44100);
    EXPECT_FALSE(poolFileLength(pool, 2));
    EXPECT_FALSE(poolFileLength(pool, std::nullopt));
    EXPECT_EQ(poolFileName(pool, 1), "hinted");
    EXPECT_FALSE(poolFileName(pool, std::nullopt));
    EXPECT_EQ(poolFileSampleRate(pool, 1), 44100);
    EXPECT_FALSE(poolFileSampleRate(pool, 2));
}

TEST(RPPSourceMediaFactsTest, OnlyReferencedMIDISourcesStay) {
    RPPProject project;
    RPPTrack track;
    RPPItem midi;
    midi.isMIDI = true;
    midi.midiSourceID = "a";
    RPPItem audio;
    audio.midiSourceID = "c";  // not a MIDI item
    track.items = {midi, audio, midi};
    project.tracks.push_back(track);
    RPPProjectBayItem retained;
    retained.item.isMIDI = true;
    retained.item.midiSourceID = "b";
    project.retainedItems.push_back(retained);

    EXPECT_EQ(referencedMIDISourceIDs(project.tracks[0].items),
              (std::vector<std::string>{"a", "a"}));
    std::vector<QVXMIDISource> candidates(4);
    candidates[0].id = "b";
    candidates[1].id = "c";
    candidates[2].id = "a";
    candidates[3].id = "d";
    const auto used = usedMIDISources(project, candidates);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].id, "b");
    EXPECT_EQ(used[1].id, "a");
}

TEST(RPPSourceMediaFactsTest, RatesOffTheSessionAndDigestText) {
    EXPECT_TRUE(filesOffSessionRate({}, 48000).empty());
    const auto off = filesOffSessionRate({{"a", 48000}, {"b", 44100}, {"c", 0}}, 48000);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_EQ(off[0].first, "b");

    Sha256 state;
    const std::string abc = "abc";
    updateDigest(state, {});
    updateDigest(state, std::span(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()));
    EXPECT_EQ(hexDigest(state.finish()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // A missing file is skipped silently.
    prewarmAudioProbes({"/nonexistent/a.wav"});
}

}  // namespace
}  // namespace mavrelund
