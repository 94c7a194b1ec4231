#include "core/audioprobe/AudioFileProbe.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/audioprobe/AudioFileHandle.hpp"
#include "core/audioprobe/tests/AudioHeaderImage.hpp"

namespace mavrelund {
namespace {

using namespace mavrelund::testing;

// The 80-bit extended rates of common sample rates.
const Bytes kRate44100 = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
const Bytes kRate48000 = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
const Bytes kRate96000 = {0x40, 0x0F, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
const Bytes kRate22050_5 = {0x40, 0x0D, 0xAC, 0x45, 0, 0, 0, 0, 0, 0};  // 22050 + 1/2
const Bytes kUMIDHeader = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05,
                           0x01, 0x01, 0x0F, 0x10, 0x13, 0x00, 0x00, 0x00};
const Bytes kHashA = {1, 2, 3, 4, 5, 6, 7, 8};
const Bytes kHashB = {9, 10, 11, 12, 13, 14, 15, 16};

// A handle that counts what it hands out and can be told to fail reads.
class CountingHandle final : public AudioFileHandle {
  public:
    explicit CountingHandle(const Bytes& bytes, bool failReads = false)
        : inner_(bytes), failReads_(failReads) {}
    std::optional<Bytes> read(std::size_t count) override {
        if (failReads_)
            return std::nullopt;
        auto bytes = inner_.read(count);
        largestRead = std::max(largestRead, count);
        delivered += bytes->size();
        return bytes;
    }
    bool seek(std::uint64_t offset) override { return inner_.seek(offset); }
    std::optional<std::uint64_t> seekToEnd() override { return inner_.seekToEnd(); }

    std::size_t delivered = 0;
    std::size_t largestRead = 0;

