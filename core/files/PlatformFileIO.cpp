#include "core/files/PlatformFileIO.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/files/ScopedDescriptor.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/Uuid.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <new>
#include <stdexcept>

namespace mavrelund::PlatformFileIO {

namespace {

std::string failureText(Failure::Kind kind, const std::string& path) {
    switch (kind) {
        case Failure::Kind::read:
            return "Could not read file: " + path;
        case Failure::Kind::write:
            return "Could not write file: " + path;
    }
    return {};
}

// Opens a regular file for reading without ever waiting on a named pipe. Null for anything
// that is not a regular file; `errorNumber` then holds the errno of the call that failed, or
// EISDIR / EINVAL for a folder / another kind of item.
Stream openRegularForReading(const std::string& path, int& errorNumber) {
    ScopedDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        errorNumber = errno;
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        errorNumber = errno;
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        errorNumber = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags < 0 || ::fcntl(descriptor.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        errorNumber = errno;
        return nullptr;
    }
    Stream stream(::fdopen(descriptor.get(), "rb"));
    if (!stream) {
        errorNumber = errno;
        return nullptr;
    }
    descriptor.release();  // the stream owns it now
    return stream;
}

class RemoveWhenDone {
  public:
    explicit RemoveWhenDone(std::filesystem::path path) : path_(std::move(path)) {}
    RemoveWhenDone(const RemoveWhenDone&) = delete;
    RemoveWhenDone& operator=(const RemoveWhenDone&) = delete;
    ~RemoveWhenDone() { PlatformFileSystem::removeQuietly(path_); }

  private:
    std::filesystem::path path_;
};

class InflateStream {
  public:
    InflateStream() {
        // Negative window bits: a raw DEFLATE stream, no zlib header and no checksum.
        ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    ~InflateStream() {
        if (ready_)
            inflateEnd(&stream_);
    }
    bool ready() const { return ready_; }
    z_stream& get() { return stream_; }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

constexpr std::uint64_t largestPreallocation = 64ull * 1024 * 1024;

}  // namespace

Failure::Failure(Kind kind, std::string path, int errorNumber)
    : Error(failureText(kind, path)),
      kind_(kind),
      path_(std::move(path)),
      errorNumber_(errorNumber) {}

PlatformFileError::Code Failure::code() const {
    return PlatformFileError::fromErrorNumber(kind_ == Kind::read
                                                  ? PlatformFileError::Direction::read
                                                  : PlatformFileError::Direction::write,
                                              errorNumber_);
}

void StreamCloser::operator()(std::FILE* stream) const noexcept {
    if (stream != nullptr)
        std::fclose(stream);
}

Bytes readAll(const std::filesystem::path& url) {
    const std::string path = url.string();
    int openError = 0;
    const Stream stream = openRegularForReading(path, openError);
    if (!stream)
        throw Failure(Failure::Kind::read, path, openError);
    if (::fseeko(stream.get(), 0, SEEK_END) != 0)
        throw Failure(Failure::Kind::read, path, errno);
    const off_t size = ::ftello(stream.get());
    if (size < 0 || ::fseeko(stream.get(), 0, SEEK_SET) != 0) {
        throw Failure(Failure::Kind::read, path, errno);
    }
    Bytes bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw Failure(Failure::Kind::read, path, ENOMEM);
    } catch (const std::length_error&) {
        throw Failure(Failure::Kind::read, path, EFBIG);
    }
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), stream.get()) != bytes.size()) {
        // A short read without a stream error: the file shrank while it was read.
        throw Failure(Failure::Kind::read, path, std::ferror(stream.get()) ? errno : 0);
    }
    return bytes;
}

