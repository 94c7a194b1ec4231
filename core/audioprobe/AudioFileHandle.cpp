#include "core/audioprobe/AudioFileHandle.hpp"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include "core/files/PlatformFileSystem.hpp"
#include "core/files/PlatformRegularFile.hpp"

namespace mavrelund {

std::optional<Bytes> MemoryAudioFileHandle::read(std::size_t count) {
    if (position_ >= bytes_.size())
        return Bytes{};
    const std::uint64_t available = bytes_.size() - position_;
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(count, available));
    const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    Bytes out(start, start + static_cast<std::ptrdiff_t>(take));
    position_ += take;
    return out;
}

bool MemoryAudioFileHandle::seek(std::uint64_t offset) {
    position_ = offset;
    return true;
}

std::optional<std::uint64_t> MemoryAudioFileHandle::seekToEnd() {
    position_ = bytes_.size();
    return position_;
}

namespace {

// An open regular file of the platform file layer; its read errors and seek failures are
// reported as the handle's none and false.
class PlatformAudioFileHandle final : public AudioFileHandle {
  public:
    explicit PlatformAudioFileHandle(std::shared_ptr<PlatformRegularFile> file)
        : file_(std::move(file)) {}

    std::optional<Bytes> read(std::size_t count) override {
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        try {
            return file_->read(static_cast<std::int64_t>(count));
        } catch (const PlatformFileSystem::Failure&) {
            return std::nullopt;
        }
    }
    bool seek(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
            return false;
        return ::lseek(file_->descriptor(), static_cast<off_t>(offset), SEEK_SET) >= 0;
    }
    std::optional<std::uint64_t> seekToEnd() override {
        const off_t end = ::lseek(file_->descriptor(), 0, SEEK_END);
        if (end < 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(end);
    }

  private:
    std::shared_ptr<PlatformRegularFile> file_;
};

}  // namespace

std::unique_ptr<AudioFileHandle> AudioFileHandle::openFile(const std::filesystem::path& path) {
    // The platform layer does not follow a final symbolic link; media paths do, so a link is
    // resolved first. What it names must still open as a regular file.
    std::filesystem::path target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (!error)
            target = std::move(resolved);
    }
    try {
        return std::make_unique<PlatformAudioFileHandle>(PlatformRegularFile::open(target));
    } catch (const PlatformFileSystem::Failure&) {
        return nullptr;
    }
}

}  // namespace mavrelund
