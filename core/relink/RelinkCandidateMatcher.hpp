#pragma once

// Finds files on disk that can stand in for media a source session names but that are
// missing. Every media file under the search folders is indexed once, probed in parallel;
// each missing medium then gets its matching files, best first.

#include "platform/EnumRaw.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// One missing medium.
struct RelinkMissingMedia {
    enum class Kind { audio, video };

    // The caller's key; the result is keyed by it.
    std::int64_t id = 0;
    // The file name looked for, compared with a file's last path component.
    std::string name;
    // The instance identifier the session recorded for the file.
    std::optional<std::string> instanceID;
    // "." + the lower-cased extension; empty matches any format.
    std::string format;
    Kind kind = Kind::audio;
    // Length in sample frames.
    std::optional<std::int64_t> durationSamples;

    bool operator==(const RelinkMissingMedia&) const = default;
};

struct RelinkMatchOptions {
    enum class Key { name, fileID, nameAndID };

    Key key = Key::name;
    bool matchFormat = false;
    bool matchDuration = false;

    bool operator==(const RelinkMatchOptions&) const = default;
};
MAVRELUND_ENUM_RAW(RelinkMatchOptions::Key, {RelinkMatchOptions::Key::name, "name"},
                   {RelinkMatchOptions::Key::fileID, "fileID"},
                   {RelinkMatchOptions::Key::nameAndID, "nameAndID"})

// One matching file.
struct RelinkCandidate {
    // As the folder walk found it.
    std::filesystem::path url;
    bool matchedByID = false;
    bool matchedByName = false;
    bool formatMatches = false;
    // Absent when the missing medium has no duration.
    std::optional<bool> durationMatches;

    // Identity and name 70, identity 50, name 20, neither 0; +10 for the format and +10
    // for a duration that matches. At most 90.
    std::int64_t score() const;

    bool operator==(const RelinkCandidate&) const = default;
};

namespace RelinkCandidateMatcher {

// One indexed file.
struct DiskFile {
    std::filesystem::path url;
    // The last path component.
    std::string name;
    // Audio files only: the instance identifier in the file's header.
    std::optional<std::string> instanceID;
    // "." + the lower-cased path extension.
    std::string format;
    RelinkMissingMedia::Kind kind = RelinkMissingMedia::Kind::audio;
    // Audio files only, when the audio probe reads the file.
    std::optional<std::int64_t> durationSamples;

    bool operator==(const DiskFile&) const = default;
};

// The probes' shared result list for one call of `match`.
class LockedEntries final {
  public:
    explicit LockedEntries(std::size_t capacity);

    void append(DiskFile file);
    // The entries in the order they were appended.
    std::vector<DiskFile> storage() const;

  private:
    mutable std::mutex lock_;
    std::vector<DiskFile> storage_;
};

// The media files under the folders, each once, in file-browser order of their paths.
// Hidden entries and everything in hidden folders are skipped, and so are symbolic links,
// which are neither indexed nor descended into, so the walk never leaves the searched
// trees and cannot loop. Only regular files with a media extension are kept. A file
// reached twice (same path after standardising, compared lower-cased) counts once; the
// first reached wins. Folders that cannot be read contribute nothing.
std::vector<std::filesystem::path> mediaFiles(const std::vector<std::filesystem::path>& folders);

// The indexed facts of one file, or none when its kind is neither audio nor video.
std::optional<DiskFile> diskFile(const std::filesystem::path& url);

// The candidates of each missing medium, best first (score descending, then path in
// Unicode scalar order); media without candidates have no entry, and a later medium with
// an id already seen replaces the earlier entry. Probes run on at most as many threads as
// the machine has cores. Never fails.
std::map<std::int64_t, std::vector<RelinkCandidate>> match(
    const std::vector<RelinkMissingMedia>& missing,
    const std::vector<std::filesystem::path>& folders, const RelinkMatchOptions& options);

}  // namespace RelinkCandidateMatcher

}  // namespace mavrelund
