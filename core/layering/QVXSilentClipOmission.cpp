#include "core/layering/QVXCrossfadeClamp.hpp"
#include "core/layering/QVXFadeRestriction.hpp"
#include "core/model/QVXSession.hpp"

#include <cmath>

namespace mavrelund {

namespace {

bool isPastMediaEnd(const QVXNestedClip& clip, const std::map<std::string, double>& lengths) {
    if (!clip.sourcePoolID)
        return false;
    const auto found = lengths.find(*clip.sourcePoolID);
    if (found == lengths.end())
        return false;
    const double length = found->second;
    return std::isfinite(length) && length >= 0 && length <= static_cast<double>(clip.sourceIn);
}

void countClip(const QVXNestedClip& clip, std::set<std::string>& countedEvents,
               std::int64_t& count) {
    if (clip.sourceEventID && !clip.sourceEventID->empty()) {
        if (countedEvents.insert(*clip.sourceEventID).second)
            ++count;
    } else {
        ++count;
    }
}

}  // namespace

void QVXTrackClips::omitClipsPastMediaEnd(std::vector<QVXNestedClip>& clips,
                                          const std::map<std::string, double>& mediaLengths,
                                          std::set<std::string>& countedEvents,
                                          std::int64_t& count) {
    std::vector<bool> leftOut(clips.size(), false);
    bool anyLeftOut = false;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        QVXNestedClip& clip = clips[i];
        if (clip.alternatives) {
            for (auto& take : clip.alternatives->takes) {
                QVXNestedClip& takeClip = take.clip.get();
                if (!isPastMediaEnd(takeClip, mediaLengths))
                    continue;
                if (!takeClip.placementOmitted)
                    countClip(takeClip, countedEvents, count);
                takeClip.placementOmitted = true;
            }
            clip.placementOmitted = clip.placementOmitted || isPastMediaEnd(clip, mediaLengths);
        } else if (isPastMediaEnd(clip, mediaLengths)) {
            leftOut[i] = true;
            anyLeftOut = true;
            countClip(clip, countedEvents, count);
        }
    }
    if (!anyLeftOut)
        return;

    std::vector<std::vector<QVXFade>> recorded(clips.size());
    for (std::size_t v = 0; v < clips.size(); ++v) {
        if (!leftOut[v])
            continue;
        const QVXNestedClip& gone = clips[v];
        for (const auto& fade : gone.fades) {
            if (fade.direction != "crossfade")
                continue;
            std::size_t partners = 0;
            std::size_t partner = 0;
            for (std::size_t k = 0; k < clips.size(); ++k) {
                if (k == v || clips[k].end <= gone.start || clips[k].start >= gone.end)
                    continue;
                for (const auto& other : clips[k].fades)
                    if (QVXFadeRestriction::isSameCrossfade(other, fade)) {
                        ++partners;
                        partner = k;
                        break;
                    }
            }
            if (partners == 1 && !leftOut[partner] && clips[partner].start != gone.start)
                recorded[partner].push_back(fade);
        }
    }

    std::vector<QVXNestedClip> kept;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (leftOut[i])
            continue;
        QVXNestedClip clip = std::move(clips[i]);
        if (!recorded[i].empty()) {
            std::vector<QVXFade> fades;
            for (auto& fade : clip.fades) {
                bool shared = false;
                for (const auto& gone : recorded[i])
                    shared = shared || QVXFadeRestriction::isSameCrossfade(fade, gone);
                if (!shared)
                    fades.push_back(std::move(fade));
            }
            clip.fades = std::move(fades);
        }
        kept.push_back(std::move(clip));
    }
    clips = std::move(kept);
}

std::optional<QVXConversionNotice> omitClipsPastMediaEnd(
    QVXSession& session, const std::map<std::string, double>& mediaLengths) {
    std::int64_t count = 0;
    for (auto& track : session.tracks) {
        std::set<std::string> countedEvents;
        QVXTrackClips::omitClipsPastMediaEnd(track.clips, mediaLengths, countedEvents, count);
        for (auto& playlist : track.playlists)
            QVXTrackClips::omitClipsPastMediaEnd(playlist.clips, mediaLengths, countedEvents,
                                                 count);
        if (track.alternatives)
            for (auto& payload : track.alternatives->audio)
                QVXTrackClips::omitClipsPastMediaEnd(payload.clips, mediaLengths, countedEvents,
                                                     count);
    }
    return QVXConversionNotice::silentPastEnd(count);
}

}  // namespace mavrelund
