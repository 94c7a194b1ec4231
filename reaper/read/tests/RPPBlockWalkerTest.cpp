#include "reaper/read/RPPBlockWalker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/log/ConversionCancellationToken.hpp"

namespace mavrelund {
namespace {

std::string repeatedLines(std::string_view line, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += '\n';
        text += line;
    }
    return text;
}

// The line the cursor stands on, or "<end>".
std::string nextLine(RPPLineCursor& cursor) {
    return cursor.atEnd() ? "<end>" : std::string(cursor.takeLine());
}

TEST(RPPBlockWalkerTest, SkipCountsDepthAndStopsAfterItsCloser) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t stopsAt;
    };
    const Case cases[] = {
        {"flat", "A\n > \nNEXT", 2},
        {"nested", "<B\n<C\n>\n>\n>\nNEXT", 5},
        {"closer with text is not a closer", "> x\n>>\n>\nNEXT", 3},
        {"never closed", "<B\n>", 2},
        {"empty", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPLineCursor cursor(c.text);
        RPPBlockWalker::skip(cursor);
        EXPECT_EQ(cursor.position(), c.stopsAt);
    }
}

TEST(RPPBlockWalkerTest, LongSkippedBlocksNoticeCancellation) {
    const std::string text = repeatedLines("<DEEPER", 300);
    ConversionCancellationToken token;
    RPPLineCursor cursor(text, &token);
    cursor.takeLine();
    token.cancel();
    EXPECT_THROW(RPPBlockWalker::skip(cursor), ConversionCancellationError);
    EXPECT_EQ(cursor.position(), 256u);
}

// The handler below writes what it is handed, one event per line: "line X", "open <X" and
// "close". It reads a block named R itself (to its first ">"), enters a block named E and lets
// the walk skip every other.
TEST(RPPBlockWalkerTest, HandsOverLinesAndNestedBlocksAndEndsAtTheCloser) {
    struct Case {
        const char* name;
        std::string text;
        std::string events;
        bool closed;
        std::string next;  // the first line after the walk
    };
    const Case cases[] = {
        {"plain lines, empty ones included", "A\n\n  B  \n>\nNEXT", "line A|line |line B|", true,
         "NEXT"},
        {"closer with text is a line", "> x\n>>\n>\nNEXT", "line > x|line >>|", true, "NEXT"},
        {"skipped block with nested blocks", "A\n<S x\nIN\n<T\n>\n>\nB\n>\nNEXT",
         "line A|open <S x|line B|", true, "NEXT"},
        {"block read by the handler", "<R\nIN\n>\nB\n>\nNEXT", "open <R|line B|", true, "NEXT"},
        {"entered blocks", "<E\nIN\n<E\n<S\nX\n>\n>\n>\nB\n>\nNEXT",
         "open <E|line IN|open <E|open <S|close|close|line B|", true, "NEXT"},
        {"never closed", "A\n<S\n>", "line A|open <S|", false, "<end>"},
        {"ends inside an entered block", "<E\nA\n>", "open <E|line A|close|", false, "<end>"},
        {"empty text", "", "line |", false, "<end>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPLineCursor cursor(c.text);
        std::string events;
        const bool closed = RPPBlockWalker::walk(
            cursor, [&](std::string_view line) { events += "line " + std::string(line) + "|"; },
            [&](std::string_view line) {
                events += "open " + std::string(line) + "|";
                if (line == "<R") {
                    while (cursor.takeLine() != ">") {
                    }
                    return RPPBlockWalker::Nested::read;
                }
                return line == "<E" ? RPPBlockWalker::Nested::enter : RPPBlockWalker::Nested::skip;
            },
            [&] { events += "close|"; });
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(nextLine(cursor), c.next);
    }
}

// However deep entered blocks nest, the walk keeps a count, not a call per level.
TEST(RPPBlockWalkerTest, DeeplyEnteredBlocksCostNoStack) {
    constexpr std::size_t depth = 200'000;
    const std::string text =
        repeatedLines("<E", depth) + "\n" + repeatedLines(">", depth) + "\n>\nNEXT";
    RPPLineCursor cursor(text);
    std::size_t opened = 0;
    std::size_t closedBlocks = 0;
    const bool closed = RPPBlockWalker::walk(
        cursor, [](std::string_view) {},
        [&](std::string_view) {
            ++opened;
            return RPPBlockWalker::Nested::enter;
        },
        [&] { ++closedBlocks; });
    EXPECT_TRUE(closed);
    EXPECT_EQ(opened, depth);
    EXPECT_EQ(closedBlocks, depth);
    EXPECT_EQ(nextLine(cursor), "NEXT");
}

TEST(RPPBlockWalkerTest, TextBodiesEndAtTheFirstCloser) {
    struct Case {
        const char* name;
        std::string text;
        std::string lines;
        bool closed;
        std::string next;
    };
    const Case cases[] = {
        {"lines", "|a\n\n|b\n>\nNEXT", "|a|||b|", true, "NEXT"},
        {"block-like lines are text", "|a\n<X\n|b\n>\n|c\n>", "|a|<X||b|", true, "|c"},
        {"never closed", "|a\n|b", "|a||b|", false, "<end>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPLineCursor cursor(c.text);
        std::string lines;
        const bool closed = RPPBlockWalker::walkText(
            cursor, [&](std::string_view line) { lines += std::string(line) + "|"; });
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(nextLine(cursor), c.next);
    }
}

}  // namespace
}  // namespace mavrelund
