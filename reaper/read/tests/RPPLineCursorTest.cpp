#include "reaper/read/RPPLineCursor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/log/ConversionCancellationToken.hpp"

namespace mavrelund {
namespace {

std::vector<std::string_view> repeatedLines(std::string_view line, std::size_t count) {
    return std::vector<std::string_view>(count, line);
}

TEST(RPPLineCursorTest, ChecksTheTokenOnlyAtMultiplesOf256) {
    const auto lines = repeatedLines("  X  ", 600);
    ConversionCancellationToken token;
    token.cancel();
    RPPLineCursor cursor(lines, &token, 1);
    for (std::size_t i = 1; i < 256; ++i)
        EXPECT_EQ(cursor.takeLine(), "X");
    EXPECT_THROW(cursor.takeLine(), ConversionCancellationError);

    RPPLineCursor untokened(lines, nullptr, 256);
    EXPECT_EQ(untokened.takeLine(), "X");
}

TEST(RPPLineCursorTest, SkipCountsDepthAndStopsAfterItsCloser) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        std::size_t stopsAt;
    };
    const Case cases[] = {
        {"flat", {"A", " > ", "NEXT"}, 2},
        {"nested", {"<B", "<C", ">", ">", ">", "NEXT"}, 5},
        {"closer with text is not a closer", {"> x", ">>", ">", "NEXT"}, 3},
        {"never closed", {"<B", ">"}, 2},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPLineCursor cursor(c.lines);
        ContainerBReader::skipBlock(cursor);
        EXPECT_EQ(cursor.position(), c.stopsAt);
    }
}

TEST(RPPLineCursorTest, LongSkippedBlocksNoticeCancellation) {
    auto lines = repeatedLines("<DEEPER", 300);
    ConversionCancellationToken token;
    token.cancel();
    RPPLineCursor cursor(lines, &token, 1);
    EXPECT_THROW(ContainerBReader::skipBlock(cursor), ConversionCancellationError);
    EXPECT_EQ(cursor.position(), 256u);
}

}  // namespace
}  // namespace mavrelund
