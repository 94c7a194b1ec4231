#include "core/files/PlatformFileError.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>

namespace mavrelund {
namespace {

using Code = PlatformFileError::Code;
using Direction = PlatformFileError::Direction;
using testing::TemporaryFolder;
using testing::writeFile;

TEST(PlatformFileErrorTest, ErrorNumbersMapToTheirClassInEachDirection) {
    struct Case {
        const char* name;
        Direction direction;
        int errorNumber;
        Code expected;
    };
    const Case cases[] = {
        {"read missing", Direction::read, ENOENT, Code::readNoSuchFile},
        {"read through a file", Direction::read, ENOTDIR, Code::readNoSuchFile},
        {"read denied", Direction::read, EACCES, Code::readNoPermission},
        {"read not permitted", Direction::read, EPERM, Code::readNoPermission},
        {"read folder", Direction::read, EISDIR, Code::readUnknown},
        {"read without errno", Direction::read, 0, Code::readUnknown},
        {"read disk full is still a read", Direction::read, ENOSPC, Code::readUnknown},
        {"write missing parent", Direction::write, ENOENT, Code::readNoSuchFile},
        {"write denied", Direction::write, EACCES, Code::writeNoPermission},
        {"write long name", Direction::write, ENAMETOOLONG, Code::writeInvalidFileName},
        {"write exists", Direction::write, EEXIST, Code::writeFileExists},
        {"write onto a full folder", Direction::write, ENOTEMPTY, Code::writeFileExists},
        {"write bad encoding", Direction::write, EILSEQ, Code::writeInapplicableStringEncoding},
        {"write disk full", Direction::write, ENOSPC, Code::writeOutOfSpace},
        {"write over quota", Direction::write, EDQUOT, Code::writeOutOfSpace},
        {"write read-only volume", Direction::write, EROFS, Code::writeVolumeReadOnly},
        {"write across devices", Direction::write, EXDEV, Code::writeUnknown},
        {"write without errno", Direction::write, 0, Code::writeUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformFileError::fromErrorNumber(c.direction, c.errorNumber), c.expected);
    }
}

std::optional<Code> codeOfFailure(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& error) {
        return PlatformFileError::codeOf(error);
    }
    ADD_FAILURE() << "no failure";
    return std::nullopt;
}

TEST(PlatformFileErrorTest, EveryFileLayerFailureCarriesItsCode) {
    TemporaryFolder folder;
    writeFile(folder / "staged", "x");
    std::filesystem::create_directory(folder / "full");
    writeFile(folder / "full" / "inside", "y");

    EXPECT_EQ(codeOfFailure([&] { PlatformFileIO::readAll(folder / "missing"); }),
              Code::readNoSuchFile);
    EXPECT_EQ(codeOfFailure([&] { PlatformFileIO::readAll(folder.path()); }), Code::readUnknown);
    EXPECT_EQ(codeOfFailure([&] {
                  PlatformFileIO::writeAtomically(testing::bytesOf("z"), folder / "staged" / "x");
              }),
              Code::readNoSuchFile);  // a folder made below a file: filesystem_error ENOTDIR
    EXPECT_EQ(
        codeOfFailure([&] { PlatformAtomicReplace::publish(folder / "staged", folder / "full"); }),
        Code::writeUnknown);  // EISDIR: a file cannot replace a folder
    std::filesystem::create_directory(folder / "empty");
    EXPECT_EQ(
        codeOfFailure([&] { PlatformAtomicReplace::publish(folder / "empty", folder / "full"); }),
        Code::writeFileExists);  // ENOTEMPTY
    EXPECT_EQ(codeOfFailure([&] { PlatformFileSystem::canonicalDirectoryURL(folder / "gone"); }),
              Code::readNoSuchFile);
    EXPECT_EQ(codeOfFailure([&] { PlatformFileSystem::removeItem(folder / "gone"); }),
              Code::readNoSuchFile);
    EXPECT_EQ(codeOfFailure([] { throw PlatformFileError(Code::readUnknown, "/x"); }),
              Code::readUnknown);
    EXPECT_EQ(codeOfFailure([] { throw std::runtime_error("other"); }), std::nullopt);
}

TEST(PlatformFileErrorTest, AReadWithoutPermissionIsNoPermission) {
    TemporaryFolder folder;
    writeFile(folder / "secret", "x");
    std::filesystem::permissions(folder / "secret", std::filesystem::perms::none);
    const int result = testing::runWithoutPrivileges([&] {
        try {
            PlatformFileIO::readAll(folder / "secret");
        } catch (const PlatformFileIO::Failure& failure) {
            return failure.code() == Code::readNoPermission && failure.errorNumber() == EACCES ? 0
                                                                                               : 1;
        }
        return 2;
    });
    EXPECT_EQ(result, 0);
}

TEST(PlatformFileErrorTest, TheErrorNamesItsPathInItsText) {
    EXPECT_EQ(std::string(PlatformFileError(Code::readUnknown, "/s/a.ptx").what()),
              "The file could not be read. (/s/a.ptx)");
    EXPECT_EQ(std::string(PlatformFileError(Code::readNoSuchFile).what()),
              "The file could not be found.");
}

}  // namespace
}  // namespace mavrelund
