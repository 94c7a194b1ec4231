#include "core/audioprobe/AudioFileProbe.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "media/AudioTranscode.hpp"
#include "media/MediaProcessRunner.hpp"
#include "media/MediaToolLocator.hpp"
#include "media/WAVProductionMetadata.hpp"
#include "platform/PlatformDirectories.hpp"
#include "platform/Uuid.hpp"
#include "platform/text/DecimalInteger.hpp"
#include "platform/text/Text.hpp"

#include <charconv>
#include <system_error>

namespace mavrelund::AudioTranscode {

namespace {

constexpr double conversionTimeoutSeconds = 3600;

std::string shortestDecimal(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eni") == std::string::npos)
        text += ".0";
    return text;
}

std::string trimmed(std::string text) {
    const char* blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> piecesAt(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t next = text.find('@', at);
        const std::string_view piece =
            text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        if (!piece.empty())
            pieces.emplace_back(piece);
        if (next == std::string_view::npos)
            break;
        at = next + 1;
    }
    return pieces;
}

std::string lowercaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

void removeIgnoringErrors(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A tool writing its output over its own input would destroy the recording before it reads it.
void refuseSourceAsDestination(const std::filesystem::path& source,
                               const std::filesystem::path& destination) {
    std::error_code sourceError;
    std::error_code destinationError;
    const auto sourcePath = std::filesystem::weakly_canonical(source, sourceError);
    const auto destinationPath = std::filesystem::weakly_canonical(destination, destinationError);
    const bool samePath = sourceError || destinationError
                              ? source.lexically_normal() == destination.lexically_normal()
                              : sourcePath == destinationPath;
    std::error_code identityError;
    const bool sameFile = std::filesystem::equivalent(source, destination, identityError);
    if (samePath || sameFile)
        throw Err::launchFailed("the destination " + destination.string() +
                                " is the source file itself");
}

Err translated(const MediaProcessRunner::Failure& failure) {
    using Case = MediaProcessRunner::Failure::Case;
    switch (failure.errorCase()) {
        case Case::launchFailed:
        case Case::invalidConfiguration:
            return Err::launchFailed(failure.message());
        case Case::timedOut:
            return Err::timedOut(failure.seconds());
        case Case::nonZero: {
            const Bytes& error = failure.standardError();
            return Err::nonZero(
                failure.status(),
                trimmed(Text::repairedUTF8(std::string(error.begin(), error.end()))));
        }
        case Case::cancelled:
            return Err::cancelled();
    }
    return Err::launchFailed(failure.what());
}

void runTool(const std::string& tool, const std::vector<std::string>& arguments,
             const ConversionCancellationToken* cancellation,
             const std::filesystem::path& destination) {
    try {
        MediaProcessRunner::run(tool, arguments, cancellation, {destination},
                                MediaProcessRunner::standardLogBound, conversionTimeoutSeconds);
    } catch (const MediaProcessRunner::Failure& failure) {
        throw translated(failure);
    }
}

// A private folder for the unpacked WavPack file, removed with it.
struct PrivateTemporaryFolder {
    std::filesystem::path path = PlatformDirectories::makePrivateTemporaryDirectory("attrans-");
    ~PrivateTemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

Err Err::launchFailed(std::string message) {
    Err error(Case::launchFailed, message);
    error.message_ = std::move(message);
    return error;
}

Err Err::nonZero(std::int32_t status, std::string message) {
    Err error(Case::nonZero,
              "media helper exited with code " + std::to_string(status) + ": " + message);
    error.status_ = status;
    error.message_ = std::move(message);
    return error;
}

Err Err::timedOut(double seconds) {
    Err error(Case::timedOut,
              "media processing timed out after " + shortestDecimal(seconds) + " seconds");
    error.seconds_ = seconds;
    return error;
}

Err Err::cancelled() {
    return Err(Case::cancelled, "media processing was cancelled");
}

Err Err::noWvunpack() {
    return Err(Case::noWvunpack, "wvunpack is missing from Mavrelund Runtime/MediaTools");
}

const std::set<std::string>& alwaysTranscodeExtensions() {
    static const std::set<std::string> extensions = {"wv",  "mp3", "flac", "ogg",
                                                     "m4a", "aac", "mxf"};
    return extensions;
}

std::string dataFormat(std::int64_t bitDepth, bool isFloat, std::int64_t sampleRate) {
    const std::string rate = std::to_string(sampleRate);
    if (isFloat)
        return "LEF32@" + rate;
    if (bitDepth == 32)
        return "LEI32@" + rate;
    if (bitDepth == 16)
        return "LEI16@" + rate;
    return "LEI24@" + rate;
}

std::pair<std::string, std::int64_t> ffmpegCodec(std::string_view format) {
    const auto pieces = piecesAt(format);
    std::int64_t rate = 48000;
    if (pieces.size() >= 2) {
        if (const auto parsed = parseDecimalInteger(pieces[1]))
            rate = *parsed;
    }
    const std::string layout = pieces.empty() ? std::string() : pieces[0];
    if (layout.find("F32") != std::string::npos)
        return {"pcm_f32le", rate};
    if (layout.find("I16") != std::string::npos)
        return {"pcm_s16le", rate};
    if (layout.find("I32") != std::string::npos)
        return {"pcm_s32le", rate};
    return {"pcm_s24le", rate};
}

namespace detail {

std::vector<std::string> ffmpegArguments(const std::filesystem::path& source,
                                         const std::filesystem::path& destination,
                                         std::string_view format) {
    const auto [codec, rate] = ffmpegCodec(format);
    return {"-y",  "-i",  source.string(),      "-vn",  "-map",
            "a:0", "-ar", std::to_string(rate), "-c:a", codec,
            "-f",  "wav", destination.string()};
}

std::uint32_t metadataRate(std::string_view format) {
    if (format.find('@') == std::string_view::npos)
        return 0;
    const auto pieces = piecesAt(format);
    if (pieces.empty())
        return 0;
    const auto parsed = parseDecimalInteger(pieces.back());
    if (!parsed || *parsed < 0 || *parsed > 0xFFFFFFFFll)
        return 0;
    return static_cast<std::uint32_t>(*parsed);
}

}  // namespace detail

void transcode(const std::filesystem::path& source, const std::filesystem::path& destination,
               const std::string& format, const ConversionCancellationToken* cancellation,
               const std::optional<std::filesystem::path>& identityURL) {
    refuseSourceAsDestination(source, destination);
    removeIgnoringErrors(destination);
    const bool isMXF = lowercaseExtension(source) == "mxf";
    const auto ffmpeg = MediaToolLocator::path(MediaToolLocator::Tool::ffmpeg,
                                               MediaToolLocator::Context::current());
    if (!ffmpeg)
        throw Err::launchFailed(isMXF ? "ffmpeg is required to decode audio MXF"
                                      : "ffmpeg is required to convert audio");
    runTool(*ffmpeg, detail::ffmpegArguments(source, destination, format), cancellation,
            destination);
    WAVProductionMetadata::carryOver(source, destination, detail::metadataRate(format),
                                     identityURL);
}

void unpackWavPack(const std::filesystem::path& source, const std::filesystem::path& destination,
                   const ConversionCancellationToken* cancellation) {
    const auto wvunpack = MediaToolLocator::path(MediaToolLocator::Tool::wvunpack,
                                                 MediaToolLocator::Context::current());
    if (!wvunpack)
        throw Err::noWvunpack();
    refuseSourceAsDestination(source, destination);
    removeIgnoringErrors(destination);
    runTool(*wvunpack, {"-y", source.string(), "-o", destination.string()}, cancellation,
            destination);
}

Result convert(const std::filesystem::path& source, const std::filesystem::path& destination,
               std::int64_t sampleRate, const ConversionCancellationToken* cancellation,
               const std::optional<std::filesystem::path>& identityURL) {
    checkCancelled(cancellation);
    refuseSourceAsDestination(source, destination);
    if (lowercaseExtension(source) != "wv") {
        Result result{true, sampleRate, 24, false};
        if (const auto probed = probeFormat(source)) {
            result = {probed->sampleRate != sampleRate, probed->sampleRate, probed->bitDepth,
                      probed->isFloat};
        }
        transcode(source, destination, dataFormat(result.bitDepth, result.isFloat, sampleRate),
                  cancellation, identityURL);
        return result;
    }

    const PrivateTemporaryFolder folder;
    const std::filesystem::path unpacked =
        folder.path / ("attrans_" + Uuid::random().text() + ".wav");
    unpackWavPack(source, unpacked, cancellation);
    std::int64_t bitDepth = 32;
    bool isFloat = false;
    try {
        // The uncached reading: the temporary name is never asked about again.
        const AudioFileInfo header = AudioFileProbe::readInfo(unpacked);
        bitDepth = header.bitDepth;
        isFloat = header.waveFormatTag && *header.waveFormatTag == 3;
        if (header.sampleRate != sampleRate) {
            transcode(unpacked, destination, dataFormat(bitDepth, isFloat, sampleRate),
                      cancellation, identityURL);
            return {true, sampleRate, bitDepth, isFloat};
        }
    } catch (const AudioFileProbe::ProbeError&) {
    }
    checkCancelled(cancellation);
    removeIgnoringErrors(destination);
    std::filesystem::copy_file(unpacked, destination);
    return {false, sampleRate, bitDepth, isFloat};
}

}  // namespace mavrelund::AudioTranscode
