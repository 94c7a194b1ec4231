#include "core/layering/QVXOverlapSweep.hpp"

#include "core/layering/QVXClipIndex.hpp"
#include "core/layering/QVXClipNeighbours.hpp"
#include "core/layering/QVXClipRelations.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/QVXTrack.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace mavrelund::QVXTrackClips {

namespace {

bool sameSpan(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.start == b.start && a.end == b.end;
}

bool encloses(const QVXNestedClip& outer, const QVXNestedClip& inner) {
    return outer.start <= inner.start && inner.end <= outer.end;
}

bool differingPriorities(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.playbackPriority && b.playbackPriority && *a.playbackPriority != *b.playbackPriority;
}

bool isCrossfade(const QVXFade& fade) {
    return fade.direction == "crossfade";
}

// Whether sounding clip `other` holds muted clip `top` on top of it and inside it.
bool holdsMutedTop(std::int64_t top, std::int64_t other, const std::vector<QVXNestedClip>& clips) {
    if (other == top || !inRange(other, clips))
        return false;
    const QVXNestedClip& below = at(clips, other);
    const QVXNestedClip& above = at(clips, top);
    return !below.muted && !splitChannelSiblings(below, above) && !crossfadeJoined(below, above) &&
           encloses(below, above) && layerOrder(top, other, clips);
}

// Whether sounding clip `other` covers sounding clip `covered` for the target.
bool coversSounding(std::int64_t covered, std::int64_t other,
                    const std::vector<QVXNestedClip>& clips, bool frontClipTarget) {
    if (other == covered || !inRange(other, clips))
        return false;
    const QVXNestedClip& under = at(clips, covered);
    const QVXNestedClip& over = at(clips, other);
    if (over.muted || !soundsTogether(under, over) || splitChannelSiblings(under, over) ||
        crossfadeJoined(under, over) || !encloses(over, under))
        return false;
    const bool equalSpans = sameSpan(under, over);
    if (equalSpans && other < covered)
        return false;
    if (!frontClipTarget)
        return true;
    // On a front-clip target a clip that starts inside the clip enclosing it stays on top.
    if (!equalSpans && differingPriorities(under, over))
        return *over.playbackPriority > *under.playbackPriority;
    return over.start == under.start && other > covered;
}

// Pro Tools plays the front clip of an overlap.
bool isFrontClipTarget(DAWFormat target) {
    return target == DAWFormat::ptx;
}

std::pair<std::size_t, std::size_t> clippedRange(std::int64_t first, std::int64_t last,
                                                 const std::vector<QVXNestedClip>& clips) {
    const auto count = static_cast<std::int64_t>(clips.size());
    const std::int64_t low = std::clamp<std::int64_t>(first, 0, count);
    const std::int64_t high = std::clamp<std::int64_t>(last, low, count);
    return {static_cast<std::size_t>(low), static_cast<std::size_t>(high)};
}

// ---------------------------------------------------------------------------------------
// The segment sweep.

// A stretch of timeline in which one clip is heard.
struct Piece {
    std::int64_t clip = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    // Position of this piece among the pieces of its clip.
    std::size_t ordinal = 0;
};

using IdentifierMemo = std::unordered_map<TextKey, std::map<std::int64_t, std::string>>;

// The identifier of piece `n` of the clips whose identifier is `base`: base + "/seg" + n,
// made unique against the taken identifiers with "#" and a counter, and the same text for
// every clip sharing the base.
std::string pieceEventID(const std::string& base, std::int64_t n, IdentifierMemo& memo,
                         std::unordered_set<TextKey>& taken) {
    auto& minted = memo[TextKey(base)];
    if (const auto found = minted.find(n); found != minted.end())
        return found->second;
    const std::string stem = base + "/seg" + std::to_string(n);
    std::string candidate = stem;
    TextKey key(candidate);
    // Each round tries a key not tried before and the taken set is finite, so this ends.
    for (std::uint64_t k = 1; taken.count(key) != 0; ++k) {
        candidate = stem + "#" + std::to_string(k);
        key = TextKey(candidate);
    }
    taken.insert(std::move(key));
    minted.emplace(n, candidate);
    return candidate;
}

[[noreturn]] void failGeometry(const char* path, const char* reason) {
    throw QVXError::invalidValue(path, reason);
}

class SoundingSweep {
  public:
    SoundingSweep(SweepMode mode, const std::vector<QVXNestedClip>& clips, const WarpContext& warp,
                  std::vector<QVXTargetDiagnostic>& diagnostics, const QVXTrack& track)
        : mode_(mode), clips_(clips), warp_(warp), diagnostics_(diagnostics), track_(track) {}

