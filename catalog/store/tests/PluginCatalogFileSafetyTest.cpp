#include "catalog/store/PluginCatalogFileSafety.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogFileSafetyDetail.hpp"
#include "catalog/store/PluginCatalogRollbackHead.hpp"
#include "core/files/tests/FileTestSupport.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using Code = PluginCatalogErrorCode;
using mavrelund::testing::bytesOf;
using mavrelund::testing::readFile;
using mavrelund::testing::TemporaryFolder;
using mavrelund::testing::textOf;
using mavrelund::testing::writeFile;

PluginCatalogFailure failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PluginCatalogFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return PluginCatalogFailure(Code::catalogUnavailable, "no failure");
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(PluginCatalogFileSafety, BoundedReadOfOrdinaryFiles) {
    TemporaryFolder folder;
    writeFile(folder / "object", "0123456789");
    writeFile(folder / "empty", "");
    EXPECT_EQ(textOf(PluginCatalogFileSafety::readBoundedRegularFile(folder / "object", 10)),
              "0123456789");
    EXPECT_EQ(PluginCatalogFileSafety::readBoundedRegularFile(folder / "empty", 10), Bytes{});
    EXPECT_EQ(PluginCatalogFileSafety::readBoundedRegularFile(folder / "empty", 0), Bytes{});
}

TEST(PluginCatalogFileSafety, BoundedReadRefusals) {
    TemporaryFolder folder;
    writeFile(folder / "object", "0123456789");
    fs::create_symlink(folder / "object", folder / "link");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        fs::path path;
        std::int64_t maxBytes;
        PluginCatalogFailure expected;
    };
    const std::vector<Case> cases = {
        {"symbolic link", folder / "link", 100,
         PluginCatalogFailure(Code::cacheWriteFailed, "open cache")},
        {"missing file", folder / "missing", 100,
         PluginCatalogFailure(Code::cacheWriteFailed, "open cache")},
        {"directory", folder / "folder", 100, PluginCatalogFailure(Code::catalogTooLarge)},
        // Without a writer, a blocking open of the FIFO would never return.
        {"FIFO", folder / "fifo", 100, PluginCatalogFailure(Code::catalogTooLarge)},
        {"one byte over the bound", folder / "object", 9,
         PluginCatalogFailure(Code::catalogTooLarge)},
        {"negative bound", folder / "object", -1, PluginCatalogFailure(Code::catalogTooLarge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            failureOf([&] { PluginCatalogFileSafety::readBoundedRegularFile(c.path, c.maxBytes); }),
            c.expected);
    }
}

TEST(PluginCatalogFileSafety, FileChangingBetweenTheExaminations) {
    TemporaryFolder folder;
    writeFile(folder / "object", "0123456789");
    writeFile(folder / "other", "abcdefghij");
    const PluginCatalogFailure changed(Code::cacheWriteFailed, "cache changed");

    // Another file of the same size takes the open file's place.
    EXPECT_EQ(failureOf([&] {
                  PluginCatalogFileSafety::detail::readBoundedRegularFile(
                      folder / "object", 100, [&](int descriptor) {
                          const int other = ::open((folder / "other").c_str(), O_RDONLY);
                          ASSERT_GE(other, 0);
                          ASSERT_EQ(::dup2(other, descriptor), descriptor);
                          ::close(other);
                      });
              }),
              changed);
    // The file grows.
    EXPECT_EQ(failureOf([&] {
                  PluginCatalogFileSafety::detail::readBoundedRegularFile(
                      folder / "object", 100,
                      [&](int) { writeFile(folder / "object", "0123456789+"); });
              }),
              changed);
    // Nothing happens: the bytes are read.
    EXPECT_EQ(textOf(PluginCatalogFileSafety::detail::readBoundedRegularFile(folder / "other", 100,
                                                                             [](int) {})),
              "abcdefghij");
}

TEST(PluginCatalogFileSafety, ReadAllStopsAtTheEndOfTheFile) {
    TemporaryFolder folder;
    writeFile(folder / "object", "0123456789");
    const int descriptor = ::open((folder / "object").c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::lseek(descriptor, 4, SEEK_SET), 4);
    Bytes buffer(10);
    EXPECT_EQ(PluginCatalogFileSafety::readAll(descriptor, buffer), 6u);
    EXPECT_EQ(textOf(Bytes(buffer.begin(), buffer.begin() + 6)), "456789");
    ::close(descriptor);
    EXPECT_EQ(PluginCatalogFileSafety::readAll(-1, buffer), 0u);
}

// A handler that does nothing, installed without SA_RESTART so that a blocked read or write
// returns EINTR when the signal arrives.
class InterruptingSignal {
  public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGUSR1, &action, &previous_);
    }
    ~InterruptingSignal() { ::sigaction(SIGUSR1, &previous_, nullptr); }

  private:
    struct sigaction previous_ {};
};

TEST(PluginCatalogFileSafety, ReadAllRepeatsAReadInterruptedByASignal) {
    InterruptingSignal signal;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(::write(pipeEnds[1], "abcd", 4), 4);
        ::close(pipeEnds[1]);
    });
    Bytes buffer(4);
    const std::size_t got = PluginCatalogFileSafety::readAll(pipeEnds[0], buffer);
    writer.join();
    ::close(pipeEnds[0]);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(textOf(buffer), "abcd");
}

