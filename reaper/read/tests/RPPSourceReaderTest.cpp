#include "reaper/read/RPPSourceReader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/log/ConversionCancellationError.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

using Availability = QVXMediaAvailability;

TEST(RPPSourceReaderTest, ReducesNestedBlocksToOneSource) {
    struct Case {
        const char* name;
        std::string opening;  // the outer block's opening line, which gives the hint
        std::string body;
        SourceParseResult expected;
    };
    const Case cases[] = {
        {"wave file with a quoted path",
         "<SOURCE WAVE",
         "FILE \"Audio/kick in.wav\"\n>",
         {"Audio/kick in.wav", 0.0, false, false, Availability::online}},
        {"section of an offline file",
         "<SOURCE SECTION",
         "STARTPOS 0.25\n<SOURCE _OFFLINE_WAVE\nFILE a.wav\n>\n>",
         {"a.wav", 0.25, false, false, Availability::offline}},
        {"reversed section (mode 2)",
         "<SOURCE SECTION",
         "STARTPOS 1\nMODE 2\n<SOURCE WAVE\nFILE a.wav\n>\n>",
         {"a.wav", 1.0, true, false, Availability::online}},
        {"reversed section (mode 3)",
         "<SOURCE SECTION",
         "MODE 3\n>",
         {"", 0.0, true, false, Availability::unknown}},
        {"mode 1 is not reversed",
         "<SOURCE SECTION",
         "MODE 1\n>",
         {"", 0.0, false, false, Availability::unknown}},
        {"mode that does not convert",
         "<SOURCE SECTION",
         "MODE x2\n>",
         {"", 0.0, false, false, Availability::unknown}},
        {"section of a video",
         "<SOURCE SECTION",
         "<SOURCE VIDEO\nFILE v.mp4\n>\n>",
         {"v.mp4", 0.0, false, true, Availability::unknown}},
        {"start positions of a nest add up",
         "<SOURCE SECTION",
         "STARTPOS 1.5\n<SOURCE SECTION\nSTARTPOS 0.25\n<SOURCE WAVE\nFILE a.wav\n>\n>\n>",
         {"a.wav", 1.75, false, false, Availability::online}},
        {"a later STARTPOS replaces the sum",
         "<SOURCE SECTION",
         "STARTPOS 1\n<SOURCE SECTION\nSTARTPOS 2\n>\nSTARTPOS 0.5\n>",
         {"", 0.5, false, false, Availability::unknown}},
        {"unknown kind without nest stays unknown",
         "<SOURCE MP3",
         "FILE a.mp3\n>",
         {"a.mp3", 0.0, false, false, Availability::unknown}},
        {"unknown nested kind keeps an outer offline",
         "<SOURCE _OFFLINE_WAVE",
         "<SOURCE SECTION\n>\n>",
         {"", 0.0, false, false, Availability::offline}},
        {"innermost declaration decides along a chain",
         "<SOURCE _OFFLINE_WAVE",
         "<SOURCE SECTION\n<SOURCE WAVE\n>\n>\n>",
         {"", 0.0, false, false, Availability::online}},
        {"last sibling decides",
         "<SOURCE SECTION",
         "<SOURCE WAVE\n>\n<SOURCE _OFFLINE_WAVE\n>\n<SOURCE MP3\n>\n>",
         {"", 0.0, false, false, Availability::offline}},
        {"first nested file wins",
         "<SOURCE SECTION",
         "<SOURCE WAVE\nFILE first.wav\n>\n<SOURCE WAVE\nFILE second.wav\n>\n>",
         {"first.wav", 0.0, false, false, Availability::online}},
        {"own FILE after the nest replaces it",
         "<SOURCE SECTION",
         "<SOURCE WAVE\nFILE inner.wav\n>\nFILE outer.wav\n>",
         {"outer.wav", 0.0, false, false, Availability::online}},
        {"later FILE of one block replaces the earlier",
         "<SOURCE WAVE",
         "FILE a\nFILE b\n>",
         {"b", 0.0, false, false, Availability::online}},
        {"other blocks are skipped with their lines",
         "<SOURCE WAVE",
         "<PEAKS\nFILE no.wav\n<SOURCE VIDEO\n>\n>\nFILE yes.wav\n>",
         {"yes.wav", 0.0, false, false, Availability::online}},
        {"short and unconverting lines are ignored",
         "<SOURCE WAVE",
         "FILE\nSTARTPOS\nSTARTPOS x\nMODE\n\nLENGTH 4\n>",
         {"", 0.0, false, false, Availability::online}},
        {"unterminated nest keeps what was read",
         "<SOURCE SECTION",
         "STARTPOS 1\n<SOURCE SECTION\nSTARTPOS 2\n<SOURCE _OFFLINE_WAVE\nFILE a.wav\nMODE 2",
         {"a.wav", 3.0, true, false, Availability::offline}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTestLines lines(c.body + "\nNEXT");
        const SourceParseResult result = ContainerBReader::parseSource(
            lines.cursor(), ContainerBReader::sourceAvailabilityHint(c.opening));
        EXPECT_EQ(result, c.expected);
    }
}

TEST(RPPSourceReaderTest, LeavesTheCursorAfterTheBlock) {
    RPPTestLines lines("<SOURCE WAVE\nFILE a\n>\n>\nNEXT");
    ContainerBReader::parseSource(lines.cursor(), Availability::unknown);
    EXPECT_EQ(lines.next(), "NEXT");
}

// A hostile nest costs memory in proportion to the text, not call stack.
TEST(RPPSourceReaderTest, DeepNestingNeedsNoRecursion) {
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += "<SOURCE SECTION\nSTARTPOS 1\n";
    text += "<SOURCE WAVE\nFILE deep.wav\n>\n";
    for (int i = 0; i <= 300000; ++i)
        text += ">\n";
    text += "NEXT";
    RPPTestLines lines(text);
    const SourceParseResult result =
        ContainerBReader::parseSource(lines.cursor(), Availability::unknown);
    EXPECT_EQ(result.file, "deep.wav");
    EXPECT_EQ(result.startPosition, 300000.0);
    EXPECT_EQ(result.availability, Availability::online);
    EXPECT_EQ(lines.next(), "NEXT");
}

TEST(RPPSourceReaderTest, ChecksCancellation) {
    ConversionCancellationToken token;
    token.cancel();
    RPPTestLines lines("FILE a\n>", &token);
    EXPECT_THROW(ContainerBReader::parseSource(lines.cursor(), Availability::unknown),
                 ConversionCancellationError);
}

}  // namespace
}  // namespace mavrelund
