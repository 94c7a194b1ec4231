#pragma once

#include "core/files/PlatformFileError.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace mavrelund {

// Existence tests, folder and item operations and entry kinds on paths. Operations that
// stand for the platform file manager fail with std::filesystem::filesystem_error, passed
// on as the standard library raises it; the rest fail with PlatformFileSystem::Failure.
namespace PlatformFileSystem {

// What a path names; a final symbolic link is never followed.
enum class EntryKind { absent, directory, regular, link, other };

class Failure final : public Error {
  public:
    enum class Kind {
        // A system call on `path` failed; `operation` names it.
        operation,
    };

    Failure(Kind kind, std::string operation, std::string path, std::uint32_t errorNumber);

    Kind kind() const { return kind_; }
    const std::string& operation() const { return operation_; }
    const std::string& path() const { return path_; }
    std::uint32_t errorNumber() const { return errorNumber_; }
    // Every operation of this kind reads (opens, inspects, reads) the item.
    PlatformFileError::Code code() const;

  private:
    Kind kind_;
    std::string operation_;
    std::string path_;
    std::uint32_t errorNumber_;
};

// Whether something exists at the path, a final symbolic link followed (a dangling link
// answers false).
bool fileExistsAtPath(const std::string& path);
// Whether the process may read the item at the path.
bool isReadableFileAtPath(const std::string& path);
bool fileExists(const std::filesystem::path& url);

// The path text of a file URL. Trailing separators are dropped (the root "/" stays), so
// folder URLs give the same text whether or not they were written with one.
std::string path(const std::filesystem::path& url);
// A file URL from path text. A std::filesystem::path has no folder flag, so `isDirectory`
// changes nothing; callers that know the kind pass it for the reader's sake.
std::filesystem::path fileURL(const std::string& path, bool isDirectory);

// Creates the folder and every missing ancestor; an existing folder is no failure.
void createDirectory(const std::filesystem::path& url);
// Removes the file, link or folder tree; a missing item is a failure.
void removeItem(const std::filesystem::path& url);
// The same removal, every failure (including absence) ignored.
void removeQuietly(const std::filesystem::path& url) noexcept;
// Copies a file, link or folder tree to `destination`, which must not exist.
void copyItem(const std::filesystem::path& source, const std::filesystem::path& destination);

// The kind of the item itself; `absent` when nothing is there. Other failures to look
// (such as a file standing where a folder should be) are passed on.
EntryKind entryKind(const std::filesystem::path& url);

// The canonical path of a folder: every symbolic link in its ancestors resolved. The path
// itself must name a folder, not a link to one. Fails with "open directory" or "F_GETPATH".
std::filesystem::path canonicalDirectoryURL(const std::filesystem::path& url);

}  // namespace PlatformFileSystem
}  // namespace mavrelund
