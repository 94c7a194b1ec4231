#include "core/files/PlatformAtomicReplace.hpp"

#include "core/files/PlatformAtomicReplaceDetail.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

namespace mavrelund {
namespace {

using testing::patterned;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

using PublishFunction =
    std::function<bool(const std::filesystem::path&, const std::filesystem::path&)>;

// What stands at a path: "file:<bytes>", "folder", "link:<target>" or "absent".
std::string describe(const std::filesystem::path& path) {
    const auto status = std::filesystem::symlink_status(path);
    if (std::filesystem::is_symlink(status)) {
        return "link:" + std::filesystem::read_symlink(path).string();
    }
    if (std::filesystem::is_directory(status))
        return "folder";
    if (std::filesystem::is_regular_file(status))
        return "file:" + readFile(path);
    return std::filesystem::exists(status) ? "other" : "absent";
}

void expectReplaceFailure(const std::function<void()>& body, const std::filesystem::path& source,
                          const std::filesystem::path& destination, int errorNumber) {
    try {
        body();
        ADD_FAILURE() << "no failure";
    } catch (const PlatformAtomicReplace::Failure& failure) {
        EXPECT_EQ(failure.kind(), PlatformAtomicReplace::Failure::Kind::replaceFailed);
        EXPECT_EQ(failure.source(), source.string());
        EXPECT_EQ(failure.destination(), destination.string());
        EXPECT_EQ(failure.errorNumber(), errorNumber);
        EXPECT_EQ(std::string(failure.what()), "Could not publish " + source.string() + " as " +
                                                   destination.string() + " (error " +
                                                   std::to_string(errorNumber) + ").");
    }
}

// ---- publish ----

TEST(PlatformAtomicReplaceTest, PublishReplacesTheDestination) {
    TemporaryFolder folder;
    writeFile(folder / "staged", "new");
    writeFile(folder / "take.wav", "old");
    PlatformAtomicReplace::publish(folder / "staged", folder / "take.wav");
    EXPECT_EQ(describe(folder / "take.wav"), "file:new");
    EXPECT_EQ(describe(folder / "staged"), "absent");
}

TEST(PlatformAtomicReplaceTest, PublishOfAMissingSourceFailsWithErrno) {
    TemporaryFolder folder;
    writeFile(folder / "take.wav", "old");
    expectReplaceFailure(
        [&] { PlatformAtomicReplace::publish(folder / "gone", folder / "take.wav"); },
        folder / "gone", folder / "take.wav", ENOENT);
    EXPECT_EQ(describe(folder / "take.wav"), "file:old");
}

// ---- publishIfAbsent, and the exclusive copy that stands in for it ----

// Both ways of publishing share these outcomes; only what happens to the source differs.
struct Publisher {
    const char* name;
    PublishFunction publish;
    bool keepsSource;
};

std::vector<Publisher> publishers() {
    return {
        {"exclusive rename", PlatformAtomicReplace::publishIfAbsent, false},
        {"exclusive copy", PlatformAtomicReplace::detail::publishByExclusiveCopy, true},
    };
}

TEST(PlatformAtomicReplaceTest, PublishIfAbsentNeverReplacesWhatStandsThere) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> occupy;
        std::string expectedDestination;
    };
    const Case cases[] = {
        {"a file", [](const auto& path) { writeFile(path, "old"); }, "file:old"},
        {"an empty file", [](const auto& path) { writeFile(path, ""); }, "file:"},
        {"an empty folder", [](const auto& path) { std::filesystem::create_directory(path); },
         "folder"},
        {"a folder with content",
         [](const auto& path) {
             std::filesystem::create_directory(path);
             writeFile(path / "inside", "x");
         },
         "folder"},
        {"a dangling link",
         [](const auto& path) { std::filesystem::create_symlink("elsewhere", path); },
         "link:elsewhere"},
    };
    for (const Publisher& publisher : publishers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(publisher.name) + ": " + c.name);
            TemporaryFolder folder;
            writeFile(folder / "staged", "new");
            c.occupy(folder / "take.wav");
            EXPECT_FALSE(publisher.publish(folder / "staged", folder / "take.wav"));
            EXPECT_EQ(describe(folder / "take.wav"), c.expectedDestination);
            EXPECT_EQ(describe(folder / "staged"), "file:new");
            EXPECT_EQ(describe(folder / "elsewhere"), "absent") << "written through the link";
        }
    }
}

