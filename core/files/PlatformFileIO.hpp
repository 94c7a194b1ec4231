#pragma once

#include "core/files/PlatformFileError.hpp"
#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mavrelund {

// Whole-file reads, atomic whole-file writes, stdio streams and raw DEFLATE inflation.
namespace PlatformFileIO {

class Failure final : public Error {
  public:
    enum class Kind {
        // The file at `path` could not be read completely.
        read,
        // The file at `path` could not be written completely.
        write,
    };

    // `errorNumber` is the errno of the call that failed, 0 where none applies (a short
    // read, an item that is not a regular file).
    Failure(Kind kind, std::string path, int errorNumber);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }
    PlatformFileError::Code code() const;

  private:
    Kind kind_;
    std::string path_;
    int errorNumber_;
};

struct StreamCloser {
    void operator()(std::FILE* stream) const noexcept;
};
// An open stdio stream, closed when it goes.
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// All bytes of the file. Throws Failure `read` (a folder, a missing file or a short read).
Bytes readAll(const std::filesystem::path& url);

// Writes `bytes` to a hidden staging file beside `destination`, syncs it and renames it over
// the destination, so the destination holds either its old or the complete new bytes. The
// parent folder is created first (its failure is std::filesystem::filesystem_error). Throws
// Failure `write` (the staging path) or PlatformAtomicReplace::Failure. The staging file never
// stays behind. The new file gets fresh permission bits (0666 less the creation mask).
void writeAtomically(std::span<const std::uint8_t> bytes, const std::filesystem::path& destination);

// Whether the file can be opened for reading.
bool canOpenForReading(const std::filesystem::path& url);

// The file opened with the fopen `mode` ("rb", "wb" and the like), or null.
Stream open(const std::filesystem::path& url, const std::string& mode);

// Inflates a raw DEFLATE stream (no header, no checksum). The output may hold up to the
// larger of `sizeHint` and 4 x the input length + 4096 bytes. None for empty or corrupt input,
// for a stream that ends early or would inflate beyond that capacity, and for an empty result.
std::optional<Bytes> inflateRawDeflate(std::span<const std::uint8_t> compressed,
                                       std::int64_t sizeHint);

}  // namespace PlatformFileIO
}  // namespace mavrelund
