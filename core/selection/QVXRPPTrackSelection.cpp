#include "core/selection/QVXRPPTrackSelection.hpp"

#include "core/model/QVXTrack.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "platform/text/TextKey.hpp"

namespace mavrelund::QVXRPPTrackSelection {

namespace {

constexpr const char* inactiveExplanation =
    "Inactive tracks are converted muted; their automation is kept but bypassed.";

bool mutedThroughout(const QVXTrack& track) {
    return track.mute && track.mute->size() == 1 && track.mute->front().muted;
}

}  // namespace

std::set<std::string> excludedTrackIDs(const std::vector<QVXTrack>& tracks,
                                       const TrackDataOptions& options) {
    std::set<std::string> excluded;
    for (const auto& track : tracks)
        if ((options.skipHiddenTracks && track.hidden) ||
            (options.skipInactiveTracks && !track.active) ||
            (options.skipMutedTracks && mutedThroughout(track)))
            excluded.insert(track.id);
    return excluded;
}

std::vector<QVXConversionNotice> inactiveTrackNotices(const std::vector<QVXTrack>& tracks,
                                                      const TrackDataOptions& options,
                                                      const std::set<std::string>& trackNames) {
    const auto excluded = excludedTrackIDs(tracks, options);
    const std::set<TextKey> names(trackNames.begin(), trackNames.end());
    std::vector<QVXConversionNotice> notices;
    for (const auto& track : tracks) {
        // Both ids come from `tracks` itself, so their bytes agree.
        if (excluded.count(track.id) > 0)
            continue;
        if (!names.empty() && names.count(TextKey(track.name)) == 0)
            continue;
        if (auto notice = inactiveTrackNotice(track))
            notices.push_back(std::move(*notice));
    }
    return notices;
}

std::optional<QVXConversionNotice> inactiveTrackNotice(const QVXTrack& track) {
    if (track.active)
        return std::nullopt;
    return QVXConversionNotice(track.name + ": " + inactiveExplanation,
                               std::string(QVXConversionNoticeKey::inactiveTrack),
                               std::string(inactiveExplanation), track.name);
}

}  // namespace mavrelund::QVXRPPTrackSelection
