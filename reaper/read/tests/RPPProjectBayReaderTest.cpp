#include "reaper/read/RPPProjectBayReader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/tests/RPPTestLines.hpp"

namespace mavrelund {
namespace {

constexpr const char* itemID = "0123456789abcDEF";

std::optional<std::string> bayRefusal(const std::string& body) {
    RPPTestLines lines(body);
    RPPProject project;
    try {
        ContainerBReader::parseProjectBay(lines.cursor(), project);
    } catch (const ContainerBReader::ReadError& error) {
        EXPECT_EQ(error.errorCase(), ContainerBReader::ReadError::Case::invalidProjectBay);
        EXPECT_EQ(std::string(error.what()), "Invalid Reaper Project Bay: " + error.reason());
        return error.reason();
    }
    return std::nullopt;
}

TEST(RPPProjectBayReaderTest, ReadsRetainedSourcesAndItems) {
    RPPTestLines lines(std::string("ITEM 1 \"media/a b.wav\" \"A B\"\n") + "ITEM 3 " + itemID +
                       " 'Take one'\n\n<DATA\nPOSITION 4\nLENGTH 2\n<SOURCE WAVE\n>\n>\n"
                       "ITEM 2 ignored\nOTHER 1 x y\n<SOMETHING\n<DATA\n>\n>\n>\nAFTER");
    RPPProject project;
    ContainerBReader::parseProjectBay(lines.cursor(), project);
    ASSERT_EQ(project.retainedSources.size(), 1u);
    EXPECT_EQ(project.retainedSources[0], (RPPProjectBaySource{"media/a b.wav", "A B"}));
    ASSERT_EQ(project.retainedItems.size(), 1u);
    EXPECT_EQ(project.retainedItems[0].id, itemID);
    EXPECT_EQ(project.retainedItems[0].name, "Take one");
    EXPECT_EQ(project.retainedItems[0].item.position, 4.0);
    EXPECT_EQ(project.retainedItems[0].item.length, 2.0);
    EXPECT_EQ(project.retainedItems[0].item.sourceAvailability, QVXMediaAvailability::online);
    EXPECT_TRUE(project.projectBayReadIssues.empty());
    EXPECT_EQ(lines.next(), "AFTER");
}

TEST(RPPProjectBayReaderTest, RecordsIdentifiersThatDifferOnlyInCase) {
    RPPTestLines lines(
        "ITEM 3 00000000000000aa x\n<DATA\n>\nITEM 3 00000000000000AA y\n<DATA\n>\n>\n"
        "<PROJBAY\nITEM 3 00000000000000Aa z\n<DATA\n>\n>");
    RPPProject project;
    ContainerBReader::parseProjectBay(lines.cursor(), project);
    lines.cursor().takeLine();  // the second bay's opening line
    ContainerBReader::parseProjectBay(lines.cursor(), project);
    EXPECT_EQ(project.retainedItems.size(), 3u);
    EXPECT_EQ(project.duplicateRetainedItemIDs, (std::set<std::string>{"00000000000000AA"}));
}

TEST(RPPProjectBayReaderTest, HeaderWithoutDataIsReportedNotRefused) {
    RPPTestLines lines(std::string("ITEM 3 ") + itemID + " \"Lost\"\n>");
    RPPProject project;
    ContainerBReader::parseProjectBay(lines.cursor(), project);
    EXPECT_TRUE(project.retainedItems.empty());
    EXPECT_EQ(
        project.projectBayReadIssues,
        std::vector<std::string>{"Retained item 0123456789abcDEF \u2018Lost\u2019 has no DATA "
                                 "body and could not be read."});
}

TEST(RPPProjectBayReaderTest, RefusesABrokenBay) {
    const std::string header = std::string("ITEM 3 ") + itemID + " x\n";
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"header followed by another line", header + "ITEM 1 a b\n>",
         "expected DATA after retained ITEM 3"},
        {"header followed by another block", header + "<SOURCE\n>\n>",
         "expected DATA after retained ITEM 3"},
        {"data without header", "<DATA\n>\n>", "DATA has no retained ITEM 3 owner"},
        {"15 digits", "ITEM 3 0123456789abcde x\n>", "malformed retained item identifier"},
        {"17 digits", "ITEM 3 0123456789abcdef0 x\n>", "malformed retained item identifier"},
        {"letter G", "ITEM 3 0123456789abcdeG x\n>", "malformed retained item identifier"},
        {"three tokens", std::string("ITEM 3 ") + itemID + "\n>",
         "malformed retained item identifier"},
        {"five tokens", header.substr(0, header.size() - 1) + " y\n>",
         "malformed retained item identifier"},
        {"source with three tokens", "ITEM 1 a\n>", "malformed retained source"},
        {"source with five tokens", "ITEM 1 a b c\n>", "malformed retained source"},
        {"source with an empty path", "ITEM 1 \"\" b\n>", "malformed retained source"},
        {"never closed", "ITEM 1 a b", "unterminated PROJBAY"},
        {"never closed while pending", header, "unterminated PROJBAY"},
        {"kind with a leading zero is not a kind", "ITEM 01 a\n>", std::nullopt},
        {"lower-case key word is not the key", "item 1 a\n>", std::nullopt},
        {"blank line while pending is fine", header + "\n   \n<DATA\n>\n>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bayRefusal(c.body), c.reason);
    }
}

}  // namespace
}  // namespace mavrelund
