#include "core/relink/AudioFileInstanceID.hpp"

#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

std::string le32(std::uint32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    return out;
}

std::string be32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    return out;
}

std::string riffChunk(const std::string& id, const std::string& data) {
    std::string out = id + le32(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() % 2)
        out.push_back('\0');
    return out;
}

std::string aiffChunk(const std::string& id, const std::string& data) {
    std::string out = id + be32(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() % 2)
        out.push_back('\0');
    return out;
}

std::string wave(const std::string& chunks, const std::string& signature = "RIFF") {
    return signature + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

std::string aiff(const std::string& chunks) {
    return "FORM" + be32(static_cast<std::uint32_t>(chunks.size() + 4)) + "AIFF" + chunks;
}

const std::string materialA = "\x11\x22\x33\x44\x55\x66\x77\x88";
const std::string materialB = "\xA1\xB2\xC3\xD4\xE5\xF6\x07\x18";
const std::string zeros8(8, '\0');
const std::string labelPrefix = "\x06\x0A\x2B\x34";

// A SMPTE UMID: the label prefix, 12 more header bytes, then `material` at 16..23.
std::string smpteUMID(const std::string& material, const std::string& prefix = labelPrefix) {
    return prefix + std::string(12, '\x01') + material + std::string(8, '\x02');
}

// An asterisk-marked identity: byte 7 is "*" and bytes 8..15 the identity.
std::string markedUMID(const std::string& identity) {
    return std::string(7, '\x03') + "*" + identity + std::string(16, '\x04');
}

std::string bext(std::size_t size, const std::string& umid) {
    std::string data(size, '\0');
    if (size >= 348 + umid.size())
        data.replace(348, umid.size(), umid);
    return riffChunk("bext", data);
}

std::string regn(const std::string& identity) {
    return riffChunk("regn", std::string(11, '\x05') + "*" + identity + std::string(4, '\x06'));
}

const std::string fmt = riffChunk("fmt ", std::string(16, '\x01'));
const std::string data = riffChunk("data", std::string(6, '\0'));

TEST(AudioFileInstanceID, ReadsTheIdentityChunks) {
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"broadcast extension UMID", wave(fmt + bext(602, smpteUMID(materialA)) + data),
         "1122334455667788"},
        {"a marked umid chunk wins over bext, after it",
         wave(fmt + bext(602, smpteUMID(materialA)) + riffChunk("umid", markedUMID(materialB)) +
              data),
         "a1b2c3d4e5f60718"},
        {"a marked umid chunk wins over bext, before it",
         wave(riffChunk("umid", markedUMID(materialB)) + bext(602, smpteUMID(materialA)) + data),
         "a1b2c3d4e5f60718"},
        {"a regn identity is primary",
         wave(bext(602, smpteUMID(materialA)) + regn(materialB) + data), "a1b2c3d4e5f60718"},
        {"the first primary identity stays", wave(regn(materialB) + regn(materialA)),
         "a1b2c3d4e5f60718"},
        {"bext below 380 bytes is not read", wave(fmt + bext(379, "") + data), std::nullopt},
        {"bext of exactly 380 bytes is read", wave(bext(380, smpteUMID(materialA))),
         "1122334455667788"},
        {"zero identities are none, and the walk goes on",
         wave(riffChunk("umid", markedUMID(zeros8)) + bext(602, smpteUMID(zeros8)) +
              bext(602, smpteUMID(materialA))),
         "1122334455667788"},
        {"odd chunk sizes are padded",
         wave(riffChunk("junk", "abc") + riffChunk("umid", smpteUMID(materialB))),
         "a1b2c3d4e5f60718"},
        {"RF64 is read like RIFF", wave(riffChunk("umid", smpteUMID(materialA)), "RF64"),
         "1122334455667788"},
        {"a chunk that runs past the end ends the walk",
         wave(riffChunk("umid", smpteUMID(materialA)) + "LIST" + le32(0xFFFFFFFF)),
         "1122334455667788"},
        {"a short umid chunk is not read",
         wave(riffChunk("umid", markedUMID(materialA).substr(0, 15))), std::nullopt},
        {"AIFF umid with the label prefix",
         aiff(aiffChunk("COMM", std::string(18, '\x01')) + aiffChunk("umid", smpteUMID(materialA))),
         "1122334455667788"},
        {"AIFF takes zero material too", aiff(aiffChunk("umid", smpteUMID(zeros8))),
         "0000000000000000"},
        {"AIFF reads only the first umid chunk",
         aiff(aiffChunk("umid", smpteUMID(materialB, "\x06\x0E\x2B\x34")) +
              aiffChunk("umid", smpteUMID(materialA))),
         std::nullopt},
        {"AIFF chunk of size 0xFFFFFFFF", aiff("SSND" + be32(0xFFFFFFFF) + "abcd"), std::nullopt},
        {"eleven bytes", std::string("RIFF\0\0\0\0WAV", 11), std::nullopt},
        {"another signature", "OggS" + std::string(40, '\0'), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        writeFile(folder / "file.wav", c.content);
        EXPECT_EQ(AudioFileInstanceID::read(folder / "file.wav"), c.expected);
    }
}

TEST(AudioFileInstanceID, OnlyRegularFilesAreRead) {
    TemporaryFolder folder;
    writeFile(folder / "real.wav", wave(riffChunk("umid", smpteUMID(materialA))));
    fs::create_symlink(folder / "real.wav", folder / "link.wav");
    fs::create_directory(folder / "folder.wav");
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    EXPECT_EQ(AudioFileInstanceID::read(folder / "real.wav"), "1122334455667788");
    for (const char* name : {"link.wav", "folder.wav", "pipe.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AudioFileInstanceID::read(folder / name), std::nullopt);
    }
}

}  // namespace
}  // namespace mavrelund
