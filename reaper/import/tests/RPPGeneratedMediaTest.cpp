// Media facts of REAPER imports over media made at test time: sox writes WAV files, and the
// synthetic media script writes MP3 and FLAC files under the names that saved projects use.
// The channel counts and rates of generated files are the generator's own choices, not facts
// of the original sessions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/audioprobe/AudioFileProbe.hpp"
#include "core/model/QVXSession.hpp"
#include "media/tests/MediaTestSupport.hpp"
#include "reaper/import/RPPMediaSourceRegistration.hpp"
#include "reaper/import/RPPPoolAudioFacts.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using namespace RPPToQVXAdapter;
using testing::hasProgram;
using testing::runProgram;
using testing::TemporaryFolder;

const std::string sox = "/usr/bin/sox";
const std::string python = "/usr/bin/python3";
const std::string ffprobe = "/usr/bin/ffprobe";

bool makeWav(const fs::path& path, int rate, int channels, double seconds = 0.5) {
    fs::create_directories(path.parent_path());
    return runProgram({sox, "-n", "-r", std::to_string(rate), "-c", std::to_string(channels), "-b",
                       "16", path.string(), "trim", "0", std::to_string(seconds)}) == 0;
}

RPPItem itemOf(const std::string& file, std::int64_t chanMode = 0) {
    RPPItem item;
    item.sourceFile = file;
    item.chanMode = chanMode;
    item.length = 0.5;
    return item;
}

RPPProject projectWith(std::vector<RPPItem> items, std::int64_t rate = 48000) {
    RPPProject project;
    project.sampleRate = rate;
    project.useProjectSampleRateDeclared = true;
    project.useProjectSampleRate = false;
    RPPTrack track;
    track.items = std::move(items);
    project.tracks.push_back(track);
    return project;
}

TEST(RPPGeneratedMediaTest, SessionRateFromFilesNeedsAStrictMajority) {
    if (!hasProgram(sox))
        GTEST_SKIP() << "sox is not installed";
    TemporaryFolder folder;
    ASSERT_TRUE(makeWav(folder / "a.wav", 44100, 1));
    ASSERT_TRUE(makeWav(folder / "b.wav", 48000, 1));
    const std::optional<std::string> dir = folder.path().string();

    const auto one = decideSessionSampleRate(projectWith({itemOf("a.wav"), itemOf("a.wav")}), dir);
    EXPECT_EQ(one.sampleRate, 44100);
    EXPECT_TRUE(one.fromFiles);
    EXPECT_EQ(one.probes.size(), 1u);  // one entry per distinct path

    const auto two = decideSessionSampleRate(projectWith({itemOf("a.wav"), itemOf("b.wav")}), dir);
    EXPECT_EQ(two.sampleRate, 48000);
    EXPECT_FALSE(two.fromFiles);

    RPPProject declaredOn = projectWith({itemOf("a.wav")});
    declaredOn.useProjectSampleRate = true;
    EXPECT_EQ(decideSessionSampleRate(declaredOn, dir).sampleRate, 48000);

    // A missing file adds nothing and fails nothing.
    const auto missing = decideSessionSampleRate(projectWith({itemOf("gone.wav")}), dir);
    EXPECT_EQ(missing.sampleRate, 48000);
    EXPECT_TRUE(missing.probes.empty());
}

TEST(RPPGeneratedMediaTest, PoolFactsAreRefreshedInSessionSamples) {
    if (!hasProgram(sox))
        GTEST_SKIP() << "sox is not installed";
    TemporaryFolder folder;
    ASSERT_TRUE(makeWav(folder / "a.wav", 44100, 2, 1.0));
    QVXSession session;
    session.sampleRate = 48000;
    QVXPoolFile file;
    file.path = (folder / "a.wav").string();
    session.poolFiles.push_back(file);
    QVXPoolFile missing;
    missing.path = (folder / "gone.wav").string();
    session.poolFiles.push_back(missing);
    refreshPoolAudioFacts(session);
    EXPECT_EQ(session.poolFiles[0].fileFrameCountHint, 44100);
    EXPECT_EQ(session.poolFiles[0].durationSamples, 48000);
    EXPECT_EQ(session.poolFiles[0].sampleRateHint, 44100);
    EXPECT_EQ(session.poolFiles[0].channelsHint, 2);
    EXPECT_EQ(poolFileSampleRate(session.poolFiles[0]), 44100);
    EXPECT_EQ(poolFileLengthSamples(session.poolFiles[0]), 44100);
    EXPECT_FALSE(session.poolFiles[1].cachedAudioInfo);
    EXPECT_FALSE(poolFileSampleRate(session.poolFiles[1]));
}

