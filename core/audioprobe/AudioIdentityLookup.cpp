#include <algorithm>
#include <array>
#include <string_view>

#include "core/audioprobe/AudioFileHandle.hpp"
#include "core/audioprobe/AudioFileProbe.hpp"
#include "platform/ByteCursor.hpp"

namespace mavrelund::AudioFileProbe {

namespace {

// The first four bytes a UMID must start with to be taken whole, in the order tried.
constexpr std::array<std::array<std::uint8_t, 4>, 2> kLabelPrefixes = {{
    {0x06, 0x0A, 0x2B, 0x34},
    {0x06, 0x0E, 0x2B, 0x34},
}};

// The rest of the universal label and the length byte of a UMID made with the SMPTE label.
constexpr std::array<std::uint8_t, 9> kSignature = {0x01, 0x01, 0x01, 0x05, 0x01,
                                                    0x01, 0x0F, 0x10, 0x13};

// What stands as the UMID header when the identity is found through the signature.
constexpr std::array<std::uint8_t, 16> kSignatureHeader = {
    0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0F, 0x10, 0x13, 0x00, 0x00, 0x00};

// Broadcast Wave positions within a "bext" payload.
constexpr std::uint64_t kBextTimeReference = 338;
constexpr std::uint64_t kBextTimeReferenceEnd = 346;
constexpr std::uint64_t kBextUMID = 348;
constexpr std::uint64_t kBextUMIDEnd = 412;

// The tail image: the last kTailLength bytes of a file (all of a smaller one) are searched, so a
// recorder's identity behind the audio data is found whatever the file's length.
constexpr std::uint64_t kTailLength = 4'194'304;

struct TailChunk {
    std::string_view identifier;
    std::uint32_t minimumSize;
    std::uint32_t maximumSize;
};
constexpr std::array<TailChunk, 2> kTailChunks = {{
    {"bext", 256, 100'000},
    {"umid", 16, 256},
}};

Bytes copyOf(std::span<const std::uint8_t> bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

bool allZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The chunk after one at `offset` with payload size `size`: the header, the payload and a
// pad byte after an odd size. Offsets stay far below 2^64 (image length + 2^32 + 9).
std::uint64_t nextChunk(std::uint64_t offset, std::uint32_t size) {
    return offset + 8 + size + (size & 1u);
}

// The payload of the chunk at `offset` with payload size `size`, cut at the end of the image.
std::span<const std::uint8_t> payloadClamped(const ByteCursor& image, std::uint64_t offset,
                                             std::uint32_t size) {
    if (offset + 8 >= image.size())
        return {};
    ByteCursor payload = image.at(offset + 8);
    return payload.take(std::min<std::uint64_t>(size, payload.remaining()));
}

}  // namespace

IdentityFields umidFields(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 24 || allZero(bytes))
        return {};
    const bool knownLabel =
        std::any_of(kLabelPrefixes.begin(), kLabelPrefixes.end(), [&](const auto& prefix) {
            return std::equal(prefix.begin(), prefix.end(), bytes.begin());
        });
    if (!knownLabel)
        return {};
    const auto hash1 = bytes.subspan(16, 8);
    if (allZero(hash1))
        return {};
    IdentityFields fields;
    fields.diskUMIDHeader = copyOf(bytes.subspan(0, 16));
    fields.hash1 = copyOf(hash1);
    if (bytes.size() >= 32)
        fields.hash2 = copyOf(bytes.subspan(24, 8));
    return fields;
}

IdentityFields signatureFields(std::span<const std::uint8_t> bytes) {
    const std::size_t p = asText(bytes).find(asText(kSignature));
    if (p == std::string_view::npos || bytes.size() - p < 28)
        return {};
    IdentityFields fields;
    fields.hash1 = copyOf(bytes.subspan(p + 12, 8));
    fields.hash2 = copyOf(bytes.subspan(p + 20, 8));
    fields.diskUMIDHeader = copyOf(kSignatureHeader);
    return fields;
}

IdentityFields identityFields(std::span<const std::uint8_t> header) {
    const ByteCursor image(header);
    const std::uint64_t length = image.size();
    std::optional<std::span<const std::uint8_t>> umid;
    std::optional<std::span<const std::uint8_t>> bext;
    // Sizes are read little-endian whatever the image is: AIFF buffers come here too.
    for (std::uint64_t offset = 12; offset + 8 < length;) {
        const std::uint32_t size = image.at(offset + 4).u32le();
        if (!umid && image.at(offset).identifierIs("umid")) {
            umid = payloadClamped(image, offset, size);
        } else if (!bext && image.at(offset).identifierIs("bext")) {
            bext = payloadClamped(image, offset, size);
        }
        if (umid && bext)
            break;
        offset = nextChunk(offset, size);
    }

    if (bext) {
        const auto payload = *bext;
        if (payload.size() >= kBextUMIDEnd) {
            const auto field = payload.subspan(kBextUMID, kBextUMIDEnd - kBextUMID);
            if (auto whole = umidFields(field); whole.hash1)
                return whole;
            if (!allZero(field)) {
                if (auto found = signatureFields(payload); found.hash1)
                    return found;
            }
        } else if (payload.size() >= 40) {
            if (auto found = signatureFields(payload); found.hash1)
                return found;
        }
    }

    if (umid) {
        const auto payload = *umid;
        if (payload.size() >= 24) {
            if (auto whole = umidFields(payload); whole.hash1)
                return whole;
        }
        if (payload.size() >= 15) {
            if (auto found = signatureFields(payload); found.hash1)
                return found;
            // Last resort: an asterisk marker followed by the eight identity bytes.
            const std::size_t q = asText(payload).find('*');
            if (q != std::string_view::npos && payload.size() - q >= 9) {
                IdentityFields fields;
                fields.hash1 = copyOf(payload.subspan(q + 1, 8));
                return fields;
            }
        }
    }
    return {};
}

std::optional<std::uint64_t> bwfTimeReference(std::span<const std::uint8_t> header) {
    const ByteCursor image(header);
    const std::uint64_t length = image.size();
    // Each step moves past a payload that lies wholly in the image, so the walk ends.
    for (std::uint64_t offset = 12;;) {
        if (!image.holds(offset, 8))
            return std::nullopt;
        const std::uint32_t size = image.at(offset + 4).u32le();
        const std::uint64_t payload = offset + 8;
        if (image.at(offset).identifierIs("bext")) {
            if (size < kBextTimeReferenceEnd || !image.holds(payload, kBextTimeReferenceEnd)) {
                return std::nullopt;
            }
            return image.at(payload + kBextTimeReference).u64le();
        }
        if (length - payload < size)
            return std::nullopt;
        offset = nextChunk(offset, size);
    }
}

std::optional<Bytes> tailMetadataImage(AudioFileHandle& handle, std::uint64_t fileSize) {
    const std::uint64_t length = std::min(fileSize, kTailLength);
    if (!handle.seek(fileSize - length))
        return std::nullopt;
    const std::optional<Bytes> tail = handle.read(static_cast<std::size_t>(length));
    if (!tail || tail->size() <= 16)
        return std::nullopt;

    const ByteCursor bytes(*tail);
    const std::string_view text = asText(*tail);
    Bytes image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    bool appended = false;
    for (const TailChunk& chunk : kTailChunks) {
        // Identifiers are searched anywhere, aligned or not; a hit whose size is out of
        // range or runs past the tail is audio data that happens to spell the name.
        for (std::size_t p = text.find(chunk.identifier); p != std::string_view::npos;
             p = text.find(chunk.identifier, p + 4)) {
            if (!bytes.holds(p, 8))
                break;
            const std::uint32_t size = bytes.at(p + 4).u32le();
            if (size < chunk.minimumSize || size > chunk.maximumSize || !bytes.holds(p + 8, size)) {
                continue;
            }
            const auto whole = bytes.at(p).take(8 + std::uint64_t{size});
            image.insert(image.end(), whole.begin(), whole.end());
            if (size & 1u)
                image.push_back(0);
            appended = true;
            break;
        }
    }
    if (!appended)
        return std::nullopt;
    const auto riffSize = static_cast<std::uint32_t>(image.size() - 8);
    for (int i = 0; i < 4; ++i)
        image[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return image;
}

}  // namespace mavrelund::AudioFileProbe
