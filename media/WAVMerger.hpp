#pragma once

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// The system's own reader and writer of uncompressed PCM files: header facts of WAV, BWF,
// RF64, AIFF and AIFC files, the split-mono merge and the channel extraction. Produced files
// are written beside their destination under a hidden partial name and moved over it in one
// rename, so a destination holds either its old or its complete new bytes.
namespace WAVMerger {

// Header facts of one source file.
struct WAVInfo {
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::int64_t numChannels = 0;
    // Byte offset of the first sample byte.
    std::int64_t dataOffset = 0;
    std::int64_t dataSize = 0;
    // Sample frames: dataSize / ((bitsPerSample / 8) * numChannels).
    std::int64_t numSamples = 0;
    // Samples are big-endian (AIFF, AIFC).
    bool isAIFF = false;
    bool isFloat = false;

    bool operator==(const WAVInfo&) const = default;
};

class MergeError final : public Error {
  public:
    enum class Case { invalidWAV, ioFailure, noInputs, mismatchedSampleRate, mismatchedBitDepth };

    static MergeError invalidWAV(std::string detail);
    // `operation` is "read", "write", "seek", "flush" or "close".
    static MergeError ioFailure(std::string operation, std::string path, std::int32_t code);
    static MergeError noInputs();
    static MergeError mismatchedSampleRate();
    static MergeError mismatchedBitDepth();

    Case errorCase() const noexcept { return case_; }
    const std::string& detail() const noexcept { return detail_; }
    const std::string& operation() const noexcept { return operation_; }
    const std::string& path() const noexcept { return path_; }
    std::int32_t code() const noexcept { return code_; }

  private:
    MergeError(Case errorCase, const std::string& text);

    Case case_;
    std::string detail_;
    std::string operation_;
    std::string path_;
    std::int32_t code_ = 0;
};

// Reads the header facts, looking at no more than two blocks of 65,536 bytes and no sample
// data. Every failure is invalidWAV with the file's last path component.
WAVInfo readInfo(const std::filesystem::path& url);

// Reverses the byte order of every `width`-byte sample in the first `count` bytes of `buffer`
// (widths 2, 3 and 4; any other width leaves it as it is). Samples starting beyond the
// buffer's end are left alone.
void swapSampleBytes(Bytes& buffer, std::int64_t count, std::int64_t width);

// Multichannel layouts into which mono files are interleaved.
enum class ChannelLayout {
    stereo,
    threeZero,
    fourZero,
    fiveZero,
    fiveOne,
    sevenOne,
    sevenOneTwo,
    reaperSevenOne,
    reaperSevenOneTwo,
};

// Output channel k is taken from input order[k].
std::vector<std::int64_t> channelOrder(ChannelLayout layout);
// stereo to fiveOne for 2 to 6 channels; none for every other count.
std::optional<ChannelLayout> layout(std::int64_t channelCount);
// The WAVE_FORMAT_EXTENSIBLE speaker mask (0 for the REAPER layouts).
std::uint32_t channelMask(ChannelLayout layout);

// --- Output header and partial file -------------------------------------------------------

// What the header of a produced file says.
struct HeaderParameters {
    std::int64_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    bool isFloat = false;
    // With a mask the 40-byte WAVE_FORMAT_EXTENSIBLE format chunk, without one the plain form.
    std::optional<std::uint32_t> speakerMask;
    // The bext chunk and the optional iXML chunk, complete with headers and pad bytes.
    Bytes metadataChunks;
    // Sample data bytes following the header.
    std::uint64_t dataBytes = 0;
    // Sample frames (written in ds64 only).
    std::uint64_t frames = 0;
};

// The header bytes, in the RIFF form when the RIFF size fits in 32 bits and in the RF64 form
// otherwise. More than 65,535 channels or bytes per frame, or a byte rate above
// 4,294,967,295, have no room in the header: invalidWAV naming the limit.
Bytes makeHeader(const HeaderParameters& parameters);

// Runs `action` on a hidden partial path beside `destination` (". name . UUID .partial") and
// moves the result over the destination. On any failure the partial file is removed and the
// error passes on; the destination is untouched.
void writeViaPartialFile(const std::filesystem::path& destination,
                         const std::function<void(const std::filesystem::path&)>& action);

void appendLE16(std::uint16_t value, Bytes& buffer);
void appendLE32(std::uint32_t value, Bytes& buffer);
void appendLE64(std::uint64_t value, Bytes& buffer);

// Writes all of `bytes`; a short write is ioFailure("write", path, the stream's error flag).
void writeAll(const Bytes& bytes, std::FILE* stream, const std::filesystem::path& path);

// --- Merge and extraction --------------------------------------------------------------------

// Called after every written block with the bytes that block stands for.
using Progress = std::function<void(std::int64_t)>;

struct MergeRequest {
    // The sources, one per output channel before reordering; the index is the caller's own.
    std::vector<std::pair<std::int64_t, std::filesystem::path>> inputs;
    std::filesystem::path destination;
    std::optional<ChannelLayout> layout;
    // Per input, the 0-based channel of the source taken; sources may then be multichannel.
    std::optional<std::vector<std::int64_t>> channelSelection;
    // Per input, the first frame taken and the number of frames taken.
    std::optional<std::vector<std::int64_t>> sourceStarts;
    std::optional<std::vector<std::int64_t>> sourceLengths;
    // Per input, a linear factor, finite and not negative.
    std::optional<std::vector<double>> gains;
    // The file the carried metadata name as the produced file; the destination when absent.
    std::optional<std::filesystem::path> identityURL;
    Progress progress;
};

// Interleaves the inputs into one WAV file at the destination. Throws MergeError, the
// production metadata's errors and the file layer's publishing failure.
void merge(const MergeRequest& request);

// Scales one little-endian sample of `width` bytes at `sample` in place.
void applyGain(std::uint8_t* sample, std::int64_t width, bool isFloat, double gain);

// Writes the 1-based `channels` of `source`, in that order, into a new WAV file with the plain
// format chunk.
void extractChannels(const std::filesystem::path& source, const std::vector<std::int64_t>& channels,
                     const std::filesystem::path& destination,
                     const std::optional<std::filesystem::path>& identityURL,
                     const Progress& progress);
// The same with the extensible format chunk carrying `speakerMask`; no progress.
void extractChannels(const std::filesystem::path& source, const std::vector<std::int64_t>& channels,
                     std::uint32_t speakerMask, const std::filesystem::path& destination,
                     const std::optional<std::filesystem::path>& identityURL);

}  // namespace WAVMerger
}  // namespace mavrelund
