#pragma once

#include "core/model/QVXMediaAvailability.hpp"
#include "core/model/QVXMediaIdentity.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextKey.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// The relink choices of a session by media identity: where the file of each identity is now.
using QVXMediaPathOverrides = std::map<QVXMediaIdentity, std::filesystem::path>;

// Stores `location` as the file of `identity`, replacing an earlier choice.
inline void setMediaPathOverride(QVXMediaPathOverrides& overrides, const QVXMediaIdentity& identity,
                                 std::filesystem::path location) {
    overrides.insert_or_assign(identity, std::move(location));
}

// The chosen file of the identity `poolID`; none when it is absent, empty or not chosen.
inline std::optional<std::filesystem::path> mediaPathOverride(
    const QVXMediaPathOverrides& overrides, const std::optional<std::string>& poolID) {
    if (!poolID || poolID->empty())
        return std::nullopt;
    const auto found = overrides.find(QVXMediaIdentity{*poolID});
    if (found == overrides.end())
        return std::nullopt;
    return found->second;
}

// Rewrites every place of a session that names the location of an overridden file:
//  - each pool file (`id`, `path`, `declaredAvailability`, `cachedAudioInfo`) whose
//    identity has a choice moves there, becomes online and forgets the audio facts read from
//    the old file;
//  - `pathOverrides` (path-keyed choices, values are locations) loses the entries that
//    pointed at a location a pool file just left;
//  - each video clip (`sourcePoolID`, `absolutePath`) of the session, and of the video
//    payloads of every track's alternatives (`alternatives->video[i].clips`), whose identity
//    has a choice takes its location.
// Nothing else changes. The session keeps the lists; this works on whichever record types
// carry those members.
template <class PoolFile, class PathOverrides, class VideoClip, class Track>
void applyMediaPathOverrides(const QVXMediaPathOverrides& overrides,
                             std::vector<PoolFile>& poolFiles, PathOverrides& pathOverrides,
                             std::vector<VideoClip>& videoClips, std::vector<Track>& tracks) {
    if (overrides.empty())
        return;

    std::set<TextKey> replacedPaths;
    for (PoolFile& file : poolFiles) {
        const auto location = mediaPathOverride(overrides, file.id);
        if (!location)
            continue;
        std::string newPath = location->string();
        if (!Text::canonicallyEqual(file.path, newPath))
            replacedPaths.insert(TextKey(file.path));
        file.path = std::move(newPath);
        file.declaredAvailability = QVXMediaAvailability::online;
        file.cachedAudioInfo = std::nullopt;
    }

    if (!replacedPaths.empty()) {
        std::erase_if(pathOverrides, [&replacedPaths](const auto& entry) {
            return replacedPaths.contains(TextKey(entry.second.string()));
        });
    }

    const auto relocate = [&overrides](std::vector<VideoClip>& clips) {
        for (VideoClip& clip : clips) {
            if (const auto location = mediaPathOverride(overrides, clip.sourcePoolID))
                clip.absolutePath = location->string();
        }
    };
    relocate(videoClips);
    for (Track& track : tracks) {
        if (!track.alternatives)
            continue;
        for (auto& payload : track.alternatives->video)
            relocate(payload.clips);
    }
}

}  // namespace mavrelund
