#include "core/log/ConversionCancellationToken.hpp"
#include "media/AudioTranscode.hpp"
#include "media/WAVMerger.hpp"
#include "media/WAVProductionMetadata.hpp"
#include "media/tests/MediaTestSupport.hpp"
#include "media/tests/WAVTestSupport.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace mavrelund {
namespace {

namespace T = AudioTranscode;

TEST(AudioTranscodeConvertTest, FormatsAndCodecs) {
    struct Case {
        std::int64_t bits;
        bool isFloat;
        const char* format;
        const char* codec;
    };
    for (const Case& c :
         {Case{16, false, "LEI16@48000", "pcm_s16le"}, Case{24, false, "LEI24@48000", "pcm_s24le"},
          Case{8, false, "LEI24@48000", "pcm_s24le"}, Case{20, false, "LEI24@48000", "pcm_s24le"},
          Case{32, false, "LEI32@48000", "pcm_s32le"}, Case{32, true, "LEF32@48000", "pcm_f32le"},
          Case{64, true, "LEF32@48000", "pcm_f32le"}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(T::dataFormat(c.bits, c.isFloat, 48000), c.format);
        EXPECT_EQ(T::ffmpegCodec(c.format), (std::pair<std::string, std::int64_t>{c.codec, 48000}));
    }
    EXPECT_EQ(T::ffmpegCodec("LEI16"), (std::pair<std::string, std::int64_t>{"pcm_s16le", 48000}));
    EXPECT_EQ(T::detail::metadataRate("LEI16"), 0u);
    EXPECT_EQ(T::ffmpegCodec("@@LEI16@@44100"),
              (std::pair<std::string, std::int64_t>{"pcm_s16le", 44100}));
    EXPECT_EQ(T::detail::metadataRate("LEI16@44100"), 44100u);
    EXPECT_EQ(T::ffmpegCodec("LEI16@x"),
              (std::pair<std::string, std::int64_t>{"pcm_s16le", 48000}));
    EXPECT_EQ(T::detail::ffmpegArguments("/s/in.flac", "/d/out.wav", "LEI16@44100"),
              (std::vector<std::string>{"-y", "-i", "/s/in.flac", "-vn", "-map", "a:0", "-ar",
                                        "44100", "-c:a", "pcm_s16le", "-f", "wav", "/d/out.wav"}));
    EXPECT_TRUE(T::alwaysTranscodeExtensions().count("mxf"));
    EXPECT_FALSE(T::alwaysTranscodeExtensions().count("wav"));
}

TEST(AudioTranscodeConvertTest, ErrorTexts) {
    EXPECT_STREQ(T::Err::timedOut(3600).what(), "media processing timed out after 3600.0 seconds");
    EXPECT_STREQ(T::Err::timedOut(0.25).what(), "media processing timed out after 0.25 seconds");
    EXPECT_STREQ(T::Err::nonZero(2, "").what(), "media helper exited with code 2: ");
    EXPECT_STREQ(T::Err::cancelled().what(), "media processing was cancelled");
    EXPECT_STREQ(T::Err::noWvunpack().what(),
                 "wvunpack is missing from Mavrelund Runtime/MediaTools");
}

bool haveTools() {
    return testing::hasProgram("/usr/bin/ffmpeg") && testing::hasProgram("/usr/bin/ffprobe") &&
           testing::hasProgram("/usr/bin/sox");
}

std::map<std::string, std::string> probe(const std::filesystem::path& file,
                                         const testing::TemporaryFolder& folder) {
    const auto output =
        testing::programOutput({"/usr/bin/ffprobe", "-v", "error", "-select_streams", "a:0",
                                "-show_entries", "stream=sample_rate,codec_name:format=format_name",
                                "-of", "default=noprint_wrappers=1", file.string()},
                               folder / "probe.txt");
    std::map<std::string, std::string> facts;
    std::istringstream lines(output.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

std::string codecOf(const T::Result& result) {
    return T::ffmpegCodec(T::dataFormat(result.bitDepth, result.isFloat, 1)).first;
}

TEST(AudioTranscodeConvertTest, SourcesBecomeWAVAtTheRequestedRate) {
    if (!haveTools())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe is not installed";
    testing::TemporaryFolder folder;
    const auto tone = folder / "tone.wav";
    ASSERT_EQ(testing::runProgram({"/usr/bin/sox", "-n", "-r", "44100", "-b", "16", tone.string(),
                                   "synth", "0.5", "sine", "440"}),
              0);
    struct Made {
        std::string name;
        std::vector<std::string> command;
        std::int64_t sourceRate;
        std::int64_t bits;  // 0: as the probe finds it (a decoder's sample format)
        bool isFloat;
    };
    const auto ffmpeg = [&](const std::string& name, std::vector<std::string> options) {
        std::vector<std::string> command = {"/usr/bin/ffmpeg", "-v", "error", "-y", "-i",
                                            tone.string()};
        command.insert(command.end(), options.begin(), options.end());
        command.push_back((folder / name).string());
        return command;
    };
    std::vector<Made> made = {
        {"a.flac", ffmpeg("a.flac", {}), 44100, 16, false},
        {"b.mp3", ffmpeg("b.mp3", {"-ar", "48000"}), 48000, 0, false},
        {"c.wav", ffmpeg("c.wav", {"-c:a", "pcm_f32le"}), 44100, 32, true},
        {"d.wav", ffmpeg("d.wav", {"-c:a", "pcm_f64le"}), 44100, 64, true},
        {"e.mxf", ffmpeg("e.mxf", {"-ar", "48000", "-c:a", "pcm_s24le", "-f", "mxf_opatom"}), 48000,
         24, false},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(testing::runProgram(m.command), 0);
        const auto out = folder / (m.name + ".out.wav");
        const T::Result result = T::convert(folder / m.name, out, 48000, nullptr, std::nullopt);
        EXPECT_EQ(result.sampleRate, m.sourceRate);
        EXPECT_EQ(result.resampled, m.sourceRate != 48000);
        if (m.bits != 0) {
            EXPECT_EQ(result.bitDepth, m.bits);
            EXPECT_EQ(result.isFloat, m.isFloat);
        }
        auto facts = probe(out, folder);
        EXPECT_EQ(facts["format_name"], "wav");
        EXPECT_EQ(facts["sample_rate"], "48000");
        EXPECT_EQ(facts["codec_name"], codecOf(result));
        EXPECT_EQ(WAVMerger::readInfo(out).sampleRate, 48000u);
    }
}

TEST(AudioTranscodeConvertTest, WavPackAtAndAwayFromTheRequestedRate) {
    if (!haveTools() || !testing::hasProgram("/usr/bin/wavpack") ||
        !testing::hasProgram("/usr/bin/wvunpack"))
        GTEST_SKIP() << "wavpack is not installed";
    testing::TemporaryFolder folder;
    const auto tone = folder / "tone.wav";
    ASSERT_EQ(testing::runProgram({"/usr/bin/sox", "-n", "-r", "48000", "-b", "24", tone.string(),
                                   "synth", "0.5", "sine", "440"}),
              0);
    ASSERT_EQ(testing::runProgram({"/usr/bin/wavpack", "-q", "-y", tone.string(), "-o",
                                   (folder / "t.wv").string()}),
              0);
    for (const std::int64_t rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        const auto out = folder / ("t" + std::to_string(rate) + ".wav");
        const T::Result result = T::convert(folder / "t.wv", out, rate, nullptr, std::nullopt);
        EXPECT_EQ(result, (T::Result{rate != 48000, rate, 24, false}));
        auto facts = probe(out, folder);
        EXPECT_EQ(facts["sample_rate"], std::to_string(rate));
        EXPECT_EQ(facts["codec_name"], "pcm_s24le");
    }
}

TEST(AudioTranscodeConvertTest, CancelledAndSelfDestinationsLeaveFilesAlone) {
    if (!haveTools())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe is not installed";
    testing::TemporaryFolder folder;
    const auto tone = folder / "tone.wav";
    ASSERT_EQ(testing::runProgram({"/usr/bin/sox", "-n", "-r", "48000", "-b", "16", tone.string(),
                                   "synth", "0.2", "sine", "440"}),
              0);
    const Bytes original = testing::readBytes(tone);

    ConversionCancellationToken token;
    token.cancel();
    const auto out = folder / "out.wav";
    testing::writeBytes(out, Bytes{1, 2, 3});
    try {
        T::transcode(tone, out, "LEI16@48000", &token, std::nullopt);
        FAIL();
    } catch (const T::Err& error) {
        EXPECT_EQ(error.errorCase(), T::Err::Case::cancelled);
    }
    EXPECT_FALSE(std::filesystem::exists(out));

    // The destination names the source: by path, by another spelling of it, by a hard link.
    std::filesystem::create_hard_link(tone, folder / "link.wav");
    for (const auto& destination :
         {tone, folder.path() / "." / "tone.wav", folder.path() / "link.wav"}) {
        SCOPED_TRACE(destination);
        try {
            T::convert(tone, destination, 44100, nullptr, std::nullopt);
            FAIL();
        } catch (const T::Err& error) {
            EXPECT_EQ(error.errorCase(), T::Err::Case::launchFailed);
            EXPECT_NE(std::string(error.what()).find("is the source file itself"),
                      std::string::npos);
        }
        EXPECT_EQ(testing::readBytes(tone), original);
    }
}

TEST(AudioTranscodeConvertTest, FixtureMetadataFollowsTheTranscode) {
    if (!haveTools())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe is not installed";
    const auto fixture = testing::fixturePath("audio/iluvcapra__A101_3.WAV");
    if (!std::filesystem::exists(fixture))
        GTEST_SKIP() << "fixture " << fixture << " is absent";
    testing::TemporaryFolder folder;
    const auto source = WAVProductionMetadata::Source::capture(fixture);
    ASSERT_TRUE(source && source->bextPayload && source->sampleRate == 48000);
    const auto out = folder / "A101_3_441.wav";
    const auto result = T::convert(fixture, out, 44100, nullptr, std::nullopt);
    EXPECT_TRUE(result.resampled);
    const auto produced = WAVProductionMetadata::Source::capture(out);
    ASSERT_TRUE(produced && produced->bextPayload && produced->ixmlPayload);
    const Bytes& before = *source->bextPayload;
    const Bytes& after = *produced->bextPayload;
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 288),
              Bytes(before.begin(), before.begin() + 288));
    const auto [a, b] = WAVProductionMetadata::pathDigest(out);
    EXPECT_EQ(Bytes(after.begin() + 288, after.begin() + 320),
              WAVProductionMetadata::originatorReference(a));
    EXPECT_EQ(Bytes(after.begin() + 348, after.begin() + 412), WAVProductionMetadata::umid(a, b));
    const auto reference = [](const Bytes& body) {
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = value << 8 | body[338 + i];
        return value;
    };
    const unsigned __int128 scaled = static_cast<unsigned __int128>(reference(before)) * 44100;
    EXPECT_EQ(reference(after), static_cast<std::uint64_t>((scaled + 24000) / 48000));
    const std::string ixml(produced->ixmlPayload->begin(), produced->ixmlPayload->end());
    EXPECT_NE(
        ixml.find("MVRL" + WAVProductionMetadata::hexBytes(a) + WAVProductionMetadata::hexBytes(b)),
        std::string::npos);

    // The same path again gives the same identity.
    T::convert(fixture, out, 44100, nullptr, std::nullopt);
    EXPECT_EQ(WAVProductionMetadata::Source::capture(out), produced);
}

}  // namespace
}  // namespace mavrelund
