#include "reaper/import/RPPLaneProjection.hpp"

#include "core/model/QVXTrack.hpp"
#include "reaper/import/RPPToQVXItemProjection.hpp"
#include "reaper/read/RPPNumericDomain.hpp"

#include <algorithm>
#include <set>

namespace mavrelund::RPPToQVXAdapter {

namespace {

std::string laneName(const std::vector<std::string>& names, std::int64_t i) {
    if (i >= 0 && i < static_cast<std::int64_t>(names.size()) &&
        !names[static_cast<std::size_t>(i)].empty())
        return names[static_cast<std::size_t>(i)];
    return "Lane " + std::to_string(i + 1);
}

std::string identityID(const LaneProjectionInputs& in, std::int64_t i) {
    return in.identityBase + (in.takeMode ? "/take-lane" : "/lane") + std::to_string(i);
}

// A lane's clips as they stay on a track: ordered, with shared crossfades.
std::vector<QVXNestedClip> assembled(const std::vector<QVXNestedClip>& clips) {
    return RPPToQVXItemProjection::finalizeTrackClips(clips);
}

std::vector<QVXNestedClip> clipsAt(const LaneClipTable& table, std::int64_t track,
                                   std::int64_t lane) {
    const auto t = table.find(track);
    if (t == table.end())
        return {};
    const auto l = t->second.find(lane);
    return l == t->second.end() ? std::vector<QVXNestedClip>{} : l->second;
}

void lanePlaylists(std::vector<QVXTrack>& tracks, const LaneClipTable& laneTable,
                   const LaneProjectionInputs& in) {
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        QVXTrack& track = tracks[t];
        track.activePlaylistIndex = in.mainLane;
        const auto entry = laneTable.find(static_cast<std::int64_t>(t));
        if (entry == laneTable.end())
            continue;
        std::vector<std::int64_t> kept;
        for (const auto& [lane, clips] : entry->second)
            if (!clips.empty() && lane != in.mainLane)
                kept.push_back(lane);
        if (track.clips.empty() && !kept.empty()) {
            track.clips = assembled(entry->second.at(kept.front()));
            kept.erase(kept.begin());
        }
        const bool video =
            in.videoTrackIndex && *in.videoTrackIndex == static_cast<std::int64_t>(t);
        const auto& names = video ? in.trackLaneNames : in.planLaneNames;
        for (const std::int64_t lane : kept)
            track.playlists.push_back(
                {laneName(names, lane), assembled(entry->second.at(lane)), std::nullopt});
    }
}

void emptyLanes(std::vector<QVXTrack>& tracks, const LaneClipTable& laneTable,
                const LaneProjectionInputs& in) {
    if (tracks.empty())
        return;
    std::set<std::int64_t> used;
    for (const auto& [track, lanes] : laneTable)
        for (const auto& [lane, clips] : lanes)
            if (!clips.empty())
                used.insert(lane);
    if (in.mainLane)
        used.insert(*in.mainLane);
    for (std::int64_t x = 0; x < in.fixedLaneCount; ++x) {
        if (used.contains(x))
            continue;
        const std::string name = x < static_cast<std::int64_t>(in.planLaneNames.size())
                                     ? in.planLaneNames[static_cast<std::size_t>(x)]
                                     : "Lane " + std::to_string(x + 1);
        tracks.front().playlists.push_back({name, {}, std::nullopt});
    }
}

std::int64_t framesOf(std::int64_t samples, double fps, std::int64_t sampleRate) {
    if (sampleRate < 1)
        return 0;
    return RPPNumericDomain::roundedInteger(static_cast<double>(samples) * fps /
                                            static_cast<double>(sampleRate))
        .value_or(0);
}

}  // namespace

