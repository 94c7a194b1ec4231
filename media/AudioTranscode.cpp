#include "media/AudioTranscode.hpp"

#include "media/MediaFileArgument.hpp"
#include "media/MediaProcessRunner.hpp"
#include "media/MediaToolLocator.hpp"
#include "platform/text/DecimalInteger.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextKey.hpp"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace mavrelund::AudioTranscode {

namespace {

constexpr double probeTimeoutSeconds = 30;

// Standard output of ffprobe with `arguments`, when it ran, succeeded and printed UTF-8.
std::optional<std::string> ffprobeOutput(const std::vector<std::string>& arguments) {
    const auto tool = MediaToolLocator::path(MediaToolLocator::Tool::ffprobe,
                                             MediaToolLocator::Context::current());
    if (!tool)
        return std::nullopt;
    try {
        const auto result =
            MediaProcessRunner::run(*tool, arguments, nullptr, {},
                                    MediaProcessRunner::standardLogBound, probeTimeoutSeconds);
        const std::string_view text(reinterpret_cast<const char*>(result.standardOutput.data()),
                                    result.standardOutput.size());
        if (!Text::isValidUTF8(text))
            return std::nullopt;
        return std::string(text);
    } catch (const MediaProcessRunner::Failure&) {
        return std::nullopt;
    }
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view trimmedSpace(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::mutex& cacheLock() {
    static std::mutex lock;
    return lock;
}

std::map<TextKey, std::int64_t>& cache() {
    static std::map<TextKey, std::int64_t> entries;
    return entries;
}

}  // namespace

namespace detail {

std::optional<ProbedFormat> formatFromFfprobe(std::string_view output) {
    std::map<std::string, std::string, std::less<>> values;
    std::size_t at = 0;
    while (at <= output.size()) {
        const std::size_t end = output.find_first_of("\r\n", at);
        const std::string_view line =
            output.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? output.size() + 1 : end + 1;
        // Splitting at the first "=" with empty pieces left out: leading "=" make no piece,
        // and a key or a value that is empty leaves fewer than two.
        std::string_view rest = line;
        while (!rest.empty() && rest.front() == '=')
            rest.remove_prefix(1);
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos || equals + 1 >= rest.size())
            continue;
        values[std::string(rest.substr(0, equals))] =
            std::string(trimmedBlanks(rest.substr(equals + 1)));
    }

    const auto rateText = values.find("sample_rate");
    if (rateText == values.end())
        return std::nullopt;
    const auto rate = parseDecimalInteger(rateText->second);
    if (!rate)
        return std::nullopt;

    const auto formatText = values.find("sample_fmt");
    const std::string format =
        formatText == values.end() ? std::string() : asciiLowercased(formatText->second);
    ProbedFormat probed;
    probed.sampleRate = *rate;
    probed.isFloat = format.starts_with("flt") || format.starts_with("dbl");

    std::optional<std::int64_t> bits;
    if (const auto bitsText = values.find("bits_per_raw_sample"); bitsText != values.end()) {
        bits = parseDecimalInteger(bitsText->second);
        if (bits && *bits <= 0)
            bits.reset();
    }
    if (bits) {
        probed.bitDepth = *bits;
    } else if (format.starts_with("dbl")) {
        probed.bitDepth = 64;
    } else if (format.starts_with("flt")) {
        probed.bitDepth = 32;
    } else if (format.starts_with("s16")) {
        probed.bitDepth = 16;
    } else if (format.starts_with("u8")) {
        // Eight-bit sources are converted at 16 bits, never at 8.
        probed.bitDepth = 16;
    } else if (format.starts_with("s32")) {
        probed.bitDepth = 32;
    } else {
        probed.bitDepth = 24;
    }
    return probed;
}

std::optional<std::int64_t> channelCountFromFfprobe(std::string_view output) {
    const auto count = parseDecimalInteger(trimmedSpace(output));
    if (!count || *count <= 0)
        return std::nullopt;
    return count;
}

}  // namespace detail

std::optional<ProbedFormat> probeFormat(const std::filesystem::path& url) {
    const auto output = ffprobeOutput({"-v", "quiet", "-select_streams", "a:0", "-show_entries",
                                       "stream=sample_rate,sample_fmt,bits_per_raw_sample", "-of",
                                       "default=noprint_wrappers=1", mediaFileArgument(url)});
    if (!output)
        return std::nullopt;
    return detail::formatFromFfprobe(*output);
}

std::optional<std::int64_t> channelCount(const std::filesystem::path& url) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(url, error);
    if (error)
        absolute = url;
    const TextKey key(absolute.lexically_normal().string());
    {
        std::lock_guard guard(cacheLock());
        if (const auto found = cache().find(key); found != cache().end())
            return found->second;
    }

    // The tools run without the lock; two threads asking about one new file may both run
    // them, and the later answer is kept.
    const auto output =
        ffprobeOutput({"-v", "quiet", "-select_streams", "a:0", "-show_entries", "stream=channels",
                       "-of", "default=noprint_wrappers=1:nokey=1", mediaFileArgument(url)});
    if (!output)
        return std::nullopt;
    const auto count = detail::channelCountFromFfprobe(*output);
    if (!count)
        return std::nullopt;
    std::lock_guard guard(cacheLock());
    cache()[key] = *count;
    return count;
}

}  // namespace mavrelund::AudioTranscode
