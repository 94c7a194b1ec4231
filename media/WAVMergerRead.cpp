#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformSeek.hpp"
#include "media/WAVMerger.hpp"
#include "platform/ByteCursor.hpp"

#include <array>
#include <limits>
#include <string_view>

namespace mavrelund::WAVMerger {

namespace {

std::string mergeText(MergeError::Case errorCase, const std::string& detail,
                      const std::string& operation, const std::string& path, std::int32_t code) {
    switch (errorCase) {
        case MergeError::Case::invalidWAV:
            return "Invalid WAV file: " + detail;
        case MergeError::Case::ioFailure:
            return "Audio file " + operation + " failed for " + path + " (error " +
                   std::to_string(code) + ")";
        case MergeError::Case::noInputs:
            return "No input files to merge";
        case MergeError::Case::mismatchedSampleRate:
            return "Split-mono files have different sample rates";
        case MergeError::Case::mismatchedBitDepth:
            return "Split-mono files have different bit depths";
    }
    return {};
}

constexpr std::size_t blockSize = 65536;

// Up to `blockSize` bytes from `offset`; fewer at the end of the file.
Bytes readBlock(std::FILE* stream, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
        PlatformSeek::seek(stream, static_cast<std::int64_t>(offset)) != 0)
        return {};
    Bytes block(blockSize);
    const std::size_t got = std::fread(block.data(), 1, block.size(), stream);
    block.resize(got);
    return block;
}

// A header that gives no answer; the walks turn it into invalidWAV with the file's name.
struct Refused {};

struct Facts {
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
    std::uint16_t channels = 0;
    bool isFloat = false;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
};

// The data size of a "data" chunk: in RF64, the ds64 value stands for a 0xFFFFFFFF field.
std::uint64_t dataSizeOf(std::uint32_t field, bool isRF64, std::uint64_t ds64DataSize) {
    if (isRF64 && field == 0xFFFFFFFFu && ds64DataSize != 0)
        return ds64DataSize;
    return field;
}

// Chunk positions stay far below 2^64: a block offset below 2^63 plus at most 2^32 + 8 per step
// from a position inside a 65,536-byte block.
Facts walkWAV(std::FILE* stream, const Bytes& first, bool isRF64) {
    const ByteCursor block(first);
    bool formatSeen = false;
    std::uint64_t ds64DataSize = 0;
    Facts facts;
    std::uint64_t p = 12;
    while (block.holds(p, 8)) {
        ByteCursor header = block.at(p);
        const bool isDs64 = header.identifierIs("ds64");
        const bool isFmt = header.identifierIs("fmt ");
        const bool isData = header.identifierIs("data");
        header.skip(4);
        const std::uint32_t size = header.u32le();
        const std::uint64_t d = p + 8;
        if (isDs64 && isRF64 && block.holds(p, 24)) {
            ds64DataSize = block.at(d + 8).u64le();
        } else if (isFmt) {
            if (size < 16 || !block.holds(d, size))
                throw Refused{};
            ByteCursor fmt = block.at(d);
            const std::uint16_t tag = fmt.u16le();
            facts.channels = fmt.u16le();
            facts.sampleRate = fmt.u32le();
            fmt.skip(6);
            facts.bits = fmt.u16le();
            facts.isFloat =
                tag == 3 || (tag == 0xFFFE && size >= 40 && block.at(d + 24).u16le() == 3);
            formatSeen = true;
        } else if (isData) {
            if (!formatSeen)
                throw Refused{};
            facts.dataOffset = d;
            facts.dataSize = dataSizeOf(size, isRF64, ds64DataSize);
            return facts;
        }
        p = d + size + (size % 2);
    }
    if (!formatSeen)
        throw Refused{};

    // The first block ended inside the chunk list: one further block from the next header.
    const Bytes second = readBlock(stream, p);
    const ByteCursor more(second);
    std::uint64_t j = 0;
    while (true) {
        if (!more.holds(j, 8))
            throw Refused{};
        ByteCursor header = more.at(j);
        const bool isData = header.identifierIs("data");
        header.skip(4);
        const std::uint32_t size = header.u32le();
        if (isData) {
            facts.dataOffset = p + j + 8;
            facts.dataSize = dataSizeOf(size, isRF64, ds64DataSize);
            return facts;
        }
        j += 8 + static_cast<std::uint64_t>(size) + (size % 2);
    }
}

// The 80-bit extended rate: whole hertz from the upper mantissa word. Exponents above 16414
// (2^32 Hz and more, negative rates, infinities and not-a-number) give no answer.
std::uint32_t extendedRate(ByteCursor at) {
    const std::uint16_t exponent = at.u16be();
    const std::uint32_t mantissa = at.u32be();
    if (exponent > 16414)
        throw Refused{};
    if (exponent < 16351)
        return 0;
    return mantissa >> (16414 - exponent);
}

Facts walkAIFF(const Bytes& first) {
    const ByteCursor block(first);
    if (!block.at(8).identifierIs("AIFF") && !block.at(8).identifierIs("AIFC"))
        throw Refused{};
    bool commSeen = false;
    Facts facts;
    std::uint64_t p = 12;
    while (true) {
        if (!block.holds(p, 8))
            throw Refused{};
        ByteCursor header = block.at(p);
        const bool isComm = header.identifierIs("COMM");
        const bool isSsnd = header.identifierIs("SSND");
        header.skip(4);
        const std::uint32_t size = header.u32be();
        const std::uint64_t d = p + 8;
        if (isComm) {
            if (size < 18 || !block.holds(d, size))
                throw Refused{};
            ByteCursor comm = block.at(d);
            facts.channels = comm.u16be();
            comm.skip(4);
            facts.bits = comm.u16be();
            facts.sampleRate = extendedRate(comm);
            commSeen = true;
        } else if (isSsnd) {
            if (!commSeen || size < 8)
                throw Refused{};
            facts.dataOffset = d + 8;
            facts.dataSize = size - 8;
            return facts;
        }
        p = d + size + (size % 2);
    }
}

WAVInfo infoOf(std::FILE* stream) {
    const Bytes first = readBlock(stream, 0);
    if (first.size() < 12)
        throw Refused{};
    const ByteCursor start(first);
    Facts facts;
    bool isAIFF = false;
    if (start.identifierIs("FORM")) {
        isAIFF = true;
        facts = walkAIFF(first);
    } else if (start.identifierIs("RIFF") || start.identifierIs("RF64")) {
        facts = walkWAV(stream, first, start.identifierIs("RF64"));
    } else {
        throw Refused{};
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(facts.bits / 8) * facts.channels;
    // A ds64 data size beyond the signed range counts as a negative size.
    if (facts.dataOffset == 0 || frameBytes == 0 ||
        facts.dataSize > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw Refused{};
    WAVInfo info;
    info.sampleRate = facts.sampleRate;
    info.bitsPerSample = facts.bits;
    info.numChannels = facts.channels;
    info.dataOffset = static_cast<std::int64_t>(facts.dataOffset);
    info.dataSize = static_cast<std::int64_t>(facts.dataSize);
    info.numSamples = static_cast<std::int64_t>(facts.dataSize / frameBytes);
    info.isAIFF = isAIFF;
    info.isFloat = facts.isFloat;
    return info;
}

}  // namespace

MergeError::MergeError(Case errorCase, const std::string& text) : Error(text), case_(errorCase) {}

MergeError MergeError::invalidWAV(std::string detail) {
    MergeError error(Case::invalidWAV, mergeText(Case::invalidWAV, detail, {}, {}, 0));
    error.detail_ = std::move(detail);
    return error;
}

MergeError MergeError::ioFailure(std::string operation, std::string path, std::int32_t code) {
    MergeError error(Case::ioFailure, mergeText(Case::ioFailure, {}, operation, path, code));
    error.operation_ = std::move(operation);
    error.path_ = std::move(path);
    error.code_ = code;
    return error;
}

MergeError MergeError::noInputs() {
    return MergeError(Case::noInputs, mergeText(Case::noInputs, {}, {}, {}, 0));
}

MergeError MergeError::mismatchedSampleRate() {
    return MergeError(Case::mismatchedSampleRate,
                      mergeText(Case::mismatchedSampleRate, {}, {}, {}, 0));
}

MergeError MergeError::mismatchedBitDepth() {
    return MergeError(Case::mismatchedBitDepth, mergeText(Case::mismatchedBitDepth, {}, {}, {}, 0));
}

WAVInfo readInfo(const std::filesystem::path& url) {
    const PlatformFileIO::Stream stream = PlatformFileIO::open(url, "rb");
    if (!stream)
        throw MergeError::invalidWAV(url.filename().string());
    try {
        return infoOf(stream.get());
    } catch (const Refused&) {
    } catch (const ByteCursorError&) {
    }
    throw MergeError::invalidWAV(url.filename().string());
}

void swapSampleBytes(Bytes& buffer, std::int64_t count, std::int64_t width) {
    if (width < 2 || width > 4 || count <= 0)
        return;
    const std::size_t limit =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), buffer.size());
    const std::size_t step = static_cast<std::size_t>(width);
    for (std::size_t offset = 0; offset < limit && step <= buffer.size() - offset; offset += step) {
        std::uint8_t* sample = buffer.data() + offset;
        if (width == 2) {
            std::swap(sample[0], sample[1]);
        } else if (width == 3) {
            std::swap(sample[0], sample[2]);
        } else {
            std::swap(sample[0], sample[3]);
            std::swap(sample[1], sample[2]);
        }
    }
}

