#include "core/relink/RelinkCandidateMatcher.hpp"

#include "core/files/tests/FileTestSupport.hpp"
#include "core/relink/AudioFileInstanceID.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using Kind = RelinkMissingMedia::Kind;
using Key = RelinkMatchOptions::Key;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

bool toolAvailable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Runs a program with an argument vector, no shell, all output discarded. True on exit 0.
bool run(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A mono 48 kHz WAV file of `frames` sample frames of silence, made by sox.
void makeWave(const fs::path& path, std::int64_t frames) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(run({"sox", "-n", "-r", "48000", "-c", "1", "-b", "16", path.string(), "trim", "0",
                     std::to_string(frames) + "s"}))
        << path;
}

// Appends a "umid" chunk whose asterisk-marked identity is `identity` (eight bytes) and
// mends the RIFF size.
void addIdentity(const fs::path& path, const std::string& identity) {
    std::string bytes = readFile(path);
    bytes += "umid";
    bytes += std::string("\x20\x00\x00\x00", 4);
    bytes += std::string(7, '\0') + "*" + identity + std::string(16, '\0');
    const auto size = static_cast<std::uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    writeFile(path, bytes);
}

const std::string identityX = "\x10\x20\x30\x40\x50\x60\x70\x80";
const std::string identityXText = "1020304050607080";

// The tree every matching case searches:
//   A/take1.wav          48000 frames, identity X
//   A/other-name.wav     48000 frames, identity X
//   A/sub/take1.wav      24000 frames, no identity (also searched as a folder of its own)
//   A/x/dup.wav, A/y/dup.wav
//   A/café.wav           name stored decomposed
//   A/broken.wav         not audio
//   A/clip.mov           a video file
//   A/folder.wav/        a folder with a media name
//   A/.hidden.wav, A/.private/take1.wav, A/.private/secret.wav
//   A/links/linked.wav   link to a file outside the tree; A/links/loop link to A
class RelinkTree : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!toolAvailable("sox"))
            GTEST_SKIP() << "sox is not installed; the relink tree needs real WAV files";
        const fs::path a = root_ / "A";
        makeWave(a / "take1.wav", 48000);
        addIdentity(a / "take1.wav", identityX);
        makeWave(a / "other-name.wav", 48000);
        addIdentity(a / "other-name.wav", identityX);
        makeWave(a / "sub/take1.wav", 24000);
        makeWave(a / "x/dup.wav", 100);
        makeWave(a / "y/dup.wav", 100);
        makeWave(a / "cafe\xCC\x81.wav", 100);
        writeFile(a / "broken.wav", "not audio at all");
        writeFile(a / "clip.mov", "moov");
        writeFile(a / "notes.txt", "text");
        fs::create_directories(a / "folder.wav");
        makeWave(a / ".hidden.wav", 100);
        makeWave(a / ".private/take1.wav", 48000);
        makeWave(a / ".private/secret.wav", 48000);
        makeWave(outside_ / "linked.wav", 48000);
        addIdentity(outside_ / "linked.wav", identityX);
        fs::create_directories(a / "links");
        fs::create_symlink(outside_ / "linked.wav", a / "links/linked.wav");
        fs::create_symlink(a, a / "links/loop");
        folders_ = {a, a / "sub"};
    }

    TemporaryFolder root_;
    TemporaryFolder outside_;
    std::vector<fs::path> folders_;
};

struct Expected {
    std::string path;  // relative to the root
    std::int64_t score;
    bool byID;
    bool byName;
    bool format;
    std::optional<bool> duration;

