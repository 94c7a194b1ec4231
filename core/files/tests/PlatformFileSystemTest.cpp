#include "core/files/PlatformFileSystem.hpp"

#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace mavrelund {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;
using EntryKind = PlatformFileSystem::EntryKind;

// A folder with one of each kind of entry.
struct Landscape {
    TemporaryFolder folder;
    Landscape() {
        writeFile(folder / "file", "x");
        std::filesystem::create_directory(folder / "folder");
        writeFile(folder / "folder" / "inside", "y");
        std::filesystem::create_directory_symlink("folder", folder / "folderLink");
        std::filesystem::create_symlink("file", folder / "fileLink");
        std::filesystem::create_symlink("missing", folder / "dangling");
        testing::makeFifo(folder / "pipe");
    }
};

void expectOperationFailure(const std::function<void()>& body, const std::string& operation,
                            const std::string& path, std::optional<std::uint32_t> errorNumber) {
    try {
        body();
        ADD_FAILURE() << "no failure";
    } catch (const PlatformFileSystem::Failure& failure) {
        EXPECT_EQ(failure.kind(), PlatformFileSystem::Failure::Kind::operation);
        EXPECT_EQ(failure.operation(), operation);
        EXPECT_EQ(failure.path(), path);
        if (errorNumber) {
            EXPECT_EQ(failure.errorNumber(), *errorNumber);
        }
        EXPECT_EQ(std::string(failure.what()), operation + " failed for " + path + " (error " +
                                                   std::to_string(failure.errorNumber()) + ").");
    }
}

TEST(PlatformFileSystemTest, EntryKindNamesTheItemItself) {
    Landscape land;
    struct Case {
        const char* name;
        EntryKind expected;
    };
    const Case cases[] = {
        {"file", EntryKind::regular},
        {"folder", EntryKind::directory},
        {"folderLink", EntryKind::link},
        {"fileLink", EntryKind::link},
        {"dangling", EntryKind::link},
        {"pipe", EntryKind::other},
        {"missing", EntryKind::absent},
        {"folder/missing", EntryKind::absent},
        {"folderLink/inside", EntryKind::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformFileSystem::entryKind(land.folder / c.name), c.expected);
    }
}

TEST(PlatformFileSystemTest, EntryKindPassesOnFailuresOtherThanAbsence) {
    Landscape land;
    // A file where a folder should be is not "absent": the caller learns the path is wrong.
    EXPECT_THROW(PlatformFileSystem::entryKind(land.folder / "file" / "below"),
                 std::filesystem::filesystem_error);
}

TEST(PlatformFileSystemTest, ExistenceAndReadabilityFollowLinks) {
    Landscape land;
    struct Case {
        const char* name;
        bool exists;
        bool readable;
    };
    const Case cases[] = {
        {"file", true, true},       {"folder", true, true},    {"fileLink", true, true},
        {"dangling", false, false}, {"missing", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = land.folder / c.name;
        EXPECT_EQ(PlatformFileSystem::fileExistsAtPath(path.string()), c.exists);
        EXPECT_EQ(PlatformFileSystem::fileExists(path), c.exists);
        EXPECT_EQ(PlatformFileSystem::isReadableFileAtPath(path.string()), c.readable);
    }
}

TEST(PlatformFileSystemTest, PathTextOfAFolderURLHasNoTrailingSeparator) {
    struct Case {
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"/Volumes/Audio/take.wav", "/Volumes/Audio/take.wav"},
        {"/Volumes/Audio/", "/Volumes/Audio"},
        {"/Volumes/Audio//", "/Volumes/Audio"},
        {"/", "/"},
        {"relative/take.wav", "relative/take.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PlatformFileSystem::path(PlatformFileSystem::fileURL(c.url, false)), c.expected);
        EXPECT_EQ(PlatformFileSystem::path(PlatformFileSystem::fileURL(c.url, true)), c.expected);
    }
}

TEST(PlatformFileSystemTest, CreateDirectoryMakesAncestorsAndAcceptsAnExistingFolder) {
    TemporaryFolder folder;
    const auto deep = folder.path() / "a" / "b" / "c";
    PlatformFileSystem::createDirectory(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_NO_THROW(PlatformFileSystem::createDirectory(deep));
    writeFile(folder / "file", "x");
    EXPECT_THROW(PlatformFileSystem::createDirectory(folder / "file"),
                 std::filesystem::filesystem_error);
    EXPECT_THROW(PlatformFileSystem::createDirectory(folder.path() / "file" / "below"),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(readFile(folder / "file"), "x");
}

TEST(PlatformFileSystemTest, RemoveItemRemovesTreesAndLinksButNotLinkTargets) {
    Landscape land;
    PlatformFileSystem::removeItem(land.folder / "folderLink");
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(land.folder / "folderLink")));
    EXPECT_EQ(readFile(land.folder / "folder" / "inside"), "y");
    PlatformFileSystem::removeItem(land.folder / "dangling");
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(land.folder / "dangling")));
    PlatformFileSystem::removeItem(land.folder / "folder");
    EXPECT_FALSE(std::filesystem::exists(land.folder / "folder"));
    EXPECT_THROW(PlatformFileSystem::removeItem(land.folder / "missing"),
                 std::filesystem::filesystem_error);
    EXPECT_NO_THROW(PlatformFileSystem::removeQuietly(land.folder / "missing"));
    PlatformFileSystem::removeQuietly(land.folder / "file");
    EXPECT_FALSE(std::filesystem::exists(land.folder / "file"));
}

