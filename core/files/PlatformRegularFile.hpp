#pragma once

#include "platform/Bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace mavrelund {

// One open regular file, read-only. It owns its descriptor and closes it exactly once (at
// close() or destruction). Callers share it through std::shared_ptr. Not guarded by a lock:
// one thread uses it at a time. Failures are PlatformFileSystem::Failure `operation`.
class PlatformRegularFile final {
  public:
    // Which file on disk: the device number and the inode number (`high` is always 0).
    struct Identity {
        std::uint64_t volume = 0;
        std::uint64_t high = 0;
        std::uint64_t low = 0;

        bool operator==(const Identity&) const = default;
    };

    struct Facts {
        Identity identity;
        std::int64_t size = 0;
        // Last modification: whole seconds since 1970-01-01 00:00 UTC and nanoseconds.
        std::int64_t modified = 0;
        std::uint64_t fraction = 0;

        bool operator==(const Facts&) const = default;
    };

    // Opens the path read-only without following a final symbolic link and without blocking
    // (a named pipe is refused, not waited on), and requires it to be a regular file. Fails
    // with "open" or "regular file facts"; no descriptor stays open on failure.
    static std::shared_ptr<PlatformRegularFile> open(const std::filesystem::path& url);

    // The identity of whatever the path names, a final symbolic link not followed.
    // Fails with "lstat identity".
    static Identity lstatIdentity(const std::filesystem::path& url);

    PlatformRegularFile(const PlatformRegularFile&) = delete;
    PlatformRegularFile& operator=(const PlatformRegularFile&) = delete;
    ~PlatformRegularFile();

    // The path text it was opened with.
    const std::string& path() const { return path_; }
    // The descriptor; -1 once closed.
    int descriptor() const { return descriptor_; }

    // Fails with "regular file facts" (error 22) unless the open file is a regular file.
    Facts facts() const;

    // Up to `count` bytes from the current position; fewer only at the end of the file,
    // empty there. A count of 2^32 or more (or below 0) fails with "read size"; a failed
    // read with "read".
    Bytes read(std::int64_t count);

    // Closes the descriptor if it is still open.
    void close() noexcept;

  private:
    struct Key {
        explicit Key() = default;
    };

  public:
    // Takes ownership of an open descriptor; reached only through open().
    PlatformRegularFile(Key, std::string path, int descriptor);

  private:
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace mavrelund
