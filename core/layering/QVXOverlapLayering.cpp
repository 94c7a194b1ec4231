#include "core/layering/QVXOverlapLayering.hpp"

#include "core/alternatives/QVXGeneratedTrackIDs.hpp"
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
#include "core/model/QVXSession.hpp"
#include "core/model/QVXSessionFormat.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/TrackDataOptions.hpp"

#include <algorithm>
#include <cstdio>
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
    DAWFormat target;
    // None when the session's source format is unknown.
    std::optional<DAWFormat> source;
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

// What every track of one pass shares: the pass context, the effective switches, the warp
// context that clip cutting uses, and where the tracks made and the lane identities minted go.
struct PassState {
    Context& context;
    bool trim = false;
    bool extra = false;
    const WarpContext& warp;
    std::vector<QVXTrack>& output;
    LaneIdentities& laneIdentities;
};

// What the layering needs to know of the source format.
struct SourceFacts {
    bool steinberg = false;
    bool proTools = false;

    bool steinbergOrProTools() const { return steinberg || proTools; }
};

// One track being layered. `shell` is the track without its clips: lane tracks and one-track
// passes copy it, and every way out either gives it its clips back (`emit`) or replaces it
// with what one-track passes make of it.
struct LayeredTrack {
    QVXTrack shell;
    std::vector<QVXNestedClip> clips;
    QVXClipNeighbours neighbours;
    // The overlapping pairs of `clips` (see `overlapPairs`).
    std::vector<IndexPair> pairs;
};

// Only audio tracks of two clips or more are layered.
bool hasClipsToLayer(const QVXTrack& track) {
    return track.kind == QVXTrackKind::Case::audio && track.clips.size() >= 2;
}

// Takes the clips out of `track` and finds their overlapping pairs.
LayeredTrack takeClips(QVXTrack track, bool sameLaneOnly) {
    std::vector<QVXNestedClip> clips = std::move(track.clips);
    track.clips.clear();
    QVXClipNeighbours neighbours(clips);
    std::vector<IndexPair> pairs = overlapPairs(clips, neighbours, sameLaneOnly);
    return {std::move(track), std::move(clips), std::move(neighbours), std::move(pairs)};
}

// Gives the track its clips back and appends it to the output.
void emit(PassState& pass, QVXTrack shell, std::vector<QVXNestedClip> clips) {
    shell.clips = std::move(clips);
    pass.output.push_back(std::move(shell));
}

// Appends the track with its clips as they are now.
void emitTrack(PassState& pass, LayeredTrack& layered) {
    emit(pass, std::move(layered.shell), std::move(layered.clips));
}

// Clips overlap, and every clip says how it meets the clips under it.
bool hasOverlapsWithModes(const LayeredTrack& layered) {
    return !layered.pairs.empty() &&
           std::none_of(layered.clips.begin(), layered.clips.end(),
                        [](const QVXNestedClip& clip) { return !clip.overlapMode; });
}

// The clips for REAPER: both clips of every overlapping pair replace the clips under them, and
// a clip covered by another, without a linked crossfade to carry it, is silenced.
std::vector<QVXNestedClip> replacingForReaper(std::vector<QVXNestedClip> clips,
                                              const std::vector<IndexPair>& pairs,
                                              const QVXClipNeighbours& neighbours) {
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
    return clips;
}

// The indices of the muted clips that lie on top of, and inside, a sounding clip.
std::vector<std::int64_t> mutedTopIndices(const LayeredTrack& layered) {
    std::vector<std::int64_t> mutedTops;
    for (std::int64_t i = 0; i < count(layered.clips); ++i)
        if (QVXTrackClips::isMutedTop(i, layered.clips, layered.neighbours))
            mutedTops.push_back(i);
    return mutedTops;
}

// The indices of the sounding clips entirely under another clip.
std::vector<std::int64_t> coveredSoundingIndices(const LayeredTrack& layered, DAWFormat target) {
    std::vector<std::int64_t> covered;
    for (std::int64_t i = 0; i < count(layered.clips); ++i)
        if (QVXTrackClips::isCoveredSounding(i, layered.clips, target, layered.neighbours))
            covered.push_back(i);
    return covered;
}

