#include "core/layering/QVXOverlapLayering.hpp"

#include "core/fades/QVXCrossfadePairIndex.hpp"
#include "core/layering/QVXAuthoredWindowRestoration.hpp"
#include "core/layering/QVXClipIndex.hpp"
#include "core/layering/QVXClipNeighbours.hpp"
#include "core/layering/QVXClipRelations.hpp"
#include "core/layering/QVXLaneFit.hpp"
#include "core/layering/QVXOverlapDiagnostics.hpp"
#include "core/layering/QVXOverlapQueries.hpp"
#include "core/layering/QVXOverlapSweep.hpp"
#include "core/layering/QVXPTXRowPlanner.hpp"
#include "core/model/QVXGeneratedTrackIDs.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/TrackDataOptions.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>

namespace mavrelund {
namespace {

using QVXTrackClips::at;
using QVXTrackClips::count;
using QVXTrackClips::IndexPair;
using QVXTrackClips::LaneSet;
using QVXTrackClips::QVXClipNeighbours;
using namespace QVXOverlapDiagnostics;
using LaneIdentities = std::map<TextKey, std::vector<std::string>>;

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool isSteinberg(std::string_view key) {
    return isOneOf(key, {"cpr", "npr"});
}

// "<name>_LaneNN": the lane number with at least two digits.
std::string laneTrackName(const std::string& name, std::int64_t number) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(number));
    return name + "_Lane" + digits;
}

std::vector<QVXNestedClip> withoutIndices(const std::vector<QVXNestedClip>& clips,
                                          const std::vector<std::int64_t>& indices) {
    std::vector<QVXNestedClip> kept;
    for (auto& [index, clip] : QVXTrackClips::clipsExcludingIndices(clips, indices))
        kept.push_back(std::move(clip));
    return kept;
}

// The pairs (i, j), i < j, of clips that overlap in time and are not channel pieces of one
// event on different lanes; with `sameLaneOnly` also in the same playlist and lane. Ordered
// by i, then j.
std::vector<IndexPair> overlapPairs(const std::vector<QVXNestedClip>& clips,
                                    const QVXClipNeighbours& neighbours, bool sameLaneOnly) {
    std::vector<IndexPair> pairs;
    for (std::int64_t i = 0; i < count(clips); ++i)
        for (const std::int64_t j : QVXTrackClips::laterOverlappingClipIndices(
                 0, count(clips), i, clips, sameLaneOnly, neighbours))
            pairs.emplace_back(i, j);
    return pairs;
}

// ---- Lanes -----------------------------------------------------------------------------------

// ---- The pass --------------------------------------------------------------------------------

struct Context {
    std::string_view target;
    std::string sourceKey;
    // Shared with the one-track passes, so that no two minted lane identities collide.
    QVXGeneratedTrackIDs reserved;
    std::vector<QVXTargetDiagnostic> diagnostics;
};

std::vector<std::int64_t> layerTracks(Context& context, std::vector<QVXTrack>& tracks,
                                      bool trimOverlappingClips,
                                      bool createExtraTracksForOverlappingClips,
                                      const WarpContext& warp, LaneIdentities& laneIdentities);

// Layers a copy of one track as a session of its own and appends what it becomes.
std::size_t layerAlone(Context& context, QVXTrack track, bool trim, bool extra,
                       const WarpContext& warp, std::vector<QVXTrack>& output,
                       LaneIdentities& laneIdentities) {
    std::vector<QVXTrack> alone;
    alone.push_back(std::move(track));
    layerTracks(context, alone, trim, extra, warp, laneIdentities);
    for (auto& made : alone)
        output.push_back(std::move(made));
    return alone.size();
}

QVXTrack laneTrack(Context& context, const QVXTrack& source, std::int64_t number,
                   std::string_view kind, std::size_t ordinal, std::vector<QVXNestedClip> clips,
                   LaneIdentities& laneIdentities) {
    QVXTrack lane = source;
    lane.id = context.reserved.makeID(source.id, kind, "ordinal:" + std::to_string(ordinal));
    lane.name = laneTrackName(source.name, number);
    lane.clips = std::move(clips);
    lane.childTrackIDs.clear();
    laneIdentities[TextKey(source.id)].push_back(lane.id);
    return lane;
}

