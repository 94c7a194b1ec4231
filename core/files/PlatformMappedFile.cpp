#include "core/files/PlatformMappedFile.hpp"

#include "core/files/PlatformFileIO.hpp"
#include "core/files/ScopedDescriptor.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <utility>

namespace mavrelund {

PlatformMappedFile PlatformMappedFile::open(const std::filesystem::path& url) {
    const auto fail = [&](int errorNumber) {
        return PlatformFileIO::Failure(PlatformFileIO::Failure::Kind::read, url.string(),
                                       errorNumber);
    };
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come; without
    // O_NOCTTY, opening a terminal could make it this process's controlling terminal.
    ScopedDescriptor descriptor(::open(url.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor.isOpen())
        throw fail(errno);
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0)
        throw fail(errno);
    if (!S_ISREG(status.st_mode) || status.st_size < 0)
        throw fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    if (status.st_size == 0)
        return PlatformMappedFile(nullptr, 0);
    if (static_cast<std::uintmax_t>(status.st_size) > std::numeric_limits<std::size_t>::max())
        throw fail(EFBIG);
    const auto size = static_cast<std::size_t>(status.st_size);
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor.get(), 0);
    if (address == MAP_FAILED)
        throw fail(errno);
    // Readers walk the bytes front to back; the hint is advisory and its failure harmless.
    (void)::madvise(address, size, MADV_SEQUENTIAL);
    // The mapping keeps the file's pages; the descriptor closes when this scope ends.
    return PlatformMappedFile(static_cast<const std::uint8_t*>(address), size);
}

PlatformMappedFile::PlatformMappedFile(PlatformMappedFile&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PlatformMappedFile& PlatformMappedFile::operator=(PlatformMappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        address_ = std::exchange(other.address_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

PlatformMappedFile::~PlatformMappedFile() {
    unmap();
}

void PlatformMappedFile::unmap() noexcept {
    if (address_ != nullptr)
        ::munmap(const_cast<std::uint8_t*>(address_), size_);
    address_ = nullptr;
    size_ = 0;
}

}  // namespace mavrelund
