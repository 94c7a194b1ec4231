#include "core/audioprobe/AudioFileProbe.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "core/audioprobe/AudioFileHandle.hpp"
#include "platform/ByteCursor.hpp"

namespace mavrelund::AudioFileProbe {

namespace {

// The header buffer grows along this ladder only while the sound data chunk's header lies
// beyond it, so it never exceeds 16 MiB whatever the file claims.
constexpr std::array<std::uint64_t, 5> kReadLadder = {65'536, 262'144, 1'048'576, 4'194'304,
                                                      16'777'216};

enum class Family { wave, rf64, aiff };

[[noreturn]] void fail(std::string message) {
    throw ProbeError::invalidAudioFile(std::move(message));
}

std::uint64_t nextChunk(std::uint64_t offset, std::uint32_t size) {
    return offset + 8 + size + (size & 1u);
}

// The walks below read the header image through a ByteCursor after guarding each read by their
// own rules, so a read the cursor refuses is a fault of the walk, never of the file.
std::uint32_t chunkSize(const ByteCursor& bytes, std::uint64_t offset, Family family) {
    ByteCursor size = bytes.at(offset + 4);
    return family == Family::aiff ? size.u32be() : size.u32le();
}

// The magic as ASCII text; empty when any of its bytes is not ASCII.
std::string magicText(const Bytes& start) {
    std::string magic;
    for (std::size_t i = 0; i < 4; ++i) {
        if (start[i] > 0x7F)
            return {};
        magic.push_back(static_cast<char>(start[i]));
    }
    return magic;
}

// True once the walk from offset 12 reaches the header of the sound data chunk. `offset` is
// where the walk stands; a grown buffer lets it go on from there instead of from the start.
bool holdsSoundDataHeader(const Bytes& buffer, Family family, std::uint64_t& offset) {
    const ByteCursor bytes(buffer);
    const std::string_view soundData = family == Family::aiff ? "SSND" : "data";
    for (; bytes.holds(offset, 8); offset = nextChunk(offset, chunkSize(bytes, offset, family))) {
        if (bytes.at(offset).identifierIs(soundData))
            return true;
    }
    return false;
}

// What a parse of the format chunk yields.
struct FormatFacts {
    std::int64_t durationSamples = 0;
    std::int64_t sampleRate = 48000;
    std::int64_t channels = 1;
    std::int64_t bitDepth = 24;
    std::optional<std::int64_t> waveFormatTag;
    std::optional<std::uint32_t> channelMask;
};

// The frame size follows the declared bit depth, not the block alignment: a 12-bit file
// counts one byte per sample, a 20-bit file two.
std::uint64_t frameSize(const FormatFacts& facts) {
    return static_cast<std::uint64_t>(facts.bitDepth / 8) *
           static_cast<std::uint64_t>(facts.channels);
}

FormatFacts parseWave(const Bytes& buffer) {
    const ByteCursor bytes(buffer);
    const std::uint64_t length = bytes.size();
    FormatFacts facts;
    std::uint32_t dataSize = 0;
    for (std::uint64_t offset = 12; offset + 8 < length;) {
        const std::uint32_t size = bytes.at(offset + 4).u32le();
        const std::uint64_t end = std::min<std::uint64_t>(offset + 8 + size, length);
        if (bytes.at(offset).identifierIs("fmt ") && end >= offset + 24) {
            facts.waveFormatTag = bytes.at(offset + 8).u16le();
            facts.channels = bytes.at(offset + 10).u16le();
            facts.sampleRate = bytes.at(offset + 12).u32le();
            facts.bitDepth = bytes.at(offset + 22).u16le();
            // A later format chunk replaces the whole format, its mask included.
            facts.channelMask.reset();
            if (*facts.waveFormatTag == 0xFFFE && size >= 40 && end >= offset + 32) {
                facts.channelMask = bytes.at(offset + 28).u32le();
            }
        } else if (bytes.at(offset).identifierIs("data")) {
            dataSize = size;
        }
        offset = nextChunk(offset, size);
    }
    const std::uint64_t frame = frameSize(facts);
    facts.durationSamples = frame > 0 ? static_cast<std::int64_t>(dataSize / frame) : 0;
    return facts;
}

FormatFacts parseRF64(const Bytes& buffer) {
    const ByteCursor bytes(buffer);
    const std::uint64_t length = bytes.size();
    if (length < 28)
        fail("RF64 too small");
    if (!bytes.at(12).identifierIs("ds64"))
        fail("RF64 missing ds64 chunk");
    const std::uint32_t ds64Size = bytes.at(16).u32le();
    if (ds64Size < 16 || !bytes.holds(20, ds64Size))
        fail("RF64 ds64 too small");
    const std::uint64_t dataSize = bytes.at(28).u64le();

    std::uint64_t offset = 20 + std::uint64_t{ds64Size};
    for (;;) {
        if (offset + 8 >= length)
            fail("RF64 missing fmt chunk");
        const std::uint32_t size = bytes.at(offset + 4).u32le();
        // A "fmt " chunk must hold the 16 bytes the fields are read from; a shorter one
        // would have them read from whatever follows it.
        if (bytes.at(offset).identifierIs("fmt ") && size >= 16 && bytes.holds(offset + 8, size)) {
            break;
        }
        offset = nextChunk(offset, size);
    }
    FormatFacts facts;
    facts.channels = bytes.at(offset + 10).u16le();
    facts.sampleRate = bytes.at(offset + 12).u32le();
    facts.bitDepth = bytes.at(offset + 22).u16le();
    const std::uint64_t frame = frameSize(facts);
    const std::uint64_t frames = frame > 0 ? dataSize / frame : 0;
    if (frames > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        fail("RF64 data size out of range");
    }
    facts.durationSamples = static_cast<std::int64_t>(frames);
    return facts;
}

// The integer part of an 80-bit extended value (the sign is ignored).
std::int64_t extendedRate(const ByteCursor& bytes, std::uint64_t offset) {
    const std::uint32_t exponent = bytes.at(offset).u16be() & 0x7FFFu;
    const std::uint64_t mantissa = bytes.at(offset + 2).u64be();
    if (exponent == 0 || mantissa == 0)
        return 0;
    constexpr std::uint32_t kUnitExponent = 16446;  // mantissa taken as an integer
    if (exponent < kUnitExponent) {
        const std::uint32_t shift = std::min<std::uint32_t>(kUnitExponent - exponent, 63);
        return static_cast<std::int64_t>(mantissa >> shift);
    }
    // 2^63 or more, or a denormal mantissa scaled up: keep what fits a signed 64-bit rate.
    const std::uint32_t shift = exponent - kUnitExponent;
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (shift >= 63 || mantissa > (kLargest >> shift))
        fail("AIFF sample rate out of range");
    return static_cast<std::int64_t>(mantissa << shift);
}

FormatFacts parseAIFF(const Bytes& buffer) {
    const ByteCursor bytes(buffer);
    const std::uint64_t length = bytes.size();
    FormatFacts facts;
    for (std::uint64_t offset = 12; offset + 8 < length;) {
        const std::uint32_t size = bytes.at(offset + 4).u32be();
        const std::uint64_t end = std::min<std::uint64_t>(offset + 8 + size, length);
        if (bytes.at(offset).identifierIs("COMM") && end >= offset + 26) {
            facts.channels = bytes.at(offset + 8).u16be();
            facts.durationSamples = bytes.at(offset + 10).u32be();
            facts.bitDepth = bytes.at(offset + 14).u16be();
            facts.sampleRate = extendedRate(bytes, offset + 16);
        }
        offset = nextChunk(offset, size);
    }
    return facts;
}

// Reads the start of the file until it holds the sound data chunk's header, along the
// ladder. None when a read fails.
std::optional<Bytes> readHeaderBuffer(AudioFileHandle& handle, Family family) {
    if (!handle.seek(0))
        return std::nullopt;
    Bytes buffer;
    std::uint64_t walk = 12;
    for (const std::uint64_t target : kReadLadder) {
        if (buffer.size() < target) {
            const auto more = handle.read(static_cast<std::size_t>(target - buffer.size()));
            if (!more)
                return std::nullopt;
            if (more->empty())
                break;
            buffer.insert(buffer.end(), more->begin(), more->end());
        }
        if (holdsSoundDataHeader(buffer, family, walk))
            break;
    }
    return buffer;
}

std::string lastPathComponent(const std::filesystem::path& path) {
    std::filesystem::path trimmed = path;
    while (!trimmed.has_filename() && trimmed.has_relative_path()) {
        trimmed = trimmed.parent_path();
    }
    return trimmed.filename().string();
}

// The process-wide cache of probed facts by path text. The lock is held only to look up,
// store, remove or empty, never while a file is read.
class ProbeCache final {
  public:
    static ProbeCache& shared() {
        static ProbeCache cache;
        return cache;
    }

