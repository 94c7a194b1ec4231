#include "core/files/PlatformSeek.hpp"

#include "core/files/PlatformFileIO.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

TEST(PlatformSeekTest, SeeksFromTheStartWhateverThePosition) {
    testing::TemporaryFolder folder;
    testing::writeFile(folder / "file", "abcdef");
    const auto stream = PlatformFileIO::open(folder / "file", "rb");
    ASSERT_NE(stream, nullptr);
    struct Case {
        std::int64_t offset;
        int result;
        int next;  // the byte read after the seek
    };
    const Case cases[] = {
        {3, 0, 'd'}, {1, 0, 'b'},   {0, 0, 'a'},   {5, 0, 'f'},
        {6, 0, EOF}, {100, 0, EOF}, {-1, -1, 'a'},  // refused; the position stays at the start
    };
    std::fgetc(stream.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        if (c.result != 0)
            PlatformSeek::seek(stream.get(), 0);
        EXPECT_EQ(PlatformSeek::seek(stream.get(), c.offset), c.result);
        EXPECT_EQ(std::fgetc(stream.get()), c.next);
    }
    EXPECT_EQ(PlatformSeek::seek(nullptr, 0), -1);
}

}  // namespace
}  // namespace mavrelund