// Clips `indices` of `clips`, in that order, each on the first lane that none of its clips
// overlaps, or on a new lane.
std::vector<std::vector<QVXNestedClip>> firstFitLanes(const std::vector<QVXNestedClip>& clips,
                                                      const std::vector<std::int64_t>& indices) {
    std::vector<std::vector<QVXNestedClip>> lanes;
    for (const std::int64_t i : indices) {
        auto free = std::find_if(lanes.begin(), lanes.end(), [&](const auto& lane) {
            return QVXTrackClips::overlapsNone(lane, clips, i);
        });
        if (free == lanes.end())
            lanes.push_back({at(clips, i)});
        else
            free->push_back(at(clips, i));
    }
    return lanes;
}

// The track without its muted tops goes through a pass of its own. With extra tracks the
// muted tops follow on lane tracks, numbered after the tracks that pass made; without, each
// is reported and left out.
void layerMutedTopsApart(PassState& pass, const LayeredTrack& layered,
                         std::vector<std::int64_t> mutedTops) {
    QVXTrack below = layered.shell;
    below.clips = withoutIndices(layered.clips, mutedTops);
    const std::size_t made = layerAlone(pass.context, std::move(below), pass.trim, pass.extra, {},
                                        pass.output, pass.laneIdentities);
    if (!pass.extra) {
        for (const std::int64_t i : mutedTops)
            pass.context.diagnostics.push_back(
                mutedTopNotWritten(layered.shell, at(layered.clips, i)));
        return;
    }
    std::stable_sort(mutedTops.begin(), mutedTops.end(), [&](std::int64_t a, std::int64_t b) {
        return at(layered.clips, a).start < at(layered.clips, b).start;
    });
    std::vector<std::vector<QVXNestedClip>> lanes = firstFitLanes(layered.clips, mutedTops);
    for (std::size_t k = 0; k < lanes.size(); ++k)
        pass.output.push_back(
            laneTrack(pass.context, layered.shell, static_cast<std::int64_t>(made + 1 + k),
                      "overlap-muted-top", k, std::move(lanes[k]), pass.laneIdentities));
}

// Cuts the overlaps of clips that sound together down to the pieces on top and reports how
// many were cut; a track whose overlaps all share a crossfade keeps its clips.
void emitTrimmed(PassState& pass, LayeredTrack& layered) {
    const std::vector<IndexPair> open =
        QVXTrackClips::pairsWithoutSharedCrossfade(layered.pairs, layered.clips);
    if (open.empty())
        return emitTrack(pass, layered);
    const std::size_t trimmed = QVXTrackClips::simultaneousUnmutedPairs(open, layered.clips).size();
    std::set<std::int64_t> used;
    std::vector<QVXNestedClip> pieces =
        QVXTrackClips::sweepSoundingPieces(QVXTrackClips::SweepMode::trim, layered.clips, used,
                                           pass.warp, pass.context.diagnostics, layered.shell);
    if (trimmed > 0)
        pass.context.diagnostics.push_back(overlapsTrimmed(layered.shell, trimmed));
    emit(pass, std::move(layered.shell), std::move(pieces));
}

// Appends the track with the clips of lane 0, then one lane track per further lane.
void emitWithLaneTracks(PassState& pass, LayeredTrack& layered, QVXTrackClips::LaneSet& lanes) {
    std::vector<QVXTrack> laneTracks;
    for (std::size_t k = 2; k <= lanes.size(); ++k)
        laneTracks.push_back(laneTrack(pass.context, layered.shell, static_cast<std::int64_t>(k),
                                       "overlap-lane", k - 1, lanes.take(k - 1),
                                       pass.laneIdentities));
    emit(pass, std::move(layered.shell), lanes.take(0));
    for (QVXTrack& lane : laneTracks)
        pass.output.push_back(std::move(lane));
}

// ---- Per target ------------------------------------------------------------------------------

// REAPER from Cubase/Nuendo or Pro Tools: overlapping clips in one lane replace one another
// and covered clips are silenced.
void layerForReaper(PassState& pass, QVXTrack track) {
    if (!hasClipsToLayer(track))
        return pass.output.push_back(std::move(track));
    LayeredTrack layered = takeClips(std::move(track), true);
    if (!layered.pairs.empty())
        layered.clips =
            replacingForReaper(std::move(layered.clips), layered.pairs, layered.neighbours);
    emitTrack(pass, layered);
}