TEST(PlatformAtomicReplaceTest, PublishIfAbsentMovesOrCopiesOntoAFreeDestination) {
    struct Case {
        const char* name;
        std::string content;
        unsigned mode;
    };
    const Case cases[] = {
        {"empty file", "", 0644},
        {"small file, private", "new", 0600},
        {"executable", "#!/bin/sh\n", 0755},
        {"several copy buffers, odd mode", patterned(3 * 1048576 + 5), 0640},
    };
    for (const Publisher& publisher : publishers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(publisher.name) + ": " + c.name);
            TemporaryFolder folder;
            writeFile(folder / "staged", c.content);
            ::chmod((folder / "staged").c_str(), c.mode);
            EXPECT_TRUE(publisher.publish(folder / "staged", folder / "take.wav"));
            EXPECT_TRUE(readFile(folder / "take.wav") == c.content);
            EXPECT_EQ(testing::modeOf(folder / "take.wav"), c.mode);
            EXPECT_EQ(std::filesystem::exists(folder / "staged"), publisher.keepsSource);
        }
    }
}

TEST(PlatformAtomicReplaceTest, PublishIfAbsentFailsWhereItCannotLookOrWrite) {
    for (const Publisher& publisher : publishers()) {
        SCOPED_TRACE(publisher.name);
        TemporaryFolder folder;
        writeFile(folder / "staged", "new");
        expectReplaceFailure([&] { publisher.publish(folder / "gone", folder / "take.wav"); },
                             folder / "gone", folder / "take.wav", ENOENT);
        const auto unreachable = folder.path() / "no such folder" / "take.wav";
        expectReplaceFailure([&] { publisher.publish(folder / "staged", unreachable); },
                             folder / "staged", unreachable, ENOENT);
        EXPECT_EQ(describe(folder / "staged"), "file:new");
    }
}

TEST(PlatformAtomicReplaceTest, ExclusiveCopyRefusesASourceThatIsNoRegularFile) {
    TemporaryFolder folder;
    writeFile(folder / "real", "data");
    std::filesystem::create_symlink("real", folder / "link");
    std::filesystem::create_directory(folder / "folder");
    testing::makeFifo(folder / "pipe");  // must be refused without waiting for a writer
    struct Case {
        const char* name;
        int errorNumber;
    };
    const Case cases[] = {{"link", ELOOP}, {"folder", EINVAL}, {"pipe", EINVAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto destination = folder / (std::string(c.name) + ".copy");
        expectReplaceFailure(
            [&] {
                PlatformAtomicReplace::detail::publishByExclusiveCopy(folder / c.name, destination);
            },
            folder / c.name, destination, c.errorNumber);
        EXPECT_EQ(describe(destination), "absent");
    }
}

// Makes every write beyond `bytes` fail with EFBIG while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(PlatformAtomicReplaceTest, ExclusiveCopyRemovesItsPartialFileOnlyWhenCertainlyItsOwn) {
    struct Case {
        const char* name;
        bool throughLinkedFolder;
        bool partialRemoved;
    };
    const Case cases[] = {
        {"plain folders", false, true},
        {"a symbolic link among the folders", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string content = patterned(2 * 1048576);
        writeFile(folder / "staged", content);
        std::filesystem::create_directory(folder / "real");
        std::filesystem::create_symlink("real", folder / "linked");
        const auto destination =
            folder.path() / (c.throughLinkedFolder ? "linked" : "real") / "take.wav";
        {
            const FileSizeLimit limit(1048576);
            expectReplaceFailure(
                [&] {
                    PlatformAtomicReplace::detail::publishByExclusiveCopy(folder / "staged",
                                                                          destination);
                },
                folder / "staged", destination, EFBIG);
        }
        EXPECT_EQ(std::filesystem::exists(folder.path() / "real" / "take.wav"), !c.partialRemoved);
        EXPECT_TRUE(readFile(folder / "staged") == content) << "source changed";
    }
}

}  // namespace
}  // namespace mavrelund