TEST(PluginCatalogFileSafety, StageWriteRepeatsAWriteInterruptedByASignal) {
    InterruptingSignal signal;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The pipe is full before the write starts, so that the write blocks before it has put a
    // single byte and the signal makes it fail with EINTR rather than return a partial count.
    const int flags = ::fcntl(pipeEnds[1], F_GETFL);
    ASSERT_EQ(::fcntl(pipeEnds[1], F_SETFL, flags | O_NONBLOCK), 0);
    std::size_t prefilled = 0;
    const std::vector<char> filler(4096, 'f');
    for (;;) {
        const ssize_t put = ::write(pipeEnds[1], filler.data(), filler.size());
        if (put <= 0)
            break;
        prefilled += static_cast<std::size_t>(put);
    }
    ASSERT_EQ(::fcntl(pipeEnds[1], F_SETFL, flags), 0);
    const Bytes bytes(1 << 20, 0x5A);
    const pthread_t writer = ::pthread_self();
    std::atomic<std::size_t> drained{0};
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(writer, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<char> chunk(65536);
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], chunk.data(), chunk.size());
            if (got <= 0)
                break;
            drained += static_cast<std::size_t>(got);
        }
    });
    const bool complete = PluginCatalogFileSafety::detail::writeAll(pipeEnds[1], bytes);
    ::close(pipeEnds[1]);
    reader.join();
    ::close(pipeEnds[0]);
    EXPECT_TRUE(complete);
    EXPECT_EQ(drained.load(), prefilled + bytes.size());
}

TEST(PluginCatalogRollbackHead, WritesAPrivateRegularFile) {
    TemporaryFolder folder;
    const fs::path heads = folder / "heads";
    ASSERT_EQ(::mkdir(heads.c_str(), 0700), 0);
    const fs::path target = heads / "authenticated-head.json";
    writeFile(target, "old and longer bytes");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    // A stage file left behind by a crash.
    writeFile(heads / ".authenticated-head.json.00000000-0000-4000-8000-000000000000.stage",
              "stale");

    PluginCatalogRollbackHead::write(bytesOf("{\"new\":1}"), target);
    EXPECT_EQ(readFile(target), "{\"new\":1}");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(namesIn(heads),
              (std::vector<std::string>{
                  ".authenticated-head.json.00000000-0000-4000-8000-000000000000.stage",
                  "authenticated-head.json"}));

    PluginCatalogRollbackHead::write(Bytes{}, target);
    EXPECT_EQ(readFile(target), "");
}

TEST(PluginCatalogRollbackHead, CreatesMissingFoldersPrivately) {
    TemporaryFolder folder;
    const fs::path target = folder / "a" / "b" / "head.json";
    PluginCatalogRollbackHead::write(bytesOf("x"), target);
    EXPECT_EQ(readFile(target), "x");
    EXPECT_EQ(modeOf(folder / "a") & 0077, 0u);
    EXPECT_EQ(modeOf(folder / "a" / "b") & 0077, 0u);
    EXPECT_EQ(namesIn(folder / "a" / "b"), std::vector<std::string>{"head.json"});
}

TEST(PluginCatalogRollbackHead, RefusesUnsafeFolders) {
    TemporaryFolder folder;
    const fs::path open = folder / "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    const fs::path privateFolder = folder / "private";
    ASSERT_EQ(::mkdir(privateFolder.c_str(), 0700), 0);
    const fs::path linked = folder / "linked";
    fs::create_directory_symlink(privateFolder, linked);

    EXPECT_EQ(failureOf([&] { PluginCatalogRollbackHead::write(bytesOf("x"), open / "h.json"); }),
              PluginCatalogFailure(Code::cacheWriteFailed,
                                   "unsafe head parent " + open.string() + " mode=493"));
    EXPECT_TRUE(namesIn(open).empty());

    EXPECT_EQ(failureOf([&] { PluginCatalogRollbackHead::write(bytesOf("x"), linked / "h.json"); }),
              PluginCatalogFailure(Code::cacheWriteFailed,
                                   "unsafe head parent " + linked.string() + " mode=511"));
    EXPECT_TRUE(namesIn(privateFolder).empty());
}

TEST(PluginCatalogRollbackHead, FailedRenameLeavesTheOldFileAndNoStage) {
    TemporaryFolder folder;
    const fs::path heads = folder / "heads";
    ASSERT_EQ(::mkdir(heads.c_str(), 0700), 0);
    // A non-empty folder in the target's place cannot be replaced by a rename.
    const fs::path target = heads / "head.json";
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    writeFile(target / "inside", "kept");
    EXPECT_EQ(failureOf([&] { PluginCatalogRollbackHead::write(bytesOf("x"), target); }),
              PluginCatalogFailure(Code::cacheWriteFailed, "head rename"));
    EXPECT_EQ(namesIn(heads), std::vector<std::string>{"head.json"});
    EXPECT_EQ(readFile(target / "inside"), "kept");
}

}  // namespace
}  // namespace mavrelund
