#include "media/WAVMerger.hpp"
#include "media/tests/MediaTestSupport.hpp"
#include "media/tests/WAVTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace mavrelund {
namespace {

using WAVMerger::ChannelLayout;
using WAVMerger::MergeError;

std::uint64_t le(const Bytes& bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

TEST(WAVMergerWriteTest, HeaderForms) {
    WAVMerger::HeaderParameters mono;
    mono.channels = 1;
    mono.sampleRate = 48000;
    mono.bitsPerSample = 16;
    mono.dataBytes = 1000;
    const Bytes header = WAVMerger::makeHeader(mono);
    ASSERT_EQ(header.size(), 44u);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RIFF");
    EXPECT_EQ(le(header, 4, 4), 1036u);
    EXPECT_EQ(le(header, 20, 2), 1u);
    EXPECT_EQ(le(header, 28, 4), 96000u);
    EXPECT_EQ(le(header, 32, 2), 2u);
    EXPECT_EQ(le(header, 40, 4), 1000u);

    struct Case {
        std::uint64_t data;
        std::size_t metadata;
        bool rf64;
    };
    for (const Case& c : {Case{4294967259ull, 0, false}, Case{4294967260ull, 0, true},
                          Case{4294966259ull, 1000, false}, Case{4294966260ull, 1000, true},
                          Case{1ull << 40, 0, true}}) {
        SCOPED_TRACE(c.data);
        WAVMerger::HeaderParameters p = mono;
        p.dataBytes = c.data;
        p.frames = c.data / 2;
        p.metadataChunks = Bytes(c.metadata, 0);
        const Bytes h = WAVMerger::makeHeader(p);
        EXPECT_EQ(std::string(h.begin(), h.begin() + 4), c.rf64 ? "RF64" : "RIFF");
        if (c.rf64) {
            EXPECT_EQ(le(h, 4, 4), 0xFFFFFFFFu);
            EXPECT_EQ(le(h, 20, 8), 4 + 36 + 24 + c.metadata + 8 + c.data);
            EXPECT_EQ(le(h, 28, 8), c.data);
            EXPECT_EQ(le(h, 36, 8), c.data / 2);
            EXPECT_EQ(le(h, h.size() - 4, 4), 0xFFFFFFFFu);
        } else {
            EXPECT_EQ(le(h, 4, 4), 4 + 24 + c.metadata + 8 + c.data);
        }
    }

    WAVMerger::HeaderParameters extensible = mono;
    extensible.channels = 6;
    extensible.bitsPerSample = 24;
    extensible.isFloat = false;
    extensible.speakerMask = 0x3F;
    const Bytes ext = WAVMerger::makeHeader(extensible);
    ASSERT_EQ(ext.size(), 68u);
    EXPECT_EQ(le(ext, 16, 4), 40u);
    EXPECT_EQ(le(ext, 20, 2), 0xFFFEu);
    EXPECT_EQ(le(ext, 40, 4), 0x3Fu);
    EXPECT_EQ(Bytes(ext.begin() + 44, ext.begin() + 60),
              (Bytes{1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71}));

    for (const auto& [channels, bits, rate] :
         std::vector<std::tuple<std::int64_t, std::uint16_t, std::uint32_t>>{
             {65536, 8, 8000}, {32768, 16, 8000}, {8000, 8, 600000}}) {
        WAVMerger::HeaderParameters big = mono;
        big.channels = channels;
        big.bitsPerSample = bits;
        big.sampleRate = rate;
        EXPECT_THROW(WAVMerger::makeHeader(big), MergeError);
    }
}

TEST(WAVMergerWriteTest, PartialFileIsGoneAfterSuccessAndFailure) {
    testing::TemporaryFolder folder;
    const auto destination = folder / "out.wav";
    testing::writeBytes(destination, Bytes{9});
    EXPECT_THROW(WAVMerger::writeViaPartialFile(destination,
                                                [](const std::filesystem::path& partial) {
                                                    testing::writeBytes(partial, Bytes{1});
                                                    throw MergeError::noInputs();
                                                }),
                 MergeError);
    EXPECT_EQ(testing::readBytes(destination), Bytes{9});
    WAVMerger::writeViaPartialFile(destination, [](const std::filesystem::path& partial) {
        EXPECT_EQ(partial.filename().string().rfind(".out.wav.", 0), 0u);
        EXPECT_EQ(partial.extension(), ".partial");
        testing::writeBytes(partial, Bytes{2});
    });
    EXPECT_EQ(testing::readBytes(destination), Bytes{2});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(WAVMergerWriteTest, ApplyGain) {
    struct Case {
        const char* name;
        Bytes sample;
        bool isFloat;
        double gain;
        Bytes expected;
    };
    const auto s16 = [](std::int16_t v) {
        Bytes out;
        testing::putLE(out, static_cast<std::uint16_t>(v), 2);
        return out;
    };
    const auto f32 = [](float v) {
        Bytes out(4);
        std::memcpy(out.data(), &v, 4);
        return out;
    };
    const std::vector<Case> cases = {
        {"8-bit silence", {0x10}, false, 0.0, {0x80}},
        {"8-bit negative zero", {0x10}, false, -0.0, {0x80}},
        {"8-bit clamp", {0xF0}, false, 4.0, {0xFF}},
        {"16-bit clamp", s16(20000), false, 2.0, s16(32767)},
        {"16-bit half away from zero", s16(-3), false, 0.5, s16(-2)},
        {"16-bit negative clamp", s16(-30000), false, 2.0, s16(-32768)},
        {"24-bit", {0x00, 0x00, 0x80}, false, 0.5, {0x00, 0x00, 0xC0}},
        {"float", f32(0.75f), true, 2.0, f32(1.5f)},
        {"float silence", f32(0.75f), true, 0.0, Bytes(4, 0)},
        {"float no clamp", f32(0.75f), true, 4.0, f32(3.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes sample = c.sample;
        WAVMerger::applyGain(sample.data(), static_cast<std::int64_t>(sample.size()), c.isFloat,
                             c.gain);
        EXPECT_EQ(sample, c.expected);
    }
    Bytes wide(8, 0xFF);
    wide[7] = 0x7F;
    WAVMerger::applyGain(wide.data(), 8, false, 2.0);
    EXPECT_EQ(le(wide, 0, 8), 0x7FFFFFFFFFFFFFFFull);
}

// A mono WAV of the given 16-bit samples.
Bytes mono16(const std::vector<std::int16_t>& samples, std::uint32_t rate = 48000) {
    Bytes data;
    for (const auto v : samples)
        testing::putLE(data, static_cast<std::uint16_t>(v), 2);
    return testing::riff(
        {testing::chunk("fmt ", testing::fmtBody(1, 1, rate, 16)), testing::chunk("data", data)});
}

Bytes dataOf(const std::filesystem::path& file) {
    const auto info = WAVMerger::readInfo(file);
    const Bytes bytes = testing::readBytes(file);
    return Bytes(bytes.begin() + info.dataOffset, bytes.begin() + info.dataOffset + info.dataSize);
}

WAVMerger::MergeRequest request(const std::vector<std::filesystem::path>& files,
                                const std::filesystem::path& destination) {
    WAVMerger::MergeRequest r;
    for (std::size_t i = 0; i < files.size(); ++i)
        r.inputs.emplace_back(static_cast<std::int64_t>(i), files[i]);
    r.destination = destination;
    return r;
}

bool sox(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"/usr/bin/sox"};
    command.insert(command.end(), args.begin(), args.end());
    return testing::runProgram(command) == 0;
}

TEST(WAVMergerWriteTest, MergesMatchSox) {
    if (!testing::hasProgram("/usr/bin/sox"))
        GTEST_SKIP() << "sox is not installed";
    testing::TemporaryFolder folder;
    for (const char* bits : {"16", "24"}) {
        SCOPED_TRACE(bits);
        const std::string b = bits;
        const auto a = folder / ("a" + b + ".wav");
        const auto c = folder / ("c" + b + ".wav");
        ASSERT_TRUE(sox({"-n", "-r", "48000", "-b", b, a.string(), "synth", "0.3", "sine", "440"}));
        ASSERT_TRUE(sox({"-n", "-r", "48000", "-b", b, c.string(), "synth", "0.3", "whitenoise"}));
        const auto expected = folder / ("sox" + b + ".wav");
        ASSERT_TRUE(sox({"-M", a.string(), c.string(), expected.string()}));
        const auto merged = folder / ("m" + b + ".wav");
        std::int64_t progress = 0;
        auto r = request({a, c}, merged);
        r.progress = [&](std::int64_t bytes) { progress += bytes; };
        WAVMerger::merge(r);
        EXPECT_EQ(dataOf(merged), dataOf(expected));
        EXPECT_EQ(progress, static_cast<std::int64_t>(dataOf(merged).size()));

        // AIFF twins give the same data.
        const auto aAiff = folder / ("a" + b + ".aiff");
        const auto cAiff = folder / ("c" + b + ".aiff");
        ASSERT_TRUE(sox({a.string(), aAiff.string()}));
        ASSERT_TRUE(sox({c.string(), cAiff.string()}));
        EXPECT_TRUE(WAVMerger::readInfo(aAiff).isAIFF);
        const auto fromAiff = folder / ("ma" + b + ".wav");
        WAVMerger::merge(request({aAiff, cAiff}, fromAiff));
        EXPECT_EQ(dataOf(fromAiff), dataOf(expected));

        // Extraction against sox remix: swap, duplicate, single channel.
        for (const auto& [channels, remix] :
             std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::string>>>{
                 {{2, 1}, {"2", "1"}}, {{1, 1}, {"1", "1"}}, {{2}, {"2"}}}) {
            const auto extracted = folder / "x.wav";
            std::int64_t consumed = 0;
            WAVMerger::extractChannels(expected, channels, extracted, std::nullopt,
                                       [&](std::int64_t n) { consumed += n; });
            const auto remixed = folder / "r.wav";
            std::vector<std::string> args = {expected.string(), remixed.string(), "remix"};
            args.insert(args.end(), remix.begin(), remix.end());
            ASSERT_TRUE(sox(args));
            EXPECT_EQ(dataOf(extracted), dataOf(remixed));
            EXPECT_EQ(consumed, WAVMerger::readInfo(expected).dataSize);
            EXPECT_EQ(WAVMerger::readInfo(extracted).numSamples,
                      WAVMerger::readInfo(expected).numSamples);
        }
        // An AIFF source gives little-endian WAV data.
        const auto stereoAiff = folder / "s.aiff";
        ASSERT_TRUE(sox({expected.string(), stereoAiff.string()}));
        WAVMerger::extractChannels(stereoAiff, {1, 2}, folder / "sa.wav", std::nullopt, nullptr);
        EXPECT_EQ(dataOf(folder / "sa.wav"), dataOf(expected));
    }
}

TEST(WAVMergerWriteTest, MergeCases) {
    testing::TemporaryFolder folder;
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        testing::writeBytes(folder / name, bytes);
        return folder / name;
    };
    std::vector<std::int16_t> ramp(48000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::int16_t>(i % 30000 + 1);
    const auto full = write("full.wav", mono16(ramp));
    const auto shorter =
        write("short.wav", mono16(std::vector<std::int16_t>(ramp.begin(), ramp.begin() + 47000)));
    const auto out = folder / "out.wav";

    // Padding: the shorter channel ends in silence.
    WAVMerger::merge(request({full, shorter}, out));
    Bytes data = dataOf(out);
    ASSERT_EQ(data.size(), 48000u * 4);
    EXPECT_EQ(le(data, 46999 * 4 + 2, 2), le(data, 46999 * 4, 2));
    EXPECT_EQ(le(data, 47000 * 4 + 2, 2), 0u);
    EXPECT_EQ(le(data, 47999 * 4 + 2, 2), 0u);

    // Windows: a start beyond the end gives a silent channel of the requested length.
    auto windowed = request({full, full}, out);
    windowed.sourceStarts = std::vector<std::int64_t>{10, 60000};
    windowed.sourceLengths = std::vector<std::int64_t>{5, 5};
    WAVMerger::merge(windowed);
    data = dataOf(out);
    ASSERT_EQ(data.size(), 20u);
    EXPECT_EQ(le(data, 0, 2), 11u);
    EXPECT_EQ(le(data, 2, 2), 0u);

    // 16 + 24 bits: the 16-bit channel is shifted up by 8 bits.
    const Bytes wide = testing::riff({testing::chunk("fmt ", testing::fmtBody(1, 1, 48000, 24)),
                                      testing::chunk("data", Bytes{1, 2, 3, 4, 5, 6})});
    const auto w24 = write("w24.wav", wide);
    const auto n16 = write("n16.wav", mono16({0x1234, 0x5678}));
    WAVMerger::merge(request({n16, w24}, out));
    EXPECT_EQ(dataOf(out), (Bytes{0, 0x34, 0x12, 1, 2, 3, 0, 0x78, 0x56, 4, 5, 6}));

    // Layouts: inputs named L C R Ls Rs LFE leave as L R C LFE Ls Rs with mask 0x3F.
    std::vector<std::filesystem::path> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(
            write("ch" + std::to_string(i) + ".wav", mono16({static_cast<std::int16_t>(i + 1)})));
    auto fiveOne = request(six, out);
    fiveOne.layout = ChannelLayout::fiveOne;
    WAVMerger::merge(fiveOne);
    data = dataOf(out);
    std::vector<std::uint64_t> order;
    for (int k = 0; k < 6; ++k)
        order.push_back(le(data, static_cast<std::size_t>(k) * 2, 2) - 1);
    EXPECT_EQ(order, (std::vector<std::uint64_t>{0, 2, 1, 5, 3, 4}));
    Bytes file = testing::readBytes(out);
    EXPECT_EQ(le(file, 16, 4), 40u);
    EXPECT_EQ(le(file, 40, 4), 0x3Fu);
    if (testing::hasProgram("/usr/bin/ffprobe")) {
        const auto layout =
            testing::programOutput({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                                    "stream=channel_layout", "-of", "csv=p=0", out.string()},
                                   folder / "probe.txt");
        EXPECT_EQ(layout.value_or(""), "5.1\n");
    }
    // Four inputs with fiveOne: not reordered, still extensible with 0x3F.
    auto four = request({six[0], six[1], six[2], six[3]}, out);
    four.layout = ChannelLayout::fiveOne;
    WAVMerger::merge(four);
    data = dataOf(out);
    EXPECT_EQ(le(data, 2, 2), 2u);
    file = testing::readBytes(out);
    EXPECT_EQ(le(file, 40, 4), 0x3Fu);
    // A stereo layout stays plain.
    auto stereo = request({six[0], six[1]}, out);
    stereo.layout = ChannelLayout::stereo;
    WAVMerger::merge(stereo);
    EXPECT_EQ(le(testing::readBytes(out), 16, 4), 16u);

    // Gains.
    auto gained = request({full, full}, out);
    gained.gains = std::vector<double>{0.0, 2.0};
    WAVMerger::merge(gained);
    data = dataOf(out);
    EXPECT_EQ(le(data, 4 * 100, 2), 0u);
    EXPECT_EQ(le(data, 4 * 100 + 2, 2), 202u);

    // Channel selection from a multichannel source.
    auto selected = request({out, out}, folder / "sel.wav");
    selected.channelSelection = std::vector<std::int64_t>{1, 1};
    WAVMerger::merge(selected);
    EXPECT_EQ(le(dataOf(folder / "sel.wav"), 400, 2), 202u);
    EXPECT_EQ(le(dataOf(folder / "sel.wav"), 402, 2), 202u);

    // An odd-sized data chunk gets no pad byte.
    const auto eight =
        write("eight.wav", testing::riff({testing::chunk("fmt ", testing::fmtBody(1, 1, 8000, 8)),
                                          testing::chunk("data", Bytes{1, 2, 3})}));
    WAVMerger::merge(request({eight}, out));
    EXPECT_EQ(testing::readBytes(out).size(),
              static_cast<std::size_t>(WAVMerger::readInfo(out).dataOffset + 3));
}

TEST(WAVMergerWriteTest, MergeAndExtractionRefusals) {
    testing::TemporaryFolder folder;
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        testing::writeBytes(folder / name, bytes);
        return folder / name;
    };
    const auto fmtFile = [&](const std::string& name, std::uint16_t tag, std::uint16_t channels,
                             std::uint32_t rate, std::uint16_t bits) {
        return write(name, testing::riff(
                               {testing::chunk("fmt ", testing::fmtBody(tag, channels, rate, bits)),
                                testing::chunk("data", Bytes(48, 0))}));
    };
    const auto a16 = fmtFile("a16.wav", 1, 1, 48000, 16);
    const auto b44 = fmtFile("b44.wav", 1, 1, 44100, 16);
    const auto c8 = fmtFile("c8.wav", 1, 1, 48000, 8);
    const auto d20 = fmtFile("d20.wav", 1, 1, 48000, 20);
    const auto f32 = fmtFile("f32.wav", 3, 1, 48000, 32);
    const auto f64 = fmtFile("f64.wav", 3, 1, 48000, 64);
    const auto wide = fmtFile("wide.wav", 1, 1, 4000000000u, 16);
    const auto out = folder / "out.wav";
    testing::writeBytes(out, Bytes{7});

    struct Case {
        const char* name;
        WAVMerger::MergeRequest request;
        std::string text;
    };
    const auto with = [&](std::vector<std::filesystem::path> files, auto change) {
        auto r = request(files, out);
        change(r);
        return r;
    };
    const auto none = [](WAVMerger::MergeRequest&) {};
    const std::vector<Case> cases = {
        {"no inputs", with({}, none), "No input files to merge"},
        {"gain count",
         with({a16},
              [](auto& r) {
                  r.gains = std::vector<double>{1, 1};
              }),
         "Invalid WAV file: channel gain"},
        {"negative gain", with({a16}, [](auto& r) { r.gains = std::vector<double>{-1}; }),
         "Invalid WAV file: channel gain"},
        {"infinite gain", with({a16}, [](auto& r) { r.gains = std::vector<double>{INFINITY}; }),
         "Invalid WAV file: channel gain"},
        {"NaN gain", with({a16}, [](auto& r) { r.gains = std::vector<double>{NAN}; }),
         "Invalid WAV file: channel gain"},
        {"selection count",
         with({a16}, [](auto& r) { r.channelSelection = std::vector<std::int64_t>{}; }),
         "Invalid WAV file: channel selection count"},
        {"negative start",
         with({a16}, [](auto& r) { r.sourceStarts = std::vector<std::int64_t>{-1}; }),
         "Invalid WAV file: source window"},
        {"window overflow",
         with({a16},
              [](auto& r) {
                  r.sourceStarts = std::vector<std::int64_t>{1};
                  r.sourceLengths = std::vector<std::int64_t>{INT64_MAX};
              }),
         "Invalid WAV file: source window range"},
        {"output overflow",
         with({a16, a16},
              [](auto& r) {
                  r.sourceLengths = std::vector<std::int64_t>{INT64_MAX / 2, 1};
              }),
         "Invalid WAV file: output window range"},
        {"channel out of range",
         with({a16}, [](auto& r) { r.channelSelection = std::vector<std::int64_t>{1}; }),
         "Invalid WAV file: a16.wav: source channel out of range"},
        {"rates", with({a16, b44}, none), "Split-mono files have different sample rates"},
        {"8 with 16", with({a16, c8}, none), "Split-mono files have different bit depths"},
        {"20 bits", with({a16, d20}, none), "Split-mono files have different bit depths"},
        {"32 and 64 float", with({f32, f64}, none), "Split-mono files have different bit depths"},
        {"integer and float", with({a16, f32}, none), "Split-mono files have different bit depths"},
        {"byte rate", with({wide, wide}, none), "Invalid WAV file: byte rate above 4,294,967,295"},
        {"unreadable", with({folder / "absent.wav"}, none), "Invalid WAV file: absent.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WAVMerger::merge(c.request);
            ADD_FAILURE() << "no error";
        } catch (const MergeError& error) {
            EXPECT_EQ(error.what(), c.text);
        }
        EXPECT_EQ(testing::readBytes(out), Bytes{7});
    }

    // A data chunk that claims more than the file holds is a read failure, not silence.
    Bytes lying = testing::riff({testing::chunk("fmt ", testing::fmtBody(1, 1, 48000, 16)),
                                 testing::chunk("data", Bytes(4), 4000)});
    const auto liar = write("liar.wav", lying);
    try {
        WAVMerger::merge(request({liar}, out));
        ADD_FAILURE();
    } catch (const MergeError& error) {
        EXPECT_EQ(error.errorCase(), MergeError::Case::ioFailure);
        EXPECT_EQ(error.operation(), "read");
    }
    EXPECT_THROW(WAVMerger::extractChannels(liar, {1}, out, std::nullopt, nullptr), MergeError);
    EXPECT_EQ(testing::readBytes(out), Bytes{7});

    for (const std::int64_t channel : {0, 2}) {
        try {
            WAVMerger::extractChannels(a16, {channel}, out, std::nullopt, nullptr);
            ADD_FAILURE();
        } catch (const MergeError& error) {
            EXPECT_STREQ(error.what(), "Invalid WAV file: a16.wav");
        }
    }
    WAVMerger::extractChannels(a16, {1}, 0x4, out, std::nullopt);
    const Bytes masked = testing::readBytes(out);
    EXPECT_EQ(le(masked, 16, 4), 40u);
    EXPECT_EQ(le(masked, 40, 4), 0x4u);
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        leftovers += entry.path().extension() == ".partial";
    EXPECT_EQ(leftovers, 0u);
}

}  // namespace
}  // namespace mavrelund
