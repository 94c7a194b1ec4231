#include "core/notices/QVXTimebaseChecks.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/text/TextKey.hpp"

#include <variant>

namespace mavrelund {

namespace {

bool diverges(const std::optional<QVXTimebaseMode>& own, QVXTimebaseMode trackMode) {
    return own && *own != QVXTimebaseMode::inherit && *own != trackMode;
}

bool isMIDIFamily(const QVXTrack& track) {
    const auto kind = track.kind.kindCase();
    return kind == QVXTrackKind::Case::midi || kind == QVXTrackKind::Case::instrument ||
           kind == QVXTrackKind::Case::sampler;
}

QVXTimebaseMode trackMode(const QVXTrack& track, const std::optional<QVXTimebaseMode>& project) {
    if (!track.timebaseMode)
        return track.isTickBased ? track.kind.beatTimebase() : QVXTimebaseMode::time;
    if (*track.timebaseMode == QVXTimebaseMode::inherit)
        return project.value_or(QVXTimebaseMode::time);
    return *track.timebaseMode;
}

// The identity that plays, or none.
const QVXAlternativeIdentity* activeIdentity(const QVXTrackAlternatives& alternatives) {
    if (const auto* single =
            std::get_if<QVXAlternativePlayback::Single>(&alternatives.playback.value)) {
        if (single->activeIndex < 0 ||
            static_cast<std::uint64_t>(single->activeIndex) >= alternatives.identities.size())
            return nullptr;
        return &alternatives.identities[static_cast<std::size_t>(single->activeIndex)];
    }
    const auto& playing = std::get<QVXAlternativePlayback::LaneSet>(alternatives.playback.value);
    for (const auto& identity : alternatives.identities)
        for (const auto& id : playing.playingIDs)
            if (TextKey(identity.id) == TextKey(id))
                return &identity;
    return nullptr;
}

std::string counted(std::int64_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural) +
           " with their own timebase now follow the track";
}

}  // namespace

void countTimebaseOverrides(const QVXNestedClip& clip, QVXTimebaseMode mode,
                            std::int64_t& counter) {
    if (diverges(clip.timebaseMode, mode))
        ++counter;
    if (!clip.alternatives)
        return;
    const auto& takes = clip.alternatives->takes;
    for (std::size_t i = 0; i < takes.size(); ++i) {
        if (static_cast<std::int64_t>(i) == clip.alternatives->activeTakeIndex)
            continue;
        if (diverges(takes[i].clip->timebaseMode, mode))
            ++counter;
    }
}

std::vector<QVXSession::TimebaseEntry> validateTimebases(const QVXSession& session,
                                                         DAWFormat target) {
    if (target == DAWFormat::rpp)
        return {};
    const std::string code(upperCaseCode(target));

    std::vector<QVXSession::TimebaseEntry> entries;
    for (std::size_t k = 0; k < session.tracks.size(); ++k) {
        const QVXTrack& track = session.tracks[k];
        const QVXTimebaseMode mode = trackMode(track, session.projectTimebaseMode);

        std::int64_t overrides = 0;
        for (const auto& clip : track.clips)
            countTimebaseOverrides(clip, mode, overrides);
        for (const auto& playlist : track.playlists)
            for (const auto& clip : playlist.clips)
                countTimebaseOverrides(clip, mode, overrides);
        for (const auto& clip : track.midiClips)
            if (diverges(clip.timebaseMode, mode))
                ++overrides;
        for (const auto& playlist : track.midiPlaylists)
            for (const auto& clip : playlist.clips)
                if (diverges(clip.timebaseMode, mode))
                    ++overrides;

        std::int64_t clocks = 0;
        if (target == DAWFormat::ptx) {
            if (isMIDIFamily(track)) {
                if (track.alternatives) {
                    for (const auto& payload : track.alternatives->midi)
                        if (diverges(payload.timebaseMode, mode))
                            ++clocks;
                } else {
                    for (const auto& playlist : track.midiPlaylists)
                        if (diverges(playlist.timebaseMode, mode))
                            ++clocks;
                }
            } else if (track.alternatives) {
                const auto* active = activeIdentity(*track.alternatives);
                for (const auto& payload : track.alternatives->audio) {
                    if (!diverges(payload.timebaseMode, mode))
                        continue;
                    if ((active != nullptr && TextKey(payload.identityID) == TextKey(active->id)) ||
                        payload.timebaseMode == QVXTimebaseMode::beatsPositionLengthRate)
                        ++clocks;
                }
            } else {
                for (const auto& playlist : track.playlists)
                    if (diverges(playlist.timebaseMode, mode) &&
                        playlist.timebaseMode == QVXTimebaseMode::beatsPositionLengthRate)
                        ++clocks;
            }
        }

        const bool lengthRateLost =
            track.timebaseMode == QVXTimebaseMode::beatsPositionLengthRate && !isMIDIFamily(track);
        if (!lengthRateLost && overrides == 0 && clocks == 0)
            continue;

        std::string message;
        std::string subject;
        auto append = [](std::string& text, const std::string& part, const char* separator) {
            if (!text.empty())
                text += separator;
            text += part;
        };
        if (lengthRateLost) {
            append(message,
                   "The source track timebase 'beatsPositionLengthRate' keeps its tick position "
                   "in " +
                       code + ", but the length/rate-follows-tempo behaviour is not reproduced.",
                   " ");
            append(subject, "clip length and playback rate don't follow tempo changes", "; ");
        }
        if (overrides > 0) {
            append(message,
                   std::to_string(overrides) +
                       " item-level override(s) diverge from the track timebase and are "
                       "normalized to the track mode.",
                   " ");
            append(subject, counted(overrides, "clip", "clips"), "; ");
        }
        if (clocks > 0) {
            append(message,
                   std::to_string(clocks) +
                       " playlist clock(s) require timebase behaviour not reproduced by the "
                       "current Pro Tools conversion.",
                   " ");
            append(subject, counted(clocks, "playlist", "playlists"), "; ");
        }
        append(message, "QVX retains the exact modes for a future capable target.", " ");

        UserMessage presentation(UserMessageKey::session_timebase, subject, track.name, 1,
                                 messageTarget(target), std::nullopt, 0,
                                 {{"diagnosticOccurrence", "timebase." + std::to_string(k)}});
        entries.push_back({track.name, std::move(message), std::move(presentation)});
    }
    return entries;
}

}  // namespace mavrelund
