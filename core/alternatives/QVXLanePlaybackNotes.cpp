#include "core/alternatives/QVXLanePlaybackNotes.hpp"

#include "core/alternatives/QVXAlternativeSelection.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <variant>

namespace mavrelund {

std::string laneDisplayName(const QVXAlternativeIdentity& identity, std::size_t position) {
    if (!identity.name.empty())
        return identity.name;
    return "Lane " + std::to_string(position + 1);
}

QVXLanePlaybackNotes lanePlaybackNotes(const QVXSession& session, std::string_view targetName,
                                       bool exemptVideoFromSilence) {
    const std::string target(targetName);
    QVXLanePlaybackNotes notes;
    for (const QVXTrack& track : session.tracks) {
        if (!track.alternatives || track.alternatives->identities.empty())
            continue;
        const auto* laneSet =
            std::get_if<QVXAlternativePlayback::LaneSet>(&track.alternatives->playback.value);
        if (!laneSet)
            continue;
        const std::vector<QVXAlternativeIdentity>& identities = track.alternatives->identities;
        const std::size_t playing = laneSet->playingIDs.size();
        if (playing == 0) {
            if (exemptVideoFromSilence && track.kind.kindCase() == QVXTrackKind::Case::video)
                continue;
            notes.silent.push_back(
                {track.name, "Track '" + track.name + "': NO lane is playing in Reaper (the " +
                                 "track is silent) — " + target + " cannot represent an " +
                                 "all-inactive state, and no lane was silently " +
                                 "activated in the source model. '" +
                                 laneDisplayName(identities[0], 0) + "' " +
                                 "fills the required active slot and WILL be audible; " +
                                 "mute the track in " + target + " to preserve the silence"});
        } else if (playing >= 2) {
            const std::optional<std::int64_t> kept =
                activeIdentityIndex(track.alternatives->playback, identities);
            if (!kept)
                continue;
            const std::size_t k = static_cast<std::size_t>(*kept);
            notes.severalPlaying.push_back(
                {track.name, "Track '" + track.name + "': " + std::to_string(playing) +
                                 " lanes playing in " + "Reaper — " + target +
                                 " plays one; kept '" + laneDisplayName(identities[k], k) + "' " +
                                 "(lowest visual ordinal); the other playing lanes are " +
                                 "preserved as inactive alternatives"});
        }
    }
    return notes;
}

}  // namespace mavrelund
