#include "core/files/PlatformMappedFile.hpp"

#include "core/files/PlatformFileIO.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace mavrelund {
namespace {

using testing::openDescriptorCount;
using testing::patterned;
using testing::runWithoutPrivileges;
using testing::TemporaryFolder;
using testing::writeFile;

std::string textOf(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(PlatformMappedFile, MapsEveryByteOfTheFile) {
    TemporaryFolder folder;
    for (const std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{4097}, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const std::string content = patterned(size, static_cast<unsigned>(size));
        writeFile(folder / "data.bin", content);
        const PlatformMappedFile file = PlatformMappedFile::open(folder / "data.bin");
        EXPECT_EQ(textOf(file.bytes()), content);
    }
}

TEST(PlatformMappedFile, AnEmptyFileIsAnEmptySpan) {
    TemporaryFolder folder;
    writeFile(folder / "empty.bin", "");
    const PlatformMappedFile file = PlatformMappedFile::open(folder / "empty.bin");
    EXPECT_TRUE(file.bytes().empty());
}

TEST(PlatformMappedFile, TheMappingOutlivesTheDescriptorAndFollowsItsOwner) {
    TemporaryFolder folder;
    writeFile(folder / "data.bin", "mapped");
    const std::size_t before = openDescriptorCount();
    PlatformMappedFile first = PlatformMappedFile::open(folder / "data.bin");
    EXPECT_EQ(openDescriptorCount(), before);
    // The file may go away; its mapped pages stay readable.
    std::filesystem::remove(folder / "data.bin");
    PlatformMappedFile second = std::move(first);
    EXPECT_TRUE(first.bytes().empty());
    EXPECT_EQ(textOf(second.bytes()), "mapped");

    writeFile(folder / "other.bin", "other");
    PlatformMappedFile third = PlatformMappedFile::open(folder / "other.bin");
    third = std::move(second);
    EXPECT_EQ(textOf(third.bytes()), "mapped");
}

TEST(PlatformMappedFile, WhatCannotBeMappedIsAReadFailure) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "folder");
    testing::makeFifo(folder / "pipe");
    writeFile(folder / "locked.bin", "secret");
    std::filesystem::permissions(folder / "locked.bin", std::filesystem::perms::none);
    const std::filesystem::path paths[] = {folder / "missing", folder / "folder", folder / "pipe",
                                           "/dev/null"};
    const std::size_t before = openDescriptorCount();
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        try {
            PlatformMappedFile::open(path);
            ADD_FAILURE() << "mapped";
        } catch (const PlatformFileIO::Failure& failure) {
            EXPECT_EQ(failure.kind(), PlatformFileIO::Failure::Kind::read);
            EXPECT_EQ(failure.path(), path.string());
        }
    }
    EXPECT_EQ(openDescriptorCount(), before);
    const std::filesystem::path locked = folder / "locked.bin";
    EXPECT_EQ(runWithoutPrivileges([&] {
                  try {
                      PlatformMappedFile::open(locked);
                  } catch (const PlatformFileIO::Failure&) {
                      return 0;
                  }
                  return 1;
              }),
              0);
}

}  // namespace
}  // namespace mavrelund
