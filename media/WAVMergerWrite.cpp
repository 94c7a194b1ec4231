#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformSeek.hpp"
#include "media/WAVMerger.hpp"
#include "media/WAVProductionMetadata.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/Uuid.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

namespace mavrelund::WAVMerger {

namespace {

constexpr std::int64_t framesPerBlock = 2097152;
constexpr std::int64_t selectionBlockBytes = 33554432;
constexpr std::size_t outputBufferBytes = 4194304;
// A header may declare samples of up to 8,191 bytes: blocks of such samples are cut so that no
// buffer passes 64 MiB (ordinary widths of up to 32 bytes a frame keep the full block).
constexpr std::int64_t bufferBytesLimit = 67108864;

std::int64_t cappedFrames(std::int64_t frames, std::int64_t widestFrameBytes) {
    return std::min(frames, std::max<std::int64_t>(
                                1, bufferBytesLimit / std::max<std::int64_t>(widestFrameBytes, 1)));
}
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// The sub-format identifier after its first two bytes (the format tag).
const std::uint8_t subFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::string nameOf(const std::filesystem::path& path) {
    return path.filename().string();
}

// The header has 16 bits for channels and block align and 32 for the byte rate: a file past
// them cannot be described, so it is refused before anything is written.
void checkHeaderLimits(std::int64_t channels, std::int64_t blockAlign, std::uint32_t sampleRate) {
    if (channels > 65535)
        throw MergeError::invalidWAV("more than 65,535 channels");
    if (blockAlign > 65535)
        throw MergeError::invalidWAV("more than 65,535 bytes per frame");
    if (static_cast<std::uint64_t>(sampleRate) * static_cast<std::uint64_t>(blockAlign) >
        0xFFFFFFFFu)
        throw MergeError::invalidWAV("byte rate above 4,294,967,295");
}

// An output stream whose 4 MiB buffer outlives it.
struct OutputFile {
    std::vector<char> buffer = std::vector<char>(outputBufferBytes);
    PlatformFileIO::Stream stream;
};

void openOutput(OutputFile& output, const std::filesystem::path& partial) {
    output.stream = PlatformFileIO::open(partial, "wb");
    if (!output.stream)
        throw MergeError::invalidWAV(nameOf(partial));
    std::setvbuf(output.stream.get(), output.buffer.data(), _IOFBF, output.buffer.size());
}

void finishOutput(OutputFile& output, const std::filesystem::path& partial) {
    if (std::fflush(output.stream.get()) != 0)
        throw MergeError::ioFailure("flush", partial.string(), errno);
    if (std::fclose(output.stream.release()) != 0)
        throw MergeError::ioFailure("close", partial.string(), errno);
}

void readExactly(std::FILE* stream, std::uint8_t* buffer, std::int64_t count,
                 const std::filesystem::path& path) {
    if (count <= 0)
        return;
    if (std::fread(buffer, 1, static_cast<std::size_t>(count), stream) !=
        static_cast<std::size_t>(count))
        throw MergeError::ioFailure("read", path.string(), std::ferror(stream));
}

void seekOrFail(std::FILE* stream, std::optional<std::int64_t> offset,
                const std::filesystem::path& path) {
    if (!offset)
        throw MergeError::ioFailure("seek", path.string(), EOVERFLOW);
    if (PlatformSeek::seek(stream, *offset) != 0)
        throw MergeError::ioFailure("seek", path.string(), errno);
}

// Copies one sample of `from` bytes into the top of a `to`-byte sample, zeroing the low bytes.
inline void widen(std::uint8_t* out, const std::uint8_t* in, std::size_t from, std::size_t to) {
    if (to > from)
        std::memset(out, 0, to - from);
    std::memcpy(out + (to - from), in, from);
}

// One channel of a block: `frames` samples from `in` (stride `inStride`) to `out` (stride
// `outStride`). Fixed widths let the compiler move each sample in one instruction.
template <std::size_t From, std::size_t To>
void copyChannel(std::uint8_t* out, std::size_t outStride, const std::uint8_t* in,
                 std::size_t inStride, std::int64_t frames) {
    for (std::int64_t f = 0; f < frames; ++f) {
        if constexpr (To > From)
            std::memset(out, 0, To - From);
        std::memcpy(out + (To - From), in, From);
        out += outStride;
        in += inStride;
    }
}

void copyChannelAny(std::uint8_t* out, std::size_t outStride, std::size_t to,
                    const std::uint8_t* in, std::size_t inStride, std::size_t from,
                    std::int64_t frames) {
    if (from == to) {
        switch (from) {
            case 1:
                return copyChannel<1, 1>(out, outStride, in, inStride, frames);
            case 2:
                return copyChannel<2, 2>(out, outStride, in, inStride, frames);
            case 3:
                return copyChannel<3, 3>(out, outStride, in, inStride, frames);
            case 4:
                return copyChannel<4, 4>(out, outStride, in, inStride, frames);
            case 8:
                return copyChannel<8, 8>(out, outStride, in, inStride, frames);
            default:
                break;
        }
    } else if (from == 2 && to == 3) {
        return copyChannel<2, 3>(out, outStride, in, inStride, frames);
    } else if (from == 2 && to == 4) {
        return copyChannel<2, 4>(out, outStride, in, inStride, frames);
    } else if (from == 3 && to == 4) {
        return copyChannel<3, 4>(out, outStride, in, inStride, frames);
    }
    for (std::int64_t f = 0; f < frames; ++f) {
        widen(out, in, from, to);
        out += outStride;
        in += inStride;
    }
}

struct MergeSource {
    std::filesystem::path path;
    WAVInfo info;
    std::int64_t selection = 0;
    std::int64_t start = 0;
    std::int64_t length = 0;
    double gain = 1.0;
    std::int64_t bytesPerSample = 0;
    std::int64_t frameBytes = 0;
    PlatformFileIO::Stream stream;
    Bytes buffer;
};

template <class T>
void reorder(std::vector<T>& values, const std::vector<std::int64_t>& order) {
    std::vector<T> reordered;
    reordered.reserve(values.size());
    for (const std::int64_t k : order)
        reordered.push_back(values[static_cast<std::size_t>(k)]);
    values = std::move(reordered);
}

void mergeBody(const MergeRequest& request, const std::filesystem::path& partial) {
    auto inputs = request.inputs;
    const std::size_t count = inputs.size();
    if (count == 0)
        throw MergeError::noInputs();
    if (request.gains) {
        if (request.gains->size() != count)
            throw MergeError::invalidWAV("channel gain");
        for (const double gain : *request.gains) {
            if (!std::isfinite(gain) || gain < 0)
                throw MergeError::invalidWAV("channel gain");
        }
    }
    if (request.channelSelection && request.channelSelection->size() != count)
        throw MergeError::invalidWAV("channel selection count");
    if ((request.sourceStarts && request.sourceStarts->size() != count) ||
        (request.sourceLengths && request.sourceLengths->size() != count))
        throw MergeError::invalidWAV("source window");
    for (const auto* list : {&request.sourceStarts, &request.sourceLengths}) {
        if (*list && std::any_of((*list)->begin(), (*list)->end(), [](auto v) { return v < 0; }))
            throw MergeError::invalidWAV("source window");
    }

    std::vector<std::int64_t> selection =
        request.channelSelection.value_or(std::vector<std::int64_t>(count, 0));
    std::vector<std::int64_t> starts =
        request.sourceStarts.value_or(std::vector<std::int64_t>(count, 0));
    std::vector<std::optional<std::int64_t>> lengths(count);
    if (request.sourceLengths)
        std::copy(request.sourceLengths->begin(), request.sourceLengths->end(), lengths.begin());
    std::vector<double> gains = request.gains.value_or(std::vector<double>(count, 1.0));
    if (request.layout) {
        const auto order = channelOrder(*request.layout);
        if (order.size() == count) {
            reorder(inputs, order);
            reorder(selection, order);
            reorder(starts, order);
            reorder(lengths, order);
            reorder(gains, order);
        }
    }

    std::vector<MergeSource> sources(count);
    for (std::size_t i = 0; i < count; ++i) {
        sources[i].path = inputs[i].second;
        sources[i].info = readInfo(inputs[i].second);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (selection[i] < 0 || selection[i] >= sources[i].info.numChannels)
            throw MergeError::invalidWAV(nameOf(sources[i].path) + ": source channel out of range");
    }
    const WAVInfo& first = sources.front().info;
    for (const MergeSource& source : sources) {
        if (source.info.sampleRate != first.sampleRate)
            throw MergeError::mismatchedSampleRate();
        if (source.info.isFloat != first.isFloat)
            throw MergeError::mismatchedBitDepth();
    }
    std::uint16_t bits = 0;
    for (const MergeSource& source : sources)
        bits = std::max(bits, source.info.bitsPerSample);
    for (const MergeSource& source : sources) {
        const std::uint16_t b = source.info.bitsPerSample;
        const bool compatible =
            first.isFloat ? b == bits : (bits == 8 ? b == 8 : (b == 16 || b == 24 || b == 32));
        if (!compatible)
            throw MergeError::mismatchedBitDepth();
    }
    const bool withSelection = request.channelSelection.has_value();
    std::int64_t frames = 0;
    for (std::size_t i = 0; i < count; ++i) {
        MergeSource& source = sources[i];
        source.selection = selection[i];
        source.start = starts[i];
        source.gain = gains[i];
        source.length =
            lengths[i].value_or(std::max<std::int64_t>(0, source.info.numSamples - starts[i]));
        if (!checkedAdd(source.start, source.length))
            throw MergeError::invalidWAV("source window range");
        source.bytesPerSample = source.info.bitsPerSample / 8;
        source.frameBytes = (withSelection ? source.info.numChannels : 1) * source.bytesPerSample;
        frames = std::max(frames, source.length);
    }
    const std::int64_t channels = static_cast<std::int64_t>(count);
    const std::int64_t outBytes = bits / 8;
    const auto blockAlign = checkedMul(channels, outBytes);
    const auto dataBytes = blockAlign ? checkedMul(frames, *blockAlign) : std::nullopt;
    if (!dataBytes)
        throw MergeError::invalidWAV("output window range");
    checkHeaderLimits(channels, *blockAlign, first.sampleRate);

    // Sources are opened and positioned; each stream closes when the merge ends, however.
    for (MergeSource& source : sources) {
        source.stream = PlatformFileIO::open(source.path, "rb");
        if (!source.stream)
            throw MergeError::invalidWAV(nameOf(source.path));
        const auto skip =
            checkedMul(std::min(source.info.numSamples, source.start), source.frameBytes);
        seekOrFail(source.stream.get(),
                   skip ? checkedAdd(source.info.dataOffset, *skip) : std::nullopt, source.path);
    }
    OutputFile output;
    openOutput(output, partial);

    std::vector<WAVProductionMetadata::Source> narrowed;
    std::optional<WAVProductionMetadata::Source> base;
    for (const MergeSource& source : sources) {
        const auto captured = WAVProductionMetadata::Source::capture(source.path);
        narrowed.push_back(WAVProductionMetadata::Source::forChannel(captured, source.selection));
        if (!base && captured && captured->bextPayload)
            base = captured->offsettingTimeReference(source.start);
    }
    const bool extensible = request.layout.has_value() && channels >= 3;
    const auto chunks =
        WAVProductionMetadata::makeChunks(base.value_or(WAVProductionMetadata::Source{}),
                                          request.identityURL.value_or(request.destination),
                                          first.sampleRate, std::nullopt, narrowed, false);
    HeaderParameters header;
    header.channels = channels;
    header.sampleRate = first.sampleRate;
    header.bitsPerSample = bits;
    header.isFloat = first.isFloat;
    if (extensible)
        header.speakerMask = channelMask(*request.layout);
    header.metadataChunks = chunks.bext;
    if (chunks.ixml)
        header.metadataChunks.insert(header.metadataChunks.end(), chunks.ixml->begin(),
                                     chunks.ixml->end());
    const std::int64_t headerBound =
        (extensible ? 48 : 24) + 48 + 8 + static_cast<std::int64_t>(header.metadataChunks.size());
    if (*dataBytes > int64Max - headerBound)
        throw MergeError::invalidWAV("output header range");
    header.dataBytes = static_cast<std::uint64_t>(*dataBytes);
    header.frames = static_cast<std::uint64_t>(frames);
    writeAll(makeHeader(header), output.stream.get(), partial);

    std::int64_t blockFrames = framesPerBlock;
    if (withSelection) {
        std::int64_t perFrame = *blockAlign;
        for (const MergeSource& source : sources)
            perFrame = checkedAdd(perFrame, source.frameBytes).value_or(int64Max);
        const std::int64_t n = selectionBlockBytes / perFrame;
        if (n < framesPerBlock)
            blockFrames = std::max<std::int64_t>(1, n);
    }
    std::int64_t widest = *blockAlign;
    for (const MergeSource& source : sources)
        widest = std::max(widest, source.frameBytes);
    blockFrames = cappedFrames(std::min(blockFrames, std::max<std::int64_t>(frames, 1)), widest);
    for (MergeSource& source : sources)
        source.buffer.resize(static_cast<std::size_t>(blockFrames * source.frameBytes));
    Bytes out(static_cast<std::size_t>(blockFrames * *blockAlign));

    for (std::int64_t remaining = frames; remaining > 0;) {
        const std::int64_t b = std::min(blockFrames, remaining);
        const std::int64_t done = frames - remaining;
        for (std::size_t m = 0; m < count; ++m) {
            MergeSource& source = sources[m];
            const std::int64_t need = b * source.frameBytes;
            const std::int64_t available =
                std::min(source.length - done, source.info.numSamples - source.start - done);
            std::int64_t framesRead = b;
            if (available < b) {
                const std::uint8_t silence =
                    !source.info.isFloat && source.bytesPerSample == 1 ? 0x80 : 0;
                std::memset(source.buffer.data(), silence, static_cast<std::size_t>(need));
                framesRead = std::max<std::int64_t>(available, 0);
            }
            readExactly(source.stream.get(), source.buffer.data(), framesRead * source.frameBytes,
                        source.path);
            if (source.info.isAIFF)
                swapSampleBytes(source.buffer, need, source.bytesPerSample);
            std::uint8_t* target = out.data() + m * static_cast<std::size_t>(outBytes);
            copyChannelAny(target, static_cast<std::size_t>(*blockAlign),
                           static_cast<std::size_t>(outBytes),
                           source.buffer.data() + source.selection * source.bytesPerSample,
                           static_cast<std::size_t>(source.frameBytes),
                           static_cast<std::size_t>(source.bytesPerSample), b);
            if (source.gain != 1.0) {
                for (std::int64_t f = 0; f < b; ++f)
                    applyGain(target + f * *blockAlign, outBytes, first.isFloat, source.gain);
            }
        }
        const std::size_t blockBytes = static_cast<std::size_t>(b * *blockAlign);
        if (std::fwrite(out.data(), 1, blockBytes, output.stream.get()) != blockBytes)
            throw MergeError::ioFailure("write", partial.string(),
                                        std::ferror(output.stream.get()));
        if (request.progress)
            request.progress(b * channels * outBytes);
        remaining -= b;
    }
    finishOutput(output, partial);
}

void extractBody(const std::filesystem::path& source, const std::vector<std::int64_t>& channels,
                 std::optional<std::uint32_t> speakerMask, const std::filesystem::path& destination,
                 const std::optional<std::filesystem::path>& identityURL, const Progress& progress,
                 const std::filesystem::path& partial) {
    const WAVInfo info = readInfo(source);
    for (const std::int64_t c : channels) {
        if (c < 1 || c > info.numChannels)
            throw MergeError::invalidWAV(nameOf(source));
    }
    const std::int64_t bytesPerSample = info.bitsPerSample / 8;
    const std::int64_t sourceFrameBytes = info.numChannels * bytesPerSample;
    const auto outFrameBytes =
        checkedMul(static_cast<std::int64_t>(channels.size()), bytesPerSample);
    const auto dataBytes =
        outFrameBytes ? checkedMul(info.numSamples, *outFrameBytes) : std::nullopt;
    if (!dataBytes)
        throw MergeError::invalidWAV("output window range");
    checkHeaderLimits(static_cast<std::int64_t>(channels.size()), *outFrameBytes, info.sampleRate);

    PlatformFileIO::Stream input = PlatformFileIO::open(source, "rb");
    if (!input)
        throw MergeError::invalidWAV(nameOf(source));
    seekOrFail(input.get(), info.dataOffset, source);
    OutputFile output;
    openOutput(output, partial);

    const auto captured = WAVProductionMetadata::Source::capture(source);
    const auto chunks =
        WAVProductionMetadata::makeChunks(captured, identityURL.value_or(destination),
                                          info.sampleRate, channels, {}, speakerMask.has_value());
    HeaderParameters header;
    header.channels = static_cast<std::int64_t>(channels.size());
    header.sampleRate = info.sampleRate;
    header.bitsPerSample = info.bitsPerSample;
    header.isFloat = info.isFloat;
    header.speakerMask = speakerMask;
    header.metadataChunks = chunks.bext;
    if (chunks.ixml)
        header.metadataChunks.insert(header.metadataChunks.end(), chunks.ixml->begin(),
                                     chunks.ixml->end());
    header.dataBytes = static_cast<std::uint64_t>(*dataBytes);
    header.frames = static_cast<std::uint64_t>(info.numSamples);
    writeAll(makeHeader(header), output.stream.get(), partial);

    const std::int64_t blockFrames =
        cappedFrames(std::min(framesPerBlock, std::max<std::int64_t>(info.numSamples, 1)),
                     std::max(sourceFrameBytes, *outFrameBytes));
    Bytes in(static_cast<std::size_t>(blockFrames * sourceFrameBytes));
    Bytes out(static_cast<std::size_t>(blockFrames * *outFrameBytes));
    for (std::int64_t remaining = info.numSamples; remaining > 0;) {
        const std::int64_t b = std::min(remaining, blockFrames);
        readExactly(input.get(), in.data(), b * sourceFrameBytes, source);
        if (info.isAIFF)
            swapSampleBytes(in, b * sourceFrameBytes, bytesPerSample);
        for (std::size_t k = 0; k < channels.size(); ++k) {
            copyChannelAny(out.data() + k * static_cast<std::size_t>(bytesPerSample),
                           static_cast<std::size_t>(*outFrameBytes),
                           static_cast<std::size_t>(bytesPerSample),
                           in.data() + (channels[k] - 1) * bytesPerSample,
                           static_cast<std::size_t>(sourceFrameBytes),
                           static_cast<std::size_t>(bytesPerSample), b);
        }
        const std::size_t blockBytes = static_cast<std::size_t>(b * *outFrameBytes);
        if (std::fwrite(out.data(), 1, blockBytes, output.stream.get()) != blockBytes)
            throw MergeError::ioFailure("write", partial.string(),
                                        std::ferror(output.stream.get()));
        if (progress)
            progress(b * sourceFrameBytes);
        remaining -= b;
    }
    finishOutput(output, partial);
}

}  // namespace

void appendLE16(std::uint16_t value, Bytes& buffer) {
    buffer.push_back(static_cast<std::uint8_t>(value));
    buffer.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendLE32(std::uint32_t value, Bytes& buffer) {
    for (int i = 0; i < 4; ++i)
        buffer.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendLE64(std::uint64_t value, Bytes& buffer) {
    for (int i = 0; i < 8; ++i)
        buffer.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void writeAll(const Bytes& bytes, std::FILE* stream, const std::filesystem::path& path) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        throw MergeError::ioFailure("write", path.string(), std::ferror(stream));
}

Bytes makeHeader(const HeaderParameters& p) {
    const std::int64_t bytesPerSample = p.bitsPerSample / 8;
    const auto blockAlign = checkedMul(p.channels, bytesPerSample);
    if (p.channels < 0 || !blockAlign)
        throw MergeError::invalidWAV("more than 65,535 bytes per frame");
    checkHeaderLimits(p.channels, *blockAlign, p.sampleRate);
    const std::uint64_t formatBytes = p.speakerMask ? 48 : 24;
    const std::uint64_t fixed = 4 + formatBytes + p.metadataChunks.size() + 8;
    const bool isRIFF = fixed <= 0xFFFFFFFFu && p.dataBytes <= 0xFFFFFFFFu - fixed;
    if (p.dataBytes > std::numeric_limits<std::uint64_t>::max() - fixed - 36)
        throw MergeError::invalidWAV("output header range");
    Bytes out;
    out.reserve(static_cast<std::size_t>(fixed + 44));
    const auto text = [&](std::string_view id) {
        for (const char c : id)
            out.push_back(static_cast<std::uint8_t>(c));
    };
    if (isRIFF) {
        text("RIFF");
        appendLE32(static_cast<std::uint32_t>(fixed + p.dataBytes), out);
        text("WAVE");
    } else {
        text("RF64");
        appendLE32(0xFFFFFFFFu, out);
        text("WAVE");
        text("ds64");
        appendLE32(28, out);
        appendLE64(fixed + 36 + p.dataBytes, out);
        appendLE64(p.dataBytes, out);
        appendLE64(p.frames, out);
        appendLE32(0, out);
    }
    text("fmt ");
    appendLE32(p.speakerMask ? 40 : 16, out);
    appendLE16(p.speakerMask ? 0xFFFE : (p.isFloat ? 3 : 1), out);
    appendLE16(static_cast<std::uint16_t>(p.channels), out);
    appendLE32(p.sampleRate, out);
    appendLE32(static_cast<std::uint32_t>(p.sampleRate * static_cast<std::uint64_t>(*blockAlign)),
               out);
    appendLE16(static_cast<std::uint16_t>(*blockAlign), out);
    appendLE16(p.bitsPerSample, out);
    if (p.speakerMask) {
        appendLE16(22, out);
        appendLE16(p.bitsPerSample, out);
        appendLE32(*p.speakerMask, out);
        appendLE16(p.isFloat ? 3 : 1, out);
        out.insert(out.end(), std::begin(subFormatTail), std::end(subFormatTail));
    }
    out.insert(out.end(), p.metadataChunks.begin(), p.metadataChunks.end());
    text("data");
    appendLE32(isRIFF ? static_cast<std::uint32_t>(p.dataBytes) : 0xFFFFFFFFu, out);
    return out;
}

void writeViaPartialFile(const std::filesystem::path& destination,
                         const std::function<void(const std::filesystem::path&)>& action) {
    const std::filesystem::path partial =
        destination.parent_path() /
        ("." + destination.filename().string() + "." + Uuid::random().text() + ".partial");
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        action(partial);
        PlatformAtomicReplace::publish(partial, destination);
    } catch (...) {
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

void applyGain(std::uint8_t* sample, std::int64_t width, bool isFloat, double gain) {
    if (gain == 0) {
        std::memset(sample, !isFloat && width == 1 ? 0x80 : 0, static_cast<std::size_t>(width));
        return;
    }
    if (isFloat) {
        if (width == 4) {
            float value;
            std::memcpy(&value, sample, 4);
            value *= static_cast<float>(gain);
            std::memcpy(sample, &value, 4);
        } else if (width == 8) {
            double value;
            std::memcpy(&value, sample, 8);
            value *= gain;
            std::memcpy(sample, &value, 8);
        }
        return;
    }
    if (width == 1) {
        const double scaled = std::round((static_cast<double>(sample[0]) - 128) * gain);
        sample[0] = static_cast<std::uint8_t>(std::clamp(scaled, -128.0, 127.0) + 128);
        return;
    }
    if (width < 2 || width > 8)
        return;
    const unsigned bitsWide = static_cast<unsigned>(8 * width);
    std::uint64_t raw = 0;
    for (std::int64_t i = width - 1; i >= 0; --i)
        raw = raw << 8 | sample[i];
    // Sign-extend the two's-complement value of `bitsWide` bits.
    const std::uint64_t signBit = std::uint64_t{1} << (bitsWide - 1);
    const std::int64_t value = bitsWide == 64 ? static_cast<std::int64_t>(raw)
                                              : static_cast<std::int64_t>((raw ^ signBit)) -
                                                    static_cast<std::int64_t>(signBit);
    const double low = -std::ldexp(1.0, static_cast<int>(bitsWide) - 1);
    const double high = std::ldexp(1.0, static_cast<int>(bitsWide) - 1) - 1;
    const double scaled = std::clamp(std::round(static_cast<double>(value) * gain), low, high);
    // For 64-bit samples the top of the range is not a double; clamp before converting.
    const std::int64_t result = scaled >= 9.2233720368547758e18
                                    ? std::numeric_limits<std::int64_t>::max()
                                    : static_cast<std::int64_t>(scaled);
    const std::uint64_t bitsOut = static_cast<std::uint64_t>(result);
    for (std::int64_t i = 0; i < width; ++i)
        sample[i] = static_cast<std::uint8_t>(bitsOut >> (8 * i));
}

void merge(const MergeRequest& request) {
    writeViaPartialFile(request.destination,
                        [&](const std::filesystem::path& partial) { mergeBody(request, partial); });
}

void extractChannels(const std::filesystem::path& source, const std::vector<std::int64_t>& channels,
                     const std::filesystem::path& destination,
                     const std::optional<std::filesystem::path>& identityURL,
                     const Progress& progress) {
    writeViaPartialFile(destination, [&](const std::filesystem::path& partial) {
        extractBody(source, channels, std::nullopt, destination, identityURL, progress, partial);
    });
}

void extractChannels(const std::filesystem::path& source, const std::vector<std::int64_t>& channels,
                     std::uint32_t speakerMask, const std::filesystem::path& destination,
                     const std::optional<std::filesystem::path>& identityURL) {
    writeViaPartialFile(destination, [&](const std::filesystem::path& partial) {
        extractBody(source, channels, speakerMask, destination, identityURL, nullptr, partial);
    });
}

}  // namespace mavrelund::WAVMerger