    std::vector<QVXNestedClip> run(std::set<std::int64_t>& usedIndices) {
        collectPieces();
        usedIndices.clear();
        for (std::size_t clip = 0; clip < piecesOf_.size(); ++clip)
            if (!piecesOf_[clip].empty())
                usedIndices.insert(static_cast<std::int64_t>(clip));
        if (pieces_.empty())
            return {};

        for (const auto& clip : clips_)
            if (clip.sourceEventID)
                taken_.insert(TextKey(*clip.sourceEventID));
        std::vector<QVXNestedClip> emitted;
        emitted.reserve(pieces_.size());
        for (const Piece& piece : pieces_)
            emitted.push_back(emitPiece(piece));
        return sortedByStart(std::move(emitted));
    }

  private:
    // Stable by start. Pieces are opened in timeline order, so the list is usually sorted
    // already; otherwise the clips move once, by a sorted permutation.
    static std::vector<QVXNestedClip> sortedByStart(std::vector<QVXNestedClip> clips) {
        const auto byStart = [](const QVXNestedClip& a, const QVXNestedClip& b) {
            return a.start < b.start;
        };
        if (std::is_sorted(clips.begin(), clips.end(), byStart))
            return clips;
        std::vector<std::size_t> order(clips.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return byStart(clips[a], clips[b]); });
        std::vector<QVXNestedClip> sorted;
        sorted.reserve(clips.size());
        for (const std::size_t index : order)
            sorted.push_back(std::move(clips[index]));
        return sorted;
    }

    // Walks the elementary segments between consecutive boundaries, keeping the clips that
    // cover the current segment ordered by index, and joins the heard segments of each clip
    // into pieces. Only clips with start < end ever cover a segment.
    void collectPieces() {
        const std::size_t count = clips_.size();
        piecesOf_.assign(count, {});
        std::vector<std::int64_t> boundaries;
        boundaries.reserve(count * 2);
        std::vector<std::int64_t> spanning;
        for (std::size_t i = 0; i < count; ++i) {
            boundaries.push_back(clips_[i].start);
            boundaries.push_back(clips_[i].end);
            if (clips_[i].start < clips_[i].end)
                spanning.push_back(static_cast<std::int64_t>(i));
        }
        std::sort(boundaries.begin(), boundaries.end());
        boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
        if (boundaries.size() < 2)
            return;

        std::vector<std::int64_t> byStart = spanning;
        std::stable_sort(byStart.begin(), byStart.end(), [&](std::int64_t a, std::int64_t b) {
            return at(clips_, a).start < at(clips_, b).start;
        });
        std::vector<std::int64_t> byEnd = std::move(spanning);
        std::stable_sort(byEnd.begin(), byEnd.end(), [&](std::int64_t a, std::int64_t b) {
            return at(clips_, a).end < at(clips_, b).end;
        });

        std::set<std::int64_t> covering;
        std::vector<std::int64_t> heard;
        std::size_t nextEntry = 0;
        std::size_t nextExit = 0;
        for (std::size_t b = 0; b + 1 < boundaries.size(); ++b) {
            const std::int64_t s = boundaries[b];
            const std::int64_t e = boundaries[b + 1];
            while (nextExit < byEnd.size() && at(clips_, byEnd[nextExit]).end <= s)
                covering.erase(byEnd[nextExit++]);
            while (nextEntry < byStart.size() && at(clips_, byStart[nextEntry]).start <= s)
                covering.insert(byStart[nextEntry++]);
            if (covering.empty())
                continue;

            // The layer order as a running maximum over the covering clips in index order.
            auto it = covering.begin();
            std::int64_t top = *it;
            for (++it; it != covering.end(); ++it)
                if (layerOrder(*it, top, clips_))
                    top = *it;

            heard.clear();
            const QVXNestedClip& topClip = at(clips_, top);
            for (const std::int64_t c : covering) {
                const QVXNestedClip& clip = at(clips_, c);
                if (c == top || splitChannelSiblings(clip, topClip) ||
                    crossfadeJoined(clip, topClip))
                    heard.push_back(c);
            }
            for (const std::int64_t q : heard)
                hear(q, s, e);
        }
    }

