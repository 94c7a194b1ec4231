#include "media/WAVMerger.hpp"
#include "media/tests/MediaTestSupport.hpp"
#include "media/tests/WAVTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace mavrelund {
namespace {

using testing::chunk;
using testing::fmtBody;
using testing::riff;

Bytes zeros(std::size_t count) {
    return Bytes(count, 0);
}

struct HeaderCase {
    const char* name;
    Bytes file;
    std::optional<WAVMerger::WAVInfo> expected;  // none: invalidWAV
};

WAVMerger::WAVInfo info(std::uint32_t rate, std::uint16_t bits, std::int64_t channels,
                        std::int64_t offset, std::int64_t size, bool aiff = false,
                        bool isFloat = false) {
    WAVMerger::WAVInfo result;
    result.sampleRate = rate;
    result.bitsPerSample = bits;
    result.numChannels = channels;
    result.dataOffset = offset;
    result.dataSize = size;
    result.numSamples = size / (bits / 8 * channels);
    result.isAIFF = aiff;
    result.isFloat = isFloat;
    return result;
}

std::vector<HeaderCase> headerCases() {
    const Bytes fmt16 = chunk("fmt ", fmtBody(1, 2, 48000, 16));
    std::vector<HeaderCase> cases;
    cases.push_back(
        {"plain stereo", riff({fmt16, chunk("data", zeros(400))}), info(48000, 16, 2, 44, 400)});
    cases.push_back({"odd LIST is padded",
                     riff({chunk("LIST", zeros(3)), fmt16, chunk("data", zeros(8))}),
                     info(48000, 16, 2, 56, 8)});
    cases.push_back(
        {"extensible float",
         riff({chunk("fmt ", fmtBody(1, 2, 48000, 32, 0x3, 3)), chunk("data", zeros(16))}),
         info(48000, 32, 2, 68, 16, false, true)});
    {
        Bytes short24 = fmtBody(0xFFFE, 2, 48000, 32);
        short24.resize(24, 0);
        short24[16] = 3;  // where a longer chunk's sub-format would start: not looked at
        cases.push_back({"extensible tag with 24-byte fmt is integer",
                         riff({chunk("fmt ", short24), chunk("data", zeros(16))}),
                         info(48000, 32, 2, 52, 16)});
    }
    cases.push_back({"tag 3 is float",
                     riff({chunk("fmt ", fmtBody(3, 1, 44100, 32)), chunk("data", zeros(8))}),
                     info(44100, 32, 1, 44, 8, false, true)});
    cases.push_back({"RF64 takes the ds64 size",
                     riff({chunk("ds64", testing::ds64Body(0, 12, 3)), fmt16,
                           chunk("data", zeros(12), 0xFFFFFFFF)},
                          "RF64"),
                     info(48000, 16, 2, 80, 12)});
    cases.push_back({"RIFF keeps 0xFFFFFFFF", riff({fmt16, chunk("data", zeros(12), 0xFFFFFFFF)}),
                     info(48000, 16, 2, 44, 0xFFFFFFFFll)});
    cases.push_back({"ds64 size beyond the signed range",
                     riff({chunk("ds64", testing::ds64Body(0, ~0ull, 3)), fmt16,
                           chunk("data", zeros(12), 0xFFFFFFFF)},
                          "RF64"),
                     std::nullopt});
    cases.push_back({"RIFX", riff({fmt16, chunk("data", zeros(4))}, "RIFX"), std::nullopt});
    cases.push_back({"BW64", riff({fmt16, chunk("data", zeros(4))}, "BW64"), std::nullopt});
    cases.push_back({"empty", Bytes{}, std::nullopt});
    const Bytes whole = riff({fmt16, chunk("data", zeros(4))});
    cases.push_back({"eleven bytes", Bytes(whole.begin(), whole.begin() + 11), std::nullopt});
    cases.push_back({"data before fmt", riff({chunk("data", zeros(4)), fmt16}), std::nullopt});
    cases.push_back({"no data", riff({fmt16}), std::nullopt});
    cases.push_back(
        {"short fmt", riff({chunk("fmt ", zeros(14)), chunk("data", zeros(4))}), std::nullopt});
    cases.push_back({"fmt past the block end",
                     riff({chunk("fmt ", fmtBody(1, 2, 48000, 16), 70000)}), std::nullopt});
    cases.push_back({"zero channels",
                     riff({chunk("fmt ", fmtBody(1, 0, 48000, 16)), chunk("data", zeros(4))}),
                     std::nullopt});
    cases.push_back({"four bits",
                     riff({chunk("fmt ", fmtBody(1, 1, 48000, 4)), chunk("data", zeros(4))}),
                     std::nullopt});
    cases.push_back(
        {"truncated chunk header", Bytes(whole.begin(), whole.begin() + 40), std::nullopt});
    cases.push_back({"AIFF 44.1 kHz", testing::aiff(2, 16, testing::extended(44100), zeros(8)),
                     info(44100, 16, 2, 54, 8, true)});
    cases.push_back({"AIFC 48 kHz",
                     testing::aiff(1, 24, testing::extended(48000), zeros(9), "AIFC"),
                     info(48000, 24, 1, 54, 9, true)});
    {
        // 44,100.5 = 0xAC44.8: mantissa 0xAC448000 with exponent 16414 - 16.
        const Bytes withFraction = {0x40, 0x0E, 0xAC, 0x44, 0x80, 0x00, 0, 0, 0, 0};
        cases.push_back({"AIFF fractional rate drops the fraction",
                         testing::aiff(1, 16, withFraction, zeros(4)),
                         info(44100, 16, 1, 54, 4, true)});
    }
    cases.push_back({"AIFF infinite rate",
                     testing::aiff(1, 16, {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, zeros(4)),
                     std::nullopt});
    cases.push_back({"AIFF NaN rate",
                     testing::aiff(1, 16, {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 1}, zeros(4)),
                     std::nullopt});
    cases.push_back({"AIFF negative rate",
                     testing::aiff(1, 16, {0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, zeros(4)),
                     std::nullopt});
    cases.push_back({"AIFF tiny exponent gives rate 0",
                     testing::aiff(1, 16, {0x3F, 0xDE, 0x80, 0, 0, 0, 0, 0, 0, 0}, zeros(4)),
                     info(0, 16, 1, 54, 4, true)});
    cases.push_back({"FORM of another type",
                     testing::aiff(1, 16, testing::extended(48000), zeros(4), "8SVX"),
                     std::nullopt});
    return cases;
}

TEST(WAVMergerReadTest, HeaderTable) {
    testing::TemporaryFolder folder;
    for (const auto& c : headerCases()) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "case.wav";
        testing::writeBytes(path, c.file);
        if (c.expected) {
            EXPECT_EQ(WAVMerger::readInfo(path), *c.expected);
        } else {
            try {
                WAVMerger::readInfo(path);
                ADD_FAILURE() << "no error";
            } catch (const WAVMerger::MergeError& error) {
                EXPECT_EQ(error.errorCase(), WAVMerger::MergeError::Case::invalidWAV);
                EXPECT_STREQ(error.what(), "Invalid WAV file: case.wav");
            }
        }
    }
}

TEST(WAVMergerReadTest, DataFoundInTheSecondBlock) {
    testing::TemporaryFolder folder;
    const Bytes file = riff({chunk("fmt ", fmtBody(1, 1, 48000, 16)), chunk("JUNK", zeros(70001)),
                             chunk("LIST", zeros(5)), chunk("data", zeros(6))});
    testing::writeBytes(folder / "long.wav", file);
    const auto result = WAVMerger::readInfo(folder / "long.wav");
    EXPECT_EQ(result.dataOffset, static_cast<std::int64_t>(file.size() - 6));
    EXPECT_EQ(result.numSamples, 3);

    // The second block is walked only for data; a header cut off there refuses the file.
    Bytes cut(file.begin(), file.end() - 10);
    testing::writeBytes(folder / "cut.wav", cut);
    EXPECT_THROW(WAVMerger::readInfo(folder / "cut.wav"), WAVMerger::MergeError);
}

TEST(WAVMergerReadTest, MissingFileNamesItself) {
    try {
        WAVMerger::readInfo("/nonexistent/folder/gone.wav");
        FAIL();
    } catch (const WAVMerger::MergeError& error) {
        EXPECT_STREQ(error.what(), "Invalid WAV file: gone.wav");
    }
}

TEST(WAVMergerReadTest, SwapSampleBytes) {
    Bytes two = {1, 2, 3, 4, 5};
    WAVMerger::swapSampleBytes(two, 5, 2);
    EXPECT_EQ(two, (Bytes{2, 1, 4, 3, 5}));
    Bytes three = {1, 2, 3, 4, 5, 6};
    WAVMerger::swapSampleBytes(three, 6, 3);
    EXPECT_EQ(three, (Bytes{3, 2, 1, 6, 5, 4}));
    Bytes four = {1, 2, 3, 4, 5, 6, 7, 8};
    WAVMerger::swapSampleBytes(four, 4, 4);
    EXPECT_EQ(four, (Bytes{4, 3, 2, 1, 5, 6, 7, 8}));
    Bytes other = {1, 2, 3, 4, 5, 6, 7, 8};
    WAVMerger::swapSampleBytes(other, 8, 8);
    EXPECT_EQ(other, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(WAVMergerReadTest, LayoutTables) {
    using L = WAVMerger::ChannelLayout;
    EXPECT_EQ(WAVMerger::channelOrder(L::fiveOne), (std::vector<std::int64_t>{0, 2, 1, 5, 3, 4}));
    EXPECT_EQ(WAVMerger::channelOrder(L::reaperSevenOne),
              (std::vector<std::int64_t>{0, 2, 1, 7, 3, 4, 5, 6}));
    EXPECT_EQ(WAVMerger::channelMask(L::fiveOne), 0x3Fu);
    EXPECT_EQ(WAVMerger::channelMask(L::sevenOneTwo), 0x563Fu);
    EXPECT_EQ(WAVMerger::channelMask(L::reaperSevenOneTwo), 0u);
    const std::map<std::int64_t, std::optional<L>> counts = {
        {-1, std::nullopt}, {0, std::nullopt}, {1, std::nullopt}, {2, L::stereo},
        {3, L::threeZero},  {4, L::fourZero},  {5, L::fiveZero},  {6, L::fiveOne},
        {7, std::nullopt},  {8, std::nullopt}};
    for (const auto& [count, expected] : counts) {
        SCOPED_TRACE(count);
        EXPECT_EQ(WAVMerger::layout(count), expected);
    }
    for (L each : {L::stereo, L::threeZero, L::fourZero, L::fiveZero, L::fiveOne, L::sevenOne,
                   L::sevenOneTwo, L::reaperSevenOne, L::reaperSevenOneTwo}) {
        auto order = WAVMerger::channelOrder(each);
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i], static_cast<std::int64_t>(i));
    }
}

// ffprobe's facts of the first audio stream: "key=value" lines.
std::map<std::string, std::string> ffprobeFacts(const std::filesystem::path& file,
                                                const testing::TemporaryFolder& folder) {
    const auto output = testing::programOutput(
        {"/usr/bin/ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
         "stream=sample_rate,channels,bits_per_sample,duration_ts,codec_name", "-of",
         "default=noprint_wrappers=1", file.string()},
        folder / "ffprobe.txt");
    std::map<std::string, std::string> facts;
    if (!output)
        return facts;
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

TEST(WAVMergerReadTest, FixturesAgreeWithFfprobe) {
    if (!testing::hasProgram("/usr/bin/ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    testing::TemporaryFolder folder;
    for (const char* name :
         {"iluvcapra__A101_3.WAV", "iluvcapra__wavinfo_Test_Project_-_Audio_-_Stereo.wav",
          "ebu__rect_24bit_rf64.wav"}) {
        SCOPED_TRACE(name);
        const auto path = testing::fixturePath(std::string("audio/") + name);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "fixture " << path << " is absent";
        const auto result = WAVMerger::readInfo(path);
        const auto facts = ffprobeFacts(path, folder);
        ASSERT_FALSE(facts.empty());
        EXPECT_EQ(std::to_string(result.sampleRate), facts.at("sample_rate"));
        EXPECT_EQ(std::to_string(result.numChannels), facts.at("channels"));
        EXPECT_EQ(std::to_string(result.bitsPerSample), facts.at("bits_per_sample"));
        EXPECT_EQ(std::to_string(result.numSamples), facts.at("duration_ts"));
        EXPECT_FALSE(result.isAIFF);
        EXPECT_EQ(result.isFloat, facts.at("codec_name").rfind("pcm_f", 0) == 0);
        EXPECT_LE(result.dataOffset + result.dataSize,
                  static_cast<std::int64_t>(std::filesystem::file_size(path)) + 1);
    }
}

}  // namespace
}  // namespace mavrelund
