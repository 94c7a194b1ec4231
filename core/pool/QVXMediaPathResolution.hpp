#pragma once

#include "core/files/PlatformFileSystem.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// Finds where a media file named by a session actually is, among its recorded path and
// alternative locations, skipping paths that belong to another file system.
namespace QVXMediaPathResolution {

using ExistsPredicate = std::function<bool(const std::string& path)>;

// The first of `path`, then `candidates` in order, for which `exists` answers true. Empty
// entries, drive-letter paths ("C:\...", "d:/...") and network shares ("\\server\...") are
// never offered to `exists`. When nothing qualifies, `path` comes back unchanged. By default
// existence is asked of the local file system (a folder counts, a dangling link does not).
std::string resolvedPath(const std::string& path, const std::vector<std::string>& candidates,
                         const ExistsPredicate& exists = PlatformFileSystem::fileExistsAtPath);

// Where a video file would lie in the "Video Files" folder beside the source session: one
// path, or none without a source session. A video path whose last component is empty, "."
// or ".." (or that is made of separators only) names no file and gives none, so a recorded
// name cannot lead to that folder itself or out of it.
std::vector<std::string> videoFolderCandidates(
    std::string_view path, const std::optional<std::filesystem::path>& sourceURL);

}  // namespace QVXMediaPathResolution

}  // namespace mavrelund
