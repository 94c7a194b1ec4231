#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace mavrelund {

// The bytes of one regular file, mapped read-only into memory for as long as the value
// lives. The mapping is private and read-only, so nothing written through it reaches the
// file; a file that another process shortens while it is mapped is outside what this
// guards against.
class PlatformMappedFile final {
  public:
    // Opens the file without waiting on a named pipe, requires a regular file and maps all
    // of it. An empty file gives an empty span and no mapping. Throws PlatformFileIO::Failure
    // `read` with the path for a missing or unreadable file, a folder, a pipe, a device or a
    // failed mapping.
    static PlatformMappedFile open(const std::filesystem::path& url);

    PlatformMappedFile(PlatformMappedFile&& other) noexcept;
    PlatformMappedFile& operator=(PlatformMappedFile&& other) noexcept;
    PlatformMappedFile(const PlatformMappedFile&) = delete;
    PlatformMappedFile& operator=(const PlatformMappedFile&) = delete;
    ~PlatformMappedFile();

    std::span<const std::uint8_t> bytes() const {
        return std::span<const std::uint8_t>(address_, size_);
    }

  private:
    PlatformMappedFile(const std::uint8_t* address, std::size_t size) noexcept
        : address_(address), size_(size) {}
    void unmap() noexcept;

    const std::uint8_t* address_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace mavrelund
