#include "reaper/import/RPPPoolAudioFacts.hpp"

#include "core/audioprobe/AudioFileProbe.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/model/QVXAudioFormats.hpp"
#include "core/model/QVXSession.hpp"
#include "media/AudioTranscode.hpp"
#include "reaper/import/RPPMediaSourceRegistration.hpp"
#include "reaper/import/RPPSampleRounding.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>
#include <map>

namespace mavrelund::RPPToQVXAdapter {

namespace {

// Probe errors of any kind (a missing file, a header that is not audio, a read failure) only
// leave the facts unknown.
std::optional<AudioFileInfo> probed(const std::string& path) {
    // Where no file is, nothing is read.
    if (!PlatformFileSystem::fileExistsAtPath(path))
        return std::nullopt;
    try {
        return AudioFileProbe::info(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool valid(const AudioFileInfo& info) {
    return info.sampleRate >= 1 && info.channels >= 1 && info.bitDepth >= 8 &&
           info.durationSamples >= 0;
}

std::optional<AudioFileInfo> validProbe(const std::string& path) {
    if (!PlatformFileSystem::isReadableFileAtPath(path))
        return std::nullopt;
    auto info = probed(path);
    if (!info || !valid(*info))
        return std::nullopt;
    return info;
}

// The file's length in session samples, rounded to the nearest with ties to even; none when
// it does not fit 64 bits.
std::optional<std::int64_t> sessionLength(std::int64_t sessionRate, const AudioFileInfo& info) {
    const __int128 scaled = static_cast<__int128>(sessionRate) * info.durationSamples;
    if (scaled < 0)
        return RPPSampleRounding::roundedEven(static_cast<double>(scaled) /
                                              static_cast<double>(info.sampleRate));
    __int128 quotient = scaled / info.sampleRate;
    const __int128 twice = 2 * (scaled % info.sampleRate);
    if (twice > info.sampleRate || (twice == info.sampleRate && quotient % 2 == 1))
        ++quotient;
    if (quotient > INT64_MAX)
        return std::nullopt;
    return static_cast<std::int64_t>(quotient);
}

}  // namespace

std::optional<AudioFileInfo> probedAudioInfo(const std::string& path) {
    return probed(path);
}

SessionSampleRateDecision decideSessionSampleRate(const RPPProject& project,
                                                  const std::optional<std::string>& projectFolder) {
    SessionSampleRateDecision decision;
    std::set<std::string> seen;
    for (const auto& track : project.tracks) {
        for (const auto& item : track.items) {
            if (item.sourceFile.empty())
                continue;
            const std::string path = resolvedSourcePath(item.sourceFile, projectFolder);
            if (!seen.insert(path).second)
                continue;
            if (const auto info = probed(path))
                decision.probes.emplace_back(path, info->sampleRate);
        }
    }
    decision.sampleRate = project.sampleRate;
    if (!project.useProjectSampleRateDeclared || project.useProjectSampleRate ||
        decision.probes.empty())
        return decision;
    std::map<std::int64_t, std::int64_t> counts;
    for (const auto& probe : decision.probes)
        if (probe.second > 0)
            ++counts[probe.second];
    std::int64_t best = 0;
    std::int64_t rate = 0;
    for (const auto& [r, n] : counts) {
        if (n > best) {
            best = n;
            rate = r;
        }
    }
    // A strict majority of all probed files, those without a rate included.
    if (2 * best > static_cast<std::int64_t>(decision.probes.size()) &&
        rate != project.sampleRate) {
        decision.sampleRate = rate;
        decision.fromFiles = true;
    }
    return decision;
}

void refreshPoolAudioFacts(QVXSession& session) {
    for (auto& file : session.poolFiles) {
        if (file.isVideo())
            continue;
        const auto info = validProbe(file.path);
        if (!info)
            continue;
        file.cachedAudioInfo = *info;
        file.fileFrameCountHint = info->durationSamples;
        file.sampleRateHint = info->sampleRate;
        file.bitDepthHint = info->bitDepth;
        file.channelsHint = info->channels;
        file.channelsHintIsEstimated = false;
        file.durationSamples = sessionLength(session.sampleRate, *info);
    }
}

std::optional<std::int64_t> poolFileSampleRate(const QVXPoolFile& file) {
    if (file.cachedAudioInfo && file.cachedAudioInfo->sampleRate >= 1)
        return file.cachedAudioInfo->sampleRate;
    if (!file.cachedAudioInfo && file.sampleRateHint && *file.sampleRateHint >= 1)
        return file.sampleRateHint;
    if (const auto info = validProbe(file.path))
        return info->sampleRate;
    return std::nullopt;
}

std::optional<std::int64_t> poolFileLengthSamples(const QVXPoolFile& file) {
    if (file.cachedAudioInfo)
        return file.cachedAudioInfo->durationSamples;
    if (file.fileFrameCountHint)
        return file.fileFrameCountHint;
    if (const auto info = validProbe(file.path))
        return info->durationSamples;
    return std::nullopt;
}

void prewarmAudioProbes(const std::set<std::string>& paths) {
    for (const auto& path : paths)
        if (PlatformFileSystem::fileExistsAtPath(path))
            (void)probed(path);
}

std::set<std::string> timelineSourcePaths(const RPPProject& project,
                                          const std::optional<std::string>& projectFolder) {
    std::set<std::string> paths;
    for (const auto& track : project.tracks)
        for (const auto& item : track.items)
            if (!item.sourceFile.empty())
                paths.insert(resolvedSourcePath(item.sourceFile, projectFolder));
    return paths;
}

std::optional<std::int64_t> sourceFileChannels(const std::string& sourceFile,
                                               const std::optional<std::string>& projectFolder) {
    if (sourceFile.empty())
        return std::nullopt;
    const std::string path = resolvedSourcePath(sourceFile, projectFolder);
    if (!PlatformFileSystem::fileExistsAtPath(path))
        return std::nullopt;
    if (const auto info = probed(path))
        return info->channels;
    // Compressed and container media: the header probe cannot read them.
    return AudioTranscode::channelCount(path);
}

std::optional<std::int64_t> itemSourceChannels(const RPPItem& item,
                                               const std::optional<std::string>& projectFolder) {
    return sourceFileChannels(item.sourceFile, projectFolder);
}

std::int64_t channelModeHighestChannel(std::int64_t c) {
    if (c >= 3 && c <= 66)
        return c - 2;
    if (c >= 131 && c <= 194)
        return c - 130;
    if (c >= 67 && c <= 130)
        return c - 65;
    if (c >= 195 && c <= 257)
        return c - 193;
    return 0;
}

std::vector<std::pair<std::string, std::int64_t>> filesOffSessionRate(
    const std::vector<std::pair<std::string, std::int64_t>>& files, std::int64_t sessionRate) {
    std::vector<std::pair<std::string, std::int64_t>> off;
    for (const auto& file : files)
        if (file.second != sessionRate)
            off.push_back(file);
    return off;
}

std::string channelFormatName(std::int64_t n) {
    std::int64_t count = n;
    if (count <= 0)
        count = 2;
    else if (count > 16)
        count = 16;
    else if (count >= 11 && count % 2 == 1)
        ++count;
    return QVXAudioFormats::formatName(count).value_or("stereo");
}

}  // namespace mavrelund::RPPToQVXAdapter
