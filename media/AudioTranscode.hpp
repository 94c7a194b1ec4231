#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace mavrelund {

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

namespace detail {
// The reading of ffprobe's "key=value" lines for sample_rate, sample_fmt and
// bits_per_raw_sample; none without a readable sample_rate.
std::optional<ProbedFormat> formatFromFfprobe(std::string_view output);
// The reading of ffprobe's bare channel count; none unless it is an integer above 0.
std::optional<std::int64_t> channelCountFromFfprobe(std::string_view output);
}  // namespace detail

}  // namespace AudioTranscode
}  // namespace mavrelund
