#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/Bytes.hpp"

namespace mavrelund {

// A read-only handle on the bytes of one audio file, as the audio file probe uses it:
// bounded reads from a current position and absolute seeks. The probe reads headers through
// it, so tests and fuzzing can hand it bytes in memory instead of a file.
class AudioFileHandle {
  public:
    virtual ~AudioFileHandle() = default;

    // Up to `count` bytes from the current position, fewer only at the end of the file,
    // none past it. Empty optional when the read fails.
    virtual std::optional<Bytes> read(std::size_t count) = 0;
    // Moves to the absolute `offset`; false when the handle cannot get there.
    virtual bool seek(std::uint64_t offset) = 0;
    // Moves to the end and answers the file size; none when that fails.
    virtual std::optional<std::uint64_t> seekToEnd() = 0;

    // Opens a regular file read-only (a symbolic link is followed, as for any media
    // path). None when the path cannot be opened or names no regular file, so that a
    // folder, pipe or device is refused up front instead of blocking a read.
    static std::unique_ptr<AudioFileHandle> openFile(const std::filesystem::path& path);
};

// A handle over bytes held by the caller, which must outlive it.
class MemoryAudioFileHandle final : public AudioFileHandle {
  public:
    explicit MemoryAudioFileHandle(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<Bytes> read(std::size_t count) override;
    bool seek(std::uint64_t offset) override;
    std::optional<std::uint64_t> seekToEnd() override;

  private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

}  // namespace mavrelund
