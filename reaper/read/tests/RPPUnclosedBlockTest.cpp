// A project text that ends inside open blocks (cut off while saving or copying) reads as far
// as it goes and records the innermost open block.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reaper/read/ContainerBReader.hpp"

namespace mavrelund {

void PrintTo(const RPPUnclosedBlock& block, std::ostream* out) {
    *out << block.name << " @ line " << block.line;
}

namespace {

namespace fs = std::filesystem;

const fs::path fixturesDir = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first `count` lines of `text`, each with its line break.
std::string firstLines(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < count && end != std::string::npos; ++i) {
        end = text.find('\n', end);
        if (end != std::string::npos)
            ++end;
    }
    return end == std::string::npos ? text : text.substr(0, end);
}

TEST(RPPUnclosedBlockTest, HandWrittenCuts) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<RPPUnclosedBlock> expected;
    };
    const std::vector<Case> cases = {
        {"complete", "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n    NAME a\n  >\n>\n", std::nullopt},
        {"cut in a track", "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n    NAME a\n",
         RPPUnclosedBlock{"TRACK", 2}},
        {"cut in a source of an item",
         "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n    <ITEM\n      POSITION 1\n      <SOURCE "
         "WAVE\n",
         RPPUnclosedBlock{"SOURCE", 5}},
        {"closed source, open item",
         "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n    <ITEM\n      <SOURCE WAVE\n      >\n",
         RPPUnclosedBlock{"ITEM", 3}},
        {"cut after the tracks", "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n  >\n",
         RPPUnclosedBlock{"REAPER_PROJECT", 1}},
        {"lines before the header count",
         "junk\n<REAPER_PROJECT 0.1 \"7.0\"\n  <NOTES 0 2\n    |<not a block\n  >\n",
         RPPUnclosedBlock{"REAPER_PROJECT", 2}},
        {"text after the project end is not a cut", "<REAPER_PROJECT 0.1 \"7.0\"\n>\n<TRACK\n",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerBReader::parse(c.text).unclosedBlock, c.expected);
    }
}

// Every saved project is complete but one: the copy of LazyBone2017's project ends three lines
// after the "<SOURCE MP3" of its last item (line 3529), inside that source, item and track.
TEST(RPPUnclosedBlockTest, SavedProjectsAreCompleteButOne) {
    if (!fs::is_directory(fixturesDir))
        GTEST_SKIP() << "fixtures absent: " << fixturesDir;
    for (const auto& file : fs::directory_iterator(fixturesDir)) {
        const std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        const auto block = ContainerBReader::parseContentsOf(file.path()).unclosedBlock;
        if (name == "LazyBone2017__project.rpp")
            EXPECT_EQ(block, (RPPUnclosedBlock{"SOURCE", 3529}));
        else
            EXPECT_EQ(block, std::nullopt);
    }
}

// A real 27-track session cut in the middle of its fifth track, and inside that track's
// first item: the tracks before the cut read exactly as from the whole file.
TEST(RPPUnclosedBlockTest, RealProjectCutInATrackAndInAnItem) {
    const fs::path file = fixturesDir / "JamesDunne__R1391.RPP";
    if (!fs::exists(file))
        GTEST_SKIP() << "fixture absent: " << file;
    const std::string text = readFile(file);
    const RPPProject whole = ContainerBReader::parse(text);
    ASSERT_GE(whole.tracks.size(), 5u);
    // Line 376 opens the fifth track ("Vox MG"); line 478 opens its first item.
    struct Cut {
        const char* name;
        std::size_t lines;
        RPPUnclosedBlock expected;
    };
    for (const Cut& cut :
         {Cut{"in a track", 380, {"TRACK", 376}}, Cut{"in an item", 482, {"ITEM", 478}}}) {
        SCOPED_TRACE(cut.name);
        const RPPProject project = ContainerBReader::parse(firstLines(text, cut.lines));
        EXPECT_EQ(project.unclosedBlock, cut.expected);
        ASSERT_EQ(project.tracks.size(), 5u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(project.tracks[i], whole.tracks[i]) << "track " << i;
        EXPECT_EQ(project.tracks[4].name, "Vox MG");
    }
}

}  // namespace
}  // namespace mavrelund
