#include "core/files/PlatformRegularFile.hpp"

#include "core/files/PlatformFileSystem.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace mavrelund {
namespace {

using testing::patterned;
using testing::TemporaryFolder;
using testing::textOf;
using testing::writeFile;

void expectOperationFailure(const std::function<void()>& body, const std::string& operation,
                            const std::string& path, std::uint32_t errorNumber) {
    try {
        body();
        ADD_FAILURE() << "no failure";
    } catch (const PlatformFileSystem::Failure& failure) {
        EXPECT_EQ(failure.operation(), operation);
        EXPECT_EQ(failure.path(), path);
        EXPECT_EQ(failure.errorNumber(), errorNumber);
        EXPECT_EQ(std::string(failure.what()), operation + " failed for " + path + " (error " +
                                                   std::to_string(errorNumber) + ").");
    }
}

TEST(PlatformRegularFileTest, OpenGivesTheFactsOfTheFile) {
    TemporaryFolder folder;
    const auto path = folder / "take.wav";
    writeFile(path, "0123456789");
    const timespec times[2] = {{1234567890, 5}, {1234567890, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    const auto file = PlatformRegularFile::open(path);
    EXPECT_EQ(file->path(), path.string());
    EXPECT_GE(file->descriptor(), 0);
    const PlatformRegularFile::Facts facts = file->facts();
    EXPECT_EQ(facts.size, 10);
    EXPECT_EQ(facts.modified, 1234567890);
    EXPECT_EQ(facts.fraction, 123456789u);
    EXPECT_EQ(facts.identity.high, 0u);
    EXPECT_EQ(facts.identity, PlatformRegularFile::lstatIdentity(path));
}

TEST(PlatformRegularFileTest, IdentityTellsFilesApartAndSeesHardLinksAsOne) {
    TemporaryFolder folder;
    writeFile(folder / "a", "same bytes");
    writeFile(folder / "b", "same bytes");
    std::filesystem::create_hard_link(folder / "a", folder / "hard");
    std::filesystem::create_symlink("a", folder / "soft");
    const auto a = PlatformRegularFile::lstatIdentity(folder / "a");
    EXPECT_EQ(PlatformRegularFile::open(folder / "hard")->facts().identity, a);
    EXPECT_NE(PlatformRegularFile::lstatIdentity(folder / "b"), a);
    EXPECT_NE(PlatformRegularFile::lstatIdentity(folder / "soft"), a) << "link was followed";
    const auto missing = folder / "missing";
    expectOperationFailure([&] { PlatformRegularFile::lstatIdentity(missing); }, "lstat identity",
                           missing.string(), ENOENT);
}

TEST(PlatformRegularFileTest, OpenRefusesWhatIsNoRegularFileAndLeavesNothingOpen) {
    TemporaryFolder folder;
    writeFile(folder / "file", "x");
    std::filesystem::create_symlink("file", folder / "link");
    std::filesystem::create_directory(folder / "folder");
    testing::makeFifo(folder / "pipe");  // must not wait for a writer
    struct Case {
        const char* name;
        const char* operation;
        std::uint32_t errorNumber;
    };
    const Case cases[] = {
        {"link", "open", ELOOP},
        {"missing", "open", ENOENT},
        {"folder", "regular file facts", EINVAL},
        {"pipe", "regular file facts", EINVAL},
    };
    const std::size_t openBefore = testing::openDescriptorCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        expectOperationFailure([&] { PlatformRegularFile::open(path); }, c.operation, path.string(),
                               c.errorNumber);
    }
    EXPECT_EQ(testing::openDescriptorCount(), openBefore);
}

TEST(PlatformRegularFileTest, ReadsContinueFromThePositionAndAreEmptyAtTheEnd) {
    TemporaryFolder folder;
    writeFile(folder / "file", "abcdefghij");
    const auto file = PlatformRegularFile::open(folder / "file");
    struct Step {
        std::int64_t count;
        const char* expected;
    };
    const Step steps[] = {{0, ""}, {4, "abcd"}, {0, ""}, {100, "efghij"}, {5, ""}, {1, ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count);
        EXPECT_EQ(textOf(file->read(step.count)), step.expected);
    }
}

TEST(PlatformRegularFileTest, LargeCountsReadTheWholeFileEvenWhenItGrows) {
    TemporaryFolder folder;
    const std::string first = patterned(300000, 1);
    const std::string more = patterned(500000, 2);
    writeFile(folder / "file", first);
    const auto file = PlatformRegularFile::open(folder / "file");
    EXPECT_EQ(textOf(file->read(10)), first.substr(0, 10));
    {
        std::ofstream append(folder / "file", std::ios::binary | std::ios::app);
        append << more;
    }
    const Bytes rest = file->read((std::int64_t{1} << 32) - 1);
    EXPECT_TRUE(textOf(rest) == first.substr(10) + more);
}

TEST(PlatformRegularFileTest, ReadRefusesCountsOfFourGibibytesOrMore) {
    TemporaryFolder folder;
    const auto path = folder / "file";
    writeFile(path, "abc");
    const auto file = PlatformRegularFile::open(path);
    struct Case {
        const char* name;
        std::int64_t count;
        std::uint32_t errorNumber;
    };
    const Case cases[] = {
        {"2^32", std::int64_t{1} << 32, 0},
        {"largest count", INT64_MAX, 0},
        {"negative", -1, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectOperationFailure([&] { file->read(c.count); }, "read size", path.string(),
                               c.errorNumber);
    }
    EXPECT_EQ(textOf(file->read(3)), "abc") << "a refused count moved the position";
}

TEST(PlatformRegularFileTest, CloseClosesOnceAndLaterUseFails) {
    TemporaryFolder folder;
    const auto path = folder / "file";
    writeFile(path, "abc");
    const std::size_t openBefore = testing::openDescriptorCount();
    const auto file = PlatformRegularFile::open(path);
    EXPECT_EQ(testing::openDescriptorCount(), openBefore + 1);
    file->close();
    EXPECT_EQ(file->descriptor(), -1);
    EXPECT_EQ(testing::openDescriptorCount(), openBefore);
    file->close();
    expectOperationFailure([&] { file->read(1); }, "read", path.string(), EBADF);
    expectOperationFailure([&] { file->facts(); }, "regular file facts", path.string(), EINVAL);
}

TEST(PlatformRegularFileTest, TheLastOwnerClosesTheDescriptor) {
    TemporaryFolder folder;
    writeFile(folder / "file", "abc");
    const std::size_t openBefore = testing::openDescriptorCount();
    {
        auto file = PlatformRegularFile::open(folder / "file");
        const auto sharer = file;
        file.reset();
        EXPECT_EQ(testing::openDescriptorCount(), openBefore + 1);
        EXPECT_EQ(textOf(sharer->read(3)), "abc");
    }
    EXPECT_EQ(testing::openDescriptorCount(), openBefore);
}

}  // namespace
}  // namespace mavrelund