TEST(RPPGeneratedMediaTest, FieldRecorderFilesCountedInEachChannelModeClass) {
    const fs::path audio = fs::path(MAVRELUND_FIXTURES_DIR) / "audio";
    if (!fs::is_directory(audio))
        GTEST_SKIP() << "fixtures absent: " << audio;
    const std::optional<std::string> dir = fs::path(MAVRELUND_FIXTURES_DIR).string();
    for (const char* name : {"audio/iluvcapra__A101_3.WAV",
                             "audio/iluvcapra__wavinfo_Test_Project_-_Audio_-_Stereo.wav"}) {
        SCOPED_TRACE(name);
        // Both headers declare two channels.
        EXPECT_EQ(itemSourceChannels(itemOf(name), dir), 2);
        const struct {
            std::int64_t mode;
            std::int64_t played;
        } modes[] = {{3, 1}, {131, 1}, {67, 2}, {195, 2}, {0, 2}, {1, 2}};
        for (const auto& m : modes)
            EXPECT_EQ(itemPlayedChannels(itemOf(name, m.mode), dir, 2, false), m.played) << m.mode;
        RPPTrack track;
        track.items = {itemOf(name, 3)};
        EXPECT_TRUE(trackAudioIsMono(track, dir));
        EXPECT_EQ(trackSourceFormats(track, dir), std::set<std::string>{"mono"});
        track.items = {itemOf(name)};
        EXPECT_EQ(trackSourceFormats(track, dir), std::set<std::string>{"stereo"});
        EXPECT_EQ(trackFirstSourceChannels(track, dir), 2);
        EXPECT_TRUE(trackHasReadableAudio(track, dir));
    }
    // A missing file: a mono mode still plays one channel, the normal mode is unknown.
    EXPECT_EQ(itemPlayedChannels(itemOf("audio/none.wav", 4), dir, 2, false), 1);
    EXPECT_FALSE(itemPlayedChannels(itemOf("audio/none.wav", 0), dir, 2, false));
}

class GeneratedProjectMedia : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasProgram(python) || !hasProgram(ffprobe) || !hasProgram("/usr/bin/ffmpeg") ||
            !hasProgram(sox))
            GTEST_SKIP() << "python3, sox, ffmpeg and ffprobe are needed to make the media";
        ::setenv("PT_FFPROBE", ffprobe.c_str(), 1);
    }

    // The project copied into the scratch folder with generated media (two channels each).
    std::optional<RPPProject> generate(const std::string& fixture) {
        const fs::path source = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp" / fixture;
        if (!fs::exists(source))
            return std::nullopt;
        const fs::path script =
            fs::path(MAVRELUND_SOURCE_DIR) / "scripts" / "make_synthetic_rpp_media.py";
        if (runProgram({python, script.string(), source.string(), folder_.path().string(),
                        "--channels", "2"}) != 0)
            return std::nullopt;
        return ContainerBReader::parseContentsOf(folder_ / fixture);
    }

    TemporaryFolder folder_;
};

TEST_F(GeneratedProjectMedia, CompressedMediaAreCountedThroughFfprobe) {
    for (const auto& [fixture, extension] : {std::pair{"knpwrs__project.RPP", ".mp3"},
                                             std::pair{"exvertus__test_track.rpp", ".flac"}}) {
        SCOPED_TRACE(fixture);
        const auto project = generate(fixture);
        if (!project)
            GTEST_SKIP() << "fixture absent or media not made: " << fixture;
        const std::optional<std::string> dir = folder_.path().string();
        std::size_t counted = 0;
        for (const auto& track : project->tracks) {
            for (const auto& item : track.items) {
                if (!item.sourceFile.ends_with(extension))
                    continue;
                EXPECT_EQ(itemSourceChannels(item, dir), 2) << item.sourceFile;
                ++counted;
            }
        }
        EXPECT_GT(counted, 0u);
    }
}

TEST_F(GeneratedProjectMedia, EachWaveFileIsProbedOncePerImport) {
    if (!makeWav(folder_ / "Audio" / "a.wav", 48000, 2) ||
        !makeWav(folder_ / "Audio" / "b.wav", 44100, 1))
        GTEST_SKIP() << "sox could not make the media";
    const std::optional<std::string> dir = folder_.path().string();
    RPPProject project =
        projectWith({itemOf("Audio/a.wav"), itemOf("Audio/b.wav"),
                     itemOf((folder_ / "Audio" / "a.wav").string()), itemOf("Audio/gone.wav")});
    project.tracks.push_back(project.tracks.front());

    const auto before = AudioFileProbe::cacheMissCount();
    prewarmAudioProbes(timelineSourcePaths(project, dir));
    decideSessionSampleRate(project, dir);
    QVXSession session;
    PoolRegistry registry;
    RPPPreflightReport report;
    for (const auto& track : project.tracks) {
        for (const auto& item : track.items) {
            EXPECT_EQ(itemSourceChannels(item, dir).has_value(),
                      item.sourceFile.find("gone") == std::string::npos);
            registerItemSource(item, false, QVXMediaKind::audio, itemSourceChannels(item, dir),
                               false, false, "T", dir, "25", registry, report);
        }
    }
    session.poolFiles = registry.poolFiles;
    refreshPoolAudioFacts(session);
    for (const auto& file : session.poolFiles) {
        poolFileSampleRate(file);
        poolFileLengthSamples(file);
    }
    // a.wav (named twice, once by its absolute path) and b.wav.
    EXPECT_EQ(AudioFileProbe::cacheMissCount() - before, 2u);
    EXPECT_EQ(session.poolFiles.size(), 3u);
}

}  // namespace
}  // namespace mavrelund
