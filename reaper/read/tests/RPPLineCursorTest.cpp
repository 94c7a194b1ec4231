#include "reaper/read/RPPLineCursor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/log/ConversionCancellationToken.hpp"
#include "reaper/read/RPPTokenizer.hpp"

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

TEST(RPPLineCursorTest, ChecksTheTokenOnlyAtMultiplesOf256) {
    const std::string text = repeatedLines("  X  ", 600);
    ConversionCancellationToken token;
    RPPLineCursor cursor(text, &token);
    EXPECT_EQ(cursor.takeLine(), "X");
    token.cancel();
    for (std::size_t i = 1; i < 256; ++i)
        EXPECT_EQ(cursor.takeLine(), "X");
    EXPECT_THROW(cursor.takeLine(), ConversionCancellationError);

    RPPLineCursor untokened(text);
    for (std::size_t i = 0; i < 600; ++i)
        EXPECT_EQ(untokened.takeLine(), "X");
    EXPECT_TRUE(untokened.atEnd());
}

// The cursor cuts the same lines as splitLines, at every newline character.
TEST(RPPLineCursorTest, TakesTheLinesThatSplitLinesCuts) {
    const std::string texts[] = {
        "",
        "one",
        "a\nb",
        "a\n",
        "\n\n",
        "a\r\nb\rc\vd\fe",
        "long line without a break, more than eight bytes\nnext",
        "\xC2\x85x\xE2\x80\xA8y\xE2\x80\xA9z\xE2\x80\xAAw",
        "caf\xC3\xA9 line \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n\xC2\x85",
        std::string("nul\0inside\n12345678\n", 21),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::vector<std::string> taken;
        RPPLineCursor cursor(text);
        while (!cursor.atEnd())
            taken.emplace_back(cursor.takeLine());
        std::vector<std::string> expected;
        for (const auto line : ContainerBReader::splitLines(text))
            expected.emplace_back(ContainerBReader::trimLine(line));
        EXPECT_EQ(taken, expected);
        EXPECT_EQ(cursor.position(), expected.size());
    }
}

}  // namespace
}  // namespace mavrelund
