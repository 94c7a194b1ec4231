#include "core/pool/QVXMediaPathResolution.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace mavrelund {
namespace {

// A fresh private folder, removed with its contents at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mavrelund-media-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    // Creates the file (and its folders) and returns its path.
    std::string file(const std::string& relative) const {
        const std::filesystem::path full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << "x";
        return full.string();
    }
    std::string at(const std::string& relative) const { return (path_ / relative).string(); }

  private:
    std::filesystem::path path_;
};

// Answers from a fixed set and records every path it was asked about.
struct RecordingExists {
    std::set<std::string> existing;
    std::vector<std::string> asked;

    QVXMediaPathResolution::ExistsPredicate predicate() {
        return [this](const std::string& path) {
            asked.push_back(path);
            return existing.contains(path);
        };
    }
};

TEST(QVXMediaPathResolution, FirstExistingLocalPath) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> candidates;
        std::set<std::string> existing;
        std::string expected;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"the path itself, candidates never tested",
         "/m/a.wav",
         {"/c/a.wav"},
         {"/m/a.wav", "/c/a.wav"},
         "/m/a.wav",
         {"/m/a.wav"}},
        {"drive-letter path skipped",
         "D:/Video/a.mov",
         {"/x/a.mov", "/y/a.mov"},
         {"/y/a.mov", "D:/Video/a.mov"},
         "/y/a.mov",
         {"/x/a.mov", "/y/a.mov"}},
        {"lower-case drive letter with backslash",
         "c:\\a.wav",
         {"/a.wav"},
         {"/a.wav"},
         "/a.wav",
         {"/a.wav"}},
        {"network share never tested",
         "/gone.wav",
         {"\\\\server\\a.wav", "/b.wav"},
         {"\\\\server\\a.wav", "/b.wav"},
         "/b.wav",
         {"/gone.wav", "/b.wav"}},
        {"empty entries never tested", "", {"", "/b.wav"}, {"/b.wav"}, "/b.wav", {"/b.wav"}},
        {"nothing exists: the path unchanged, drive letter and all",
         "C:\\a.wav",
         {"/x/a.wav"},
         {},
         "C:\\a.wav",
         {"/x/a.wav"}},
        {"too short for a drive letter", "C:", {}, {"C:"}, "C:", {"C:"}},
        {"a digit is no drive letter", "1:/a.wav", {}, {"1:/a.wav"}, "1:/a.wav", {"1:/a.wav"}},
        {"single leading backslash is local", "\\a.wav", {}, {"\\a.wav"}, "\\a.wav", {"\\a.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingExists exists{c.existing, {}};
        EXPECT_EQ(QVXMediaPathResolution::resolvedPath(c.path, c.candidates, exists.predicate()),
                  c.expected);
        EXPECT_EQ(exists.asked, c.asked);
    }
}

TEST(QVXMediaPathResolution, VideoFolderCandidates) {
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::filesystem::path> source;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"windows video path",
         "D:\\Video\\a.mov",
         std::filesystem::path("/Sessions/S/S.ptx"),
         {"/Sessions/S/Video Files/a.mov"}},
        {"no source session", "/v/a.mov", std::nullopt, {}},
        {"session URL written as a folder",
         "a.mov",
         std::filesystem::path("/Sessions/S.rpp/"),
         {"/Sessions/Video Files/a.mov"}},
        {"parent component names no file", "/v/..", std::filesystem::path("/S/S.ptx"), {}},
        {"current component names no file", "/v/.", std::filesystem::path("/S/S.ptx"), {}},
        {"separators only", "//", std::filesystem::path("/S/S.ptx"), {}},
        {"empty path", "", std::filesystem::path("/S/S.ptx"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXMediaPathResolution::videoFolderCandidates(c.path, c.source), c.expected);
    }
}

TEST(QVXMediaPathResolution, ResolvesAgainstTheFileSystem) {
    const ScratchFolder folder;
    const std::string session = folder.file("Sessions/S/S.ptx");
    const std::string moved = folder.file("Sessions/S/Video Files/a.mov");
    const std::string recorded = "D:\\Video\\a.mov";

    const auto candidates =
        QVXMediaPathResolution::videoFolderCandidates(recorded, std::filesystem::path(session));
    ASSERT_EQ(candidates, std::vector<std::string>{moved});
    EXPECT_EQ(QVXMediaPathResolution::resolvedPath(recorded, candidates), moved);

    // A local recorded path that exists is kept; one that does not falls to the candidate.
    const std::string local = folder.file("Media/a.mov");
    EXPECT_EQ(QVXMediaPathResolution::resolvedPath(local, candidates), local);
    EXPECT_EQ(QVXMediaPathResolution::resolvedPath(folder.at("Media/missing.mov"), candidates),
              moved);
    // Nothing there at all: the recorded path comes back.
    EXPECT_EQ(QVXMediaPathResolution::resolvedPath(folder.at("none.mov"), {folder.at("no.mov")}),
              folder.at("none.mov"));
}

}  // namespace
}  // namespace mavrelund