    bool operator==(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << e.path << " score " << e.score << " id " << e.byID << " name " << e.byName
               << " format " << e.format << " duration "
               << (e.duration ? (*e.duration ? "true" : "false") : "absent");
}

RelinkMissingMedia medium(std::string name, std::optional<std::string> instanceID,
                          std::string format, Kind kind,
                          std::optional<std::int64_t> durationSamples) {
    return RelinkMissingMedia{7,    std::move(name), std::move(instanceID), std::move(format),
                              kind, durationSamples};
}

TEST_F(RelinkTree, RanksTheMatchingFiles) {
    struct Case {
        const char* name;
        RelinkMissingMedia medium;
        RelinkMatchOptions options;
        std::vector<Expected> expected;
    };
    const RelinkMissingMedia take1 = medium("take1.wav", identityXText, ".wav", Kind::audio, 48000);
    const RelinkMissingMedia take1NoID =
        medium("take1.wav", std::nullopt, ".wav", Kind::audio, 48000);
    const Case cases[] = {
        {"by name, identity and duration add points",
         take1,
         {Key::name, false, false},
         {{"A/take1.wav", 90, true, true, true, true},
          {"A/sub/take1.wav", 30, false, true, true, false}}},
        {"a required duration rejects other lengths",
         take1,
         {Key::name, false, true},
         {{"A/take1.wav", 90, true, true, true, true}}},
        {"by identity, a medium with one needs it",
         take1,
         {Key::fileID, false, false},
         {{"A/take1.wav", 90, true, true, true, true},
          {"A/other-name.wav", 70, true, false, true, true}}},
        {"by identity, a medium without one falls back to the name",
         take1NoID,
         {Key::fileID, false, false},
         {{"A/take1.wav", 40, false, true, true, true},
          {"A/sub/take1.wav", 30, false, true, true, false}}},
        {"by name and identity, both are needed",
         take1,
         {Key::nameAndID, false, false},
         {{"A/take1.wav", 90, true, true, true, true}}},
        {"identity alone ranks above name and format",
         medium("other-name.wav", identityXText, ".wav", Kind::audio, std::nullopt),
         {Key::fileID, false, false},
         {{"A/other-name.wav", 80, true, true, true, std::nullopt},
          {"A/take1.wav", 60, true, false, true, std::nullopt}}},
        {"an empty format matches every format",
         medium("take1.wav", std::nullopt, "", Kind::audio, std::nullopt),
         {Key::name, true, false},
         {{"A/sub/take1.wav", 30, false, true, true, std::nullopt},
          {"A/take1.wav", 30, false, true, true, std::nullopt}}},
        {"another format gets no points",
         medium("take1.wav", std::nullopt, ".aif", Kind::audio, std::nullopt),
         {Key::name, false, true},
         {{"A/sub/take1.wav", 20, false, true, false, std::nullopt},
          {"A/take1.wav", 20, false, true, false, std::nullopt}}},
        {"another format is rejected when required",
         medium("take1.wav", std::nullopt, ".aif", Kind::audio, std::nullopt),
         {Key::name, true, false},
         {}},
        {"equal scores come out by path",
         medium("dup.wav", std::nullopt, ".wav", Kind::audio, 100),
         {Key::name, true, true},
         {{"A/x/dup.wav", 40, false, true, true, true},
          {"A/y/dup.wav", 40, false, true, true, true}}},
        {"a composed name finds a decomposed one",
         medium("caf\xC3\xA9.wav", std::nullopt, ".wav", Kind::audio, std::nullopt),
         {Key::name, false, false},
         {{"A/cafe\xCC\x81.wav", 30, false, true, true, std::nullopt}}},
        {"unreadable audio has no duration",
         medium("broken.wav", std::nullopt, ".wav", Kind::audio, 100),
         {Key::name, false, false},
         {{"A/broken.wav", 30, false, true, true, false}}},
        {"unreadable audio fails a required duration",
         medium("broken.wav", std::nullopt, ".wav", Kind::audio, 100),
         {Key::name, false, true},
         {}},
        {"a video matches by name",
         medium("clip.mov", std::nullopt, ".mov", Kind::video, std::nullopt),
         {Key::name, true, false},
         {{"A/clip.mov", 30, false, true, true, std::nullopt}}},
        {"a video never matches a required duration",
         medium("clip.mov", std::nullopt, ".mov", Kind::video, 100),
         {Key::name, false, true},
         {}},
        {"a video is no audio candidate",
         medium("clip.mov", std::nullopt, ".mov", Kind::audio, std::nullopt),
         {Key::name, false, false},
         {}},
        {"hidden files are never candidates",
         medium("secret.wav", std::nullopt, ".wav", Kind::audio, std::nullopt),
         {Key::name, false, false},
         {}},
        {"hidden names are never candidates",
         medium(".hidden.wav", std::nullopt, ".wav", Kind::audio, std::nullopt),
         {Key::name, false, false},
         {}},
        {"symbolic links are not followed",
         medium("linked.wav", identityXText, ".wav", Kind::audio, std::nullopt),
         {Key::name, false, false},
         {}},
        {"a folder with a media name is no file",
         medium("folder.wav", std::nullopt, ".wav", Kind::audio, std::nullopt),
         {Key::name, false, false},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RelinkCandidateMatcher::match({c.medium}, folders_, c.options);
        std::vector<Expected> found;
        if (const auto entry = result.find(c.medium.id); entry != result.end()) {
            EXPECT_FALSE(entry->second.empty());
            for (const RelinkCandidate& candidate : entry->second) {
                found.push_back({candidate.url.lexically_relative(root_.path()).string(),
                                 candidate.score(), candidate.matchedByID, candidate.matchedByName,
                                 candidate.formatMatches, candidate.durationMatches});
            }
        }
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(result.size(), c.expected.empty() ? 0u : 1u);
    }
}

TEST_F(RelinkTree, IndexesEachFileOnceAndKeysTheResultByID) {
    const std::vector<RelinkMissingMedia> missing = {
        RelinkMissingMedia{1, "dup.wav", std::nullopt, ".wav", Kind::audio, std::nullopt},
        RelinkMissingMedia{2, "nothing.wav", std::nullopt, ".wav", Kind::audio, std::nullopt},
        RelinkMissingMedia{3, "take1.wav", std::nullopt, ".wav", Kind::audio, std::nullopt},
        // A later medium with an id already seen replaces its entry, unless it has none.
        RelinkMissingMedia{1, "other-name.wav", std::nullopt, ".wav", Kind::audio, std::nullopt},
        RelinkMissingMedia{3, "nothing.wav", std::nullopt, ".wav", Kind::audio, std::nullopt},
    };
    const auto result = RelinkCandidateMatcher::match(missing, folders_, {Key::name, false, false});
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result.at(1).size(), 1u);
    EXPECT_EQ(result.at(1)[0].url.filename(), "other-name.wav");
    // A/sub is searched twice, but its file appears once.
    EXPECT_EQ(result.at(3).size(), 2u);

    const auto files = RelinkCandidateMatcher::mediaFiles({folders_[1], folders_[0], folders_[1]});
    std::vector<std::string> relative;
    for (const fs::path& file : files)
        relative.push_back(file.lexically_relative(root_.path()).string());
    const std::vector<std::string> expected = {
        "A/broken.wav",    "A/cafe\xCC\x81.wav", "A/clip.mov",  "A/other-name.wav",
        "A/sub/take1.wav", "A/take1.wav",        "A/x/dup.wav", "A/y/dup.wav"};
    EXPECT_EQ(relative, expected);

    const RelinkCandidateMatcher::DiskFile file =
        *RelinkCandidateMatcher::diskFile(root_ / "A/take1.wav");
    EXPECT_EQ(file.name, "take1.wav");
    EXPECT_EQ(file.format, ".wav");
    EXPECT_EQ(file.kind, Kind::audio);
    EXPECT_EQ(file.instanceID, identityXText);
    EXPECT_EQ(file.durationSamples, 48000);
}

TEST(RelinkCandidateMatcher, WalksInFileBrowserOrderAndDropsCaseTwins) {
    TemporaryFolder root;
    for (const char* name :
         {"file10.wav", "file2.wav", "File1.WAV", "file1.wav", "a.mxf", "b.mp4", "readme.md"}) {
        writeFile(root / name, "x");
    }
    const auto files = RelinkCandidateMatcher::mediaFiles({root.path(), root / "missing"});
    std::vector<std::string> names;
    for (const fs::path& file : files)
        names.push_back(file.filename().string());
    // "File1.WAV" and "file1.wav" are one file on a case-insensitive disk; the first by
    // name wins everywhere.
    const std::vector<std::string> expected = {"a.mxf", "b.mp4", "File1.WAV", "file2.wav",
                                               "file10.wav"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(RelinkCandidateMatcher::diskFile(root / "File1.WAV")->format, ".wav");
    EXPECT_EQ(RelinkCandidateMatcher::diskFile(root / "b.mp4")->kind, Kind::video);
    EXPECT_EQ(RelinkCandidateMatcher::diskFile(root / "b.mp4")->instanceID, std::nullopt);
}

TEST(RelinkCandidateMatcher, NoFoldersNoCandidates) {
    const std::vector<RelinkMissingMedia> missing = {
        RelinkMissingMedia{1, "a.wav", std::nullopt, "", Kind::audio, std::nullopt}};
    EXPECT_TRUE(RelinkCandidateMatcher::match(missing, {}, {}).empty());
    TemporaryFolder empty;
    writeFile(empty / "a.txt", "x");
    EXPECT_TRUE(RelinkCandidateMatcher::match(missing, {empty.path()}, {}).empty());
}

TEST(RelinkCandidateMatcher, ScoresAndKeyTexts) {
    struct Case {
        RelinkCandidate candidate;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{"a", true, true, true, true}, 90},           {{"a", true, true, false, false}, 70},
        {{"a", true, false, true, std::nullopt}, 60},  {{"a", false, true, false, true}, 30},
        {{"a", false, false, false, std::nullopt}, 0}, {{"a", false, false, true, true}, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.candidate.score(), c.expected) << ::testing::PrintToString(c.expected);
    EXPECT_EQ(fromRaw<Key>("name"), Key::name);
    EXPECT_EQ(fromRaw<Key>("fileID"), Key::fileID);
    EXPECT_EQ(fromRaw<Key>("nameAndID"), Key::nameAndID);
    EXPECT_EQ(fromRaw<Key>("fileid"), std::nullopt);
    EXPECT_EQ(toRaw(Key::nameAndID), "nameAndID");
}

}  // namespace
}  // namespace mavrelund
