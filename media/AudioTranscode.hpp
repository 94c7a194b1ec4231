#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Error.hpp"

namespace mavrelund {

class ConversionCancellationToken;

// Questions to the outside tools about audio files that the header probe cannot read
// (compressed and container formats). Neither probe throws: a file no tool can describe gives
// no answer. On Linux there is no platform audio-file tool, so both answer through ffprobe.
namespace AudioTranscode {

// A file's sample format. A probe gives all three facts or none.
struct ProbedFormat {
    std::int64_t sampleRate = 0;
    std::int64_t bitDepth = 0;
    bool isFloat = false;

    bool operator==(const ProbedFormat&) const = default;
};

// The sample format of the first audio stream. Not cached; callers that repeat a question
// keep the answer in a ConversionMediaProbeMemo.
std::optional<ProbedFormat> probeFormat(const std::filesystem::path& url);

// The channel count (above 0) of the first audio stream. Successful answers are kept for the
// life of the process, under the path with "." and ".." resolved.
std::optional<std::int64_t> channelCount(const std::filesystem::path& url);

// --- Conversion to WAV ----------------------------------------------------------------------
// Every source but WavPack is converted by ffmpeg (found by MediaToolLocator, never through the
// search path); WavPack is unpacked by wvunpack first. After each tool run the source's bext
// and iXML are carried into the new file.

// What a conversion found of its source.
struct Result {
    // The file was resampled (or its rate is unknown).
    bool resampled = false;
    std::int64_t sampleRate = 0;
    // The source's depth; a float source of any depth is written as 32-bit float.
    std::int64_t bitDepth = 0;
    bool isFloat = false;

    bool operator==(const Result&) const = default;
};

class Err final : public Error {
  public:
    enum class Case { launchFailed, nonZero, timedOut, cancelled, noWvunpack };

    static Err launchFailed(std::string message);
    static Err nonZero(std::int32_t status, std::string message);
    static Err timedOut(double seconds);
    static Err cancelled();
    static Err noWvunpack();

    Case errorCase() const noexcept { return case_; }
    const std::string& message() const noexcept { return message_; }
    std::int32_t status() const noexcept { return status_; }
    double seconds() const noexcept { return seconds_; }

  private:
    Err(Case errorCase, const std::string& text) : Error(text), case_(errorCase) {}

    Case case_;
    std::string message_;
    std::int32_t status_ = 0;
    double seconds_ = 0;
};

// Lowercase extensions whose sources are always converted, whatever their rate.
const std::set<std::string>& alwaysTranscodeExtensions();

// `source` as a WAV file at `sampleRate` in `destination`. `identityURL` names the file the
// carried metadata describe (the destination when absent). Throws Err, the token's
// cancellation, the carry-over's file errors and, for the WavPack copy, the copy's error.
Result convert(const std::filesystem::path& source, const std::filesystem::path& destination,
               std::int64_t sampleRate, const ConversionCancellationToken* cancellation,
               const std::optional<std::filesystem::path>& identityURL);

// Runs ffmpeg for `source` into `destination` with the sample layout and rate of `dataFormat`
// and carries the metadata. A destination that is the source (by path or by file identity)
// is refused before anything is removed.
void transcode(const std::filesystem::path& source, const std::filesystem::path& destination,
               const std::string& dataFormat, const ConversionCancellationToken* cancellation,
               const std::optional<std::filesystem::path>& identityURL);

// Unpacks a WavPack file with wvunpack.
void unpackWavPack(const std::filesystem::path& source, const std::filesystem::path& destination,
                   const ConversionCancellationToken* cancellation);

// "LEF32@", "LEI32@", "LEI16@" or "LEI24@" followed by the rate.
std::string dataFormat(std::int64_t bitDepth, bool isFloat, std::int64_t sampleRate);
// ffmpeg's codec name and the rate of a data format (48,000 when it names none).
std::pair<std::string, std::int64_t> ffmpegCodec(std::string_view dataFormat);

namespace detail {
// The ffmpeg argument list of a conversion.
std::vector<std::string> ffmpegArguments(const std::filesystem::path& source,
                                         const std::filesystem::path& destination,
                                         std::string_view dataFormat);
// The rate that the metadata carry-over is given: the format's last "@" piece, else 0.
std::uint32_t metadataRate(std::string_view dataFormat);

// The reading of ffprobe's "key=value" lines for sample_rate, sample_fmt and
// bits_per_raw_sample; none without a readable sample_rate.
std::optional<ProbedFormat> formatFromFfprobe(std::string_view output);
// The reading of ffprobe's bare channel count; none unless it is an integer above 0.
std::optional<std::int64_t> channelCountFromFfprobe(std::string_view output);
}  // namespace detail

}  // namespace AudioTranscode
}  // namespace mavrelund
