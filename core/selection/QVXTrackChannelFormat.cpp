#include "core/selection/QVXTrackChannelFormat.hpp"

#include "core/geometry/QVXPanImageCentre.hpp"
#include "platform/text/TextCase.hpp"

#include <algorithm>

namespace mavrelund::QVXTrackChannelFormat {

namespace {

std::string formatText(const QVXTrack& track) {
    return Text::lowercased(track.formatRaw ? *track.formatRaw : track.format);
}

bool rightPanPresent(const QVXTrack& track) {
    return track.panR.has_value() || track.panStaticR.has_value();
}

bool noSurround(const QVXTrack& track) {
    return track.surroundPan.empty() &&
           std::none_of(track.sends.begin(), track.sends.end(),
                        [](const QVXSend& send) { return send.surround.has_value(); });
}

// Whether the clip plays exactly one channel of exactly one audio pool file.
bool playsOneChannel(const QVXNestedClip& clip,
                     const std::map<std::optional<TextKey>, std::vector<QVXPoolFile>>& byID,
                     const std::map<TextKey, std::vector<QVXPoolFile>>& byName) {
    const std::vector<QVXPoolFile>* candidates = nullptr;
    if (clip.sourcePoolID) {
        if (auto found = byID.find(TextKey(*clip.sourcePoolID)); found != byID.end())
            candidates = &found->second;
    } else if (clip.sourceFile) {
        if (auto found = byName.find(TextKey(*clip.sourceFile)); found != byName.end())
            candidates = &found->second;
    }
    if (candidates == nullptr || candidates->size() != 1)
        return false;
    const QVXPoolFile& file = candidates->front();
    if (file.mediaKind() == QVXMediaKind::video)
        return false;
    std::int64_t channels = 0;
    if (file.cachedAudioInfo)
        channels = file.cachedAudioInfo->channels;
    else if (file.channelsHint && !file.channelsHintIsEstimated)
        channels = *file.channelsHint;
    if (channels <= 0)
        return false;
    if (clip.chanTargetLane && *clip.chanTargetLane != 0)
        return false;
    std::int64_t first = 0;
    if (clip.chanSourceStart) {
        first = *clip.chanSourceStart;
        if (first < 0 || first >= channels)
            return false;
    }
    const std::int64_t width = clip.chanSourceCount ? *clip.chanSourceCount : channels - first;
    return width == 1;
}

}  // namespace

bool promoteMonoForRightPan(QVXTrack& track) {
    if (formatText(track) != "mono" || !track.surroundPan.empty() || !rightPanPresent(track))
        return false;
    track.format = "stereo";
    track.formatRaw = "stereo";
    return true;
}

bool demoteStereoForMonoSources(QVXTrack& track, const std::vector<QVXPoolFile>& poolFiles) {
    if (formatText(track) != "stereo" || !track.surroundPan.empty() || !rightPanPresent(track))
        return false;
    const auto byID = QVXPoolFile::indexByID(poolFiles);
    const auto byName = QVXPoolFile::indexByName(poolFiles);
    auto allOneChannel = [&](const std::vector<QVXNestedClip>& clips) {
        return std::all_of(clips.begin(), clips.end(), [&](const QVXNestedClip& clip) {
            return playsOneChannel(clip, byID, byName);
        });
    };
    for (const auto& playlist : track.playlists)
        if (!allOneChannel(playlist.clips))
            return false;
    if (!allOneChannel(track.clips))
        return false;
    for (const auto& playlist : track.inactivePlaylists())
        if (!allOneChannel(playlist.clips))
            return false;
    if (track.alternatives)
        for (const auto& payload : track.alternatives->audio)
            if (!allOneChannel(payload.clips))
                return false;
    track.format = "mono";
    track.formatRaw = "mono";
    return true;
}

bool reformatClearingFlatPan(QVXTrack& track, std::string_view format) {
    if (!noSurround(track))
        return false;
    track.pan.reset();
    track.panR.reset();
    track.panStaticL.reset();
    track.panStaticR.reset();
    track.panBalance = false;
    for (auto& send : track.sends) {
        send.pan.reset();
        send.panR.reset();
        send.panStaticL.reset();
        send.panStaticR.reset();
    }
    track.format = std::string(format);
    return true;
}

bool reformatWithoutClips(QVXTrack& track, std::string_view format) {
    if (!track.clips.empty() || !noSurround(track) ||
        std::any_of(track.playlists.begin(), track.playlists.end(),
                    [](const QVXPlaylist& playlist) { return !playlist.clips.empty(); }))
        return false;
    // Work on a copy so that a refusal half-way leaves the track untouched.
    QVXTrack changed = track;
    if (format == "mono") {
        if (rightPanPresent(changed) && changed.panBalance)
            return false;
        if (changed.panR) {
            if (!changed.pan || changed.pan->empty() || changed.panR->empty())
                return false;
            std::vector<QVXPanPoint> centred;
            for (const auto& point : QVXPanImageCentre::centreLane(*changed.pan, *changed.panR))
                centred.push_back({point.position, point.pan, 0});
            changed.pan = std::move(centred);
            changed.panR.reset();
        }
        if (changed.panStaticR) {
            if (!changed.panStaticL)
                return false;
            changed.panStaticL =
                QVXPanImageCentre::centre(*changed.panStaticL, *changed.panStaticR);
            changed.panStaticR.reset();
        }
        for (auto& send : changed.sends) {
            if (send.panR) {
                if (!send.pan || send.pan->size() != 1 || send.pan->front().pan != -100 ||
                    send.panR->size() != 1 || send.panR->front().pan != 100)
                    return false;
                const QVXPanPoint left = send.pan->front();
                send.pan = std::vector<QVXPanPoint>{{left.pos, 0, left.shape}};
                send.panR.reset();
            }
            if (send.panStaticR) {
                if (!send.panStaticL || *send.panStaticL != -100 || *send.panStaticR != 100)
                    return false;
                send.panStaticL = 0;
                send.panStaticR.reset();
            }
        }
    } else {
        if (rightPanPresent(changed))
            return false;
        for (const auto& send : changed.sends)
            if (send.pan || send.panR || send.panStaticL || send.panStaticR)
                return false;
    }
    changed.format = std::string(format);
    track = std::move(changed);
    return true;
}

}  // namespace mavrelund::QVXTrackChannelFormat