void writeAtomically(std::span<const std::uint8_t> bytes,
                     const std::filesystem::path& destination) {
    const std::filesystem::path parent = destination.parent_path();
    if (!parent.empty())
        PlatformFileSystem::createDirectory(parent);

    const std::filesystem::path staging =
        parent / ("." + destination.filename().string() + "." + Uuid::random().text() + ".partial");
    PlatformFileSystem::removeQuietly(staging);
    const RemoveWhenDone removeStaging(staging);
    const std::string stagingPath = staging.string();

    // "x": a file that appeared at the staging name since it was cleared (or a link there)
    // is never written through.
    Stream stream(std::fopen(stagingPath.c_str(), "wbxe"));
    if (!stream)
        throw Failure(Failure::Kind::write, stagingPath, errno);
    if (!bytes.empty() &&
        std::fwrite(bytes.data(), 1, bytes.size(), stream.get()) != bytes.size()) {
        throw Failure(Failure::Kind::write, stagingPath, errno);
    }
    if (std::fflush(stream.get()) != 0)
        throw Failure(Failure::Kind::write, stagingPath, errno);
    const int syncError = ::fsync(::fileno(stream.get())) == 0 ? 0 : errno;
    const int closeError = std::fclose(stream.release()) == 0 ? 0 : errno;
    if (syncError != 0 || closeError != 0)
        throw Failure(Failure::Kind::write, stagingPath, syncError != 0 ? syncError : closeError);

    if (::rename(stagingPath.c_str(), destination.c_str()) != 0) {
        throw PlatformAtomicReplace::Failure(PlatformAtomicReplace::Failure::Kind::replaceFailed,
                                             stagingPath, destination.string(), errno);
    }
}

bool canOpenForReading(const std::filesystem::path& url) {
    // Non-blocking, so a named pipe without a writer answers at once instead of waiting.
    const ScopedDescriptor descriptor(::open(url.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return descriptor.isOpen();
}

Stream open(const std::filesystem::path& url, const std::string& mode) {
    return Stream(std::fopen(url.c_str(), mode.c_str()));
}

std::optional<Bytes> inflateRawDeflate(std::span<const std::uint8_t> compressed,
                                       std::int64_t sizeHint) {
    if (compressed.empty())
        return std::nullopt;

    std::uint64_t floor = std::numeric_limits<std::uint64_t>::max();
    if (const std::optional<std::uint64_t> scaled =
            checkedMul<std::uint64_t>(compressed.size(), 4u)) {
        floor = checkedAdd(*scaled, 4096u).value_or(floor);
    }
    const std::uint64_t hint = sizeHint > 0 ? static_cast<std::uint64_t>(sizeHint) : 0;
    const std::uint64_t capacity = std::max(floor, hint);
    // One byte of room past the capacity tells a stream that ends exactly at the capacity
    // from one that would go on; the latter is refused rather than cut.
    const std::uint64_t limit =
        std::min<std::uint64_t>(capacity, static_cast<std::uint64_t>(PTRDIFF_MAX) - 1) + 1;

    InflateStream inflater;
    if (!inflater.ready())
        return std::nullopt;
    z_stream& stream = inflater.get();

    try {
        // Grow towards the limit as output arrives, so a large hint costs nothing up front.
        const std::uint64_t expected =
            std::max(std::min(floor, largestPreallocation), std::min(hint, largestPreallocation));
        Bytes output(static_cast<std::size_t>(std::min(limit, expected + 1)));
        std::size_t produced = 0;
        std::size_t consumed = 0;
        for (;;) {
            if (produced == output.size()) {
                if (output.size() >= limit)
                    return std::nullopt;
                const std::uint64_t doubled = static_cast<std::uint64_t>(output.size()) * 2;
                output.resize(static_cast<std::size_t>(std::min(limit, doubled)));
            }
            const std::size_t inputChunk =
                std::min<std::size_t>(compressed.size() - consumed, UINT_MAX);
            const std::size_t outputChunk =
                std::min<std::size_t>(output.size() - produced, UINT_MAX);
            stream.next_in = const_cast<Bytef*>(compressed.data() + consumed);
            stream.avail_in = static_cast<uInt>(inputChunk);
            stream.next_out = output.data() + produced;
            stream.avail_out = static_cast<uInt>(outputChunk);
            const int result = inflate(&stream, Z_NO_FLUSH);
            consumed += inputChunk - stream.avail_in;
            produced += outputChunk - stream.avail_out;
            if (result == Z_STREAM_END)
                break;
            if (result == Z_OK)
                continue;
            // No progress: either the output is full (grow and go on) or the input ran out
            // before the stream's end.
            if (result == Z_BUF_ERROR && produced == output.size())
                continue;
            return std::nullopt;
        }
        // Past the capacity means the stream went on beyond what the caller allows.
        if (produced < 1 || produced > capacity)
            return std::nullopt;
        output.resize(produced);
        return output;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace mavrelund::PlatformFileIO
