// The format and channel probes on media made at test time with sox and ffmpeg and on the
// shared RF64 fixture, cross-checked with ffprobe's own facts; the reading of ffprobe's
// output as a table; the process-wide channel count cache.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "media/AudioTranscode.hpp"
#include "media/tests/MediaTestSupport.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using namespace mavrelund::testing;
using AudioTranscode::ProbedFormat;

// ffprobe's facts of the first audio stream, "key=value" per line.
std::map<std::string, std::string> ffprobeFacts(const fs::path& file, const fs::path& scratch) {
    std::map<std::string, std::string> facts;
    const auto output = programOutput({"/usr/bin/ffprobe", "-v", "quiet", "-select_streams", "a:0",
                                       "-show_entries", "stream=sample_rate,channels,sample_fmt",
                                       "-of", "default=noprint_wrappers=1", file.string()},
                                      scratch);
    if (!output)
        return facts;
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            facts[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return facts;
}

TEST(AudioTranscodeProbe, ReadsFfprobeOutput) {
    struct Row {
        const char* name;
        const char* output;
        std::optional<ProbedFormat> expected;
    };
    const Row rows[] = {
        {"float without raw bits", "sample_rate=96000\nsample_fmt=fltp\nbits_per_raw_sample=0\n",
         ProbedFormat{96000, 32, true}},
        {"u8 converts at 16 bits", "sample_rate=22050\nsample_fmt=u8\nbits_per_raw_sample=N/A\n",
         ProbedFormat{22050, 16, false}},
        {"s64 falls to 24", "sample_rate=48000\nsample_fmt=s64\n", ProbedFormat{48000, 24, false}},
        {"double", "sample_rate=48000\r\nsample_fmt=DBL\r\n", ProbedFormat{48000, 64, true}},
        {"raw bits win", "sample_rate=48000\nsample_fmt=s32\nbits_per_raw_sample=24\n",
         ProbedFormat{48000, 24, false}},
        {"s16", "sample_fmt=s16\nsample_rate=+44100\n", ProbedFormat{44100, 16, false}},
        {"no format name", "sample_rate=8000\n", ProbedFormat{8000, 24, false}},
        {"value trimmed of blanks and tabs", "sample_rate= \t48000 \nsample_fmt=flt\n",
         ProbedFormat{48000, 32, true}},
        {"later line wins", "sample_rate=44100\nsample_rate=48000\n",
         ProbedFormat{48000, 24, false}},
        {"no sample_rate", "sample_fmt=s16\nbits_per_raw_sample=16\n", std::nullopt},
        {"unreadable sample_rate", "sample_rate=N/A\nsample_fmt=s16\n", std::nullopt},
        {"empty value", "sample_rate=\nsample_fmt=s16\n", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AudioTranscode::detail::formatFromFfprobe(row.output), row.expected);
    }
    EXPECT_EQ(AudioTranscode::detail::channelCountFromFfprobe(" 6\n"), 6);
    EXPECT_FALSE(AudioTranscode::detail::channelCountFromFfprobe("0\n"));
    EXPECT_FALSE(AudioTranscode::detail::channelCountFromFfprobe("2\n2\n"));
    EXPECT_FALSE(AudioTranscode::detail::channelCountFromFfprobe(""));
}

TEST(AudioTranscodeProbe, MediaMadeAtTestTime) {
    if (!hasProgram("/usr/bin/ffprobe") || !hasProgram("/usr/bin/ffmpeg") ||
        !hasProgram("/usr/bin/sox")) {
        GTEST_SKIP() << "sox, ffmpeg and ffprobe are needed";
    }
    TemporaryFolder folder;
    const auto sox = [&](std::vector<std::string> format, const std::string& name) {
        std::vector<std::string> args = {"/usr/bin/sox", "-n"};
        args.insert(args.end(), format.begin(), format.end());
        args.insert(args.end(), {(folder / name).string(), "synth", "0.2", "sine", "440"});
        return runProgram(args) == 0;
    };
    const auto ffmpeg = [&](std::vector<std::string> args, const std::string& name) {
        std::vector<std::string> all = {"/usr/bin/ffmpeg", "-nostdin", "-v", "error"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back((folder / name).string());
        return runProgram(all) == 0;
    };
    ASSERT_TRUE(sox({"-b", "16", "-r", "44100", "-c", "2"}, "s16.wav"));
    ASSERT_TRUE(sox({"-b", "24", "-r", "48000", "-c", "1"}, "s24.wav"));
    ASSERT_TRUE(sox({"-e", "floating-point", "-b", "32", "-r", "96000", "-c", "2"}, "f32.wav"));
    ASSERT_TRUE(sox({"-b", "24", "-r", "48000", "-c", "6"}, "six.flac"));
    ASSERT_TRUE(sox({"-e", "unsigned-integer", "-b", "8", "-r", "22050", "-c", "1"}, "u8.wav"));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.3:sample_rate=44100",
                        "-ac", "2", "-c:a", "libmp3lame"},
                       "stereo.mp3"));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5:sample_rate=48000",
                        "-c:a", "pcm_s24le", "-f", "mxf_opatom"},
                       "audio.mxf"));
    writeFile(folder / "notes.txt", "not audio at all\n");

    struct Row {
        const char* name;
        fs::path file;
        std::optional<ProbedFormat> format;
        std::optional<std::int64_t> channels;
    };
    std::vector<Row> rows = {
        {"16-bit WAV", folder / "s16.wav", ProbedFormat{44100, 16, false}, 2},
        {"24-bit WAV", folder / "s24.wav", ProbedFormat{48000, 24, false}, 1},
        {"float WAV", folder / "f32.wav", ProbedFormat{96000, 32, true}, 2},
        {"24-bit FLAC", folder / "six.flac", ProbedFormat{48000, 24, false}, 6},
        {"u8 WAV", folder / "u8.wav", ProbedFormat{22050, 16, false}, 1},
        {"MP3", folder / "stereo.mp3", ProbedFormat{44100, 32, true}, 2},
        {"audio MXF", folder / "audio.mxf", ProbedFormat{48000, 24, false}, 1},
        {"not audio", folder / "notes.txt", std::nullopt, std::nullopt},
        {"missing file", folder / "missing.wav", std::nullopt, std::nullopt},
    };
    const fs::path rf64 = fixturePath("audio/ebu__rect_24bit_rf64.wav");
    if (fs::exists(rf64)) {
        const auto facts = ffprobeFacts(rf64, folder / "facts.txt");
        rows.push_back({"RF64 fixture", rf64,
                        ProbedFormat{std::stoll(facts.at("sample_rate")), 24, false},
                        std::stoll(facts.at("channels"))});
    } else {
        std::cerr << "shared fixtures absent; the RF64 row is skipped\n";
    }

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AudioTranscode::probeFormat(row.file), row.format);
        EXPECT_EQ(AudioTranscode::channelCount(row.file), row.channels);
        if (row.format) {
            // The answers are ffprobe's own facts.
            const auto facts = ffprobeFacts(row.file, folder / "facts.txt");
            EXPECT_EQ(std::to_string(row.format->sampleRate), facts.at("sample_rate"));
            EXPECT_EQ(std::to_string(*row.channels), facts.at("channels"));
        }
    }
}