// Pro Tools with extra tracks. Clips that replace one another are seeded onto lane 0 from
// the row plan or the heard pieces, the rest go muted onto lane tracks of their own; clips
// that mix keep their track, reported when two of them sounded together.
void spreadOverProToolsLanes(PassState& pass, LayeredTrack& layered, bool steinbergPlain) {
    const auto& clips = layered.clips;
    if (!QVXTrackClips::allLaterReplace(clips)) {
        if (QVXTrackClips::hasSimultaneousPairWithoutCrossfade(layered.pairs, clips))
            pass.context.diagnostics.push_back(lanesRetainMaterial(layered.shell));
        return emitTrack(pass, layered);
    }
    const std::vector<IndexPair> open =
        QVXTrackClips::pairsWithoutSharedCrossfade(layered.pairs, clips);
    std::set<std::int64_t> used;
    std::optional<std::vector<QVXNestedClip>> seed;
    if (steinbergPlain || (!open.empty() && QVXTrackClips::pairsAllUnmuted(open, clips))) {
        seed =
            QVXTrackClips::planPTXRows(pass.context.target, open, pass.context.source, clips, used);
        if (!seed)
            seed = QVXTrackClips::sweepSoundingPieces(QVXTrackClips::SweepMode::lanes, clips, used,
                                                      pass.warp, pass.context.diagnostics,
                                                      layered.shell);
    }

    LaneSet lanes(seed ? std::move(*seed) : std::vector<QVXNestedClip>{});
    for (const std::int64_t i : QVXTrackClips::clipIndicesByStart(0, count(clips), clips)) {
        const QVXNestedClip& clip = at(clips, i);
        if (seed && used.count(i) > 0)
            continue;
        if (!seed && !QVXTrackClips::isWindowCoveredFromAbove(0, count(clips), clips, i, clip,
                                                              layered.neighbours)) {
            lanes.appendTo(0, clip);
            continue;
        }
        QVXNestedClip silent = clip;
        silent.muted = true;
        lanes.place(std::move(silent), 1, true);
    }
    emitWithLaneTracks(pass, layered, lanes);
}

// Pro Tools with neither switch: the clip on top plays, from the row plan or the heard
// pieces, and every clip replaces the clips under it.
void playFrontClipsOnProTools(PassState& pass, LayeredTrack& layered) {
    auto& clips = layered.clips;
    if (QVXTrackClips::hasSimultaneousPairWithoutCrossfade(layered.pairs, clips))
        pass.context.diagnostics.push_back(frontClipPlayback(layered.shell, pass.context.target));
    const std::vector<IndexPair> open =
        QVXTrackClips::pairsWithoutSharedCrossfade(layered.pairs, clips);
    std::set<std::int64_t> used;
    if (auto planned =
            QVXTrackClips::planPTXRows(pass.context.target, open, pass.context.source, clips, used))
        clips = std::move(*planned);
    else if (!open.empty() && QVXTrackClips::pairsAllUnmuted(open, clips))
        clips =
            QVXTrackClips::sweepSoundingPieces(QVXTrackClips::SweepMode::lanes, clips, used,
                                               pass.warp, pass.context.diagnostics, layered.shell);
    for (auto& clip : clips)
        clip.overlapMode = QVXAudioOverlapMode::laterReplace;
    emitTrack(pass, layered);
}

// Pro Tools: muted clips over sounding ones from other sources are set apart first; with
// neither switch covered clips are removed, then the track is trimmed, spread over lane
// tracks or played front clip first.
void layerForProTools(PassState& pass, QVXTrack track, SourceFacts source) {
    const bool steinbergPlain =
        !pass.trim && source.steinberg && QVXTrackClips::hasPlainClipLayout(track);
    const bool ptxPlain = source.proTools && !pass.trim && plainProToolsLayout(track);
    if (!hasClipsToLayer(track) ||
        (!steinbergPlain && !ptxPlain && !clipsFreeOfAlternatives(track)))
        return pass.output.push_back(std::move(track));
    LayeredTrack layered = takeClips(std::move(track), false);
    if (!hasOverlapsWithModes(layered))
        return emitTrack(pass, layered);

    if (!source.steinbergOrProTools()) {
        std::vector<std::int64_t> mutedTops = mutedTopIndices(layered);
        if (!mutedTops.empty())
            return layerMutedTopsApart(pass, layered, std::move(mutedTops));
    }
    if (!pass.trim && !pass.extra) {
        const std::vector<std::int64_t> covered =
            coveredSoundingIndices(layered, pass.context.target);
        for (const std::int64_t i : covered)
            pass.context.diagnostics.push_back(coveredClipHandled(
                layered.shell, at(layered.clips, i), pass.context.target, false));
        if (!covered.empty()) {
            QVXTrack rest = layered.shell;
            rest.clips = withoutIndices(layered.clips, covered);
            layerAlone(pass.context, std::move(rest), false, false, pass.warp, pass.output,
                       pass.laneIdentities);
            return;
        }
    }

    if (pass.trim)
        return emitTrimmed(pass, layered);
    if (pass.extra)
        return spreadOverProToolsLanes(pass, layered, steinbergPlain);
    playFrontClipsOnProTools(pass, layered);
}