std::vector<QVXTrack> projectLanes(std::vector<QVXTrack> tracks, const LaneClipTable& laneTable,
                                   const LaneClipTable& alternativesTable,
                                   const LaneProjectionInputs& in) {
    if (in.laneMode)
        lanePlaylists(tracks, laneTable, in);
    if (in.laneMode && !in.takeMode)
        emptyLanes(tracks, laneTable, in);
    std::optional<std::size_t> videoIndex;
    if (in.videoTrackIndex)
        videoIndex = static_cast<std::size_t>(*in.videoTrackIndex);
    if (in.realLaneMode && videoIndex) {
        std::vector<std::string> order;
        for (std::int64_t i = 0; i < in.fixedLaneCount; ++i)
            order.push_back(laneName(in.trackLaneNames, i));
        tracks[*videoIndex].playlistOrder = std::move(order);
        tracks[*videoIndex].activePlaylistIndex = in.mainLane;
    }
    const bool lanesAsPlaylists = in.playlistsFromLanes && in.realLaneMode;
    if (!lanesAsPlaylists && !in.takeMode)
        return tracks;

    const std::int64_t n =
        in.takeMode ? static_cast<std::int64_t>(in.planLaneNames.size()) : in.fixedLaneCount;
    const auto& names = lanesAsPlaylists && !in.takeMode ? in.trackLaneNames : in.planLaneNames;
    std::vector<QVXAlternativeIdentity> identities;
    for (std::int64_t i = 0; i < n; ++i) {
        QVXAlternativeIdentity identity;
        identity.id = identityID(in, i);
        identity.name =
            i < static_cast<std::int64_t>(names.size()) ? names[static_cast<std::size_t>(i)] : "";
        identity.origin = QVXIdentityOrigin::synthesized;
        identity.sourceToken = in.identityBase;
        identities.push_back(std::move(identity));
    }
    std::vector<std::string> playing;
    for (std::int64_t i = 0; i < std::min<std::int64_t>(in.fixedLaneCount, 32); ++i)
        if ((in.lanePlayMask >> i) & 1U)
            playing.push_back(identityID(in, i));

    if (!in.takeMode) {
        for (std::int64_t k = 0; k < in.producedCount; ++k) {
            QVXTrackAlternatives alternatives;
            alternatives.identities = identities;
            alternatives.playback = QVXAlternativePlayback::laneSet(playing);
            for (std::int64_t i = 0; i < n; ++i)
                alternatives.audio.push_back({in.identityBase + "/lane" + std::to_string(i),
                                              assembled(clipsAt(alternativesTable, k, i)),
                                              std::nullopt});
            tracks[static_cast<std::size_t>(k)].alternatives = std::move(alternatives);
        }
    }

    if (videoIndex) {
        QVXTrack& video = tracks[*videoIndex];
        const double fps = in.frameRateMode == 2 ? 24.0
                                                 : static_cast<double>(in.frameRateNumerator) /
                                                       static_cast<double>(in.frameRateDenominator);
        QVXTrackAlternatives alternatives;
        alternatives.identities = identities;
        alternatives.playback = in.takeMode ? QVXAlternativePlayback::single(0)
                                            : QVXAlternativePlayback::laneSet(playing);
        std::vector<std::string> order;
        for (std::int64_t i = 0; i < n; ++i) {
            const auto& identity = identities[static_cast<std::size_t>(i)];
            std::optional<std::string> playlist = identity.name;
            if (in.mainLane && *in.mainLane == i)
                playlist.reset();
            std::vector<QVXVideoClip> clips;
            for (const auto& clip :
                 clipsAt(alternativesTable, static_cast<std::int64_t>(*videoIndex), i)) {
                if (!clip.sourceFile || clip.sourceFile->empty())
                    continue;
                QVXVideoClip made;
                made.trackID = video.id;
                made.trackName = video.name;
                made.sourceFile = *clip.sourceFile;
                made.sourcePoolID = clip.sourcePoolID;
                made.timelineStartSamples = clip.start;
                made.sourceInSamples = clip.sourceIn;
                made.durationSamples = std::max<std::int64_t>(clip.end - clip.start, 0);
                made.timelineStartFrames = framesOf(made.timelineStartSamples, fps, in.sampleRate);
                made.sourceInFrames = framesOf(made.sourceInSamples, fps, in.sampleRate);
                made.durationFrames = framesOf(made.durationSamples, fps, in.sampleRate);
                made.playlistName = playlist;
                if (clip.sourcePoolID) {
                    if (const auto path = in.videoPathTable.find(*clip.sourcePoolID);
                        path != in.videoPathTable.end())
                        made.absolutePath = path->second;
                }
                made.itemProperties = QVXVideoItemProperties(clip);
                clips.push_back(std::move(made));
            }
            alternatives.video.push_back({identity.id, std::move(clips), video.timebaseMode});
            order.push_back(identity.name);
        }
        video.alternatives = std::move(alternatives);
        video.playlistOrder = std::move(order);
        video.activePlaylistIndex = in.mainLane;
    }
    return tracks;
}

}  // namespace mavrelund::RPPToQVXAdapter