    // Pieces of one clip are disjoint and increasing, so only its newest piece can end at s.
    void hear(std::int64_t clip, std::int64_t s, std::int64_t e) {
        auto& own = piecesOf_[static_cast<std::size_t>(clip)];
        if (!own.empty() && pieces_[own.back()].end == s) {
            pieces_[own.back()].end = e;
            return;
        }
        own.push_back(pieces_.size());
        pieces_.push_back({clip, s, e, own.size() - 1});
    }

    QVXNestedClip emitPiece(const Piece& piece) {
        const QVXNestedClip& original = at(clips_, piece.clip);
        const auto& own = piecesOf_[static_cast<std::size_t>(piece.clip)];
        const std::int64_t cs = original.start;
        const std::int64_t ce = original.end;
        const std::int64_t ps = piece.start;
        std::int64_t pe = piece.end;
        if (mode_ == SweepMode::lanes) {
            pe = piece.ordinal + 1 < own.size() ? pieces_[own[piece.ordinal + 1]].start : ce;
            if (ps == cs && pe == ce)
                return original;
        }

        QVXNestedClip emitted = original;
        if (own.size() >= 2 && original.sourceEventID && !original.sourceEventID->empty()) {
            std::int64_t& counter = counters_[piece.clip];
            emitted.sourceEventID = pieceEventID(*original.sourceEventID, counter, memo_, taken_);
            ++counter;
        }
        try {
            cutToPiece(emitted, ps, pe);
        } catch (const Error& error) {
            // `emitted` is untouched by a failed cut: the whole clip under its new identifier.
            diagnostics_.push_back(QVXTargetDiagnostic{
                .id = "audio.overlap-source-window",
                .severity = QVXTargetDiagnostic::Severity::fatal,
                .category = "Overlapping clips",
                .message = error.what(),
                .track = track_.name,
                .clip = original.name,
                .notice = std::nullopt,
                .presentation = std::nullopt,
            });
            return emitted;
        }
        if (ps != cs)
            emitted.tickPosition.reset();
        keepPieceFades(emitted.fades, piece.clip, ps, pe);
        return emitted;
    }

    // Places `clip` on [ps, pe), through the clip geometry where its source clock is not a
    // plain one-to-one offset. Leaves `clip` unchanged when it throws.
    void cutToPiece(QVXNestedClip& clip, std::int64_t ps, std::int64_t pe) const {
        if (warp_ && clip.sourceTimeCurve && !clip.loop) {
            clip = retainingTimeline(clip, ps, pe, warp_);
            return;
        }
        if (!(clip.playRate == 1.0)) {
            QVXNestedClip cut = retainingTimeline(clip, ps, pe);
            cut.fades = std::move(clip.fades);
            clip = std::move(cut);
        } else {
            // Every check before the first change.
            const std::optional<std::int64_t> delta = checkedSub(ps, clip.start);
            if (!delta)
                failGeometry("clip.sourceWindow", "timeline overflow");
            const std::optional<std::int64_t> sourceIn = checkedAdd(clip.sourceIn, *delta);
            if (!sourceIn)
                failGeometry("clip.sourceIn", "source head overflow");
            const std::optional<std::int64_t> sync =
                clip.syncOffsetSamples ? checkedSub(*clip.syncOffsetSamples, *delta) : std::nullopt;
            if (clip.syncOffsetSamples && !sync)
                failGeometry("clip.syncOffset", "sync overflow");
            clip.start = ps;
            clip.end = pe;
            clip.sourceIn = *sourceIn;
            if (clip.syncOffsetSamples)
                clip.syncOffsetSamples = *sync;
            if (clip.exactSyncOffsetSamples)
                *clip.exactSyncOffsetSamples -= static_cast<double>(*delta);
        }
        clip.exactStartSamples.reset();
        clip.exactEndSamples.reset();
        clip.exactSourceInSamples.reset();
        clip.exactSourceDurationSamples.reset();
    }