    std::optional<AudioFileInfo> find(const std::string& key) {
        std::lock_guard guard(mutex_);
        const auto found = entries_.find(key);
        if (found == entries_.end())
            return std::nullopt;
        return found->second;
    }
    void store(const std::string& key, const AudioFileInfo& info) {
        std::lock_guard guard(mutex_);
        entries_.insert_or_assign(key, info);
    }
    void remove(const std::string& key) {
        std::lock_guard guard(mutex_);
        entries_.erase(key);
    }
    void clear() {
        std::lock_guard guard(mutex_);
        entries_.clear();
    }

  private:
    std::mutex mutex_;
    // Keyed by the path as the file system stores it: other bytes are another file.
    std::unordered_map<std::string, AudioFileInfo> entries_;
};

}  // namespace

namespace {
std::atomic<std::uint64_t> missCount{0};
}  // namespace

AudioFileInfo info(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (auto cached = ProbeCache::shared().find(key))
        return std::move(*cached);
    missCount.fetch_add(1, std::memory_order_relaxed);
    AudioFileInfo fresh = readInfo(path);
    ProbeCache::shared().store(key, fresh);
    return fresh;
}

void invalidate(const std::filesystem::path& path) {
    ProbeCache::shared().remove(path.string());
}

std::uint64_t cacheMissCount() {
    return missCount.load(std::memory_order_relaxed);
}

void clearCache() {
    ProbeCache::shared().clear();
}

AudioFileInfo readInfo(const std::filesystem::path& path) {
    const std::string filename = lastPathComponent(path);
    const auto handle = AudioFileHandle::openFile(path);
    if (!handle)
        fail("Cannot open: " + filename);
    return readInfo(filename, *handle);
}

AudioFileInfo readInfo(const std::string& filename, AudioFileHandle& handle) {
    // A read error is not the end of the file; it is reported like a file that cannot be
    // opened, since nothing of it could be relied on.
    const std::optional<Bytes> start = handle.read(12);
    if (!start)
        fail("Cannot open: " + filename);
    if (start->size() < 12)
        fail("File too small: " + std::to_string(start->size()) + " bytes");

    const std::string magic = magicText(*start);
    Family family;
    if (magic == "RIFF") {
        family = Family::wave;
    } else if (magic == "RF64" || magic == "BW64") {
        family = Family::rf64;
    } else if (magic == "FORM") {
        family = Family::aiff;
    } else {
        fail("Unknown audio format: " + magic);
    }

    const std::optional<Bytes> buffer = readHeaderBuffer(handle, family);
    if (!buffer)
        fail("Cannot open: " + filename);

    IdentityFields identity = identityFields(*buffer);
    std::optional<std::uint64_t> timeReference;
    FormatFacts facts;
    if (family == Family::aiff) {
        facts = parseAIFF(*buffer);
    } else {
        timeReference = bwfTimeReference(*buffer);
        if (!identity.hash1 || !timeReference) {
            // Also when the header buffer holds the whole file: its walk stops at the data
            // chunk, and the chunks behind it are found only by the tail search.
            const std::uint64_t fileSize = handle.seekToEnd().value_or(0);
            if (const auto image = tailMetadataImage(handle, fileSize)) {
                if (IdentityFields tail = identityFields(*image); tail.hash1) {
                    identity = std::move(tail);
                }
                if (!timeReference)
                    timeReference = bwfTimeReference(*image);
            }
        }
        facts = family == Family::wave ? parseWave(*buffer) : parseRF64(*buffer);
    }

    return AudioFileInfo{
        filename,
        facts.durationSamples,
        facts.sampleRate,
        facts.channels,
        facts.bitDepth,
        std::move(identity.hash1),
        std::move(identity.hash2),
        std::nullopt,
        std::move(identity.diskUMIDHeader),
        facts.waveFormatTag,
        facts.channelMask,
        timeReference,
    };
}

}  // namespace mavrelund::AudioFileProbe
