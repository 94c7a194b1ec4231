#include "reaper/read/RPPEnvelopeReader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

RPPEnvelopeReading readEnvelope(const std::string& body) {
    RPPTestLines lines(body);
    return ContainerBReader::parseEnvelope(lines.cursor());
}

TEST(RPPEnvelopeReaderTest, ReadsPointsAndTheActiveFlag) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<RPPEnvPoint> points;
        bool active;
    };
    const Case cases[] = {
        {"inactive by ACT 0", "ACT 0 -1\nPT 0 1\nPT 2 0.5 1\n>", {{0, 1, 0}, {2, 0.5, 1}}, false},
        {"active by ACT 1", "ACT 1 -1\nPT 1 1\n>", {{1, 1, 0}}, true},
        {"ACT compares text: 0.0 keeps it active", "ACT 0.0\n>", {}, true},
        {"nothing turns it back on", "ACT 0\nACT 1\n>", {}, false},
        {"no ACT line is active", "PT 1.5 0.25\n>", {{1.5, 0.25, 0}}, true},
        {"shape and extra tokens", "PT 1.5 0.25 5 0 1\n>", {{1.5, 0.25, 5}}, true},
        {"shape that does not convert", "PT 1.5 0.25 x\n>", {{1.5, 0.25, 0}}, true},
        {"value that does not convert", "PT 1.5 x 2\n>", {}, true},
        {"too few tokens", "PT 1.5\nACT\n>", {}, true},
        {"points in a nested block are not read",
         "<BEZ\nPT 9 9\n<DEEP\n>\n>\nPT 1 1\n>",
         {{1, 1, 0}},
         true},
        {"points keep file order and repeats",
         "PT 2 1\nPT 1 1\nPT 1 1\n>",
         {{2, 1, 0}, {1, 1, 0}, {1, 1, 0}},
         true},
        {"empty block", ">", {}, true},
        {"unterminated block", "PT 3 1", {{3, 1, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = readEnvelope(c.body);
        EXPECT_EQ(reading.points, c.points);
        EXPECT_EQ(reading.active, c.active);
    }
}

TEST(RPPEnvelopeReaderTest, StopsAfterItsClosingLine) {
    RPPTestLines lines("PT 1 1\n  >  \nNEXT 1");
    ContainerBReader::parseEnvelope(lines.cursor());
    EXPECT_EQ(lines.next(), "NEXT 1");
}

TEST(RPPEnvelopeReaderTest, ReadsTempoPointsWithSignatureAndShape) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<RPPTempoPoint> points;
    };
    const Case cases[] = {
        {"linear 4/4 point", "PT 0 120 0 262148", {{0, 120, 4, 4, true}}},
        {"square point without signature", "PT 8 90 1", {{8, 90, 0, 0, false}}},
        {"no shape", "PT 8 90", {{8, 90, 0, 0, false}}},
        {"signature that does not convert", "PT 8 90 0 x", {{8, 90, 0, 0, true}}},
        {"7/8", "PT 4 100 1 524295", {{4, 100, 7, 8, false}}},
        {"negative signature word keeps its sign", "PT 0 60 1 -65535", {{0, 60, 1, -1, false}}},
        {"bpm that does not convert", "PT 0 fast", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTestLines lines(c.line + "\n>");
        std::optional<bool> active;
        EXPECT_EQ(ContainerBReader::parseTempoEnvelope(lines.cursor(), active), c.points);
        EXPECT_EQ(active, std::nullopt);
    }
}

TEST(RPPEnvelopeReaderTest, TempoActiveFlagIsANumber) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<bool> active;
    };
    const Case cases[] = {
        {"ACT 0", "ACT 0 -1\n>", false},
        {"ACT 1", "ACT 1\n>", true},
        {"ACT 00 is zero", "ACT 00\n>", false},
        {"ACT 0.0 does not convert", "ACT 0.0\n>", std::nullopt},
        {"ACT x", "ACT x\n>", std::nullopt},
        {"the last convertible line wins", "ACT 0\nACT 1\n>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPTestLines lines(c.body);
        std::optional<bool> active;
        ContainerBReader::parseTempoEnvelope(lines.cursor(), active);
        EXPECT_EQ(active, c.active);
    }
}

}  // namespace
}  // namespace mavrelund
