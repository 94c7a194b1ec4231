#include "reaper/read/RPPMarkerReader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

TEST(RPPMarkerReaderTest, ReadsMarkerLines) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<RPPMarker> marker;
    };
    const Case cases[] = {
        {"full line, lane is the last token", "MARKER 1 12.5 Intro 0 0 1 B {X} 0",
         RPPMarker{1, 12.5, "Intro", 0, false, 0}},
        {"quoted region with colour as last token", "MARKER 2 30 'Verse 1' 1 16777471",
         RPPMarker{2, 30, "Verse 1", 16777471, true, 16777471}},
        {"four tokens, name does not convert", "MARKER 3 4.0 Solo",
         RPPMarker{3, 4, "Solo", 0, false, 1}},
        {"four tokens, lane from the name", "MARKER 3 4.0 7", RPPMarker{3, 4, "7", 0, false, 7}},
        {"five tokens, odd flag", "MARKER 4 5.0 x 3", RPPMarker{4, 5, "x", 0, true, 3}},
        {"double-quoted name with blanks", "MARKER 5 1 \"a b\" 0 0 1",
         RPPMarker{5, 1, "a b", 0, false, 1}},
        {"back-quoted name", "MARKER 6 1 `it's` 2", RPPMarker{6, 1, "it's", 0, false, 2}},
        {"number does not convert", "MARKER x 5.0 name", std::nullopt},
        {"position does not convert", "MARKER 1 y name", std::nullopt},
        {"too few tokens", "MARKER 1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerBReader::parseMarker(ContainerBReader::tokenize(c.line)), c.marker);
    }
}

TEST(RPPMarkerReaderTest, KeepsTrackNotesByIdentifier) {
    RPPTestLines lines(
        "SOMETHING 1\n"
        "<S&M_TRACKNOTES {AB-12}\n"
        "  |first\n"
        "  |  second  \n"
        "  |\n"
        "  <NESTED\n"
        "  ignored\n"
        ">\n"
        "<OTHER_EXTENSION\n"
        "  <S&M_TRACKNOTES {CD}\n"
        "  |hidden\n"
        "  >\n"
        ">\n"
        "<S&M_TRACKNOTES no braces\n"
        "|dropped\n"
        ">\n"
        "<S&M_TRACKNOTES {EF}\n"
        "|old\n"
        ">\n"
        "<S&M_TRACKNOTES {EF}\n"
        ">\n"
        ">\n"
        "AFTER");
    RPPProject project;
    ContainerBReader::parseExtensions(lines.cursor(), project);
    std::map<TextKey, std::string> expected{{TextKey("{AB-12}"), "first\n  second\n"},
                                            {TextKey("{EF}"), ""}};
    EXPECT_EQ(project.trackNotes, expected);
    EXPECT_EQ(lines.next(), "AFTER");
}

TEST(RPPMarkerReaderTest, TrackNotesOfAnUnterminatedBlockAreKept) {
    RPPTestLines lines("<S&M_TRACKNOTES {A}\n|one\n|two");
    RPPProject project;
    ContainerBReader::parseExtensions(lines.cursor(), project);
    EXPECT_EQ(project.trackNotes.at(TextKey("{A}")), "one\ntwo");
    EXPECT_EQ(lines.next(), "<end>");
}

TEST(RPPMarkerReaderTest, CanonicallyEquivalentIdentifiersShareTheirNotes) {
    // A precomposed e-acute and e followed by a combining acute accent.
    RPPTestLines lines(
        "<S&M_TRACKNOTES {caf\xC3\xA9}\n|one\n>\n<S&M_TRACKNOTES {cafe\xCC\x81}\n|two\n>\n>");
    RPPProject project;
    ContainerBReader::parseExtensions(lines.cursor(), project);
    ASSERT_EQ(project.trackNotes.size(), 1u);
    EXPECT_EQ(project.trackNotes.begin()->second, "two");
}

}  // namespace
}  // namespace mavrelund
