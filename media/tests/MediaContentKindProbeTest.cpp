// The content kind: the extension first, then only MXF files asked, through ffprobe (real
// and a recording stand-in) and the asset reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "media/MediaContentKindProbe.hpp"
#include "media/MediaToolLocator.hpp"
#include "media/tests/MediaTestSupport.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using namespace mavrelund::testing;
using MediaToolLocator::Context;
using MediaToolLocator::Platform;

class FakeAssetReader final : public MediaAssetReader {
  public:
    explicit FakeAssetReader(std::optional<Tracks> tracks) : tracks_(tracks) {}
    std::optional<Tracks> tracks(const fs::path&) const override {
        ++opened;
        return tracks_;
    }
    mutable int opened = 0;

  private:
    std::optional<Tracks> tracks_;
};

// A stand-in ffprobe that records each run and prints `output`.
Context fakeFfprobe(const fs::path& folder, const std::string& output) {
    fs::create_directories(folder);
    writeFile(folder / "ffprobe", "#!/bin/sh\necho run >> \"" + (folder / "runs").string() +
                                      "\"\nprintf '" + output + "'\n");
    fs::permissions(folder / "ffprobe", fs::perms::owner_all);
    return Context{folder, std::nullopt, {}, Platform::linux};
}

int runsOf(const fs::path& folder) {
    if (!fs::exists(folder / "runs"))
        return 0;
    const std::string text = readFile(folder / "runs");
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(MediaContentKindProbe, DecidesByExtensionThenOnlyAsksMxf) {
    TemporaryFolder folder;
    struct Row {
        const char* name;
        std::string path;
        std::string ffprobePrints;  // empty: no ffprobe at all
        std::optional<MediaAssetReader::Tracks> assetTracks;
        QVXMediaKind expected;
        int ffprobeRuns;
        int assetOpens;
    };
    const Row rows[] = {
        {"audio extension, no tool", "/m/take.wav", "video\\n", std::nullopt, QVXMediaKind::audio,
         0, 0},
        {"video extension, no tool", "/m/picture.MOV", "audio\\n", std::nullopt,
         QVXMediaKind::video, 0, 0},
        {"unknown extension, no tool", "/m/notes.txt", "video\\n", std::nullopt,
         QVXMediaKind::unknown, 0, 0},
        {"MXF with audio and video", "/m/reel.mxf", "audio\\nvideo\\naudio\\n", std::nullopt,
         QVXMediaKind::video, 1, 0},
        {"MXF with audio only", "/m/reel.mxf", "audio\\naudio\\n", std::nullopt,
         QVXMediaKind::audio, 1, 0},
        {"upper-case MXF", "/m/REEL.MXF", "AUDIO\\n", std::nullopt, QVXMediaKind::audio, 1, 0},
        {"MXF without ffprobe, asset with audio tracks", "/m/reel.mxf", "",
         MediaAssetReader::Tracks{0, 2}, QVXMediaKind::audio, 0, 1},
        {"MXF without ffprobe, asset with video and audio", "/m/reel.mxf", "",
         MediaAssetReader::Tracks{1, 2}, QVXMediaKind::video, 0, 1},
        {"MXF without ffprobe, asset with no tracks", "/m/reel.mxf", "",
         MediaAssetReader::Tracks{0, 0}, QVXMediaKind::unknown, 0, 1},
        {"MXF whose streams say nothing, asset unreadable", "/m/reel.mxf", "data\\n", std::nullopt,
         QVXMediaKind::unknown, 1, 1},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path tools = folder / std::to_string(index++);
        const Context context = row.ffprobePrints.empty()
                                    ? Context{tools, std::nullopt, {}, Platform::linux}
                                    : fakeFfprobe(tools, row.ffprobePrints);
        const FakeAssetReader reader(row.assetTracks);
        EXPECT_EQ(MediaContentKindProbe::kind(row.path, context, reader), row.expected);
        EXPECT_EQ(runsOf(tools), row.ffprobeRuns);
        EXPECT_EQ(reader.opened, row.assetOpens);
    }
}

TEST(MediaContentKindProbe, RealMxfFilesThroughFfprobe) {
    if (!hasProgram("/usr/bin/ffprobe") || !hasProgram("/usr/bin/ffmpeg"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed";
    TemporaryFolder folder;
    ASSERT_EQ(runProgram({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                          "testsrc=size=160x120:rate=25:duration=0.4", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=0.4:sample_rate=48000", "-c:v", "mpeg2video",
                          "-c:a", "pcm_s16le", (folder / "picture.mxf").string()}),
              0);
    ASSERT_EQ(runProgram({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=0.4:sample_rate=48000", "-c:a", "pcm_s24le",
                          "-f", "mxf_opatom", (folder / "sound.mxf").string()}),
              0);
    writeFile(folder / "broken.mxf", "not an MXF file");
    // The build's MediaTools folder beside the test program supplies ffprobe.
    EXPECT_EQ(MediaContentKindProbe::kind(folder / "picture.mxf"), QVXMediaKind::video);
    EXPECT_EQ(MediaContentKindProbe::kind(folder / "sound.mxf"), QVXMediaKind::audio);
    EXPECT_EQ(MediaContentKindProbe::kind(folder / "broken.mxf"), QVXMediaKind::unknown);
    EXPECT_EQ(MediaContentKindProbe::kind(folder / "missing.mxf"), QVXMediaKind::unknown);
}

}  // namespace
}  // namespace mavrelund
