#include "core/relink/AudioFileInstanceID.hpp"

#include "core/files/PlatformRegularFile.hpp"
#include "platform/Bytes.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/text/Hex.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string_view>

namespace mavrelund::AudioFileInstanceID {

namespace {

constexpr std::array<std::uint8_t, 4> smpteLabelPrefix = {0x06, 0x0A, 0x2B, 0x34};

// A hostile file of tiny chunks would otherwise take one read per eight bytes of its
// length; real files hold a few dozen chunks.
constexpr int maximumChunks = 65536;

// Up to `count` bytes at `offset`; fewer at the end of the file. None when a read fails.
std::optional<Bytes> readAt(int descriptor, std::uint64_t offset, std::size_t count) {
    Bytes buffer(count);
    std::size_t filled = 0;
    while (filled < count) {
        const std::optional<std::uint64_t> position = checkedAdd<std::uint64_t>(offset, filled);
        if (!position ||
            *position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
            break;
        }
        const ssize_t got = ::pread(descriptor, buffer.data() + filled, count - filled,
                                    static_cast<off_t>(*position));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    buffer.resize(filled);
    return buffer;
}

bool allZero(const Bytes& bytes, std::size_t from, std::size_t to) {
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::uint8_t b) { return b == 0; });
}

bool hasLabelPrefix(const Bytes& bytes) {
    return bytes.size() >= 4 &&
           std::equal(smpteLabelPrefix.begin(), smpteLabelPrefix.end(), bytes.begin());
}

std::string identityText(const Bytes& bytes, std::size_t from) {
    return Hex::encode(std::span<const std::uint8_t>(bytes.data() + from, 8));
}

bool identifierIs(const Bytes& header, std::string_view name) {
    return std::equal(name.begin(), name.end(), header.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

std::uint32_t littleEndian32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 |
           static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 3]);
}

// The SMPTE rule: a UMID with the label prefix whose material bytes 16 to 23 are not all
// zero.
std::optional<std::string> smpteIdentity(const Bytes& umid) {
    if (umid.size() >= 24 && hasLabelPrefix(umid) && !allZero(umid, 16, 24))
        return identityText(umid, 16);
    return std::nullopt;
}

// An identity behind an asterisk marker at `marker`, in the eight bytes after it.
std::optional<std::string> markedIdentity(const Bytes& bytes, std::size_t marker) {
    if (bytes.size() >= marker + 9 && bytes[marker] == '*' &&
        !allZero(bytes, marker + 1, marker + 9)) {
        return identityText(bytes, marker + 1);
    }
    return std::nullopt;
}

std::optional<std::string> riffIdentity(int descriptor) {
    std::optional<std::string> primary;
    std::optional<std::string> secondary;
    std::uint64_t offset = 12;
    for (int chunk = 0; chunk < maximumChunks; ++chunk) {
        const std::optional<Bytes> header = readAt(descriptor, offset, 8);
        if (!header || header->size() < 8)
            break;
        const std::uint32_t size = littleEndian32(*header, 4);
        const std::uint64_t data = offset + 8;
        if (identifierIs(*header, "regn") && size >= 20 && !primary) {
            if (const auto bytes = readAt(descriptor, data, 20); bytes && bytes->size() == 20)
                primary = markedIdentity(*bytes, 11);
        } else if (identifierIs(*header, "umid")) {
            const auto bytes = readAt(descriptor, data, std::min<std::uint32_t>(size, 32));
            if (bytes && bytes->size() >= 16) {
                if (!primary)
                    primary = markedIdentity(*bytes, 7);
                if (!secondary)
                    secondary = smpteIdentity(*bytes);
            }
        } else if (identifierIs(*header, "bext") && size >= 380 && !secondary) {
            if (const auto bytes = readAt(descriptor, data + 348, 32))
                secondary = smpteIdentity(*bytes);
        }
        // Below 2^32 + 17 past the offset, which stays far below 2^63 after 65,536 chunks.
        offset = data + size + (size & 1u);
    }
    return primary ? primary : secondary;
}

std::optional<std::string> aiffIdentity(int descriptor) {
    std::uint64_t offset = 12;
    for (int chunk = 0; chunk < maximumChunks; ++chunk) {
        const std::optional<Bytes> header = readAt(descriptor, offset, 8);
        if (!header || header->size() < 8)
            return std::nullopt;
        const std::uint32_t size = bigEndian32(*header, 4);
        const std::uint64_t data = offset + 8;
        if (identifierIs(*header, "umid")) {
            const auto bytes = readAt(descriptor, data, std::min<std::uint32_t>(size, 32));
            if (bytes && bytes->size() >= 24 && hasLabelPrefix(*bytes))
                return identityText(*bytes, 16);
            return std::nullopt;
        }
        // In 64 bits the pad of a size of 0xFFFFFFFF cannot overflow; such a chunk ends
        // beyond any real file, and the next header read finds nothing.
        offset = data + ((static_cast<std::uint64_t>(size) + 1) & ~std::uint64_t{1});
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read(const std::filesystem::path& url) {
    try {
        const auto file = PlatformRegularFile::open(url);
        const std::optional<Bytes> start = readAt(file->descriptor(), 0, 12);
        if (!start || start->size() < 12)
            return std::nullopt;
        if (identifierIs(*start, "RIFF") || identifierIs(*start, "RF64"))
            return riffIdentity(file->descriptor());
        if (identifierIs(*start, "FORM"))
            return aiffIdentity(file->descriptor());
        return std::nullopt;
    } catch (...) {
        // Unreadable files simply carry no identity.
        return std::nullopt;
    }
}

}  // namespace mavrelund::AudioFileInstanceID