bool clipsFreeOfAlternatives(const QVXTrack& track) {
    return !track.alternatives && track.playlists.empty() &&
           std::none_of(track.clips.begin(), track.clips.end(), [](const QVXNestedClip& clip) {
               return clip.alternatives || clip.sourceLane || clip.compFreshness ||
                      clip.playlistName;
           });
}

bool plainProToolsLayout(const QVXTrack& track) {
    return track.playlists.empty() &&
           (!track.alternatives || track.alternatives->identities.size() < 2) &&
           std::none_of(track.clips.begin(), track.clips.end(), [](const QVXNestedClip& clip) {
               return clip.alternatives || clip.compFreshness || clip.playlistName;
           });
}

// Appends what track `track` becomes to `output`.
void layerTrack(Context& context, QVXTrack track, bool trim, bool extra, const WarpContext& warp,
                std::vector<QVXTrack>& output, LaneIdentities& laneIdentities) {
    const std::string_view target = context.target;
    const std::string& source = context.sourceKey;

    const bool reaperFromOther = target == "rpp" && isOneOf(source, {"cpr", "npr", "ptx"});
    const bool steinbergPlain =
        target == "ptx" && !trim && isSteinberg(source) && QVXTrackClips::hasPlainClipLayout(track);
    const bool ptxPlain = target == "ptx" && source == "ptx" && !trim && plainProToolsLayout(track);

    if (track.kind != QVXTrackKind::Case::audio || track.clips.size() < 2 ||
        (!reaperFromOther && !steinbergPlain && !ptxPlain && !clipsFreeOfAlternatives(track))) {
        output.push_back(std::move(track));
        return;
    }

    // From here on `track` is a shell without clips: lane tracks and one-track passes copy it,
    // and every way out gives it its clips back.
    std::vector<QVXNestedClip> clips = std::move(track.clips);
    track.clips.clear();
    auto finish = [&](std::vector<QVXNestedClip> result) {
        track.clips = std::move(result);
        output.push_back(std::move(track));
    };

    const QVXClipNeighbours neighbours(clips);
    const std::vector<IndexPair> pairs = overlapPairs(clips, neighbours, reaperFromOther);
    if (pairs.empty())
        return finish(std::move(clips));

    if (reaperFromOther) {
        const QVXFadeLinker::SideIndex links(clips);
        std::vector<std::int64_t> silenced;
        for (std::int64_t i = 0; i < count(clips); ++i)
            if (!QVXFadeLinker::hasLinkedCrossfade(i, links) &&
                QVXTrackClips::isCoveredByAnotherClip(0, count(clips), i, clips, neighbours))
                silenced.push_back(i);
        for (const auto& [i, j] : pairs) {
            clips[static_cast<std::size_t>(i)].overlapMode = QVXAudioOverlapMode::laterReplace;
            clips[static_cast<std::size_t>(j)].overlapMode = QVXAudioOverlapMode::laterReplace;
        }
        for (const std::int64_t i : silenced)
            clips[static_cast<std::size_t>(i)].silencedByOverlap = true;
        return finish(std::move(clips));
    }

    if (!isOneOf(target, {"ptx", "cpr", "npr"}) ||
        std::any_of(clips.begin(), clips.end(),
                    [](const QVXNestedClip& clip) { return !clip.overlapMode; }))
        return finish(std::move(clips));

    if (target == "ptx" && !isOneOf(source, {"cpr", "npr", "ptx"})) {
        std::vector<std::int64_t> mutedTops;
        for (std::int64_t i = 0; i < count(clips); ++i)
            if (QVXTrackClips::isMutedTop(i, clips, neighbours))
                mutedTops.push_back(i);
        if (!mutedTops.empty()) {
            QVXTrack below = track;
            below.clips = withoutIndices(clips, mutedTops);
            const std::size_t made =
                layerAlone(context, std::move(below), trim, extra, {}, output, laneIdentities);
            if (!extra) {
                for (const std::int64_t i : mutedTops)
                    context.diagnostics.push_back(mutedTopNotWritten(track, at(clips, i)));
                return;
            }
            std::stable_sort(mutedTops.begin(), mutedTops.end(),
                             [&](std::int64_t a, std::int64_t b) {
                                 return at(clips, a).start < at(clips, b).start;
                             });
            std::vector<std::vector<QVXNestedClip>> lanes;
            for (const std::int64_t i : mutedTops) {
                auto free = std::find_if(lanes.begin(), lanes.end(), [&](const auto& lane) {
                    return QVXTrackClips::overlapsNone(lane, clips, i);
                });
                if (free == lanes.end())
                    lanes.push_back({at(clips, i)});
                else
                    free->push_back(at(clips, i));
            }
            for (std::size_t k = 0; k < lanes.size(); ++k)
                output.push_back(laneTrack(context, track, static_cast<std::int64_t>(made + 1 + k),
                                           "overlap-muted-top", k, std::move(lanes[k]),
                                           laneIdentities));
            return;
        }
    }

    if (!trim && !extra) {
        std::vector<std::int64_t> covered;
        for (std::int64_t i = 0; i < count(clips); ++i)
            if (QVXTrackClips::isCoveredSounding(i, clips, target, neighbours))
                covered.push_back(i);
        const bool keptUnder = isSteinberg(target);
        for (const std::int64_t i : covered) {
            if (keptUnder)
                clips[static_cast<std::size_t>(i)].silencedByOverlap = true;
            context.diagnostics.push_back(
                coveredClipHandled(track, at(clips, i), target, keptUnder));
        }
        if (!covered.empty() && !keptUnder) {
            QVXTrack rest = track;
            rest.clips = withoutIndices(clips, covered);
            layerAlone(context, std::move(rest), false, false, warp, output, laneIdentities);
            return;
        }
    }

    const std::vector<IndexPair> open = QVXTrackClips::pairsWithoutSharedCrossfade(pairs, clips);
    std::set<std::int64_t> used;
    auto sweep = [&](QVXTrackClips::SweepMode mode) {
        return QVXTrackClips::sweepSoundingPieces(mode, clips, used, warp, context.diagnostics,
                                                  track);
    };

    if (trim) {
        if (open.empty())
            return finish(std::move(clips));
        const std::size_t trimmed = QVXTrackClips::simultaneousUnmutedPairs(open, clips).size();
        std::vector<QVXNestedClip> pieces = sweep(QVXTrackClips::SweepMode::trim);
        if (trimmed > 0)
            context.diagnostics.push_back(overlapsTrimmed(track, trimmed));
        return finish(std::move(pieces));
    }

    if (extra) {
        const bool allLater = QVXTrackClips::allLaterReplace(clips);
        if (!allLater && target == "ptx") {
            if (QVXTrackClips::hasSimultaneousPairWithoutCrossfade(pairs, clips))
                context.diagnostics.push_back(lanesRetainMaterial(track));
            return finish(std::move(clips));
        }
        if (allLater && target != "ptx")
            return finish(std::move(clips));

        // Only clips that replace one another can be seeded: lane 0 then plays the plan or
        // the heard pieces, and the rest go muted onto lanes of their own.
        std::optional<std::vector<QVXNestedClip>> seed;
        if (allLater &&
            (steinbergPlain || (!open.empty() && QVXTrackClips::pairsAllUnmuted(open, clips)))) {
            seed = QVXTrackClips::planPTXRows(target, open, source, clips, used);
            if (!seed)
                seed = sweep(QVXTrackClips::SweepMode::lanes);
        }

        LaneSet lanes(seed ? std::move(*seed) : std::vector<QVXNestedClip>{});
        for (const std::int64_t i : QVXTrackClips::clipIndicesByStart(0, count(clips), clips)) {
            const QVXNestedClip& clip = at(clips, i);
            if (!allLater) {
                lanes.place(clip, 0, false);
                continue;
            }
            if (seed && used.count(i) > 0)
                continue;
            if (!seed && !QVXTrackClips::isWindowCoveredFromAbove(0, count(clips), clips, i, clip,
                                                                  neighbours)) {
                lanes.appendTo(0, clip);
                continue;
            }
            QVXNestedClip silent = clip;
            silent.muted = true;
            lanes.place(std::move(silent), 1, true);
        }

        if (!allLater && lanes.size() > 1)
            context.diagnostics.push_back(lanesRetainMaterial(track));
        std::vector<QVXTrack> laneTracks;
        for (std::size_t k = 2; k <= lanes.size(); ++k)
            laneTracks.push_back(laneTrack(context, track, static_cast<std::int64_t>(k),
                                           "overlap-lane", k - 1, lanes.take(k - 1),
                                           laneIdentities));
        finish(lanes.take(0));
        for (QVXTrack& lane : laneTracks)
            output.push_back(std::move(lane));
        return;
    }

    if (QVXTrackClips::hasSimultaneousPairWithoutCrossfade(pairs, clips))
        context.diagnostics.push_back(frontClipPlayback(track, target));
    if (target == "ptx") {
        if (auto planned = QVXTrackClips::planPTXRows(target, open, source, clips, used))
            clips = std::move(*planned);
        else if (!open.empty() && QVXTrackClips::pairsAllUnmuted(open, clips))
            clips = sweep(QVXTrackClips::SweepMode::lanes);
        for (auto& clip : clips)
            clip.overlapMode = QVXAudioOverlapMode::laterReplace;
    }
    finish(std::move(clips));
}

