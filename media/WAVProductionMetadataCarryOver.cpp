#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileError.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformSeek.hpp"
#include "media/WAVProductionMetadata.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace mavrelund::WAVProductionMetadata {

namespace {

constexpr std::uint64_t copyBlock = 16u * 1024 * 1024;

[[noreturn]] void failWrite(const std::filesystem::path& path, int errorNumber) {
    throw PlatformFileIO::Failure(PlatformFileIO::Failure::Kind::write, path.string(), errorNumber);
}

[[noreturn]] void failRead(const std::filesystem::path& path, int errorNumber) {
    throw PlatformFileIO::Failure(PlatformFileIO::Failure::Kind::read, path.string(), errorNumber);
}

void seekOrThrow(std::FILE* stream, std::uint64_t offset, const std::filesystem::path& path,
                 bool writing) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
        PlatformSeek::seek(stream, static_cast<std::int64_t>(offset)) != 0) {
        const int error = errno;
        writing ? failWrite(path, error) : failRead(path, error);
    }
}

std::uint64_t endOf(std::FILE* stream, const std::filesystem::path& path, bool writing) {
    if (fseeko(stream, 0, SEEK_END) != 0) {
        const int error = errno;
        writing ? failWrite(path, error) : failRead(path, error);
    }
    const off_t end = ftello(stream);
    if (end < 0) {
        const int error = errno;
        writing ? failWrite(path, error) : failRead(path, error);
    }
    return static_cast<std::uint64_t>(end);
}

void writeOrThrow(std::FILE* stream, const void* bytes, std::size_t count,
                  const std::filesystem::path& path) {
    if (count != 0 && std::fwrite(bytes, 1, count, stream) != count)
        failWrite(path, errno);
}

// Removes the temporary file on every way out; after the rename there is nothing to remove.
struct TemporaryRemover {
    std::filesystem::path path;
    ~TemporaryRemover() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

}  // namespace

void copyBytes(std::FILE* input, std::FILE* output, std::uint64_t count,
               const std::filesystem::path& outputPath) {
    if (count == 0)
        return;
    Bytes block(static_cast<std::size_t>(std::min(count, copyBlock)));
    while (count > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min(count, copyBlock));
        if (std::fread(block.data(), 1, want, input) != want)
            throw PlatformFileError(PlatformFileError::Code::readCorruptFile);
        writeOrThrow(output, block.data(), want, outputPath);
        count -= want;
    }
}

void carryOver(const std::filesystem::path& source, const std::filesystem::path& produced,
               std::uint32_t sampleRate, const std::optional<std::filesystem::path>& identityURL) {
    const std::optional<Source> captured = Source::capture(source);
    if (!captured || (!captured->bextPayload && !captured->ixmlPayload))
        return;
    const Chunks chunks =
        makeChunks(captured, identityURL.value_or(produced), sampleRate, std::nullopt, {}, false);

    const std::filesystem::path temporary =
        produced.parent_path() / ("." + produced.filename().string() + ".metadata-tmp");
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);

    PlatformFileIO::Stream input = PlatformFileIO::open(produced, "rb");
    if (!input)
        throw PlatformFileError(PlatformFileError::Code::readUnknown, produced.string());
    PlatformFileIO::Stream output = PlatformFileIO::open(temporary, "wb+");
    if (!output)
        throw PlatformFileError(PlatformFileError::Code::readUnknown, temporary.string());
    TemporaryRemover remover{temporary};

    const std::uint64_t length = endOf(input.get(), produced, false);
    seekOrThrow(input.get(), 0, produced, false);
    std::uint8_t header[12];
    if (std::fread(header, 1, sizeof header, input.get()) != sizeof header ||
        std::memcmp(header + 8, "WAVE", 4) != 0 ||
        (std::memcmp(header, "RIFF", 4) != 0 && std::memcmp(header, "RF64", 4) != 0))
        throw PlatformFileError(PlatformFileError::Code::readCorruptFile, produced.string());
    const bool isRF64 = std::memcmp(header, "RF64", 4) == 0;
    writeOrThrow(output.get(), header, sizeof header, temporary);

    const auto writeChunks = [&] {
        writeOrThrow(output.get(), chunks.bext.data(), chunks.bext.size(), temporary);
        if (chunks.ixml)
            writeOrThrow(output.get(), chunks.ixml->data(), chunks.ixml->size(), temporary);
    };

    bool written = false;
    std::uint64_t position = 12;
    while (position <= length && length - position >= 8) {
        seekOrThrow(input.get(), position, produced, false);
        std::uint8_t chunkHeader[8];
        if (std::fread(chunkHeader, 1, sizeof chunkHeader, input.get()) != sizeof chunkHeader)
            break;
        const bool isData = std::memcmp(chunkHeader, "data", 4) == 0;
        std::uint64_t size = static_cast<std::uint64_t>(chunkHeader[4]) |
                             static_cast<std::uint64_t>(chunkHeader[5]) << 8 |
                             static_cast<std::uint64_t>(chunkHeader[6]) << 16 |
                             static_cast<std::uint64_t>(chunkHeader[7]) << 24;
        if (isData && size == 0xFFFFFFFFu)
            size = length - position - 8;
        // 8 + size + pad stays below 2^33; the cut keeps the span inside the file.
        const std::uint64_t span = std::min(8 + size + (size % 2), length - position);
        const bool dropped =
            std::memcmp(chunkHeader, "bext", 4) == 0 || std::memcmp(chunkHeader, "iXML", 4) == 0;
        if (!dropped) {
            if (isData && !written) {
                writeChunks();
                written = true;
            }
            seekOrThrow(input.get(), position, produced, false);
            copyBytes(input.get(), output.get(), span, temporary);
        }
        position += span;
    }
    if (!written)
        writeChunks();

    const std::uint64_t newLength = endOf(output.get(), temporary, true);
    if (isRF64) {
        std::uint8_t riffSize[8];
        for (int i = 0; i < 8; ++i)
            riffSize[i] = static_cast<std::uint8_t>((newLength - 8) >> (8 * i));
        seekOrThrow(output.get(), 20, temporary, true);
        writeOrThrow(output.get(), riffSize, sizeof riffSize, temporary);
    } else {
        if (newLength - 8 > 0xFFFFFFFFu)
            throw PlatformFileError(PlatformFileError::Code::writeOutOfSpace, temporary.string());
        std::uint8_t riffSize[4];
        for (int i = 0; i < 4; ++i)
            riffSize[i] = static_cast<std::uint8_t>((newLength - 8) >> (8 * i));
        seekOrThrow(output.get(), 4, temporary, true);
        writeOrThrow(output.get(), riffSize, sizeof riffSize, temporary);
    }

    if (std::fflush(output.get()) != 0 || ::fsync(::fileno(output.get())) != 0)
        failWrite(temporary, errno);
    if (std::fclose(input.release()) != 0)
        failRead(produced, errno);
    if (std::fclose(output.release()) != 0)
        failWrite(temporary, errno);
    PlatformAtomicReplace::publish(temporary, produced);
}

}  // namespace mavrelund::WAVProductionMetadata
