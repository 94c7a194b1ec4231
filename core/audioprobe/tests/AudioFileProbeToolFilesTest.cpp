// The probe against files written by sox and ffmpeg at test time and against the shared
// real-world fixtures, cross-checked with ffprobe.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/audioprobe/AudioFileProbe.hpp"
#include "core/audioprobe/tests/AudioHeaderImage.hpp"
#include "platform/tests/TestProcess.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using namespace mavrelund::testing;

bool toolAvailable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes hex(std::string_view digits) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

class ToolFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mavrelund-media-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        AudioFileProbe::clearCache();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void require(const std::string& tool) {
        if (!toolAvailable(tool))
            GTEST_SKIP() << tool << " is not installed";
    }

    // ffprobe's view of the first audio stream and of the container tags.
    std::map<std::string, std::string> ffprobe(const fs::path& file) {
        const fs::path out = dir_ / "ffprobe.txt";
        EXPECT_EQ(runProgram({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                              "stream=sample_rate,channels,bits_per_sample,duration_ts:format_tags="
                              "time_reference,umid",
                              "-of", "default=noprint_wrappers=1", file.string()},
                             out),
                  0);
        std::map<std::string, std::string> facts;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                facts[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return facts;
    }

    // The probe agrees with ffprobe on rate, channels, bit depth and length.
    void expectMatchesFfprobe(const fs::path& file, const AudioFileInfo& info) {
        auto facts = ffprobe(file);
        EXPECT_EQ(std::to_string(info.sampleRate), facts["sample_rate"]);
        EXPECT_EQ(std::to_string(info.channels), facts["channels"]);
        EXPECT_EQ(std::to_string(info.bitDepth), facts["bits_per_sample"]);
        EXPECT_EQ(std::to_string(info.durationSamples), facts["duration_ts"]);
        if (facts.count("TAG:time_reference")) {
            ASSERT_TRUE(info.bwfTimeReferenceSamples);
            EXPECT_EQ(std::to_string(*info.bwfTimeReferenceSamples), facts["TAG:time_reference"]);
        }
    }

    fs::path dir_;
};

TEST_F(ToolFiles, SoxFilesMatchTheirHeaders) {
    require("sox");
    require("ffprobe");
    struct Case {
        const char* name;
        std::vector<std::string> format;  // sox output options
        std::int64_t rate, channels, bits, frames;
        std::optional<std::int64_t> tag;
        std::optional<std::uint32_t> mask;
    } cases[] = {
        {"mono16.wav", {"-r", "44100", "-c", "1", "-b", "16"}, 44100, 1, 16, 44100, 1, {}},
        {"unsigned8.wav", {"-r", "8000", "-c", "1", "-b", "8"}, 8000, 1, 8, 8000, 1, {}},
        {"stereo24.wav", {"-r", "96000", "-c", "2", "-b", "24"}, 96000, 2, 24, 96000, 0xFFFE, 3},
        {"surround51.wav",
         {"-r", "48000", "-c", "6", "-b", "24"},
         48000,
         6,
         24,
         48000,
         0xFFFE,
         0x3F},
        {"float.wav",
         {"-r", "44100", "-c", "2", "-e", "floating-point", "-b", "32"},
         44100,
         2,
         32,
         44100,
         3,
         {}},
        {"mono16.aiff", {"-r", "44100", "-c", "1", "-b", "16"}, 44100, 1, 16, 44100, {}, {}},
        {"stereo24.aifc", {"-r", "22050", "-c", "2", "-b", "24"}, 22050, 2, 24, 22050, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.name;
        std::vector<std::string> args = {"sox", "-n"};
        args.insert(args.end(), c.format.begin(), c.format.end());
        args.insert(args.end(), {file.string(), "synth", "1", "sine", "440"});
        ASSERT_EQ(runProgram(args), 0);
        const AudioFileInfo info = AudioFileProbe::info(file);
        EXPECT_EQ(info.filename, c.name);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bitDepth, c.bits);
        EXPECT_EQ(info.durationSamples, c.frames);
        EXPECT_EQ(info.waveFormatTag, c.tag);
        EXPECT_EQ(info.channelMask, c.mask);
        EXPECT_FALSE(info.hash1);
        EXPECT_FALSE(info.bwfTimeReferenceSamples);
        expectMatchesFfprobe(file, info);
    }
}

// ffmpeg reads the UMID text in signed 64-bit groups, so no group has its top bit set.
constexpr std::string_view kUMID =
    "060A2B340101010501010F1013000000"   // label, length, instance
    "2122232425262728313233343536373F";  // material number

