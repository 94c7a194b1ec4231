#include "core/files/PlatformFileIO.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <optional>
#include <thread>

namespace mavrelund {
namespace {

using testing::bytesOf;
using testing::patterned;
using testing::readFile;
using testing::TemporaryFolder;
using testing::textOf;
using testing::writeFile;

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Raw DEFLATE (no header, no checksum), as archives store their members.
Bytes deflateRaw(const std::string& text, int level = Z_BEST_COMPRESSION) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&stream, text.size()) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The zlib-wrapped form of the same data: a header and a checksum around the stream.
Bytes deflateZlib(const std::string& text) {
    uLongf size = compressBound(text.size());
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()),
              Z_OK);
    out.resize(size);
    return out;
}

// ---- readAll ----

TEST(PlatformFileIOTest, ReadAllReturnsEveryByte) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"text", "take.wav"},
        {"zero bytes inside", std::string("a\0b\0\0c", 6)},
        {"larger than one stdio buffer", patterned(3 * 1048576 + 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        writeFile(path, c.content);
        EXPECT_EQ(textOf(PlatformFileIO::readAll(path)), c.content);
    }
}

TEST(PlatformFileIOTest, ReadAllFailsWithTheReadTextOnWhatIsNoReadableFile) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "folder");
    testing::makeFifo(folder / "pipe");  // must fail at once, not wait for a writer
    std::filesystem::create_symlink("missing", folder / "dangling");
    for (const char* name : {"missing", "folder", "pipe", "dangling"}) {
        SCOPED_TRACE(name);
        const auto path = folder / name;
        try {
            PlatformFileIO::readAll(path);
            ADD_FAILURE() << "no failure";
        } catch (const PlatformFileIO::Failure& failure) {
            EXPECT_EQ(failure.kind(), PlatformFileIO::Failure::Kind::read);
            EXPECT_EQ(failure.path(), path.string());
            EXPECT_EQ(std::string(failure.what()), "Could not read file: " + path.string());
        }
    }
}

// ---- writeAtomically ----

TEST(PlatformFileIOTest, WriteAtomicallyLeavesExactlyTheNewBytes) {
    struct Case {
        const char* name;
        std::optional<std::string> existing;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty bytes, no destination", std::nullopt, ""},
        {"bytes, no destination", std::nullopt, "new"},
        {"shorter bytes over a longer file", std::string(100000, 'o'), "new"},
        {"empty bytes over a file", "old", ""},
        {"large bytes over a file", "old", patterned(2 * 1048576 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto destination = folder / "take.wav";
        if (c.existing)
            writeFile(destination, *c.existing);
        PlatformFileIO::writeAtomically(bytesOf(c.bytes), destination);
        EXPECT_EQ(readFile(destination), c.bytes);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"take.wav"}) << "staging left";
    }
}

TEST(PlatformFileIOTest, WriteAtomicallyCreatesMissingAncestors) {
    TemporaryFolder folder;
    const auto destination = folder.path() / "a" / "b" / "c" / "session.json";
    PlatformFileIO::writeAtomically(bytesOf("{}"), destination);
    EXPECT_EQ(readFile(destination), "{}");
    EXPECT_EQ(namesIn(folder.path() / "a" / "b" / "c"), std::vector<std::string>{"session.json"});
}

TEST(PlatformFileIOTest, WriteAtomicallyGivesFreshPermissionsNotTheReplacedFilesOnes) {
    TemporaryFolder folder;
    const auto destination = folder / "take.wav";
    writeFile(destination, "old");
    ::chmod(destination.c_str(), 0700);
    const mode_t previous = ::umask(022);
    PlatformFileIO::writeAtomically(bytesOf("new"), destination);
    ::umask(previous);
    EXPECT_EQ(testing::modeOf(destination), 0644u);
}

TEST(PlatformFileIOTest, WriteAtomicallyNeverShowsAReaderAPartialFile) {
    TemporaryFolder folder;
    const auto destination = folder / "state.bin";
    const std::string small(65536, 'a');
    const std::string large(3 * 65536, 'b');
    PlatformFileIO::writeAtomically(bytesOf(small), destination);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::string seen = textOf(PlatformFileIO::readAll(destination));
            if (seen != small && seen != large)
                ++torn;
        }
    });
    for (int i = 0; i < 300; ++i) {
        PlatformFileIO::writeAtomically(bytesOf(i % 2 == 0 ? large : small), destination);
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST(PlatformFileIOTest, WriteAtomicallyIntoAFileAsParentFailsBeforeWriting) {
    TemporaryFolder folder;
    const auto blocker = folder / "Audio";
    writeFile(blocker, "a file, not a folder");
    EXPECT_THROW(PlatformFileIO::writeAtomically(bytesOf("new"), blocker / "take.wav"),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Audio"});
}

TEST(PlatformFileIOTest, WriteAtomicallyOntoAFolderFailsToPublishAndKeepsTheFolder) {
    TemporaryFolder folder;
    const auto destination = folder / "take.wav";
    std::filesystem::create_directory(destination);
    writeFile(destination / "inside", "kept");
    try {
        PlatformFileIO::writeAtomically(bytesOf("new"), destination);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformAtomicReplace::Failure& failure) {
        EXPECT_EQ(failure.kind(), PlatformAtomicReplace::Failure::Kind::replaceFailed);
        EXPECT_EQ(failure.destination(), destination.string());
        const std::string stagingPrefix = (folder / ".take.wav.").string();
        EXPECT_EQ(failure.source().rfind(stagingPrefix, 0), 0u) << failure.source();
        EXPECT_TRUE(failure.source().ends_with(".partial"));
        EXPECT_EQ(failure.errorNumber(), EISDIR);
        EXPECT_EQ(std::string(failure.what()), "Could not publish " + failure.source() + " as " +
                                                   destination.string() + " (error 21).");
    }
    EXPECT_EQ(readFile(destination / "inside"), "kept");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"take.wav"}) << "staging left";
}

