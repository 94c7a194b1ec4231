#include "core/geometry/QVXAudioLoopProjection.hpp"

#include "core/geometry/ClipWalk.hpp"
#include "core/geometry/FileLoopSplit.hpp"
#include "core/model/QVXSession.hpp"

#include <utility>

namespace mavrelund::QVXAudioLoopProjection {
namespace {

std::optional<std::int64_t> fileLengthOf(const QVXPoolFile& file) {
    if (file.cachedAudioInfo)
        return file.cachedAudioInfo->durationSamples;
    if (file.fileFrameCountHint)
        return file.fileFrameCountHint;
    return file.durationSamples;
}

// The rate of a single file, facts first; unlike the native-rate rules any value counts here
// and must equal the session rate.
std::optional<std::int64_t> fileRateOf(const QVXPoolFile& file) {
    if (file.cachedAudioInfo)
        return file.cachedAudioInfo->sampleRate;
    return file.sampleRateHint;
}

std::string pieceName(const std::string& eventID, std::size_t index) {
    return eventID + ":file-loop:" + std::to_string(index);
}

}  // namespace

bool isLoopFree(const QVXNestedClip& clip, std::int64_t fileLength) {
    return mavrelund::isLoopFree(clip, fileLength);
}

std::optional<std::vector<QVXNestedClip>> fileLoopPieces(const QVXNestedClip& clip,
                                                         std::int64_t fileLength) {
    return mavrelund::fileLoopPieces(clip, fileLength);
}

std::vector<QVXNestedClip> projectClip(const QVXNestedClip& clip, const QVXPoolGroups& groups,
                                       const QVXSession& session, const std::string& trackID,
                                       std::map<TextKey, std::string>& pieceNames,
                                       std::set<TextKey>& knownEventIDs) {
    if (!clip.sourcePoolID || groups.empty())
        return {clip};
    const auto group = groups.find(TextKey(*clip.sourcePoolID));
    if (group == groups.end() || group->second.size() != 1)
        return {clip};
    const QVXPoolFile& file = group->second.front();
    const auto rate = fileRateOf(file);
    if (!rate || *rate != session.sampleRate)
        return {clip};
    const auto length = fileLengthOf(file);
    if (!length)
        return {clip};
    if (mavrelund::isLoopFree(clip, *length)) {
        QVXNestedClip plain = clip;
        plain.loop = false;
        return {plain};
    }
    auto pieces = mavrelund::fileLoopPieces(clip, *length);
    if (!pieces || pieces->empty())
        return {clip};
    if (clip.sourceEventID) {
        const std::string& eventID = *clip.sourceEventID;
        for (std::size_t index = 0; index < pieces->size(); ++index) {
            const TextKey key(trackID + "|" + eventID + "|" + std::to_string(index));
            const auto named = pieceNames.find(key);
            if (named != pieceNames.end()) {
                (*pieces)[index].sourceEventID = named->second;
                continue;
            }
            std::string candidate = pieceName(eventID, index);
            for (std::uint64_t counter = 1; knownEventIDs.count(TextKey(candidate)) != 0; ++counter)
                candidate = pieceName(eventID, index) + "#" + std::to_string(counter);
            knownEventIDs.insert(TextKey(candidate));
            pieceNames.emplace(key, candidate);
            (*pieces)[index].sourceEventID = std::move(candidate);
        }
    }
    return std::move(*pieces);
}

QVXSession projectSession(const QVXSession& session) {
    const QVXPoolGroups groups = eligiblePoolGroups(session.poolFiles);
    std::set<TextKey> knownEventIDs;
    forEachSessionClip(session, false, [&knownEventIDs](const QVXNestedClip& clip) {
        if (clip.sourceEventID)
            knownEventIDs.insert(TextKey(*clip.sourceEventID));
    });
    std::map<TextKey, std::string> pieceNames;
    QVXSession result = session;
    for (QVXTrack& track : result.tracks) {
        const auto project = [&](std::vector<QVXNestedClip>& clips) {
            std::vector<QVXNestedClip> projected;
            for (const QVXNestedClip& clip : clips) {
                std::vector<QVXNestedClip> replacement =
                    projectClip(clip, groups, session, track.id, pieceNames, knownEventIDs);
                for (QVXNestedClip& piece : replacement)
                    projected.push_back(std::move(piece));
            }
            clips = std::move(projected);
        };
        project(track.clips);
        for (QVXPlaylist& playlist : track.playlists)
            project(playlist.clips);
        if (track.alternatives) {
            for (auto& payload : track.alternatives->audio)
                project(payload.clips);
        }
    }
    return result;
}

}  // namespace mavrelund::QVXAudioLoopProjection