  private:
    MemoryAudioFileHandle inner_;
    bool failReads_;
};

AudioFileInfo probe(const Bytes& bytes, const std::string& name = "take.wav") {
    MemoryAudioFileHandle handle(bytes);
    return AudioFileProbe::readInfo(name, handle);
}

std::string failureOf(const Bytes& bytes) {
    try {
        probe(bytes);
    } catch (const AudioFileProbe::ProbeError& error) {
        EXPECT_EQ(error.errorCase(), AudioFileProbe::ProbeError::Case::invalidAudioFile);
        EXPECT_EQ(std::string(error.what()), "Invalid audio file: " + error.message());
        return error.message();
    }
    return "(no failure)";
}

Bytes rf64(std::uint64_t dataSize, std::initializer_list<Bytes> after) {
    const Bytes ds64 = chunk("ds64", cat({le(0, 8), le(dataSize, 8), le(0, 8), le(0, 4)}));
    Bytes out = file("RF64", "WAVE", {ds64});
    for (const Bytes& part : after)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(AudioFileProbe, RefusesWhatIsNoSupportedHeader) {
    const Bytes pcm = chunk("fmt ", pcmFormat(1, 2, 48000, 24));
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"empty file", {}, "File too small: 0 bytes"},
        {"eleven bytes", cat({text("RIFF"), le(4, 4), text("WAV")}), "File too small: 11 bytes"},
        {"ogg", cat({text("OggS"), repeat(0, 40)}), "Unknown audio format: OggS"},
        {"mp3 frame, not ASCII", cat({Bytes{0xFF, 0xFB, 0x90, 0x44}, repeat(0, 40)}),
         "Unknown audio format: "},
        {"lower-case magic", cat({text("riff"), repeat(0, 40)}), "Unknown audio format: riff"},
        {"rf64 of 27 bytes", cat({text("RF64"), repeat(0, 23)}), "RF64 too small"},
        {"rf64 with JUNK first", file("RF64", "WAVE", {chunk("JUNK", repeat(0, 28)), pcm}),
         "RF64 missing ds64 chunk"},
        {"ds64 under 16 bytes", file("RF64", "WAVE", {chunk("ds64", repeat(0, 8)), pcm}),
         "RF64 ds64 too small"},
        {"ds64 past the end",
         cat({text("RF64"), le(0, 4), text("WAVE"), chunkHeader("ds64", 28), repeat(0, 20)}),
         "RF64 ds64 too small"},
        {"no fmt", rf64(100, {chunk("data", repeat(0, 4))}), "RF64 missing fmt chunk"},
        {"fmt past the end", rf64(100, {chunkHeader("fmt ", 40), repeat(0, 30)}),
         "RF64 missing fmt chunk"},
        {"fmt too short for its fields", rf64(100, {chunk("fmt ", repeat(0, 2)), repeat(0, 30)}),
         "RF64 missing fmt chunk"},
        {"fmt only in the last 8 bytes", rf64(100, {chunk("JUNK", repeat(0, 2)), text("fmt ")}),
         "RF64 missing fmt chunk"},
        {"frames beyond a signed 64-bit count",
         rf64(0x8000000000000000ull, {chunk("fmt ", pcmFormat(1, 1, 48000, 8))}),
         "RF64 data size out of range"},
        {"aiff rate of 2^64",
         file("FORM", "AIFF",
              {chunkBE("COMM", commPayload(2, 10, 16, {0x40, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0}))}),
         "AIFF sample rate out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.bytes), c.message);
    }
}

TEST(AudioFileProbe, ReadErrorReadsAsCannotOpen) {
    CountingHandle handle(file("RIFF", "WAVE", {}), /*failReads=*/true);
    try {
        AudioFileProbe::readInfo("take.wav", handle);
        FAIL() << "no failure";
    } catch (const AudioFileProbe::ProbeError& error) {
        EXPECT_STREQ(error.what(), "Invalid audio file: Cannot open: take.wav");
    }
}

struct Facts {
    std::int64_t durationSamples;
    std::int64_t sampleRate;
    std::int64_t channels;
    std::int64_t bitDepth;
    std::optional<std::int64_t> waveFormatTag;
    std::optional<std::uint32_t> channelMask;
};

TEST(AudioFileProbe, ReadsFormatFacts) {
    // A data chunk header with the start of its audio behind it.
    const auto data = [](std::uint32_t size) {
        return cat({chunkHeader("data", size), repeat(0, 4)});
    };
    const Bytes data1764000 = data(1'764'000);
    struct Case {
        const char* name;
        Bytes bytes;
        Facts expected;
    } cases[] = {
        {"bare RIFF header",
         cat({text("RIFF"), le(4, 4), text("WAVE")}),
         {0, 48000, 1, 24, {}, {}}},
        {"16-bit stereo PCM",
         file("RIFF", "WAVE", {chunk("fmt ", pcmFormat(1, 2, 44100, 16)), data1764000}),
         {441'000, 44100, 2, 16, 1, {}}},
        {"extensible with mask",
         file("RIFF", "WAVE", {chunk("fmt ", extensibleFormat(6, 48000, 24, 0x3F)), data(1800)}),
         {100, 48000, 6, 24, 0xFFFE, 63}},
        {"extensible tag in an 18-byte fmt",
         file("RIFF", "WAVE", {chunk("fmt ", cat({pcmFormat(0xFFFE, 2, 48000, 16), le(0, 2)}))}),
         {0, 48000, 2, 16, 0xFFFE, {}}},
        {"12-bit counts one byte per sample",
         file("RIFF", "WAVE", {chunk("fmt ", pcmFormat(1, 1, 8000, 12)), data(10)}),
         {10, 8000, 1, 12, 1, {}}},
        {"20-bit counts two bytes per sample",
         file("RIFF", "WAVE", {chunk("fmt ", pcmFormat(1, 2, 8000, 20)), data(10)}),
         {2, 8000, 2, 20, 1, {}}},
        {"no fmt chunk keeps the start values",
         file("RIFF", "WAVE", {data(100)}),
         {33, 48000, 1, 24, {}, {}}},
        {"zero channels gives no frames",
         file("RIFF", "WAVE", {chunk("fmt ", pcmFormat(1, 0, 8000, 16)), data(10)}),
         {0, 8000, 0, 16, 1, {}}},
        {"odd chunk before fmt is padded",
         file("RIFF", "WAVE",
              {chunk("LIST", repeat(7, 3)), chunk("fmt ", pcmFormat(3, 1, 96000, 32)), data(40)}),
         {10, 96000, 1, 32, 3, {}}},
        {"later fmt replaces format and mask",
         file("RIFF", "WAVE",
              {chunk("fmt ", extensibleFormat(2, 48000, 24, 3)),
               chunk("fmt ", pcmFormat(1, 1, 44100, 16)), data(20)}),
         {10, 44100, 1, 16, 1, {}}},
        {"fmt whose size runs past the buffer is read",
         file("RIFF", "WAVE", {chunkHeader("fmt ", 0xFFFFFFF0u), pcmFormat(1, 2, 32000, 16)}),
         {0, 32000, 2, 16, 1, {}}},
        {"rf64 size from ds64 whatever data says",
         rf64(8'589'934'592ull,
              {chunk("fmt ", extensibleFormat(2, 48000, 24, 3)), chunkHeader("data", 0xFFFFFFFFu)}),
         {1'431'655'765, 48000, 2, 24, {}, {}}},
        {"rf64 finds fmt behind an odd chunk",
         rf64(600, {chunk("JUNK", repeat(0, 5)), chunk("fmt ", pcmFormat(1, 1, 44100, 16))}),
         {300, 44100, 1, 16, {}, {}}},
        {"aiff-c rate 44100",
         file("FORM", "AIFC",
              {chunkBE("FVER", be(0xA2805140u, 4)),
               chunkBE("COMM", cat({commPayload(2, 88200, 16, kRate44100), text("NONE"),
                                    Bytes{0x0E}, text("not compressed"), Bytes{0}})),
               chunkBE("SSND", repeat(0, 8))}),
         {88200, 44100, 2, 16, {}, {}}},
        {"aiff 48000",
         file("FORM", "AIFF", {chunkBE("COMM", commPayload(1, 5, 24, kRate48000))}),
         {5, 48000, 1, 24, {}, {}}},
        {"aiff 96000",
         file("FORM", "AIFF", {chunkBE("COMM", commPayload(1, 5, 24, kRate96000))}),
         {5, 96000, 1, 24, {}, {}}},
        {"aiff 22050.5 keeps the integer part",
         file("FORM", "AIFF", {chunkBE("COMM", commPayload(1, 5, 8, kRate22050_5))}),
         {5, 22050, 1, 8, {}, {}}},
        {"aiff zero exponent",
         file("FORM", "AIFF", {chunkBE("COMM", commPayload(1, 5, 8, repeat(0, 10)))}),
         {5, 0, 1, 8, {}, {}}},
        {"aiff tiny rate shifts by at most 63",
         file("FORM", "AIFF",
              {chunkBE("COMM", commPayload(1, 5, 8, {0x00, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}))}),
         {5, 1, 1, 8, {}, {}}},
        {"aiff rate with the unit exponent",
         file("FORM", "AIFF",
              {chunkBE("COMM", commPayload(1, 5, 8, {0x40, 0x3E, 0, 0, 0, 0, 0, 0, 0xBB, 0x80}))}),
         {5, 48000, 1, 8, {}, {}}},
        {"aiff without COMM keeps the start values",
         file("FORM", "AIFF", {chunkBE("SSND", repeat(0, 8))}),
         {0, 48000, 1, 24, {}, {}}},
        {"data header in the last 8 bytes is not read",
         file("RIFF", "WAVE", {chunk("fmt ", pcmFormat(1, 1, 8000, 8)), chunkHeader("data", 10)}),
         {0, 8000, 1, 8, 1, {}}},
        {"aiff COMM cut short is skipped",
         file("FORM", "AIFF", {chunkBE("COMM", repeat(1, 17))}),
         {0, 48000, 1, 24, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioFileInfo info = probe(c.bytes);
        EXPECT_EQ(info.filename, "take.wav");
        EXPECT_EQ(info.durationSamples, c.expected.durationSamples);
        EXPECT_EQ(info.sampleRate, c.expected.sampleRate);
        EXPECT_EQ(info.channels, c.expected.channels);
        EXPECT_EQ(info.bitDepth, c.expected.bitDepth);
        EXPECT_EQ(info.waveFormatTag, c.expected.waveFormatTag);
        EXPECT_EQ(info.channelMask, c.expected.channelMask);
        EXPECT_FALSE(info.fileUUID);
        EXPECT_FALSE(info.hash1);
    }
}

TEST(AudioFileProbe, ReadsIdentityAndTimeReferenceOnlyWhereTheFamilyCarriesThem) {
    const Bytes umid = cat({kUMIDHeader, kHashA, kHashB});
    const Bytes bext = chunk("bext", bextPayload(602, 186'593'024, umid));
    const Bytes fmt = chunk("fmt ", pcmFormat(1, 2, 48000, 24));

    const AudioFileInfo wave =
        probe(file("RIFF", "WAVE", {bext, fmt, chunk("data", repeat(0, 12))}));
    EXPECT_EQ(wave.hash1, kHashA);
    EXPECT_EQ(wave.hash2, kHashB);
    EXPECT_EQ(wave.diskUMIDHeader, kUMIDHeader);
    EXPECT_EQ(wave.bwfTimeReferenceSamples, 186'593'024u);
    EXPECT_EQ(wave.durationSamples, 2);

    const AudioFileInfo bw64 = [&] {
        Bytes bytes = rf64(12, {bext, fmt, chunk("data", repeat(0, 12))});
        bytes[0] = 'B', bytes[1] = 'W';
        return probe(bytes);
    }();
    EXPECT_EQ(bw64.hash1, kHashA);
    EXPECT_EQ(bw64.bwfTimeReferenceSamples, 186'593'024u);
    EXPECT_EQ(bw64.waveFormatTag, std::nullopt);

    // The identity walk reads sizes little-endian even in an AIFF header: a leading "umid"
    // chunk is found (its payload cut at the end of the buffer), but nothing behind "COMM".
    const AudioFileInfo aiff =
        probe(file("FORM", "AIFF",
                   {chunkBE("umid", umid), chunkBE("COMM", commPayload(1, 5, 16, kRate48000))}));
    const AudioFileInfo aiffLate =
        probe(file("FORM", "AIFF",
                   {chunkBE("COMM", commPayload(1, 5, 16, kRate48000)), chunkBE("umid", umid)}));
    EXPECT_EQ(aiffLate.hash1, std::nullopt);
    EXPECT_EQ(aiff.sampleRate, 48000);
    EXPECT_EQ(aiff.hash1, kHashA);
    EXPECT_EQ(aiff.bwfTimeReferenceSamples, std::nullopt);
    EXPECT_EQ(aiff.waveFormatTag, std::nullopt);
}

TEST(AudioFileProbe, ReadsOnlyUpToTheSoundDataHeader) {
    // data right behind fmt: the first 64 KiB suffice for the header. A file without an
    // identity in its header is then searched once more, at most its last 4 MiB, for chunks
    // behind the data.
    Bytes small = file("RIFF", "WAVE",
                       {chunk("fmt ", pcmFormat(1, 2, 48000, 16)), chunkHeader("data", 400'000)});
    small.resize(small.size() + 400'000);
    {
        CountingHandle handle(small);
        EXPECT_EQ(AudioFileProbe::readInfo("a.wav", handle).durationSamples, 100'000);
        EXPECT_EQ(handle.delivered, 12u + 65'536u + small.size());
    }
    // data behind 300 KiB of JUNK: the buffer grows to 1 MiB.
    Bytes deep = file("RIFF", "WAVE",
                      {chunk("fmt ", pcmFormat(1, 1, 48000, 16)), chunk("JUNK", repeat(0, 300'000)),
                       chunkHeader("data", 20)});
    deep.resize(2'000'000);
    {
        CountingHandle handle(deep);
        EXPECT_EQ(AudioFileProbe::readInfo("a.wav", handle).durationSamples, 10);
        EXPECT_EQ(handle.delivered, 12u + 1'048'576u + deep.size());
    }
}

TEST(AudioFileProbe, HeaderBeyondSixteenMiBIsNotSeen) {
    // A long run of chunks before "fmt " and "data": the buffer stops at 16 MiB, so the
    // format chunk behind it is never read and the start values stand.
    Bytes bytes = file("RIFF", "WAVE", {chunk("JUNK", repeat(0, 17'000'000))});
    const Bytes tail = cat({chunk("fmt ", pcmFormat(1, 2, 44100, 16)), chunkHeader("data", 4)});
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    CountingHandle handle(bytes);
    const AudioFileInfo info = AudioFileProbe::readInfo("long.wav", handle);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.waveFormatTag, std::nullopt);
    // 12 bytes of magic, 16 MiB of header and the 4 MiB tail looked at for an identity.
    EXPECT_EQ(handle.delivered, 12u + 16'777'216u + 4'194'304u);
    EXPECT_LE(handle.largestRead, 16'777'216u);
}

TEST(AudioFileProbe, HostileChunkChainsEndQuickly) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zero-size chunks to the end",
         cat({text("RIFF"), le(0, 4), text("WAVE"), repeat(0, 200'000)})},
        {"zero-size chunks in RF64", cat({text("RF64"), le(0, 4), text("WAVE"),
                                          chunk("ds64", repeat(0, 28)), repeat(0, 9'000)})},
        {"zero-size chunks in AIFF",
         cat({text("FORM"), le(0, 4), text("AIFF"), repeat(0, 70'000)})},
        {"largest size everywhere",
         cat({text("RIFF"), le(0xFFFFFFFF, 4), text("WAVE"), chunkHeader("fmt ", 0xFFFFFFFF),
              chunkHeader("bext", 0xFFFFFFFF)})},
        {"65535 channels of 65535 bits",
         file("RIFF", "WAVE",
              {chunk("fmt ", pcmFormat(1, 0xFFFF, 0xFFFFFFFF, 0xFFFF)),
               chunkHeader("data", 0xFFFFFFFF)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingHandle handle(c.bytes);
        try {
            AudioFileProbe::readInfo("x.wav", handle);
        } catch (const AudioFileProbe::ProbeError&) {
        }
        // The first 12 bytes are read twice and the file (at most its last 4 MiB) once more
        // in the search for an identity behind the data; nothing beyond the file.
        EXPECT_LE(handle.delivered, 2 * c.bytes.size() + 12);
    }
}

// A WAVE file of `total` bytes whose "bext" and "umid" chunks come after the audio data.
Bytes waveWithTrailingMetadata(std::size_t total, const Bytes& trailer) {
    const std::size_t audio = total - 12 - 24 - 8 - trailer.size();
    Bytes bytes = file("RIFF", "WAVE",
                       {chunk("fmt ", pcmFormat(1, 2, 48000, 16)),
                        chunkHeader("data", static_cast<std::uint32_t>(audio))});
    bytes.resize(bytes.size() + audio, 0x11);
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}

TEST(AudioFileProbe, LargeFileTakesIdentityAndTimeReferenceFromItsTail) {
    const Bytes umid = cat({kUMIDHeader, kHashA, kHashB});
    const Bytes trailer = cat({chunk("bext", bextPayload(602, 186'593'024, umid))});
    const Bytes bytes = waveWithTrailingMetadata(5'000'000, trailer);
    const AudioFileInfo info = probe(bytes);
    EXPECT_EQ(info.hash1, kHashA);
    EXPECT_EQ(info.hash2, kHashB);
    EXPECT_EQ(info.diskUMIDHeader, kUMIDHeader);
    EXPECT_EQ(info.bwfTimeReferenceSamples, 186'593'024u);
    EXPECT_EQ(info.durationSamples, static_cast<std::int64_t>((5'000'000 - 44 - 610) / 4));
}

TEST(AudioFileProbe, TailIdentityReplacesTheWholeHeaderIdentity) {
    // The header has a "umid" identity but no time reference, so the tail is read; its
    // bext identity replaces all three values, header ones included.
    const Bytes headerUMID =
        cat({Bytes{0x06, 0x0E, 0x2B, 0x34}, repeat(0x21, 12), repeat(0x22, 8)});
    const Bytes tailUMID = cat({kUMIDHeader, kHashB, kHashA});
    Bytes bytes = file("RIFF", "WAVE",
                       {chunk("umid", headerUMID), chunk("fmt ", pcmFormat(1, 2, 48000, 16)),
                        chunkHeader("data", 4'500'000)});
    bytes.resize(bytes.size() + 4'500'000, 0);
    const Bytes bext = chunk("bext", bextPayload(602, 99, tailUMID));
    bytes.insert(bytes.end(), bext.begin(), bext.end());
    const AudioFileInfo info = probe(bytes);
    EXPECT_EQ(info.hash1, kHashB);
    EXPECT_EQ(info.hash2, kHashA);
    EXPECT_EQ(info.diskUMIDHeader, kUMIDHeader);
    EXPECT_EQ(info.bwfTimeReferenceSamples, 99u);

    // A tail without an identity keeps the header's and adds only the time reference.
    Bytes zeroUMID = bytes;
    std::fill(zeroUMID.end() - 602 + 348, zeroUMID.end() - 602 + 412, 0);
    const AudioFileInfo kept = probe(zeroUMID);
    EXPECT_EQ(kept.hash1, repeat(0x22, 8));
    EXPECT_EQ(kept.hash2, std::nullopt);
    EXPECT_EQ(kept.bwfTimeReferenceSamples, 99u);
}

TEST(AudioFileProbe, SmallFileFindsItsIdentityBehindTheData) {
    // Pro Tools writes its "umid" chunk behind the audio data, some field recorders their
    // "bext": small files are searched there as well as large ones.
    const Bytes umid = cat({kUMIDHeader, kHashA, kHashB});
    const Bytes proToolsUMID =
        cat({Bytes{0x06, 0x0E, 0x2B, 0x34}, repeat(0x21, 12), kHashA, kHashB});
    for (const std::size_t total :
         {std::size_t{4'194'320}, std::size_t{70'000}, std::size_t{2'000}}) {
        SCOPED_TRACE(total);
        const AudioFileInfo withBext =
            probe(waveWithTrailingMetadata(total, chunk("bext", bextPayload(602, 5, umid))));
        EXPECT_EQ(withBext.hash1, kHashA);
        EXPECT_EQ(withBext.hash2, kHashB);
        EXPECT_EQ(withBext.bwfTimeReferenceSamples, 5u);
        const AudioFileInfo withUMID =
            probe(waveWithTrailingMetadata(total, chunk("umid", proToolsUMID)));
        EXPECT_EQ(withUMID.hash1, kHashA);
        EXPECT_FALSE(withUMID.bwfTimeReferenceSamples);
    }
}

// Files on disk, for the cache.
class AudioFileProbeCache : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mavrelund-probe-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        AudioFileProbe::clearCache();
    }
    void TearDown() override {
        AudioFileProbe::clearCache();
        std::filesystem::remove_all(dir_);
    }
    static void write(const std::filesystem::path& path, std::uint32_t rate) {
        const Bytes bytes =
            file("RIFF", "WAVE",
                 {chunk("fmt ", pcmFormat(1, 1, rate, 16)), chunk("data", repeat(0, 8))});
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(AudioFileProbeCache, AnswersFromTheCacheUntilInvalidated) {
    const auto path = dir_ / "take.wav";
    write(path, 44100);
    EXPECT_EQ(AudioFileProbe::info(path).sampleRate, 44100);
    write(path, 96000);
    EXPECT_EQ(AudioFileProbe::info(path).sampleRate, 44100) << "the cache has no staleness";
    // Another text for the same file is another entry.
    EXPECT_EQ(AudioFileProbe::info(dir_ / "." / "take.wav").sampleRate, 96000);
    AudioFileProbe::invalidate(path);
    EXPECT_EQ(AudioFileProbe::info(path).sampleRate, 96000);
    write(path, 22050);
    AudioFileProbe::clearCache();
    EXPECT_EQ(AudioFileProbe::info(path).sampleRate, 22050);
    EXPECT_EQ(AudioFileProbe::info(path).filename, "take.wav");
}

TEST_F(AudioFileProbeCache, FailuresAreNotCached) {
    const auto path = dir_ / "later.wav";
    try {
        AudioFileProbe::info(path);
        FAIL() << "no failure";
    } catch (const AudioFileProbe::ProbeError& error) {
        EXPECT_STREQ(error.what(), "Invalid audio file: Cannot open: later.wav");
    }
    write(path, 32000);
    EXPECT_EQ(AudioFileProbe::info(path).sampleRate, 32000);
}

TEST_F(AudioFileProbeCache, RefusesWhatIsNoRegularFile) {
    std::filesystem::create_directory(dir_ / "folder.wav");
    const auto fifo = dir_ / "pipe.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& path : {dir_ / "folder.wav", fifo}) {
        SCOPED_TRACE(path.string());
        try {
            AudioFileProbe::info(path);
            ADD_FAILURE() << "no failure";
        } catch (const AudioFileProbe::ProbeError& error) {
            EXPECT_EQ(error.message(), "Cannot open: " + path.filename().string());
        }
    }
}

TEST_F(AudioFileProbeCache, FollowsASymbolicLinkToTheFile) {
    write(dir_ / "real.wav", 88200);
    std::filesystem::create_symlink(dir_ / "real.wav", dir_ / "link.wav");
    const AudioFileInfo info = AudioFileProbe::info(dir_ / "link.wav");
    EXPECT_EQ(info.sampleRate, 88200);
    EXPECT_EQ(info.filename, "link.wav");
}

TEST_F(AudioFileProbeCache, ManyThreadsGetEqualRecords) {
    const auto path = dir_ / "shared.wav";
    write(path, 176400);
    std::vector<std::int64_t> rates(16);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int k = 0; k < 50; ++k) {
                if (k % 10 == 0)
                    AudioFileProbe::invalidate(path);
                rates[i] = AudioFileProbe::info(path).sampleRate;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto rate : rates)
        EXPECT_EQ(rate, 176400);
}

}  // namespace
}  // namespace mavrelund