    void keepPieceFades(std::vector<QVXFade>& fades, std::int64_t clip, std::int64_t ps,
                        std::int64_t pe) {
        const QVXNestedClip& original = at(clips_, clip);
        const bool holdsStart = ps == original.start;
        const bool holdsEnd = pe == original.end;
        std::size_t kept = 0;
        for (std::size_t index = 0; index < fades.size(); ++index) {
            QVXFade& fade = fades[index];
            bool keep = false;
            if (fade.direction == "fade_out") {
                keep = holdsEnd;
            } else if (isCrossfade(fade)) {
                const __int128 fadeStop = fadeEnd(fade);
                if (ps <= fade.start && fadeStop <= pe)
                    keep = true;
                else if (fade.crossfadeCurves && fade.start < pe && ps < fadeStop)
                    keep = straddlingCrossfadeKept(clip, fade, holdsStart, holdsEnd);
            } else {
                keep = holdsStart;
            }
            if (keep) {
                if (kept != index)
                    fades[kept] = std::move(fade);
                ++kept;
            }
        }
        fades.erase(fades.begin() + static_cast<std::ptrdiff_t>(kept), fades.end());
    }

    // A crossfade cut by a piece edge stays only on the piece that holds the end of the clip
    // at which the other side of the crossfade joins it.
    bool straddlingCrossfadeKept(std::int64_t clip, const QVXFade& fade, bool holdsStart,
                                 bool holdsEnd) {
        if (!holdsStart && !holdsEnd)
            return false;
        const QVXNestedClip& original = at(clips_, clip);
        const auto found = crossfadeOwners().find({fade.start, fade.duration});
        if (found == crossfadeOwners().end())
            return false;
        for (const std::int64_t other : found->second) {
            if (other == clip)
                continue;
            const QVXNestedClip& partner = at(clips_, other);
            const bool joinedEndHeld = original.start < partner.start ? holdsEnd : holdsStart;
            if (!joinedEndHeld || !crossfadeJoined(original, partner))
                continue;
            for (const auto& theirs : partner.fades)
                if (isCrossfade(theirs) && theirs.start == fade.start &&
                    theirs.duration == fade.duration && theirs.crossfadeCurves &&
                    *theirs.crossfadeCurves == *fade.crossfadeCurves)
                    return true;
        }
        return false;
    }

    // The clips carrying a crossfade with curves, by the crossfade's start and duration, in
    // ascending index order. Built on first use: straddling crossfades are rare.
    const std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::int64_t>>&
    crossfadeOwners() {
        if (!crossfadeOwners_) {
            crossfadeOwners_.emplace();
            for (std::size_t i = 0; i < clips_.size(); ++i)
                for (const auto& fade : clips_[i].fades) {
                    if (!isCrossfade(fade) || !fade.crossfadeCurves)
                        continue;
                    auto& owners = (*crossfadeOwners_)[{fade.start, fade.duration}];
                    if (owners.empty() || owners.back() != static_cast<std::int64_t>(i))
                        owners.push_back(static_cast<std::int64_t>(i));
                }
        }
        return *crossfadeOwners_;
    }

    SweepMode mode_;
    const std::vector<QVXNestedClip>& clips_;
    const WarpContext& warp_;
    std::vector<QVXTargetDiagnostic>& diagnostics_;
    const QVXTrack& track_;