// Cubase/Nuendo with extra tracks: when not every clip replaces the clips under it, the
// clips are spread over lanes on which none conflicts, reported when that takes more than one.
void spreadOverSteinbergLanes(PassState& pass, LayeredTrack& layered) {
    const auto& clips = layered.clips;
    if (QVXTrackClips::allLaterReplace(clips))
        return emitTrack(pass, layered);
    LaneSet lanes;
    for (const std::int64_t i : QVXTrackClips::clipIndicesByStart(0, count(clips), clips))
        lanes.place(at(clips, i), 0, false);
    if (lanes.size() > 1)
        pass.context.diagnostics.push_back(lanesRetainMaterial(layered.shell));
    emitWithLaneTracks(pass, layered, lanes);
}

// Cubase/Nuendo: with neither switch covered clips stay silenced under the clips on top and
// the track plays front clip first; else it is trimmed or spread over lane tracks.
void layerForSteinberg(PassState& pass, QVXTrack track) {
    if (!hasClipsToLayer(track) || !clipsFreeOfAlternatives(track))
        return pass.output.push_back(std::move(track));
    LayeredTrack layered = takeClips(std::move(track), false);
    if (!hasOverlapsWithModes(layered))
        return emitTrack(pass, layered);

    if (pass.trim)
        return emitTrimmed(pass, layered);
    if (pass.extra)
        return spreadOverSteinbergLanes(pass, layered);
    for (const std::int64_t i : coveredSoundingIndices(layered, pass.context.target)) {
        layered.clips[static_cast<std::size_t>(i)].silencedByOverlap = true;
        pass.context.diagnostics.push_back(
            coveredClipHandled(layered.shell, at(layered.clips, i), pass.context.target, true));
    }
    if (QVXTrackClips::hasSimultaneousPairWithoutCrossfade(layered.pairs, layered.clips))
        pass.context.diagnostics.push_back(frontClipPlayback(layered.shell, pass.context.target));
    emitTrack(pass, layered);
}

// Appends what `track` becomes to the output. The one place that tells the formats apart:
// each target has a path of its own. REAPER from a REAPER or unknown source keeps the track as
// it is.
void layerTrack(PassState& pass, QVXTrack track) {
    const std::optional<DAWFormat>& sourceFormat = pass.context.source;
    const SourceFacts source{sourceFormat && isSteinberg(*sourceFormat),
                             sourceFormat == DAWFormat::ptx};
    switch (pass.context.target) {
        case DAWFormat::rpp:
            if (source.steinbergOrProTools())
                return layerForReaper(pass, std::move(track));
            return pass.output.push_back(std::move(track));
        case DAWFormat::ptx:
            return layerForProTools(pass, std::move(track), source);
        case DAWFormat::cpr:
        case DAWFormat::npr:
            return layerForSteinberg(pass, std::move(track));
    }
    pass.output.push_back(std::move(track));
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
    const DAWFormat target = context.target;
    const std::optional<DAWFormat>& source = context.source;
    const TrackDataOverlapControls controls = TrackDataOverlapControls::available(source, target);

    const bool restore = controls.trim && !trimOverlappingClips;
    for (QVXTrack& track : tracks)
        track.clips = QVXTrackClips::restoreAuthoredWindows(std::move(track.clips), restore,
                                                            target == DAWFormat::rpp, warp);

    bool applies = controls.trim || controls.extra;
    if (source == DAWFormat::ptx && isSteinberg(target))
        applies = false;
    if (source == DAWFormat::ptx && target == DAWFormat::ptx)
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
    PassState pass{context, trim, extra, warp, output, laneIdentities};
    std::vector<std::int64_t> origins;
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const std::size_t before = output.size();
        layerTrack(pass, std::move(tracks[index]));
        origins.insert(origins.end(), output.size() - before, static_cast<std::int64_t>(index));
    }
    tracks = std::move(output);
    return origins;
}

}  // namespace

std::vector<QVXTargetDiagnostic> resolveOverlapLayers(QVXSession& session, DAWFormat targetFormat,
                                                      bool trimOverlappingClips,
                                                      bool createExtraTracksForOverlappingClips,
                                                      const WarpContext& warp,
                                                      const TrackOriginSink& trackOriginSink) {
    Context context{targetFormat, sessionFormat(session), QVXGeneratedTrackIDs(session.tracks), {}};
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