TEST(PlatformFileIOTest, WriteAtomicallyIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    TemporaryFolder folder;
    const auto locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const auto destination = locked / "take.wav";
    writeFile(destination, "old");
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    ::chmod(destination.c_str(), 0644);

    // 0: the expected failure; anything else names what went wrong.
    const int outcome = testing::runWithoutPrivileges([&] {
        try {
            PlatformFileIO::writeAtomically(bytesOf("new"), destination);
            return 1;
        } catch (const PlatformFileIO::Failure& failure) {
            const std::string prefix = (locked / ".take.wav.").string();
            const bool staging = failure.path().rfind(prefix, 0) == 0 &&
                                 failure.path().size() == prefix.size() + 36 + 8 &&
                                 failure.path().ends_with(".partial");
            const bool text =
                std::string(failure.what()) == "Could not write file: " + failure.path();
            if (failure.kind() != PlatformFileIO::Failure::Kind::write)
                return 2;
            return staging && text ? 0 : 3;
        } catch (...) {
            return 4;
        }
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(destination), "old");
    EXPECT_EQ(namesIn(locked), std::vector<std::string>{"take.wav"});
}

// ---- canOpenForReading and open ----

TEST(PlatformFileIOTest, CanOpenForReadingAnswersWithoutWaitingOnAPipe) {
    TemporaryFolder folder;
    writeFile(folder / "file", "x");
    std::filesystem::create_directory(folder / "folder");
    testing::makeFifo(folder / "pipe");
    struct Case {
        const char* name;
        bool expected;
    };
    const Case cases[] = {{"file", true}, {"folder", true}, {"pipe", true}, {"missing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformFileIO::canOpenForReading(folder / c.name), c.expected);
    }
}

TEST(PlatformFileIOTest, OpenGivesAStreamInTheModeOrNone) {
    TemporaryFolder folder;
    EXPECT_EQ(PlatformFileIO::open(folder / "missing", "rb"), nullptr);
    {
        const PlatformFileIO::Stream out = PlatformFileIO::open(folder / "made", "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("written", out.get());
    }
    EXPECT_EQ(readFile(folder / "made"), "written");
    const PlatformFileIO::Stream in = PlatformFileIO::open(folder / "made", "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(std::fgetc(in.get()), 'w');
}

// ---- inflateRawDeflate ----

TEST(PlatformFileIOTest, InflateRawDeflateReturnsTheWholeStreamOrNone) {
    const std::string text = "RIFF take.wav take.wav take.wav and more take.wav";
    const std::string zeros(1048576, '\0');  // inflates far beyond 4 x input + 4096
    const std::string random = patterned(20000);
    const Bytes zerosStream = deflateRaw(zeros);
    Bytes truncated = deflateRaw(random);
    truncated.resize(truncated.size() - 10);
    Bytes corrupt = deflateRaw(text);
    corrupt[0] = 0xFF;  // reserved block type 3

    struct Case {
        const char* name;
        Bytes input;
        std::int64_t sizeHint;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"small text, no hint", deflateRaw(text), 0, text},
        {"stored block", deflateRaw(text, 0), 0, text},
        {"incompressible data", deflateRaw(random), 0, random},
        {"negative hint counts as none", deflateRaw(text), -5, text},
        {"large output within the hint", zerosStream, 8388608, zeros},
        {"output exactly at the hint", zerosStream, static_cast<std::int64_t>(zeros.size()), zeros},
        {"output one byte over the hint", zerosStream, static_cast<std::int64_t>(zeros.size()) - 1,
         std::nullopt},
        {"output over the default capacity", zerosStream, 0, std::nullopt},
        {"truncated stream", truncated, 0, std::nullopt},
        {"corrupt stream", corrupt, 0, std::nullopt},
        {"zlib-wrapped stream is not raw", deflateZlib(text), 0, std::nullopt},
        {"empty input", Bytes{}, 1024, std::nullopt},
        {"stream of nothing", deflateRaw(""), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> result = PlatformFileIO::inflateRawDeflate(c.input, c.sizeHint);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(result->size(), c.expected->size());
            EXPECT_TRUE(textOf(*result) == *c.expected);
        }
    }
}

TEST(PlatformFileIOTest, InflateRawDeflateWithAHugeHintAllocatesOnlyWhatArrives) {
    const std::string text = "a short member";
    const auto result = PlatformFileIO::inflateRawDeflate(deflateRaw(text), INT64_MAX);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(textOf(*result), text);
}

}  // namespace
}  // namespace mavrelund