TEST(AudioTranscodeProbe, ChannelCountCacheByStandardizedPath) {
    if (!hasProgram("/usr/bin/ffprobe") || !hasProgram("/usr/bin/sox"))
        GTEST_SKIP() << "sox and ffprobe are needed";
    TemporaryFolder folder;
    fs::create_directories(folder / "sub");
    const fs::path file = folder / "four.wav";
    // No answer is stored for a file that is not there yet.
    EXPECT_FALSE(AudioTranscode::channelCount(folder / "sub" / ".." / "four.wav"));
    ASSERT_EQ(runProgram({"/usr/bin/sox", "-n", "-r", "48000", "-c", "4", file.string(), "synth",
                          "0.1", "sine", "440"}),
              0);
    EXPECT_EQ(AudioTranscode::channelCount(folder / "sub" / ".." / "four.wav"), 4);
    // The answer stays with the file's standardized path, whatever spelling asks.
    fs::remove(file);
    EXPECT_EQ(AudioTranscode::channelCount(folder / "." / "four.wav"), 4);
    EXPECT_EQ(AudioTranscode::channelCount(file), 4);
    EXPECT_FALSE(AudioTranscode::probeFormat(file)) << "the format probe keeps nothing";
}

}  // namespace
}  // namespace mavrelund
