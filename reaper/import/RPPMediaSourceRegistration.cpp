#include "reaper/import/RPPMediaSourceRegistration.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/files/PortableFilePath.hpp"
#include "platform/text/TextCase.hpp"
#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPNumericDomain.hpp"

#include <algorithm>

namespace mavrelund::RPPToQVXAdapter {

namespace {

double framesPerSecond(const std::string& text) {
    static const std::map<std::string, double> rates = {
        {"23.976", 23.976},   {"24", 24}, {"25", 25},     {"29.97", 29.97},
        {"29.97drop", 29.97}, {"30", 30}, {"30drop", 30},
    };
    const auto found = rates.find(text);
    return found == rates.end() ? 24.0 : found->second;
}

std::string withoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

TextKey lowerKey(const std::string& text) {
    return TextKey(Text::lowercased(text));
}

// The name a new file is registered under: its display name, or the first free numbered
// form when another file already has that name.
std::string registeredName(const std::string& display, const std::string& key,
                           const std::string& fileName, const std::string& sourcePath,
                           const std::string& trackName, const std::string& clip, double position,
                           PoolRegistry& registry, RPPPreflightReport& report) {
    const auto taken = registry.nameIndex.find(lowerKey(display));
    if (taken == registry.nameIndex.end() || taken->second.first == key)
        return display;
    std::string name;
    for (std::int64_t i = 2;; ++i) {
        name = display + "-" + std::to_string(i);
        if (!registry.nameIndex.contains(lowerKey(name)))
            break;
    }
    report.addInfo(
        "Duplicate media name", trackName, clip, position, "rpp.duplicateMediaName", std::nullopt,
        "Two different source files share the name '" + fileName + "': '" + sourcePath + "' and '" +
            taken->second.second + "'. The neutral source graph registers this file as '" + name +
            "' so name-bound targets keep both identities; identity-aware targets "
            "restore the physical filename.");
    return name;
}

void mergeAvailability(QVXPoolFile& file, const std::string& key, QVXMediaAvailability declared,
                       const std::string& display, const std::string& trackName,
                       const std::string& clip, double position, PoolRegistry& registry,
                       RPPPreflightReport& report) {
    if (registry.availabilityConflicts.contains(key) || declared == QVXMediaAvailability::unknown)
        return;
    if (file.declaredAvailability == QVXMediaAvailability::unknown) {
        file.declaredAvailability = declared;
        return;
    }
    if (file.declaredAvailability == declared)
        return;
    file.declaredAvailability = QVXMediaAvailability::unknown;
    registry.availabilityConflicts.insert(key);
    report.addWarning("Media availability", trackName, clip, position, std::nullopt, std::nullopt,
                      "Source '" + display +
                          "' has conflicting online/offline declarations; availability retained "
                          "as unknown.");
}

QVXPoolFile& fileAt(PoolRegistry& registry, std::int64_t index) {
    return registry.poolFiles.at(static_cast<std::size_t>(index));
}

}  // namespace

std::string resolvedSourcePath(const std::string& sourceFile,
                               const std::optional<std::string>& projectFolder) {
    if (!projectFolder || PortableFilePath::isRooted(sourceFile))
        return sourceFile;
    if (projectFolder->empty() || projectFolder->back() == '/')
        return *projectFolder + sourceFile;
    return *projectFolder + "/" + sourceFile;
}

std::string poolKey(const std::string& sourceFile,
                    const std::optional<std::string>& projectFolder) {
    return "rpp:path:" +
           PortableFilePath::normalized(resolvedSourcePath(sourceFile, projectFolder));
}

std::int64_t registerItemSource(const RPPItem& item, bool isVideo, QVXMediaKind declaredKind,
                                std::optional<std::int64_t> channelCount, bool countUnknown,
                                bool countEstimated, const std::string& trackName,
                                const std::optional<std::string>& projectFolder,
                                const std::string& frameRateText, PoolRegistry& registry,
                                RPPPreflightReport& report) {
    const std::string fileName = PortableFilePath::fileName(item.sourceFile);
    const std::string display = isVideo ? fileName : withoutExtension(fileName);
    const std::string sourcePath = resolvedSourcePath(item.sourceFile, projectFolder);
    const std::string key = poolKey(item.sourceFile, projectFolder);
    const std::optional<std::int64_t> count = countUnknown ? std::nullopt : channelCount;

    if (const auto known = registry.keyIndex.find(key); known != registry.keyIndex.end()) {
        QVXPoolFile& file = fileAt(registry, known->second);
        if (count) {
            const std::int64_t existing = file.channelsHint.value_or(1);
            const bool replace =
                (file.channelsHintIsEstimated && !countEstimated) ||
                (file.channelsHintIsEstimated == countEstimated && *count > existing);
            if (replace) {
                file.channelsHint = count;
                file.channelsHintIsEstimated = countEstimated;
            }
        }
        mergeAvailability(file, key, item.sourceAvailability, display, trackName, item.name,
                          item.position, registry, report);
        return known->second;
    }

    const std::string name = isVideo ? display
                                     : registeredName(display, key, fileName, sourcePath, trackName,
                                                      item.name, item.position, registry, report);
    registry.nameIndex[lowerKey(name)] = {key, sourcePath};

    QVXPoolFile file;
    file.id = key;
    file.path = sourcePath;
    file.name = name;
    if (isVideo && !PlatformFileSystem::isReadableFileAtPath(sourcePath)) {
        // A video whose source cannot be read is sized from the item's own window.
        const double seconds = std::max(item.length, 0.0) + std::max(item.soffs, 0.0);
        const auto frames =
            RPPNumericDomain::roundedInteger(seconds * framesPerSecond(frameRateText));
        if (frames && *frames > 0)
            file.durationFrames = frames;
    }
    file.channelsHint = count;
    file.channelsHintIsEstimated = countEstimated;
    file.declaredKind = declaredKind;
    file.declaredAvailability = item.sourceAvailability;
    const auto index = static_cast<std::int64_t>(registry.poolFiles.size());
    registry.keyIndex[key] = index;
    registry.poolFiles.push_back(std::move(file));
    return index;
}

QVXPoolFile registerTakeSource(const RPPTake& take, std::optional<std::int64_t> channelCount,
                               const std::optional<std::string>& projectFolder,
                               const std::string& trackName, RPPPreflightReport& report,
                               PoolRegistry& registry) {
    const std::string fileName = PortableFilePath::fileName(take.sourceFile);
    const std::string display = withoutExtension(fileName);
    const std::string sourcePath = resolvedSourcePath(take.sourceFile, projectFolder);
    const std::string key = poolKey(take.sourceFile, projectFolder);
    const std::string clip;  // take entries name no clip and sit at 0

    if (const auto known = registry.keyIndex.find(key); known != registry.keyIndex.end()) {
        QVXPoolFile& file = fileAt(registry, known->second);
        if (channelCount &&
            (file.channelsHintIsEstimated || file.channelsHint.value_or(1) < *channelCount)) {
            file.channelsHint = channelCount;
            file.channelsHintIsEstimated = false;
        }
        mergeAvailability(file, key, take.sourceAvailability, display, trackName, clip, 0, registry,
                          report);
        return file;
    }

    const std::string name =
        registeredName(display, key, fileName, sourcePath, trackName, clip, 0, registry, report);
    registry.nameIndex[lowerKey(name)] = {key, sourcePath};
    QVXPoolFile file;
    file.id = key;
    file.path = sourcePath;
    file.name = name;
    file.channelsHint = channelCount;
    file.channelsHintIsEstimated = !channelCount.has_value();
    file.declaredKind = QVXMediaKind::audio;
    file.declaredAvailability = take.sourceAvailability;
    registry.keyIndex[key] = static_cast<std::int64_t>(registry.poolFiles.size());
    registry.poolFiles.push_back(file);
    return file;
}

}  // namespace mavrelund::RPPToQVXAdapter