TEST(PlatformFileSystemTest, CopyItemCopiesFilesTreesAndLinksOntoFreeDestinations) {
    Landscape land;
    PlatformFileSystem::copyItem(land.folder / "file", land.folder / "fileCopy");
    EXPECT_EQ(readFile(land.folder / "fileCopy"), "x");
    PlatformFileSystem::copyItem(land.folder / "folder", land.folder / "folderCopy");
    EXPECT_EQ(readFile(land.folder / "folderCopy" / "inside"), "y");
    PlatformFileSystem::copyItem(land.folder / "dangling", land.folder / "danglingCopy");
    EXPECT_EQ(std::filesystem::read_symlink(land.folder / "danglingCopy"), "missing");

    writeFile(land.folder / "occupied", "old");
    EXPECT_THROW(PlatformFileSystem::copyItem(land.folder / "file", land.folder / "occupied"),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(readFile(land.folder / "occupied"), "old");
    EXPECT_THROW(PlatformFileSystem::copyItem(land.folder / "folder", land.folder / "folderCopy"),
                 std::filesystem::filesystem_error);
    EXPECT_THROW(PlatformFileSystem::copyItem(land.folder / "missing", land.folder / "new"),
                 std::filesystem::filesystem_error);
}

TEST(PlatformFileSystemTest, CanonicalDirectoryURLResolvesLinksAboveTheFolder) {
    TemporaryFolder folder;
    const auto real = std::filesystem::canonical(folder.path()) / "real";
    std::filesystem::create_directories(real / "sub");
    std::filesystem::create_directory_symlink("real", folder / "linked");
    struct Case {
        const char* name;
        std::filesystem::path input;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"the folder itself", folder / "real", real},
        {"through a linked parent", folder.path() / "linked" / "sub", real / "sub"},
        {"with dot-dot", folder.path() / "real" / "sub" / "..", real},
        {"with a trailing separator", (folder / "real").string() + "/", real},
        {"the root", "/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformFileSystem::canonicalDirectoryURL(c.input), c.expected);
    }
}

TEST(PlatformFileSystemTest, CanonicalDirectoryURLRefusesLinksFilesAndMissingPaths) {
    Landscape land;
    struct Case {
        const char* name;
        std::optional<std::uint32_t> errorNumber;
    };
    // Opening a final link with O_NOFOLLOW | O_DIRECTORY may answer ELOOP or ENOTDIR.
    const Case cases[] = {
        {"folderLink", std::nullopt}, {"file", ENOTDIR}, {"missing", ENOENT}, {"pipe", ENOTDIR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = land.folder / c.name;
        expectOperationFailure([&] { PlatformFileSystem::canonicalDirectoryURL(path); },
                               "open directory", path.string(), c.errorNumber);
    }
}

TEST(PlatformFileSystemTest, CanonicalDirectoryURLNeverCutsALongPath) {
    TemporaryFolder folder;
    std::filesystem::path deep = std::filesystem::canonical(folder.path());
    while (deep.string().size() < 1100)
        deep /= std::string(200, 'd');
    std::filesystem::create_directories(deep);
    expectOperationFailure([&] { PlatformFileSystem::canonicalDirectoryURL(deep); }, "F_GETPATH",
                           deep.string(), ENAMETOOLONG);
}

TEST(PlatformFileSystemTest, FailureTextPrintsTheErrorNumberUnsigned) {
    const PlatformFileSystem::Failure failure(PlatformFileSystem::Failure::Kind::operation, "read",
                                              "/x", static_cast<std::uint32_t>(-1));
    EXPECT_EQ(std::string(failure.what()), "read failed for /x (error 4294967295).");
}

}  // namespace
}  // namespace mavrelund
