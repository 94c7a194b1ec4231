#include "core/files/PlatformRegularFile.hpp"

#include "core/files/PlatformFileSystem.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mavrelund {

namespace {

constexpr std::int64_t readSizeLimit = std::int64_t{1} << 32;
// Room beyond the bytes the file holds, so that one more read can see the end.
constexpr std::size_t readSlack = 65536;

PlatformFileSystem::Failure operationFailure(const char* operation, const std::string& path,
                                             int errorNumber) {
    return PlatformFileSystem::Failure(PlatformFileSystem::Failure::Kind::operation, operation,
                                       path, static_cast<std::uint32_t>(errorNumber));
}

PlatformRegularFile::Identity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), 0,
            static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

PlatformRegularFile::PlatformRegularFile(Key, std::string path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

PlatformRegularFile::~PlatformRegularFile() {
    close();
}

std::shared_ptr<PlatformRegularFile> PlatformRegularFile::open(const std::filesystem::path& url) {
    std::string path = url.string();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        throw operationFailure("open", path, errno);
    std::shared_ptr<PlatformRegularFile> file;
    try {
        file = std::make_shared<PlatformRegularFile>(Key{}, std::move(path), descriptor);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    file->facts();  // a folder, pipe or device goes (and is closed) here
    return file;
}

PlatformRegularFile::Identity PlatformRegularFile::lstatIdentity(const std::filesystem::path& url) {
    struct stat status {};
    if (::lstat(url.c_str(), &status) != 0)
        throw operationFailure("lstat identity", url.string(), errno);
    return identityOf(status);
}

PlatformRegularFile::Facts PlatformRegularFile::facts() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        throw operationFailure("regular file facts", path_, EINVAL);
    }
    Facts facts;
    facts.identity = identityOf(status);
    facts.size = status.st_size;
    facts.modified = status.st_mtim.tv_sec;
    facts.fraction = static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
    return facts;
}

Bytes PlatformRegularFile::read(std::int64_t count) {
    if (count >= readSizeLimit)
        throw operationFailure("read size", path_, 0);
    if (count < 0)
        throw operationFailure("read size", path_, EINVAL);
    if (count == 0)
        return {};
    const auto wanted = static_cast<std::size_t>(count);

    // Allocate for what the file holds rather than for what was asked, so a large count on a
    // small file costs nothing; the buffer grows if the file turns out longer.
    std::size_t initial = std::min<std::size_t>(wanted, 1048576);
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
        if (position >= 0) {
            const auto remaining = static_cast<std::uint64_t>(
                status.st_size > position ? status.st_size - position : 0);
            initial =
                static_cast<std::size_t>(std::min<std::uint64_t>(wanted, remaining + readSlack));
        }
    }

    Bytes bytes(initial);
    std::size_t filled = 0;
    while (filled < wanted) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(wanted, filled + std::max(filled, readSlack)));
        }
        const ssize_t got = ::read(descriptor_, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw operationFailure("read", path_, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

void PlatformRegularFile::close() noexcept {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace mavrelund
