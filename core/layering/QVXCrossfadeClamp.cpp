#include "core/layering/QVXCrossfadeClamp.hpp"

#include "core/layering/QVXClipRelations.hpp"
#include "core/layering/QVXFadeRestriction.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXSessionFormat.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund {

namespace {

bool usableRate(double rate) {
    return rate > 0 && std::isfinite(rate);
}

std::optional<double> mediaStart(const QVXNestedClip& clip) {
    if (!usableRate(clip.playRate))
        return std::nullopt;
    return static_cast<double>(clip.start) - static_cast<double>(clip.sourceIn) / clip.playRate;
}

std::optional<double> mediaEnd(const QVXNestedClip& clip,
                               const std::map<std::string, std::int64_t>& lengths) {
    if (!clip.sourcePoolID || !usableRate(clip.playRate))
        return std::nullopt;
    const auto found = lengths.find(*clip.sourcePoolID);
    if (found == lengths.end())
        return std::nullopt;
    return (static_cast<double>(found->second) - static_cast<double>(clip.sourceIn)) /
               clip.playRate +
           static_cast<double>(clip.start);
}

bool matchingCrossfade(const QVXFade& a, const QVXFade& b) {
    return b.direction == "crossfade" && b.start == a.start && b.duration == a.duration &&
           b.crossfadeCurves == a.crossfadeCurves;
}

void applyToClip(QVXNestedClip& clip, const QVXNestedClip& original,
                 const std::map<std::string, std::int64_t>& lengths, const QVXFade& reference,
                 const std::optional<QVXFade>& clamped) {
    if (const auto end = mediaEnd(original, lengths);
        end && *end > static_cast<double>(original.start)) {
        const double floored = std::floor(*end);
        // A media end beyond the 64-bit range cannot shorten the clip.
        if (floored < static_cast<double>(clip.end))
            clip.end = std::min(clip.end, static_cast<std::int64_t>(floored));
    }
    std::vector<QVXFade> fades;
    for (const auto& fade : clip.fades)
        if (auto replaced = QVXFadeRestriction::replacingSharedCrossfade(fade, reference, clamped))
            fades.push_back(std::move(*replaced));
    clip.fades = std::move(fades);
}

}  // namespace

void QVXTrackClips::clampCrossfadesToMedia(
    std::vector<QVXNestedClip>& clips, const std::map<std::string, std::int64_t>& mediaLengths) {
    const std::vector<QVXNestedClip> original = clips;
    for (std::size_t a = 0; a < original.size(); ++a) {
        for (std::size_t b = a + 1; b < original.size(); ++b) {
            const auto& clipA = original[a];
            const auto& clipB = original[b];
            if (!overlap(clipA, clipB) || clipA.fades.empty())
                continue;
            for (const auto& fade : clipA.fades) {
                if (fade.direction != "crossfade")
                    continue;
                const bool partnered = std::any_of(
                    clipB.fades.begin(), clipB.fades.end(),
                    [&](const QVXFade& other) { return matchingCrossfade(fade, other); });
                if (!partnered)
                    continue;
                const auto startA = mediaStart(clipA);
                const auto startB = mediaStart(clipB);
                double lower = -INFINITY;
                if (startA)
                    lower = std::max(lower, *startA);
                if (startB)
                    lower = std::max(lower, *startB);
                std::optional<double> upper;
                for (const auto& end :
                     {mediaEnd(clipA, mediaLengths), mediaEnd(clipB, mediaLengths)})
                    if (end)
                        upper = upper ? std::min(*upper, *end) : *end;
                const auto clamped = QVXFadeRestriction::restricted(fade, lower, upper);
                applyToClip(clips[a], clipA, mediaLengths, fade, clamped);
                applyToClip(clips[b], clipB, mediaLengths, fade, clamped);
            }
        }
    }
}

void clampCrossfadesToMedia(QVXSession& session,
                            const std::map<std::string, std::int64_t>& mediaLengths) {
    bool runs = exactSourceFormat(session) == DAWFormat::rpp;
    for (const auto& track : session.tracks) {
        if (runs)
            break;
        auto anyMode = [](const std::vector<QVXNestedClip>& clips) {
            return std::any_of(clips.begin(), clips.end(), [](const QVXNestedClip& clip) {
                return clip.overlapMode.has_value();
            });
        };
        runs = anyMode(track.clips);
        for (const auto& playlist : track.playlists)
            runs = runs || anyMode(playlist.clips);
        if (track.alternatives)
            for (const auto& payload : track.alternatives->audio)
                runs = runs || anyMode(payload.clips);
    }
    if (!runs)
        return;
    for (auto& track : session.tracks) {
        QVXTrackClips::clampCrossfadesToMedia(track.clips, mediaLengths);
        for (auto& playlist : track.playlists)
            QVXTrackClips::clampCrossfadesToMedia(playlist.clips, mediaLengths);
        if (track.alternatives)
            for (auto& payload : track.alternatives->audio)
                QVXTrackClips::clampCrossfadesToMedia(payload.clips, mediaLengths);
    }
}

}  // namespace mavrelund
