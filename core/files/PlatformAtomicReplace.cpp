#include "core/files/PlatformAtomicReplace.hpp"

#include "core/files/PlatformAtomicReplaceDetail.hpp"
#include "core/files/ScopedDescriptor.hpp"
#include "platform/Bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mavrelund::PlatformAtomicReplace {

namespace {

constexpr std::size_t copyBufferSize = 1048576;

std::string replaceText(const std::string& source, const std::string& destination,
                        std::int32_t errorNumber) {
    return "Could not publish " + source + " as " + destination + " (error " +
           std::to_string(errorNumber) + ").";
}

int renameExclusive(const char* source, const char* destination) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, source, AT_FDCWD, destination, RENAME_NOREPLACE);
#else
    constexpr unsigned int noReplace = 1;
    return static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, source, AT_FDCWD, destination, noReplace));
#endif
}

bool isUnsupportedRename(int error) {
    // ENOTSUP and EOPNOTSUPP are one number on Linux; both are named for other systems.
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Copies everything from `source` to `destination`, then gives the copy `mode` and syncs
// it. Answers 0 or the errno of the call that failed.
int copyContents(int source, int destination, mode_t mode) {
    Bytes buffer(copyBufferSize);
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        std::size_t written = 0;
        const auto chunk = static_cast<std::size_t>(got);
        while (written < chunk) {
            const ssize_t put = ::write(destination, buffer.data() + written, chunk - written);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            // A write that moves nothing would loop for ever; it sets no errno of its own.
            if (put == 0)
                return EIO;
            written += static_cast<std::size_t>(put);
        }
    }
    if (::fchmod(destination, mode) != 0)
        return errno;
    if (::fsync(destination) != 0)
        return errno;
    return 0;
}

bool isFolderNoLink(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Removes the partial copy only when it is certainly the file this call created: no link
// on the way to it, and the same device and inode as when it was created.
void removePartialCopy(const std::filesystem::path& destination, const struct stat& created) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(destination, error);
    if (error)
        return;
    std::filesystem::path folder = absolute.parent_path();
    for (;;) {
        if (!isFolderNoLink(folder))
            return;
        if (folder == folder.root_path())
            break;
        std::filesystem::path next = folder.parent_path();
        if (next == folder)
            break;
        folder = std::move(next);
    }
    struct stat status {};
    if (::lstat(absolute.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_dev != created.st_dev || status.st_ino != created.st_ino) {
        return;
    }
    ::unlink(absolute.c_str());
}

}  // namespace

Failure::Failure(Kind kind, std::string source, std::string destination, std::int32_t errorNumber)
    : Error(replaceText(source, destination, errorNumber)),
      kind_(kind),
      source_(std::move(source)),
      destination_(std::move(destination)),
      errorNumber_(errorNumber) {}

PlatformFileError::Code Failure::code() const {
    return PlatformFileError::fromErrorNumber(PlatformFileError::Direction::write, errorNumber_);
}

void publish(const std::filesystem::path& source, const std::filesystem::path& destination) {
    if (::rename(source.c_str(), destination.c_str()) != 0) {
        throw Failure(Failure::Kind::replaceFailed, source.string(), destination.string(), errno);
    }
}

bool publishIfAbsent(const std::filesystem::path& source,
                     const std::filesystem::path& destination) {
    if (renameExclusive(source.c_str(), destination.c_str()) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST || error == EISDIR || error == ENOTEMPTY)
        return false;
    if (isUnsupportedRename(error))
        return detail::publishByExclusiveCopy(source, destination);
    throw Failure(Failure::Kind::replaceFailed, source.string(), destination.string(), error);
}

namespace detail {

bool publishByExclusiveCopy(const std::filesystem::path& source,
                            const std::filesystem::path& destination) {
    const auto failure = [&](int error) {
        return Failure(Failure::Kind::replaceFailed, source.string(), destination.string(), error);
    };

    ScopedDescriptor input(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!input.isOpen())
        throw failure(errno);
    struct stat sourceStatus {};
    if (::fstat(input.get(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode)) {
        throw failure(EINVAL);
    }

    ScopedDescriptor output(
        ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!output.isOpen()) {
        const int error = errno;
        if (error == EEXIST || error == EISDIR)
            return false;
        throw failure(error);
    }
    struct stat created {};
    const bool knowsCreated = ::fstat(output.get(), &created) == 0;

    const int error = copyContents(input.get(), output.get(), sourceStatus.st_mode & 0777);
    if (error == 0) {
        output.close();
        return true;
    }
    output.close();
    if (knowsCreated)
        removePartialCopy(destination, created);
    throw failure(error);
}

}  // namespace detail
}  // namespace mavrelund::PlatformAtomicReplace
