#include "core/model/QVXPoolFile.hpp"

#include "core/model/QVXMediaClassifier.hpp"

#include <utility>

namespace mavrelund {

QVXPoolFile::QVXPoolFile(
    std::optional<std::string> id, std::string path, std::optional<std::string> originalPath,
    std::optional<std::string> name, std::vector<QVXPoolFileRegion> regions,
    std::optional<double> originSeconds, std::optional<std::int64_t> durationFrames,
    std::optional<std::int64_t> durationSamples, std::optional<std::int64_t> fileFrameCountHint,
    std::optional<std::int64_t> channelsHint, std::optional<std::int64_t> sampleRateHint,
    std::optional<std::int64_t> bitDepthHint, QVXMediaKind declaredKind,
    QVXMediaAvailability declaredAvailability, bool isOurOwnFile,
    std::optional<AudioFileInfo> cachedAudioInfo)
    : id(std::move(id)),
      path(std::move(path)),
      originalPath(std::move(originalPath)),
      name(std::move(name)),
      regions(std::move(regions)),
      originSeconds(originSeconds),
      durationFrames(durationFrames),
      durationSamples(durationSamples),
      fileFrameCountHint(fileFrameCountHint),
      channelsHint(channelsHint),
      sampleRateHint(sampleRateHint),
      bitDepthHint(bitDepthHint),
      declaredKind(declaredKind),
      declaredAvailability(declaredAvailability),
      isOurOwnFile(isOurOwnFile),
      cachedAudioInfo(std::move(cachedAudioInfo)) {}

void QVXPoolFile::setPath(std::string newPath) {
    if (newPath != path)
        cachedAudioInfo.reset();
    path = std::move(newPath);
}

std::string QVXPoolFile::displayName() const {
    if (name)
        return *name;
    // The last component, a trailing slash ignored; a path of slashes only is its own name.
    std::string_view text = path;
    while (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    if (text.empty())
        return path;
    const std::size_t slash = text.rfind('/');
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

QVXMediaKind QVXPoolFile::mediaKind() const {
    if (declaredKind == QVXMediaKind::audio || declaredKind == QVXMediaKind::video) {
        return declaredKind;
    }
    if (durationSamples)
        return QVXMediaKind::audio;
    if (cachedAudioInfo)
        return QVXMediaKind::audio;
    if (durationFrames)
        return QVXMediaKind::video;
    return QVXMediaClassifier::kind(path);
}

std::map<TextKey, std::vector<QVXPoolFile>> QVXPoolFile::indexByName(
    const std::vector<QVXPoolFile>& files) {
    std::map<TextKey, std::vector<QVXPoolFile>> groups;
    for (const QVXPoolFile& file : files)
        groups[TextKey(file.displayName())].push_back(file);
    return groups;
}

std::map<std::optional<TextKey>, std::vector<QVXPoolFile>> QVXPoolFile::indexByID(
    const std::vector<QVXPoolFile>& files) {
    std::map<std::optional<TextKey>, std::vector<QVXPoolFile>> groups;
    for (const QVXPoolFile& file : files) {
        const std::optional<TextKey> key =
            file.id ? std::optional<TextKey>(TextKey(*file.id)) : std::nullopt;
        groups[key].push_back(file);
    }
    return groups;
}

QVXPoolFile::QVXPoolFile() = default;
QVXPoolFile::QVXPoolFile(const QVXPoolFile&) = default;
QVXPoolFile::QVXPoolFile(QVXPoolFile&&) noexcept = default;
QVXPoolFile& QVXPoolFile::operator=(const QVXPoolFile&) = default;
QVXPoolFile& QVXPoolFile::operator=(QVXPoolFile&&) noexcept = default;
QVXPoolFile::~QVXPoolFile() = default;

}  // namespace mavrelund
