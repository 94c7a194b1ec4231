#include "core/files/PlatformFileSystem.hpp"

#include "core/files/ScopedDescriptor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace mavrelund::PlatformFileSystem {

namespace {

std::string operationText(const std::string& operation, const std::string& path,
                          std::uint32_t errorNumber) {
    return operation + " failed for " + path + " (error " + std::to_string(errorNumber) + ").";
}

Failure operationFailure(std::string operation, std::string path, int errorNumber) {
    return Failure(Failure::Kind::operation, std::move(operation), std::move(path),
                   static_cast<std::uint32_t>(errorNumber));
}

// The buffer the canonical path is read into, terminating zero included.
constexpr std::size_t canonicalPathCapacity = 1024;

}  // namespace

Failure::Failure(Kind kind, std::string operation, std::string path, std::uint32_t errorNumber)
    : Error(operationText(operation, path, errorNumber)),
      kind_(kind),
      operation_(std::move(operation)),
      path_(std::move(path)),
      errorNumber_(errorNumber) {}

PlatformFileError::Code Failure::code() const {
    return PlatformFileError::fromErrorNumber(PlatformFileError::Direction::read,
                                              static_cast<int>(errorNumber_));
}

bool fileExistsAtPath(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

bool isReadableFileAtPath(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

bool fileExists(const std::filesystem::path& url) {
    return fileExistsAtPath(url.string());
}

std::string path(const std::filesystem::path& url) {
    std::string text = url.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::filesystem::path fileURL(const std::string& path, bool /*isDirectory*/) {
    return std::filesystem::path(path);
}

void createDirectory(const std::filesystem::path& url) {
    std::filesystem::create_directories(url);
}

void removeItem(const std::filesystem::path& url) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(url, error);
    if (!std::filesystem::exists(status)) {
        if (!error)
            error = std::make_error_code(std::errc::no_such_file_or_directory);
        throw std::filesystem::filesystem_error("cannot remove", url, error);
    }
    std::filesystem::remove_all(url);
}

void removeQuietly(const std::filesystem::path& url) noexcept {
    std::error_code ignored;
    std::filesystem::remove_all(url, ignored);
}

void copyItem(const std::filesystem::path& source, const std::filesystem::path& destination) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(destination, error);
    if (std::filesystem::exists(status)) {
        throw std::filesystem::filesystem_error("cannot copy", source, destination,
                                                std::make_error_code(std::errc::file_exists));
    }
    std::filesystem::copy(
        source, destination,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
}

EntryKind entryKind(const std::filesystem::path& url) {
    struct stat status {};
    if (::lstat(url.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return EntryKind::absent;
        throw std::filesystem::filesystem_error("cannot read attributes", url,
                                                std::error_code(error, std::generic_category()));
    }
    if (S_ISDIR(status.st_mode))
        return EntryKind::directory;
    if (S_ISREG(status.st_mode))
        return EntryKind::regular;
    if (S_ISLNK(status.st_mode))
        return EntryKind::link;
    return EntryKind::other;
}

std::filesystem::path canonicalDirectoryURL(const std::filesystem::path& url) {
    const std::string text = url.string();
    const ScopedDescriptor folder(
        ::open(text.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        throw operationFailure("open directory", text, errno);

    // The kernel names an open descriptor's file through /proc.
    const std::string link = "/proc/self/fd/" + std::to_string(folder.get());
    char buffer[canonicalPathCapacity];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length < 0)
        throw operationFailure("F_GETPATH", text, errno);
    // A full buffer may be a cut name; the terminating zero must have fitted too.
    if (static_cast<std::size_t>(length) >= canonicalPathCapacity) {
        throw operationFailure("F_GETPATH", text, ENAMETOOLONG);
    }
    const std::string resolved(buffer, static_cast<std::size_t>(length));

    // A removed folder reads as "/x (deleted)" and one outside our view of the mounts as
    // something else again; only a name that leads back to this very folder is an answer.
    struct stat opened {};
    struct stat named {};
    if (resolved.empty() || resolved.front() != '/' || ::fstat(folder.get(), &opened) != 0 ||
        ::stat(resolved.c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino) {
        throw operationFailure("F_GETPATH", text, ENOENT);
    }
    return std::filesystem::path(resolved);
}

}  // namespace mavrelund::PlatformFileSystem
