#include "reaper/read/RPPMIDISourceReader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/log/ConversionCancellationError.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

MIDISourceParseResult readSource(const std::string& body) {
    RPPTestLines lines(body);
    return ContainerBReader::parseMIDISource(lines.cursor());
}

TEST(RPPMIDISourceReaderTest, EmptyTextGivesTheEmptySource) {
    EXPECT_EQ(readSource(""), MIDISourceParseResult{});
    const MIDISourceParseResult closed = readSource(">");
    EXPECT_EQ(closed.ppq, 960);
    EXPECT_EQ(closed.sourceLengthPPQ, 0);
    EXPECT_FALSE(closed.hasRecordedEnd);
}

TEST(RPPMIDISourceReaderTest, ReadsResolutionAndPoolIdentity) {
    struct Case {
        const char* name;
        std::string body;
        std::int64_t ppq;
        std::string pool;
    };
    const Case cases[] = {
        {"no HASDATA", "E 0 90 3c 60\n>", 960, ""},
        {"HASDATA with a resolution", "HASDATA 1 480 QN\n>", 480, ""},
        {"HASDATA with a word keeps the default", "HASDATA 1 QN QN\n>", 960, ""},
        {"HASDATA too short", "HASDATA 1\n>", 960, ""},
        {"braced pool identity kept as written",
         "POOLEDEVTS {1D0A3C33-9C1B-4B42-8E49-8B1D2F0E4C11}\n>", 960,
         "{1D0A3C33-9C1B-4B42-8E49-8B1D2F0E4C11}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MIDISourceParseResult result = readSource(c.body);
        EXPECT_EQ(result.ppq, c.ppq);
        EXPECT_EQ(result.poolGUID, c.pool);
    }
}

TEST(RPPMIDISourceReaderTest, PairsNotesByPitchAndChannel) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<RPPMIDINote> notes;
    };
    const Case cases[] = {
        {"one note", "E 0 90 3c 60\nE 480 80 3c 00\n>", {{0, 480, 60, 96, 0, false}}},
        {"stacked notes end together in arrival order",
         "E 0 91 40 10\nE 100 91 40 20\nE 100 81 40 00\n>",
         {{0, 200, 64, 16, 1, false}, {100, 100, 64, 32, 1, false}}},
        {"velocity 0 is a note-off", "E 0 90 3c 60\nE 10 90 3c 00\n>", {{0, 10, 60, 96, 0, false}}},
        {"note-off in the same tick gives length 1",
         "E 5 90 3c 60\nE 0 80 3c 00\n>",
         {{5, 1, 60, 96, 0, false}}},
        {"notes are listed in note-off order",
         "E 0 90 3c 60\nE 0 90 3e 61\nE 10 80 3e 0\nE 10 80 3c 0\n>",
         {{0, 10, 62, 97, 0, false}, {0, 20, 60, 96, 0, false}}},
        {"another channel does not close the note", "E 0 90 3c 60\nE 10 81 3c 00\n>", {}},
        {"a note never closed is dropped", "E 0 90 3c 60\n>", {}},
        {"a note-off without a note is ignored", "E 0 80 3c 00\n>", {}},
        {"muted notes", "Em 0 90 3c 60\nem 10 80 3c 00\n>", {{0, 10, 60, 96, 0, true}}},
        {"upper-case hexadecimal and signs",
         "e 0 +9F 3C 7F\nE 1 8f 3c 0\n>",
         {{0, 1, 60, 127, 15, false}}},
        {"negative delta moves the tick back",
         "E 100 90 3c 60\nE -50 80 3c 0\n>",
         {{100, 1, 60, 96, 0, false}}},
        {"data bytes above 127 pass through",
         "E 0 90 1ff 200\nE 3 80 1ff 0\n>",
         {{0, 3, 511, 512, 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readSource(c.body).notes, c.notes);
    }
}

TEST(RPPMIDISourceReaderTest, ReadsControllerEvents) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<RPPMIDICC> controllers;
    };
    const Case cases[] = {
        {"control change", "E 10 b2 07 64", {{10, 2, 7, 100, 2}}},
        {"pitch bend centre", "E 0 e0 00 40", {{0, 1, 0, 0, 0}}},
        {"pitch bend top", "E 0 e0 7f 7f", {{0, 1, 0, 8191, 0}}},
        {"pitch bend bottom", "E 0 e0 00 00", {{0, 1, 0, -8192, 0}}},
        {"program change", "E 0 c3 05 00", {{0, 3, 0, 5, 3}}},
        {"channel pressure", "E 0 d0 33 00", {{0, 4, 0, 51, 0}}},
        {"polyphonic key pressure", "E 0 a1 3c 22", {{0, 5, 60, 34, 1}}},
        {"muted controllers are ignored", "Em 0 b0 07 64", {}},
        {"system messages are ignored", "E 0 f8 00 00", {}},
        {"pitch bend beyond 64 bits is passed over", "E 0 e0 00 7fffffffffffffff", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readSource(c.line + "\n>").controllers, c.controllers);
    }
}

