#include "media/MediaContentKindProbe.hpp"

#include "core/model/QVXMediaClassifier.hpp"
#include "media/MediaFileArgument.hpp"
#include "media/MediaProcessRunner.hpp"
#include "media/MediaToolLocator.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextCase.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

namespace {

constexpr double kindTimeoutSeconds = 15;

class NoAssetReader final : public MediaAssetReader {
  public:
    std::optional<Tracks> tracks(const std::filesystem::path&) const override {
        return std::nullopt;
    }
};

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

QVXMediaKind kindFromStreams(std::string_view output) {
    bool audio = false;
    std::size_t at = 0;
    while (at < output.size()) {
        while (at < output.size() && isWhiteSpace(output[at]))
            ++at;
        std::size_t end = at;
        while (end < output.size() && !isWhiteSpace(output[end]))
            ++end;
        if (end > at) {
            const std::string piece = Text::lowercased(output.substr(at, end - at));
            if (piece == "video")
                return QVXMediaKind::video;
            if (piece == "audio")
                audio = true;
        }
        at = end;
    }
    return audio ? QVXMediaKind::audio : QVXMediaKind::unknown;
}

QVXMediaKind kindFromFfprobe(const std::filesystem::path& url,
                             const MediaToolLocator::Context& context) {
    const auto tool = MediaToolLocator::path(MediaToolLocator::Tool::ffprobe, context);
    if (!tool)
        return QVXMediaKind::unknown;
    try {
        const auto result = MediaProcessRunner::run(
            *tool,
            {"-v", "quiet", "-show_entries", "stream=codec_type", "-of",
             "default=noprint_wrappers=1:nokey=1", mediaFileArgument(url)},
            nullptr, {}, MediaProcessRunner::standardLogBound, kindTimeoutSeconds);
        const std::string_view text(reinterpret_cast<const char*>(result.standardOutput.data()),
                                    result.standardOutput.size());
        if (!Text::isValidUTF8(text))
            return QVXMediaKind::unknown;
        return kindFromStreams(text);
    } catch (const std::exception&) {
        return QVXMediaKind::unknown;
    }
}

}  // namespace

const MediaAssetReader& MediaAssetReader::platformDefault() {
    static const NoAssetReader reader;
    return reader;
}

namespace MediaContentKindProbe {

QVXMediaKind kind(const std::filesystem::path& url) {
    return kind(url, MediaToolLocator::Context::current(), MediaAssetReader::platformDefault());
}

QVXMediaKind kind(const std::filesystem::path& url, const MediaToolLocator::Context& context,
                  const MediaAssetReader& reader) {
    try {
        const std::string path = url.string();
        const QVXMediaKind byExtension = QVXMediaClassifier::kind(path);
        if (byExtension != QVXMediaKind::unknown)
            return byExtension;
        if (!QVXMediaClassifier::containerExtensions().contains(
                QVXMediaClassifier::fileExtension(path))) {
            return QVXMediaKind::unknown;
        }
        const QVXMediaKind probed = kindFromFfprobe(url, context);
        if (probed != QVXMediaKind::unknown)
            return probed;
        const auto tracks = reader.tracks(url);
        if (!tracks)
            return QVXMediaKind::unknown;
        if (tracks->video > 0)
            return QVXMediaKind::video;
        if (tracks->audio > 0)
            return QVXMediaKind::audio;
        return QVXMediaKind::unknown;
    } catch (const std::exception&) {
        // A text the Unicode library refuses or a reader that fails: no answer, never a throw.
        return QVXMediaKind::unknown;
    }
}

}  // namespace MediaContentKindProbe
}  // namespace mavrelund
