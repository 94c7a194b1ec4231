#include "catalog/store/PluginCatalogFileSafety.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "catalog/store/PluginCatalogFailure.hpp"
#include "catalog/store/PluginCatalogFileSafetyDetail.hpp"
#include "catalog/store/PluginCatalogRollbackHead.hpp"
#include "core/files/ScopedDescriptor.hpp"
#include "platform/Uuid.hpp"

namespace mavrelund {

namespace {

using Code = PluginCatalogErrorCode;

[[noreturn]] void fail(Code code, std::string detail = {}) {
    throw PluginCatalogFailure(code, std::move(detail));
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    for (;;) {
        const int descriptor = ::open(path, flags, mode);
        if (descriptor >= 0 || errno != EINTR)
            return descriptor;
    }
}

// Creates the missing folders of `folder`, outermost first, each with mode 0700.
void createPrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const auto& part : folder) {
        prefix /= part;
        struct stat status {};
        if (::lstat(prefix.c_str(), &status) == 0)
            continue;
        if (errno != ENOENT || (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)) {
            throw std::filesystem::filesystem_error(
                "cannot create folder", prefix, std::error_code(errno, std::generic_category()));
        }
    }
}

// Removes the stage file on every way out of the write once it exists, the descriptor
// closed first.
class StageFile {
  public:
    StageFile(std::filesystem::path path, int descriptor)
        : path_(std::move(path)), descriptor_(descriptor) {}
    StageFile(const StageFile&) = delete;
    StageFile& operator=(const StageFile&) = delete;
    ~StageFile() {
        descriptor_.close();
        if (!renamed_)
            ::unlink(path_.c_str());
    }

    int descriptor() const { return descriptor_.get(); }
    void close() { descriptor_.close(); }
    void markRenamed() { renamed_ = true; }

  private:
    std::filesystem::path path_;
    ScopedDescriptor descriptor_;
    bool renamed_ = false;
};

}  // namespace

namespace PluginCatalogFileSafety {

std::size_t readAll(int descriptor, std::span<std::uint8_t> buffer) noexcept {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(descriptor, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

Bytes readBoundedRegularFile(const std::filesystem::path& file, std::int64_t maxBytes) {
    return detail::readBoundedRegularFile(file, maxBytes, {});
}

namespace detail {

Bytes readBoundedRegularFile(const std::filesystem::path& file, std::int64_t maxBytes,
                             const std::function<void(int descriptor)>& afterRead) {
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer: a FIFO put in place
    // of a cached file would hang here instead of failing below.
    ScopedDescriptor descriptor(
        openRetrying(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.isOpen())
        fail(Code::cacheWriteFailed, "open cache");
    struct stat first {};
    if (::fstat(descriptor.get(), &first) != 0 || !S_ISREG(first.st_mode) || first.st_size < 0 ||
        first.st_size > maxBytes)
        fail(Code::catalogTooLarge);
    // A regular file: back to ordinary blocking reads.
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags < 0 || ::fcntl(descriptor.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail(Code::cacheWriteFailed, "open cache");

    Bytes bytes(static_cast<std::size_t>(first.st_size));
    if (readAll(descriptor.get(), bytes) != bytes.size())
        fail(Code::cacheWriteFailed, "short/changing cache");
    if (afterRead)
        afterRead(descriptor.get());
    struct stat second {};
    if (::fstat(descriptor.get(), &second) != 0 || second.st_ino != first.st_ino ||
        second.st_size != first.st_size)
        fail(Code::cacheWriteFailed, "cache changed");
    return bytes;
}

bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) noexcept {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace detail

}  // namespace PluginCatalogFileSafety

void PluginCatalogRollbackHead::write(const Bytes& bytes, const std::filesystem::path& file) {
    std::filesystem::path parent = file.parent_path();
    if (parent.empty())
        parent = ".";
    createPrivateFolders(parent);

    const std::filesystem::path stage =
        parent / ("." + file.filename().string() + "." + Uuid::random().text() + ".stage");

    struct stat folder {};
    const bool examined = ::lstat(parent.c_str(), &folder) == 0;
    if (!examined || !S_ISDIR(folder.st_mode) || (folder.st_mode & 0077) != 0) {
        const unsigned mode = examined ? static_cast<unsigned>(folder.st_mode & 0777) : 0;
        fail(Code::cacheWriteFailed,
             "unsafe head parent " + parent.string() + " mode=" + std::to_string(mode));
    }

    // The stage file is removed on failure only once this call has created it: an existing
    // file of that name is someone else's.
    const int created =
        openRetrying(stage.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (created < 0)
        fail(Code::cacheWriteFailed, "exclusive head stage");
    StageFile staged(stage, created);
    if (!PluginCatalogFileSafety::detail::writeAll(staged.descriptor(), bytes))
        fail(Code::cacheWriteFailed, "head stage write");
    if (::fsync(staged.descriptor()) != 0)
        fail(Code::cacheWriteFailed, "head stage fsync");
    staged.close();
    if (::rename(stage.c_str(), file.c_str()) != 0)
        fail(Code::cacheWriteFailed, "head rename");
    staged.markRenamed();

    {
        ScopedDescriptor final(openRetrying(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!final.isOpen())
            fail(Code::cacheWriteFailed, "final head");
        struct stat status {};
        if (::fstat(final.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            (status.st_mode & 0077) != 0)
            fail(Code::cacheWriteFailed, "unsafe final head");
    }
    ScopedDescriptor folderDescriptor(
        openRetrying(parent.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!folderDescriptor.isOpen())
        fail(Code::cacheWriteFailed, "open parent");
    if (::fsync(folderDescriptor.get()) != 0)
        fail(Code::cacheWriteFailed, "fsync parent");
}

}  // namespace mavrelund