TEST(RPPMIDISourceReaderTest, EventLinesThatDoNotConvertAreSkippedWhole) {
    struct Case {
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        {"status not hexadecimal", "E 100 9g 3c 60"},
        {"hexadecimal prefix", "E 100 0x90 3c 60"},
        {"delta not decimal", "E 1a 90 3c 60"},
        {"too few tokens", "E 100 90 3c"},
        {"unknown key", "X 100 90 3c 60"},
        {"double sign", "E 100 +-90 3c 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The control change after it sits at tick 7 only if the line did not move the tick.
        const MIDISourceParseResult result = readSource(c.line + "\nE 7 b0 01 02\n>");
        ASSERT_EQ(result.controllers.size(), 1u);
        EXPECT_EQ(result.controllers[0].ppq, 7);
        EXPECT_TRUE(result.notes.empty());
    }
}

TEST(RPPMIDISourceReaderTest, ReadsTheEndOfTheSource) {
    struct Case {
        const char* name;
        std::string body;
        bool hasRecordedEnd;
        std::int64_t length;
        std::size_t controllers;
    };
    const Case cases[] = {
        {"all-notes-off marks the end", "E 1920 b0 7b 00\nE 960 b0 01 02\n>", true, 1920, 1},
        {"a later end mark moves the end", "E 100 b0 7b 00\nE 100 b5 7b 00\n>", true, 200, 0},
        {"without an end mark, the last event", "E 1920 90 3c 60\nE 1920 80 3c 0\n>", false, 3840,
         0},
        {"ignored events still move the tick", "E 1920 f0 00 00\nEm 1920 b0 01 01\n>", false, 3840,
         0},
        {"an unterminated source ends at the end of the text", "E 50 b0 01 02", false, 50, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MIDISourceParseResult result = readSource(c.body);
        EXPECT_EQ(result.hasRecordedEnd, c.hasRecordedEnd);
        EXPECT_EQ(result.sourceLengthPPQ, c.length);
        EXPECT_EQ(result.controllers.size(), c.controllers);
    }
}

TEST(RPPMIDISourceReaderTest, TakesSysExAndCountsOtherLongMessages) {
    const Bytes identityRequest{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    struct Case {
        const char* name;
        std::string body;
        std::vector<RPPMIDISysEx> sysEx;
        std::int64_t unsupported;
    };
    const Case cases[] = {
        {"SysEx", "<X 0 0\n  8H5/CQH3\n>\n>", {{0, identityRequest}}, 0},
        {"lower-case block and a delta",
         "E 10 b0 01 02\n<x 5 0\n8H5/CQH3\n>\n>",
         {{15, identityRequest}},
         0},
        {"body cut over lines",
         "<X 0 0\n8EEQQhJA\nAH8AQfc=\n>\n>",
         {{0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}}},
         0},
        {"third token other than 0", "<X 0 1\n8H5/CQH3\n>\n>", {}, 1},
        {"no third token", "<X 0\n8H5/CQH3\n>\n>", {}, 1},
        {"meta event", "<X 0 0\n/wMCQUI=\n>\n>", {}, 1},
        {"nested block", "<X 0 0\n8H5/CQH3\n<Y\n>\n>\n>", {}, 1},
        {"not base64", "<X 0 0\n8H5/CQH*\n>\n>", {}, 1},
        {"negative delta", "<X -1 0\n8H5/CQH3\n>\n>", {}, 1},
        {"empty body", "<X 0 0\n>\n>", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MIDISourceParseResult result = readSource(c.body);
        EXPECT_EQ(result.sysEx, c.sysEx);
        EXPECT_EQ(result.unsupportedSysExEventCount, c.unsupported);
    }
}

TEST(RPPMIDISourceReaderTest, BadLongMessageDeltaLeavesTheTick) {
    const MIDISourceParseResult result =
        readSource("E 100 b0 01 02\n<X x 0\n8H5/CQH3\n>\nE 1 b0 01 03\n>");
    ASSERT_EQ(result.controllers.size(), 2u);
    EXPECT_EQ(result.controllers[1].ppq, 101);
    EXPECT_EQ(result.unsupportedSysExEventCount, 1);
}

TEST(RPPMIDISourceReaderTest, OtherNestedBlocksAreSkippedAndTheCursorEndsAfterTheSource) {
    RPPTestLines lines("<UNKNOWN\nE 5 b0 01 02\n>\nE 1 b0 01 03\n>\nNEXT");
    const MIDISourceParseResult result = ContainerBReader::parseMIDISource(lines.cursor());
    ASSERT_EQ(result.controllers.size(), 1u);
    EXPECT_EQ(result.controllers[0].ppq, 1);
    EXPECT_EQ(lines.next(), "NEXT");
}

TEST(RPPMIDISourceReaderTest, TickOverflowSkipsTheLineAndKeepsEarlierEvents) {
    const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
    const MIDISourceParseResult result =
        readSource("E " + max + " 90 3c 60\nE 1 80 3c 0\nE 0 b0 01 02\nE -5 80 3c 0\n>");
    // The overflowing note-off was passed over; the later one closes the note.
    ASSERT_EQ(result.controllers.size(), 1u);
    EXPECT_EQ(result.controllers[0].ppq, std::numeric_limits<std::int64_t>::max());
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0].lengthPPQ, 1);

    // A note whose length leaves the 64-bit range keeps the longest length there is.
    const MIDISourceParseResult wide =
        readSource("E -" + max + " 90 3c 60\nE " + max + " b0 01 02\nE " + max + " 80 3c 0\n>");
    ASSERT_EQ(wide.notes.size(), 1u);
    EXPECT_EQ(wide.notes[0].startPPQ, -std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(wide.notes[0].lengthPPQ, std::numeric_limits<std::int64_t>::max());
}

TEST(RPPMIDISourceReaderTest, ChecksCancellation) {
    ConversionCancellationToken token;
    token.cancel();
    RPPTestLines lines("E 0 90 3c 60\n>", &token);
    EXPECT_THROW(ContainerBReader::parseMIDISource(lines.cursor()), ConversionCancellationError);
}

}  // namespace
}  // namespace mavrelund