    std::vector<Piece> pieces_;
    // For each clip, the positions of its pieces in `pieces_`, in the order they were opened.
    std::vector<std::vector<std::size_t>> piecesOf_;
    std::unordered_set<TextKey> taken_;
    IdentifierMemo memo_;
    std::unordered_map<std::int64_t, std::int64_t> counters_;
    std::optional<std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::int64_t>>>
        crossfadeOwners_;
};

}  // namespace

bool isMutedTop(std::int64_t index, const std::vector<QVXNestedClip>& clips) {
    if (!inRange(index, clips) || !at(clips, index).muted)
        return false;
    for (std::size_t other = 0; other < clips.size(); ++other)
        if (holdsMutedTop(index, static_cast<std::int64_t>(other), clips))
            return true;
    return false;
}

// A clip that encloses another always meets it on closed spans, so its neighbours hold
// every candidate.
bool isMutedTop(std::int64_t index, const std::vector<QVXNestedClip>& clips,
                const QVXClipNeighbours& neighbours) {
    if (!inRange(index, clips) || !at(clips, index).muted)
        return false;
    for (const std::int64_t other : neighbours.of(index))
        if (holdsMutedTop(index, other, clips))
            return true;
    return false;
}

bool isCoveredSounding(std::int64_t index, const std::vector<QVXNestedClip>& clips,
                       DAWFormat target) {
    if (!inRange(index, clips) || at(clips, index).muted)
        return false;
    const bool frontClip = isFrontClipTarget(target);
    for (std::size_t other = 0; other < clips.size(); ++other)
        if (coversSounding(index, static_cast<std::int64_t>(other), clips, frontClip))
            return true;
    return false;
}

bool isCoveredSounding(std::int64_t index, const std::vector<QVXNestedClip>& clips,
                       DAWFormat target, const QVXClipNeighbours& neighbours) {
    if (!inRange(index, clips) || at(clips, index).muted)
        return false;
    const bool frontClip = isFrontClipTarget(target);
    for (const std::int64_t other : neighbours.of(index))
        if (coversSounding(index, other, clips, frontClip))
            return true;
    return false;
}

std::vector<std::int64_t> mutedTopIndices(std::int64_t first, std::int64_t last,
                                          const std::vector<QVXNestedClip>& clips) {
    const auto [low, high] = clippedRange(first, last, clips);
    std::vector<std::int64_t> found;
    const bool anyMuted = std::any_of(clips.begin() + static_cast<std::ptrdiff_t>(low),
                                      clips.begin() + static_cast<std::ptrdiff_t>(high),
                                      [](const QVXNestedClip& clip) { return clip.muted; });
    if (!anyMuted)
        return found;
    const QVXClipNeighbours neighbours(clips);
    for (std::size_t i = low; i < high; ++i)
        if (isMutedTop(static_cast<std::int64_t>(i), clips, neighbours))
            found.push_back(static_cast<std::int64_t>(i));
    return found;
}

std::vector<std::int64_t> coveredSoundingIndices(std::int64_t first, std::int64_t last,
                                                 const std::vector<QVXNestedClip>& clips,
                                                 DAWFormat target) {
    const auto [low, high] = clippedRange(first, last, clips);
    std::vector<std::int64_t> found;
    if (low == high)
        return found;
    const QVXClipNeighbours neighbours(clips);
    for (std::size_t i = low; i < high; ++i)
        if (isCoveredSounding(static_cast<std::int64_t>(i), clips, target, neighbours))
            found.push_back(static_cast<std::int64_t>(i));
    return found;
}

std::vector<QVXNestedClip> sweepSoundingPieces(
    SweepMode mode, const std::vector<QVXNestedClip>& clips, std::set<std::int64_t>& usedIndices,
    const WarpContext& warp, std::vector<QVXTargetDiagnostic>& diagnostics, const QVXTrack& track) {
    SoundingSweep sweep(mode, clips, warp, diagnostics, track);
    return sweep.run(usedIndices);
}

}  // namespace mavrelund::QVXTrackClips