std::vector<std::int64_t> channelOrder(ChannelLayout layout) {
    switch (layout) {
        case ChannelLayout::stereo:
            return {0, 1};
        case ChannelLayout::threeZero:
            return {0, 2, 1};
        case ChannelLayout::fourZero:
            return {0, 1, 2, 3};
        case ChannelLayout::fiveZero:
            return {0, 2, 1, 3, 4};
        case ChannelLayout::fiveOne:
            return {0, 2, 1, 5, 3, 4};
        case ChannelLayout::sevenOne:
            return {0, 2, 1, 7, 5, 6, 3, 4};
        case ChannelLayout::sevenOneTwo:
            return {0, 2, 1, 7, 5, 6, 3, 4, 8, 9};
        case ChannelLayout::reaperSevenOne:
            return {0, 2, 1, 7, 3, 4, 5, 6};
        case ChannelLayout::reaperSevenOneTwo:
            return {0, 2, 1, 7, 3, 4, 5, 6, 8, 9};
    }
    return {};
}

std::optional<ChannelLayout> layout(std::int64_t channelCount) {
    switch (channelCount) {
        case 2:
            return ChannelLayout::stereo;
        case 3:
            return ChannelLayout::threeZero;
        case 4:
            return ChannelLayout::fourZero;
        case 5:
            return ChannelLayout::fiveZero;
        case 6:
            return ChannelLayout::fiveOne;
        default:
            return std::nullopt;
    }
}

std::uint32_t channelMask(ChannelLayout layout) {
    switch (layout) {
        case ChannelLayout::stereo:
            return 0x3;
        case ChannelLayout::threeZero:
            return 0x7;
        case ChannelLayout::fourZero:
            return 0x33;
        case ChannelLayout::fiveZero:
            return 0x37;
        case ChannelLayout::fiveOne:
            return 0x3F;
        case ChannelLayout::sevenOne:
            return 0x63F;
        case ChannelLayout::sevenOneTwo:
            return 0x563F;
        case ChannelLayout::reaperSevenOne:
        case ChannelLayout::reaperSevenOneTwo:
            return 0;
    }
    return 0;
}

}  // namespace mavrelund::WAVMerger