std::vector<std::int64_t> identityOrigins(std::size_t count) {
    std::vector<std::int64_t> origins(count);
    std::iota(origins.begin(), origins.end(), std::int64_t{0});
    return origins;
}

std::vector<std::int64_t> layerTracks(Context& context, std::vector<QVXTrack>& tracks,
                                      bool trimOverlappingClips,
                                      bool createExtraTracksForOverlappingClips,
                                      const WarpContext& warp, LaneIdentities& laneIdentities) {
    const std::string_view target = context.target;
    const std::string& source = context.sourceKey;
    const TrackDataOverlapControls controls = TrackDataOverlapControls::available(source, target);

    const bool restore = controls.trim && !trimOverlappingClips;
    for (QVXTrack& track : tracks)
        track.clips = QVXTrackClips::restoreAuthoredWindows(std::move(track.clips), restore,
                                                            target == "rpp", warp);

    bool applies = controls.trim || controls.extra;
    if (source == "ptx" && isSteinberg(target))
        applies = false;
    if (source == "ptx" && target == "ptx")
        applies = applies && !trimOverlappingClips;
    if (!applies)
        return identityOrigins(tracks.size());

    TrackDataOptions switches;
    switches.setTrimOverlappingClips(trimOverlappingClips);
    switches.setCreateExtraTracksForOverlappingClips(createExtraTracksForOverlappingClips);
    const TrackDataOptions effective = switches.effective(source, target);
    const bool trim = effective.getTrimOverlappingClips();
    const bool extra = effective.getCreateExtraTracksForOverlappingClips();

    std::vector<QVXTrack> output;
    std::vector<std::int64_t> origins;
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const std::size_t before = output.size();
        layerTrack(context, std::move(tracks[index]), trim, extra, warp, output, laneIdentities);
        origins.insert(origins.end(), output.size() - before, static_cast<std::int64_t>(index));
    }
    tracks = std::move(output);
    return origins;
}

}  // namespace

std::vector<QVXTargetDiagnostic> resolveOverlapLayers(QVXSession& session,
                                                      std::string_view targetFormat,
                                                      bool trimOverlappingClips,
                                                      bool createExtraTracksForOverlappingClips,
                                                      const WarpContext& warp,
                                                      const TrackOriginSink& trackOriginSink) {
    Context context{
        targetFormat,
        TrackDataOptions::formatKey(session.sourceFormat, session.sourceContainer).value_or(""),
        QVXGeneratedTrackIDs(session.tracks),
        {}};
    LaneIdentities laneIdentities;
    const std::vector<std::int64_t> origins =
        layerTracks(context, session.tracks, trimOverlappingClips,
                    createExtraTracksForOverlappingClips, warp, laneIdentities);
    if (!laneIdentities.empty())
        for (QVXTrack& track : session.tracks)
            track.childTrackIDs =
                QVXTrackClips::expandChildTrackIDs(track.childTrackIDs, laneIdentities);
    if (trackOriginSink)
        trackOriginSink(origins);
    return std::move(context.diagnostics);
}

}  // namespace mavrelund