TEST_F(ToolFiles, FfmpegBroadcastWaveCarriesIdentityAndTimeReference) {
    require("ffmpeg");
    require("ffprobe");
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::optional<std::string> magic;
        bool identity;
    } cases[] = {
        {"bext.wav", {"-metadata", "umid=0x" + std::string(kUMID)}, "RIFF", true},
        {"bext-no-umid.wav", {}, "RIFF", false},
        {"bext.rf64.wav",
         {"-rf64", "always", "-metadata", "umid=0x" + std::string(kUMID)},
         "RF64",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.name;
        std::vector<std::string> args = {"ffmpeg",
                                         "-v",
                                         "error",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "sine=frequency=440:sample_rate=48000:duration=0.5",
                                         "-ac",
                                         "2",
                                         "-c:a",
                                         "pcm_s24le",
                                         "-write_bext",
                                         "1",
                                         "-metadata",
                                         "time_reference=186593024"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file.string());
        ASSERT_EQ(runProgram(args), 0);
        const Bytes bytes = readFile(file);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), *c.magic);

        const AudioFileInfo info = AudioFileProbe::info(file);
        EXPECT_EQ(info.bwfTimeReferenceSamples, 186'593'024u);
        EXPECT_EQ(info.durationSamples, 24'000);
        if (c.identity) {
            EXPECT_EQ(info.diskUMIDHeader, hex(kUMID.substr(0, 32)));
            EXPECT_EQ(info.hash1, hex(kUMID.substr(32, 16)));
            EXPECT_EQ(info.hash2, hex(kUMID.substr(48, 16)));
        } else {
            EXPECT_FALSE(info.hash1);
            EXPECT_FALSE(info.diskUMIDHeader);
        }
        if (*c.magic == "RF64") {
            EXPECT_FALSE(info.waveFormatTag);
            // The same file under the BW64 magic reads alike.
            Bytes bw64 = bytes;
            bw64[0] = 'B', bw64[1] = 'W';
            const fs::path copy = dir_ / "copy.bw64.wav";
            writeFile(copy, bw64);
            const AudioFileInfo again = AudioFileProbe::info(copy);
            EXPECT_EQ(again.durationSamples, info.durationSamples);
            EXPECT_EQ(again.hash1, info.hash1);
            EXPECT_EQ(again.bwfTimeReferenceSamples, info.bwfTimeReferenceSamples);
        } else {
            // ffmpeg writes 24-bit PCM as extensible, with the stereo speaker mask.
            EXPECT_EQ(info.waveFormatTag, 0xFFFE);
            EXPECT_EQ(info.channelMask, 3u);
        }
        expectMatchesFfprobe(file, info);
    }
}

TEST_F(ToolFiles, LargeFileWithBextBehindTheAudio) {
    require("ffmpeg");
    require("ffprobe");
    // 15 s of 24-bit stereo at 48 kHz is 4.32 MB, past the size where the tail is read.
    const fs::path written = dir_ / "written.wav";
    ASSERT_EQ(runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=48000:duration=15", "-ac", "2", "-c:a",
                          "pcm_s24le", "-write_bext", "1", "-metadata", "time_reference=1000",
                          "-metadata", "umid=0x" + std::string(kUMID), written.string()}),
              0);
    // Move the "bext" chunk behind the audio data, as some recorders write it.
    Bytes bytes = readFile(written);
    const Bytes id = text("bext");
    const auto at = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    ASSERT_NE(at, bytes.end());
    const std::size_t start = static_cast<std::size_t>(at - bytes.begin());
    const std::size_t size = bytes[start + 4] | (bytes[start + 5] << 8) | (bytes[start + 6] << 16);
    const std::size_t length = 8 + size + (size & 1);
    const Bytes bext(bytes.begin() + start, bytes.begin() + start + length);
    bytes.erase(bytes.begin() + start, bytes.begin() + start + length);
    bytes.insert(bytes.end(), bext.begin(), bext.end());
    const fs::path moved = dir_ / "moved.wav";
    writeFile(moved, bytes);
    ASSERT_GT(bytes.size(), 4'194'321u);

    const AudioFileInfo info = AudioFileProbe::info(moved);
    EXPECT_EQ(info.durationSamples, 15 * 48'000);
    EXPECT_EQ(info.bwfTimeReferenceSamples, 1000u);
    EXPECT_EQ(info.hash1, hex(kUMID.substr(32, 16)));
    EXPECT_EQ(info.hash2, hex(kUMID.substr(48, 16)));
    EXPECT_EQ(info.diskUMIDHeader, hex(kUMID.substr(0, 32)));
    expectMatchesFfprobe(moved, info);
}

TEST_F(ToolFiles, SharedRealFixtures) {
    require("ffprobe");
    const fs::path folder = fs::path(MAVRELUND_FIXTURES_DIR) / "audio";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no shared fixtures at " << folder;
    struct Case {
        const char* name;
        std::optional<std::uint64_t> timeReference;
    } cases[] = {
        // Sound Devices field recording: bext v1 with an empty UMID.
        {"iluvcapra__A101_3.WAV", 2'191'661'476u},
        // Nuendo: JUNK before bext v2, whose UMID field holds no known label.
        {"iluvcapra__wavinfo_Test_Project_-_Audio_-_Stereo.wav", 172'800'000u},
        // RF64 with ds64 and no bext.
        {"ebu__rect_24bit_rf64.wav", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        if (!fs::exists(file)) {
            ADD_FAILURE() << "fixture missing: " << file;
            continue;
        }
        const AudioFileInfo info = AudioFileProbe::info(file);
        EXPECT_EQ(info.bwfTimeReferenceSamples, c.timeReference);
        EXPECT_FALSE(info.hash1);
        EXPECT_FALSE(info.fileUUID);
        expectMatchesFfprobe(file, info);
    }
}

}  // namespace
}  // namespace mavrelund
