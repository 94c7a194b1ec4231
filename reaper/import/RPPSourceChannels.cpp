#include "core/model/QVXAudioFormats.hpp"
#include "reaper/import/RPPItemReadGuards.hpp"
#include "reaper/import/RPPPoolAudioFacts.hpp"
#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPTrack.hpp"

#include <algorithm>

namespace mavrelund::RPPToQVXAdapter {

namespace {

enum class ModeClass { mono, pair, normal };

ModeClass modeClass(std::int64_t c) {
    if ((c >= 3 && c <= 66) || (c >= 131 && c <= 194))
        return ModeClass::mono;
    if ((c >= 67 && c <= 130) || (c >= 195 && c <= 257))
        return ModeClass::pair;
    return ModeClass::normal;
}

std::optional<std::int64_t> played(std::optional<std::int64_t> n, std::int64_t chanMode) {
    const ModeClass mode = modeClass(chanMode);
    const std::int64_t cap = mode == ModeClass::mono ? 1 : 2;
    if (!n) {
        if (mode == ModeClass::normal)
            return std::nullopt;
        return cap;
    }
    if (mode == ModeClass::normal)
        return n;
    return std::min(*n, cap);
}

std::int64_t normalisedCount(std::int64_t n) {
    if (n < 1)
        return 2;
    if (n > 16)
        return 16;
    if (n >= 11 && n % 2 == 1)
        return n + 1;
    return n;
}

// The item as seen through one of its takes: the take's source and channel mode.
RPPItem throughTake(const RPPItem& item, const RPPTake& take) {
    RPPItem seen;
    seen.sourceFile = take.sourceFile;
    seen.chanMode = take.chanMode;
    seen.isVideo = item.isVideo;
    seen.sourceAvailability = item.sourceAvailability;
    return seen;
}

// The item itself, then each take of a multi-take item.
std::vector<RPPItem> countedSources(const RPPItem& item) {
    std::vector<RPPItem> sources{item};
    if (item.takes.size() >= 2)
        for (const auto& take : item.takes)
            sources.push_back(throughTake(item, take));
    return sources;
}

}  // namespace

std::optional<std::int64_t> itemPlayedChannels(const RPPItem& item,
                                               const std::optional<std::string>& projectFolder,
                                               std::int64_t, bool) {
    return played(itemSourceChannels(item, projectFolder), item.chanMode);
}

std::int64_t trackNominalChannels(const RPPTrack& track) {
    std::optional<std::string> format;
    const std::int64_t n = track.nchan;
    if (n >= 0 && n <= 2)
        format = (track.panMode == 3 || track.panMode == 5) ? "mono" : "stereo";
    else if (n >= 3 && n <= 16)
        format = QVXAudioFormats::formatName(n >= 11 && n % 2 == 1 ? n + 1 : n);
    else if (n < 0)
        format = QVXAudioFormats::formatName(16);
    if (!format)
        return 1;
    return QVXAudioFormats::channelCount(*format).value_or(1);
}

std::set<std::string> trackSourceFormats(const RPPTrack& track,
                                         const std::optional<std::string>& projectFolder) {
    std::set<std::string> formats;
    const std::int64_t nominal = trackNominalChannels(track);
    for (const auto& item : track.items) {
        for (const auto& source : countedSources(item)) {
            if (itemIsVideo(source))
                continue;
            if (const auto n = itemPlayedChannels(source, projectFolder, nominal, false))
                formats.insert(channelFormatName(normalisedCount(*n)));
        }
    }
    return formats;
}

std::optional<std::int64_t> trackFirstSourceChannels(
    const RPPTrack& track, const std::optional<std::string>& projectFolder) {
    for (const auto& item : track.items) {
        const auto n = itemSourceChannels(item, projectFolder);
        if (n)
            return played(n, item.chanMode);
    }
    return std::nullopt;
}

bool trackHasReadableAudio(const RPPTrack& track, const std::optional<std::string>& projectFolder) {
    return std::any_of(track.items.begin(), track.items.end(), [&](const RPPItem& item) {
        return itemSourceChannels(item, projectFolder).has_value();
    });
}

bool trackAudioIsMono(const RPPTrack& track, const std::optional<std::string>& projectFolder) {
    const std::int64_t nominal = trackNominalChannels(track);
    bool any = false;
    for (const auto& item : track.items) {
        if (itemIsVideo(item))
            continue;
        any = true;
        for (const auto& source : countedSources(item))
            if (itemPlayedChannels(source, projectFolder, nominal, false) != 1)
                return false;
    }
    return any;
}

}  // namespace mavrelund::RPPToQVXAdapter
