#include "core/layering/QVXOverlapSweep.hpp"

#include "core/layering/QVXClipNeighbours.hpp"
#include "core/layering/QVXClipRelations.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/QVXTrack.hpp"

#include "core/layering/tests/LayeringTestClips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace mavrelund {
namespace {

using testing::muted;
using testing::onChannelLane;
using testing::span;
using testing::withMode;
using testing::withPriority;

using QVXTrackClips::SweepMode;
using Mode = QVXAudioOverlapMode;
using Indices = std::vector<std::int64_t>;
using Span = std::pair<std::int64_t, std::int64_t>;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

QVXNestedClip named(std::int64_t start, std::int64_t end, const char* name,
                    std::optional<std::string> event = std::nullopt) {
    QVXNestedClip clip = span(start, end);
    clip.name = name;
    clip.sourceEventID = std::move(event);
    return clip;
}

QVXCrossfadeCurves curves(const char* linkMode, double shape = 0.5) {
    QVXCrossfadeCurves result;
    result.linkMode = linkMode;
    result.outgoing.shape = shape;
    result.incoming.shape = -shape;
    return result;
}

QVXFade fade(const char* direction, std::int64_t start, std::int64_t duration,
             std::optional<QVXCrossfadeCurves> crossfadeCurves = std::nullopt) {
    QVXFade result;
    result.direction = direction;
    result.start = start;
    result.duration = duration;
    result.crossfadeCurves = std::move(crossfadeCurves);
    return result;
}

QVXNestedClip withFade(QVXNestedClip clip, QVXFade added) {
    clip.fades.push_back(std::move(added));
    return clip;
}

QVXTrack trackNamed(const char* name) {
    QVXTrack track;
    track.name = name;
    return track;
}

std::string describe(const QVXNestedClip& clip) {
    std::ostringstream out;
    out << "[" << clip.start << ", " << clip.end << ") in=" << clip.sourceIn;
    if (clip.name)
        out << " name=" << *clip.name;
    if (clip.sourceEventID)
        out << " id=\"" << *clip.sourceEventID << "\"";
    if (clip.exactStartSamples)
        out << " xs=" << *clip.exactStartSamples;
    if (clip.exactEndSamples)
        out << " xe=" << *clip.exactEndSamples;
    if (clip.exactSourceInSamples)
        out << " xin=" << *clip.exactSourceInSamples;
    if (clip.exactSourceDurationSamples)
        out << " xdur=" << *clip.exactSourceDurationSamples;
    if (clip.syncOffsetSamples)
        out << " sync=" << *clip.syncOffsetSamples;
    if (clip.tickPosition)
        out << " tick=" << *clip.tickPosition;
    out << " rate=" << clip.playRate << " fades={";
    for (const auto& f : clip.fades)
        out << f.direction << "@" << f.start << "+" << f.duration << (f.crossfadeCurves ? "c" : "")
            << " ";
    out << "}";
    return out.str();
}

std::string describe(const std::vector<QVXNestedClip>& clips) {
    std::string text;
    for (const auto& clip : clips)
        text += describe(clip) + "\n";
    return text;
}

std::vector<Span> spans(const std::vector<QVXNestedClip>& clips) {
    std::vector<Span> result;
    for (const auto& clip : clips)
        result.emplace_back(clip.start, clip.end);
    return result;
}

std::vector<std::optional<std::string>> eventIDs(const std::vector<QVXNestedClip>& clips) {
    std::vector<std::optional<std::string>> result;
    for (const auto& clip : clips)
        result.push_back(clip.sourceEventID);
    return result;
}

std::vector<std::string> fadeDirections(const QVXNestedClip& clip) {
    std::vector<std::string> result;
    for (const auto& f : clip.fades)
        result.push_back(f.direction);
    return result;
}

struct SweepRun {
    std::vector<QVXNestedClip> clips;
    std::set<std::int64_t> used;
    std::vector<QVXTargetDiagnostic> diagnostics;
};

SweepRun sweep(SweepMode mode, const std::vector<QVXNestedClip>& clips,
               const WarpContext& warp = {}, const char* trackName = "Track") {
    SweepRun run;
    run.used = {99};  // replaced, never merged
    run.clips = QVXTrackClips::sweepSoundingPieces(mode, clips, run.used, warp, run.diagnostics,
                                                   trackNamed(trackName));
    return run;
}

// ---------------------------------------------------------------------------------------
// A direct transcription of the rules, walking every clip wherever the rules say "some
// clip" or "the covering clips", against which the indexed implementation is compared.

bool refSameSpan(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.start == b.start && a.end == b.end;
}

bool refPrioritiesDiffer(const QVXNestedClip& a, const QVXNestedClip& b) {
    return a.playbackPriority && b.playbackPriority && *a.playbackPriority != *b.playbackPriority;
}

bool refMutedTop(std::size_t a, const std::vector<QVXNestedClip>& clips) {
    const QVXNestedClip& top = clips[a];
    if (!top.muted)
        return false;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (i == a)
            continue;
        const QVXNestedClip& other = clips[i];
        if (other.muted || QVXTrackClips::splitChannelSiblings(other, top) ||
            QVXTrackClips::crossfadeJoined(other, top))
            continue;
        if (!(other.start <= top.start && top.end <= other.end))
            continue;
        const bool above = !refSameSpan(top, other) && refPrioritiesDiffer(top, other)
                               ? *top.playbackPriority > *other.playbackPriority
                               : other.start < top.start || (other.start == top.start && a > i);
        if (above)
            return true;
    }
    return false;
}

bool refCoveredSounding(std::size_t b, const std::vector<QVXNestedClip>& clips, DAWFormat target) {
    const QVXNestedClip& under = clips[b];
    if (under.muted)
        return false;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (i == b)
            continue;
        const QVXNestedClip& over = clips[i];
        if (over.muted || !QVXTrackClips::soundsTogether(under, over))
            continue;
        if (QVXTrackClips::splitChannelSiblings(under, over) ||
            QVXTrackClips::crossfadeJoined(under, over))
            continue;
        if (!(over.start <= under.start && under.end <= over.end))
            continue;
        if (refSameSpan(under, over) && i < b)
            continue;
        if (target == DAWFormat::ptx) {
            const bool below = !refSameSpan(under, over) && refPrioritiesDiffer(under, over)
                                   ? *over.playbackPriority > *under.playbackPriority
                                   : over.start == under.start && i > b;
            if (!below)
                continue;
        }
        return true;
    }
    return false;
}

struct RefPiece {
    std::size_t clip;
    std::int64_t start;
    std::int64_t end;
};

class ReferenceSweep {
  public:
    ReferenceSweep(SweepMode mode, const std::vector<QVXNestedClip>& clips, const WarpContext& warp,
                   const QVXTrack& track)
        : mode_(mode), clips_(clips), warp_(warp), track_(track) {}

    std::vector<QVXNestedClip> run(std::set<std::int64_t>& used,
                                   std::vector<QVXTargetDiagnostic>& diagnostics) {
        std::set<std::int64_t> boundarySet;
        for (const auto& clip : clips_) {
            boundarySet.insert(clip.start);
            boundarySet.insert(clip.end);
        }
        const std::vector<std::int64_t> boundaries(boundarySet.begin(), boundarySet.end());
        used.clear();
        if (boundaries.size() < 2)
            return {};
        for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
            const std::int64_t s = boundaries[k];
            const std::int64_t e = boundaries[k + 1];
            std::vector<std::size_t> covering;
            for (std::size_t i = 0; i < clips_.size(); ++i)
                if (clips_[i].start <= s && clips_[i].end >= e)
                    covering.push_back(i);
            if (covering.empty())
                continue;
            std::size_t top = covering[0];
            for (std::size_t n = 1; n < covering.size(); ++n) {
                const QVXNestedClip& c = clips_[covering[n]];
                const QVXNestedClip& t = clips_[top];
                if (refSameSpan(c, t))
                    top = covering[n];
                else if (refPrioritiesDiffer(c, t)) {
                    if (*c.playbackPriority > *t.playbackPriority)
                        top = covering[n];
                } else if (c.start != t.start) {
                    if (c.start > t.start)
                        top = covering[n];
                } else {
                    top = covering[n];
                }
            }
            for (const std::size_t q : covering) {
                const bool heard = q == top ||
                                   QVXTrackClips::splitChannelSiblings(clips_[q], clips_[top]) ||
                                   QVXTrackClips::crossfadeJoined(clips_[q], clips_[top]);
                if (!heard)
                    continue;
                bool joined = false;
                for (std::size_t p = pieces_.size(); p-- > 0;)
                    if (pieces_[p].clip == q && pieces_[p].end == s) {
                        pieces_[p].end = e;
                        joined = true;
                        break;
                    }
                if (!joined)
                    pieces_.push_back({q, s, e});
            }
        }
        for (const auto& piece : pieces_) {
            ++counts_[piece.clip];
            used.insert(static_cast<std::int64_t>(piece.clip));
        }
        for (const auto& clip : clips_)
            if (clip.sourceEventID)
                taken_.insert(*clip.sourceEventID);
        std::vector<QVXNestedClip> emitted;
        for (const auto& piece : pieces_)
            emitted.push_back(emit(piece, diagnostics));
        std::stable_sort(
            emitted.begin(), emitted.end(),
            [](const QVXNestedClip& a, const QVXNestedClip& b) { return a.start < b.start; });
        return emitted;
    }

  private:
    std::string pieceID(const std::string& base, std::int64_t n) {
        auto& minted = memo_[base];
        if (minted.count(n))
            return minted[n];
        std::string candidate = base + "/seg" + std::to_string(n);
        for (int k = 1; taken_.count(candidate); ++k)
            candidate = base + "/seg" + std::to_string(n) + "#" + std::to_string(k);
        taken_.insert(candidate);
        minted[n] = candidate;
        return candidate;
    }

    QVXNestedClip emit(const RefPiece& piece, std::vector<QVXTargetDiagnostic>& diagnostics) {
        const QVXNestedClip& c = clips_[piece.clip];
        const std::int64_t cs = c.start;
        const std::int64_t ce = c.end;
        const std::int64_t ps = piece.start;
        std::int64_t pe = piece.end;
        if (mode_ == SweepMode::lanes) {
            pe = ce;
            for (const auto& other : pieces_)
                if (other.clip == piece.clip && other.start > ps)
                    pe = std::min(pe, other.start);
            if (ps == cs && pe == ce)
                return c;
        }
        QVXNestedClip out = c;
        if (counts_[piece.clip] >= 2 && c.sourceEventID && !c.sourceEventID->empty()) {
            const std::int64_t n = counters_[piece.clip]++;
            out.sourceEventID = pieceID(*c.sourceEventID, n);
        }
        const __int128 wideDelta = static_cast<__int128>(ps) - cs;
        QVXNestedClip result;
        try {
            if (warp_ && c.sourceTimeCurve && !c.loop) {
                result = retainingTimeline(out, ps, pe, warp_);
            } else if (!(c.playRate == 1.0)) {
                result = retainingTimeline(out, ps, pe);
                result.fades = c.fades;
                result.exactStartSamples.reset();
                result.exactEndSamples.reset();
                result.exactSourceInSamples.reset();
                result.exactSourceDurationSamples.reset();
            } else {
                if (wideDelta > kMax)
                    throw QVXError::invalidValue("clip.sourceWindow", "timeline overflow");
                const auto delta = static_cast<std::int64_t>(wideDelta);
                result = out;
                result.start = ps;
                result.end = pe;
                const __int128 sourceIn = static_cast<__int128>(c.sourceIn) + delta;
                if (sourceIn > kMax)
                    throw QVXError::invalidValue("clip.sourceIn", "source head overflow");
                result.sourceIn = static_cast<std::int64_t>(sourceIn);
                if (c.syncOffsetSamples) {
                    const __int128 sync = static_cast<__int128>(*c.syncOffsetSamples) - delta;
                    if (sync < kMin)
                        throw QVXError::invalidValue("clip.syncOffset", "sync overflow");
                    result.syncOffsetSamples = static_cast<std::int64_t>(sync);
                }
                if (c.exactSyncOffsetSamples)
                    result.exactSyncOffsetSamples =
                        *c.exactSyncOffsetSamples - static_cast<double>(delta);
                result.exactStartSamples.reset();
                result.exactEndSamples.reset();
                result.exactSourceInSamples.reset();
                result.exactSourceDurationSamples.reset();
            }
        } catch (const QVXError& error) {
            QVXTargetDiagnostic diagnostic;
            diagnostic.id = "audio.overlap-source-window";
            diagnostic.severity = QVXTargetDiagnostic::Severity::fatal;
            diagnostic.category = "Overlapping clips";
            diagnostic.message = error.what();
            diagnostic.track = track_.name;
            diagnostic.clip = c.name;
            diagnostics.push_back(diagnostic);
            return out;
        }
        if (wideDelta != 0)
            result.tickPosition.reset();
        std::vector<QVXFade> kept;
        for (const auto& f : result.fades) {
            bool keep = false;
            if (f.direction == "fade_out") {
                keep = pe == ce;
            } else if (f.direction == "crossfade") {
                const __int128 fe = static_cast<__int128>(f.start) + f.duration;
                if (ps <= f.start && fe <= pe) {
                    keep = true;
                } else if (f.crossfadeCurves && f.start < pe && ps < fe) {
                    for (std::size_t d = 0; d < clips_.size() && !keep; ++d) {
                        if (d == piece.clip)
                            continue;
                        const QVXNestedClip& other = clips_[d];
                        if (!QVXTrackClips::crossfadeJoined(c, other))
                            continue;
                        bool matching = false;
                        for (const auto& g : other.fades)
                            matching |= g.direction == "crossfade" && g.start == f.start &&
                                        g.duration == f.duration && g.crossfadeCurves &&
                                        *g.crossfadeCurves == *f.crossfadeCurves;
                        const bool joinedEnd = c.start < other.start ? pe == ce : ps == cs;
                        keep = matching && joinedEnd;
                    }
                }
            } else {
                keep = ps == cs;
            }
            if (keep)
                kept.push_back(f);
        }
        result.fades = kept;
        return result;
    }

    SweepMode mode_;
    const std::vector<QVXNestedClip>& clips_;
    const WarpContext& warp_;
    const QVXTrack& track_;
    std::vector<RefPiece> pieces_;
    std::map<std::size_t, std::int64_t> counts_;
    std::set<std::string> taken_;
    std::map<std::string, std::map<std::int64_t, std::string>> memo_;
    std::map<std::size_t, std::int64_t> counters_;
};

// Random small tracks: short windows on a narrow timeline, so that touching, enclosing,
// equal and empty windows are common.
class TrackGenerator {
  public:
    explicit TrackGenerator(std::uint32_t seed) : random_(seed) {}

    std::vector<QVXNestedClip> track() {
        const int count = pick(1, 8);
        std::vector<QVXNestedClip> clips;
        const char* events[] = {"E", "F", "", "E/seg0", "E/seg1#1"};
        for (int i = 0; i < count; ++i) {
            QVXNestedClip clip;
            clip.name = "clip" + std::to_string(i);
            clip.start = pick(0, 20);
            const int length = pick(0, 9) == 0 ? pick(-3, 0) : pick(1, 14);
            clip.end = clip.start + length;
            clip.sourceIn = pick(0, 50);
            clip.muted = pick(0, 4) == 0;
            if (pick(0, 2) == 0)
                clip.playbackPriority = pick(0, 2);
            if (pick(0, 3) != 0)
                clip.sourceEventID = events[pick(0, 4)];
            if (pick(0, 3) == 0)
                clip.chanTargetLane = pick(0, 1);
            const int mode = pick(0, 3);
            if (mode > 0)
                clip.overlapMode = static_cast<Mode>(mode - 1);
            if (pick(0, 5) == 0)
                clip.playRate = 2.0;
            if (pick(0, 4) == 0)
                clip.exactSourceInSamples = clip.sourceIn + 0.25;
            if (pick(0, 4) == 0)
                clip.exactEndSamples = static_cast<double>(clip.end);
            if (pick(0, 3) == 0)
                clip.syncOffsetSamples = pick(-5, 5);
            if (pick(0, 4) == 0)
                clip.exactSyncOffsetSamples = pick(-5, 5) + 0.5;
            if (pick(0, 3) == 0)
                clip.tickPosition = pick(0, 1000);
            if (pick(0, 5) == 0) {
                clip.sourceTimeCurve.emplace();
                clip.sourceTimeCurve->points = {{0, 0, {}, {}}, {10, 5, {}, {}}, {40, 30, {}, {}}};
                clip.loop = pick(0, 3) == 0;
            }
            if (pick(0, 3) == 0)
                clip.fades.push_back(fade("fade_in", clip.start, pick(0, 3)));
            if (pick(0, 3) == 0)
                clip.fades.push_back(fade("fade_out", clip.end - 2, 2));
            if (pick(0, 3) == 0)
                clip.fades.push_back(randomCrossfade(clip.start + pick(-3, 10), pick(-1, 8)));
            clips.push_back(std::move(clip));
        }
        // Give some neighbouring clips the two copies of one crossfade, exact or with curves.
        for (int i = 1; i < count; ++i) {
            if (pick(0, 2) != 0)
                continue;
            QVXNestedClip& earlier = clips[static_cast<std::size_t>(i - 1)];
            QVXNestedClip& later = clips[static_cast<std::size_t>(i)];
            const std::int64_t fs = pick(0, 1) ? later.start : later.start - pick(0, 3);
            const std::int64_t fd = pick(0, 1) ? earlier.end - fs : pick(1, 10);
            const QVXFade shared = randomCrossfade(fs, fd);
            earlier.fades.push_back(shared);
            later.fades.push_back(shared);
        }
        return clips;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  private:
    QVXFade randomCrossfade(std::int64_t start, std::int64_t duration) {
        std::optional<QVXCrossfadeCurves> curveChoice;
        switch (pick(0, 3)) {
            case 1:
                curveChoice = curves("equal_power");
                break;
            case 2:
                curveChoice = curves("none");
                break;
            default:
                break;
        }
        return fade("crossfade", start, duration, curveChoice);
    }

    std::mt19937 random_;
};

// ---------------------------------------------------------------------------------------
// Layering tests.

TEST(QVXOverlapSweep, MutedTop) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::int64_t index;
        bool expected;
    };
    const Case cases[] = {
        {"muted clip inside a sounding one", {span(0, 100), muted(span(20, 50))}, 1, true},
        {"unmuted top", {span(0, 100), span(20, 50)}, 1, false},
        {"muted over muted", {muted(span(0, 100)), muted(span(20, 50))}, 1, false},
        {"muted clip sticking out", {span(0, 100), muted(span(20, 120))}, 1, false},
        {"muted clip ending with the lower one", {span(0, 100), muted(span(20, 100))}, 1, true},
        {"same start, higher index", {span(0, 100), muted(span(0, 50))}, 1, true},
        {"same start, lower index", {muted(span(0, 50)), span(0, 100)}, 0, false},
        {"equal spans, higher index", {span(0, 100), muted(span(0, 100))}, 1, true},
        {"equal spans, lower index", {muted(span(0, 100)), span(0, 100)}, 0, false},
        {"equal spans ignore priorities",
         {withPriority(span(0, 100), 9), withPriority(muted(span(0, 100)), 1)},
         1,
         true},
        {"lower priority keeps it below",
         {withPriority(span(0, 100), 2), withPriority(muted(span(20, 50)), 1)},
         1,
         false},
        {"higher priority lifts it on top",
         {withPriority(muted(span(20, 50)), 3), withPriority(span(20, 100), 2)},
         0,
         true},
        {"equal priorities fall back to start",
         {withPriority(span(0, 100), 1), withPriority(muted(span(20, 50)), 1)},
         1,
         true},
        {"split-channel siblings",
         {onChannelLane(span(0, 100), "e", 0), onChannelLane(muted(span(0, 100)), "e", 1)},
         1,
         false},
        {"joined by a crossfade",
         {withFade(span(0, 100), fade("crossfade", 20, 80)), muted(span(20, 100))},
         1,
         false},
        {"some later clip qualifies", {span(200, 300), span(0, 100), muted(span(20, 50))}, 2, true},
        {"index outside the list", {span(0, 100)}, 5, false},
        {"negative index", {span(0, 100)}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXTrackClips::QVXClipNeighbours neighbours(c.clips);
        EXPECT_EQ(QVXTrackClips::isMutedTop(c.index, c.clips), c.expected);
        EXPECT_EQ(QVXTrackClips::isMutedTop(c.index, c.clips, neighbours), c.expected);
    }
}

TEST(QVXOverlapSweep, CoveredSoundingByTarget) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::int64_t index;
        bool ptx;
        bool other;
    };
    const Case cases[] = {
        // A front-clip target keeps a clip that starts inside its encloser on top.
        {"later start inside a mixing clip", {span(0, 100), span(20, 50)}, 1, false, true},
        {"same start, lower index", {span(0, 50), span(0, 100)}, 0, true, true},
        {"same start, higher index", {span(0, 100), span(0, 50)}, 1, false, true},
        {"equal spans, lower index", {span(0, 100), span(0, 100)}, 0, true, true},
        {"equal spans, higher index", {span(0, 100), span(0, 100)}, 1, false, false},
        {"equal spans, priority ignored",
         {withPriority(span(0, 100), 9), withPriority(span(0, 100), 1)},
         0,
         true,
         true},
        {"higher priority encloser",
         {withPriority(span(0, 100), 2), withPriority(span(20, 50), 1)},
         1,
         true,
         true},
        {"lower priority encloser",
         {withPriority(span(0, 100), 1), withPriority(span(20, 50), 2)},
         1,
         false,
         true},
        {"top replaces: they do not sound together",
         {span(0, 100), withMode(span(20, 50), Mode::laterReplace)},
         1,
         false,
         false},
        {"enclosed replace top starting with the encloser",
         {span(0, 100), withMode(span(0, 50), Mode::enclosedReplace)},
         1,
         false,
         false},
        {"not enclosed", {span(0, 100), span(20, 150)}, 1, false, false},
        {"muted clip is never covered", {muted(span(0, 50)), span(0, 100)}, 0, false, false},
        {"muted encloser covers nothing", {span(0, 50), muted(span(0, 100))}, 0, false, false},
        {"split-channel siblings",
         {onChannelLane(span(0, 50), "e", 0), onChannelLane(span(0, 100), "e", 1)},
         0,
         false,
         false},
        {"joined by a crossfade",
         {withFade(span(0, 50), fade("crossfade", 0, 50)), span(0, 100)},
         0,
         false,
         false},
        {"index outside the list", {span(0, 100)}, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXTrackClips::QVXClipNeighbours neighbours(c.clips);
        EXPECT_EQ(QVXTrackClips::isCoveredSounding(c.index, c.clips, DAWFormat::ptx), c.ptx);
        EXPECT_EQ(QVXTrackClips::isCoveredSounding(c.index, c.clips, DAWFormat::ptx, neighbours),
                  c.ptx);
        for (const DAWFormat target : {DAWFormat::rpp, DAWFormat::cpr, DAWFormat::npr}) {
            SCOPED_TRACE(toRaw(target));
            EXPECT_EQ(QVXTrackClips::isCoveredSounding(c.index, c.clips, target), c.other);
            EXPECT_EQ(QVXTrackClips::isCoveredSounding(c.index, c.clips, target, neighbours),
                      c.other);
        }
    }
}

TEST(QVXOverlapSweep, IndexListsClipTheirRange) {
    const std::vector<QVXNestedClip> clips = {span(0, 100), muted(span(10, 20)), span(30, 40),
                                              muted(span(50, 60)), span(200, 300)};
    EXPECT_EQ(QVXTrackClips::mutedTopIndices(0, 5, clips), (Indices{1, 3}));
    EXPECT_EQ(QVXTrackClips::mutedTopIndices(-10, 100, clips), (Indices{1, 3}));
    EXPECT_EQ(QVXTrackClips::mutedTopIndices(2, 4, clips), (Indices{3}));
    EXPECT_EQ(QVXTrackClips::mutedTopIndices(4, 2, clips), Indices{});
    EXPECT_EQ(QVXTrackClips::mutedTopIndices(0, 5, {}), Indices{});
    EXPECT_EQ(QVXTrackClips::coveredSoundingIndices(0, 5, clips, DAWFormat::rpp), (Indices{2}));
    EXPECT_EQ(QVXTrackClips::coveredSoundingIndices(0, 5, clips, DAWFormat::ptx), Indices{});
    EXPECT_EQ(QVXTrackClips::coveredSoundingIndices(3, kMax, clips, DAWFormat::rpp), Indices{});
    EXPECT_EQ(QVXTrackClips::coveredSoundingIndices(kMin, kMax, clips, DAWFormat::cpr),
              (Indices{2}));
}

TEST(QVXOverlapSweep, LayeringTestsMatchReferenceOnRandomTracks) {
    TrackGenerator generator(20261218);
    for (int round = 0; round < 3000; ++round) {
        const auto clips = generator.track();
        SCOPED_TRACE(describe(clips));
        const QVXTrackClips::QVXClipNeighbours neighbours(clips);
        Indices mutedTops;
        std::map<DAWFormat, Indices> covered;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const auto index = static_cast<std::int64_t>(i);
            const bool expectedTop = refMutedTop(i, clips);
            ASSERT_EQ(QVXTrackClips::isMutedTop(index, clips), expectedTop) << i;
            ASSERT_EQ(QVXTrackClips::isMutedTop(index, clips, neighbours), expectedTop) << i;
            if (expectedTop)
                mutedTops.push_back(index);
            for (const DAWFormat target : {DAWFormat::ptx, DAWFormat::rpp}) {
                const bool expected = refCoveredSounding(i, clips, target);
                ASSERT_EQ(QVXTrackClips::isCoveredSounding(index, clips, target), expected)
                    << i << " " << toRaw(target);
                ASSERT_EQ(QVXTrackClips::isCoveredSounding(index, clips, target, neighbours),
                          expected)
                    << i << " " << toRaw(target);
                if (expected)
                    covered[target].push_back(index);
            }
        }
        const auto count = static_cast<std::int64_t>(clips.size());
        ASSERT_EQ(QVXTrackClips::mutedTopIndices(0, count, clips), mutedTops);
        ASSERT_EQ(QVXTrackClips::coveredSoundingIndices(0, count, clips, DAWFormat::ptx),
                  covered[DAWFormat::ptx]);
        ASSERT_EQ(QVXTrackClips::coveredSoundingIndices(0, count, clips, DAWFormat::rpp),
                  covered[DAWFormat::rpp]);
        Indices tail;
        for (const auto index : mutedTops)
            if (index >= 1)
                tail.push_back(index);
        ASSERT_EQ(QVXTrackClips::mutedTopIndices(1, count + 3, clips), tail);
    }
}

// ---------------------------------------------------------------------------------------
// The sweep.

TEST(QVXOverlapSweep, LaterClipCutsTheClipUnderIt) {
    QVXNestedClip a = named(0, 100, "A", "A");
    a.sourceIn = 1000;
    const QVXNestedClip b = named(40, 60, "B", "B");
    const std::vector<QVXNestedClip> clips = {a, b};

    const SweepRun trim = sweep(SweepMode::trim, clips);
    EXPECT_EQ(spans(trim.clips), (std::vector<Span>{{0, 40}, {40, 60}, {60, 100}}))
        << describe(trim.clips);
    EXPECT_EQ(eventIDs(trim.clips),
              (std::vector<std::optional<std::string>>{"A/seg0", "B", "A/seg1"}));
    ASSERT_EQ(trim.clips.size(), 3u);
    EXPECT_EQ(trim.clips[0].sourceIn, 1000);
    EXPECT_EQ(trim.clips[2].sourceIn, 1060);
    EXPECT_EQ(trim.used, (std::set<std::int64_t>{0, 1}));
    EXPECT_TRUE(trim.diagnostics.empty());

    const SweepRun lanes = sweep(SweepMode::lanes, clips);
    EXPECT_EQ(spans(lanes.clips), (std::vector<Span>{{0, 60}, {40, 60}, {60, 100}}))
        << describe(lanes.clips);
    EXPECT_EQ(eventIDs(lanes.clips),
              (std::vector<std::optional<std::string>>{"A/seg0", "B", "A/seg1"}));
    ASSERT_EQ(lanes.clips.size(), 3u);
    EXPECT_EQ(lanes.clips[1], b);
    EXPECT_EQ(lanes.clips[2].sourceIn, 1060);
    EXPECT_EQ(lanes.used, (std::set<std::int64_t>{0, 1}));
}

TEST(QVXOverlapSweep, PieceIdentifiers) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::vector<std::optional<std::string>> expected;  // sorted by start
    };
    const Case cases[] = {
        {"numbered pieces",
         {named(0, 100, "A", "E"), named(40, 60, "B")},
         {"E/seg0", std::nullopt, "E/seg1"}},
        {"taken first identifier gets a counter",
         {named(0, 100, "A", "E"), named(40, 60, "B", "E/seg0")},
         {"E/seg0#1", "E/seg0", "E/seg1"}},
        {"the counter replaces, it does not append",
         {named(0, 100, "A", "E"), named(40, 60, "B", "E/seg0"), named(200, 210, "C", "E/seg0#1")},
         {"E/seg0#2", "E/seg0", "E/seg1", "E/seg0#1"}},
        // "café" precomposed, and the same text with a combining accent, are one identifier.
        {"canonically equivalent identifier counts as taken",
         {named(0, 100, "A", "caf\xC3\xA9"), named(40, 60, "B", "cafe\xCC\x81/seg0")},
         {"caf\xC3\xA9/seg0#1", "cafe\xCC\x81/seg0", "caf\xC3\xA9/seg1"}},
        {"empty identifier stays empty",
         {named(0, 100, "A", ""), named(40, 60, "B")},
         {"", std::nullopt, ""}},
        {"absent identifier stays absent",
         {named(0, 100, "A"), named(40, 60, "B", "B")},
         {std::nullopt, "B", std::nullopt}},
        {"one piece keeps its identifier",
         {named(0, 100, "A", "E"), named(60, 120, "B", "F")},
         {"E", "F"}},
        {"two clips of one event share numbering through the memo",
         {named(0, 100, "A", "E"), named(40, 60, "B"), named(200, 300, "C", "E"),
          named(240, 260, "D")},
         {"E/seg0", std::nullopt, "E/seg1", "E/seg0", std::nullopt, "E/seg1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SweepMode mode : {SweepMode::trim, SweepMode::lanes}) {
            const SweepRun run = sweep(mode, c.clips);
            EXPECT_EQ(eventIDs(run.clips), c.expected) << describe(run.clips);
        }
    }
}

TEST(QVXOverlapSweep, SplitChannelSiblingsAreHeardTogetherAndShareIdentifiers) {
    const std::vector<QVXNestedClip> clips = {onChannelLane(named(0, 100, "L", "E"), "E", 0),
                                              onChannelLane(named(0, 100, "R", "E"), "E", 1),
                                              named(40, 60, "B")};
    const SweepRun run = sweep(SweepMode::trim, clips);
    EXPECT_EQ(spans(run.clips),
              (std::vector<Span>{{0, 40}, {0, 40}, {40, 60}, {60, 100}, {60, 100}}))
        << describe(run.clips);
    EXPECT_EQ(eventIDs(run.clips), (std::vector<std::optional<std::string>>{
                                       "E/seg0", "E/seg0", std::nullopt, "E/seg1", "E/seg1"}));
    ASSERT_EQ(run.clips.size(), 5u);
    // Pieces are emitted in the order they were opened; the sort by start keeps it.
    EXPECT_EQ(run.clips[0].name, "L");
    EXPECT_EQ(run.clips[1].name, "R");
}

TEST(QVXOverlapSweep, HiddenClipsYieldNothing) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        std::vector<std::string> heardNames;
        std::set<std::int64_t> used;
    };
    const Case cases[] = {
        {"equal spans: the higher index wins over a higher priority",
         {withPriority(named(0, 100, "low index"), 9),
          withPriority(named(0, 100, "high index"), 1)},
         {"high index"},
         {1}},
        {"higher priority hides a later clip",
         {withPriority(named(0, 100, "A"), 5), withPriority(named(20, 50, "B"), 1)},
         {"A"},
         {0}},
        {"same start, the later index is on top",
         {named(0, 100, "A"), named(0, 100, "B"), named(0, 50, "C")},
         {"C", "B"},
         {1, 2}},
        {"muted clips still hide", {named(0, 100, "A"), muted(named(0, 100, "B"))}, {"B"}, {1}},
        {"zero-length and reversed clips are never heard",
         {named(50, 50, "empty"), named(0, 100, "A"), named(80, 20, "reversed")},
         {"A"},
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SweepMode mode : {SweepMode::trim, SweepMode::lanes}) {
            const SweepRun run = sweep(mode, c.clips);
            std::vector<std::string> names;
            for (const auto& clip : run.clips)
                names.push_back(clip.name.value_or("?"));
            EXPECT_EQ(names, c.heardNames) << describe(run.clips);
            EXPECT_EQ(run.used, c.used);
        }
    }
}

TEST(QVXOverlapSweep, NothingToCut) {
    EXPECT_TRUE(sweep(SweepMode::trim, {}).clips.empty());
    EXPECT_TRUE(sweep(SweepMode::trim, {}).used.empty());
    const SweepRun single = sweep(SweepMode::lanes, {span(5, 5)});
    EXPECT_TRUE(single.clips.empty());
    EXPECT_TRUE(single.used.empty());
    const SweepRun equalEmpty = sweep(SweepMode::trim, {span(5, 5), span(5, 5)});
    EXPECT_TRUE(equalEmpty.clips.empty());
    const SweepRun reversed = sweep(SweepMode::trim, {span(9, 2)});
    EXPECT_TRUE(reversed.clips.empty());
    EXPECT_TRUE(reversed.used.empty());
}

TEST(QVXOverlapSweep, TouchingClips) {
    QVXNestedClip a = named(0, 50, "A", "A");
    a.sourceIn = 3;
    a.exactEndSamples = 50.0;
    a.exactSourceDurationSamples = 50.0;
    a.fades = {fade("fade_in", 0, 5), fade("fade_out", 45, 5)};
    QVXNestedClip b = named(50, 100, "B", "B");
    b.exactStartSamples = 50.0;
    b.exactSourceInSamples = 7.0;
    b.tickPosition = 12;
    const std::vector<QVXNestedClip> clips = {a, b};

    const SweepRun lanes = sweep(SweepMode::lanes, clips);
    EXPECT_EQ(lanes.clips, clips) << describe(lanes.clips);

    const SweepRun trim = sweep(SweepMode::trim, clips);
    ASSERT_EQ(trim.clips.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QVXNestedClip expected = clips[i];
        expected.exactStartSamples.reset();
        expected.exactEndSamples.reset();
        expected.exactSourceInSamples.reset();
        expected.exactSourceDurationSamples.reset();
        EXPECT_EQ(trim.clips[i], expected) << describe(trim.clips[i]);
    }
}

TEST(QVXOverlapSweep, PlainPiecesShiftSourceSyncAndTick) {
    QVXNestedClip a = named(0, 100, "A", "A");
    a.sourceIn = 500;
    a.syncOffsetSamples = 100;
    a.exactSyncOffsetSamples = 100.5;
    a.tickPosition = 960;
    a.exactSourceInSamples = 500.0;  // whole-sample cuts drop the exact twins
    const std::vector<QVXNestedClip> clips = {a, named(40, 60, "B")};
    const SweepRun run = sweep(SweepMode::trim, clips);
    ASSERT_EQ(run.clips.size(), 3u);
    const QVXNestedClip& head = run.clips[0];
    const QVXNestedClip& tail = run.clips[2];
    EXPECT_EQ(head.sourceIn, 500);
    EXPECT_EQ(head.syncOffsetSamples, 100);
    EXPECT_EQ(head.exactSyncOffsetSamples, 100.5);
    EXPECT_EQ(head.tickPosition, 960);
    EXPECT_FALSE(head.exactSourceInSamples);
    EXPECT_EQ(tail.sourceIn, 560);
    EXPECT_EQ(tail.syncOffsetSamples, 40);
    EXPECT_EQ(tail.exactSyncOffsetSamples, 40.5);
    EXPECT_FALSE(tail.tickPosition);
    EXPECT_FALSE(tail.exactSourceInSamples);
}

TEST(QVXOverlapSweep, FadesFollowThePieceEnds) {
    QVXNestedClip a = named(0, 100, "A");
    a.fades = {fade("fade_in", 0, 10), fade("fade_out", 90, 10), fade("crossfade", 5, 10),
               fade("crossfade", 70, 10), fade("crossfade", 30, 20)};
    const std::vector<QVXNestedClip> clips = {a, named(40, 60, "B")};

    const SweepRun trim = sweep(SweepMode::trim, clips);
    ASSERT_EQ(trim.clips.size(), 3u);
    EXPECT_EQ(fadeDirections(trim.clips[0]), (std::vector<std::string>{"fade_in", "crossfade"}));
    EXPECT_EQ(trim.clips[0].fades[1].start, 5);
    EXPECT_EQ(fadeDirections(trim.clips[2]), (std::vector<std::string>{"fade_out", "crossfade"}));
    EXPECT_EQ(trim.clips[2].fades[1].start, 70);

    // In lanes mode the first piece runs on to 60 and so holds the crossfade at 30 as well.
    const SweepRun lanes = sweep(SweepMode::lanes, clips);
    ASSERT_EQ(lanes.clips.size(), 3u);
    EXPECT_EQ(fadeDirections(lanes.clips[0]),
              (std::vector<std::string>{"fade_in", "crossfade", "crossfade"}));
    EXPECT_EQ(fadeDirections(lanes.clips[2]), (std::vector<std::string>{"fade_out", "crossfade"}));
}

TEST(QVXOverlapSweep, CrossfadeJoinKeepsBothClipsHeard) {
    const auto curvesA = curves("equal_power");
    QVXCrossfadeCurves nanCurves = curvesA;
    nanCurves.outgoing.shape = std::nan("");
    struct Case {
        const char* name;
        QVXFade earlierFade;
        QVXFade laterFade;
        std::vector<Span> expected;
    };
    const Case cases[] = {
        {"crossfade spanning the overlap exactly",
         fade("crossfade", 60, 40),
         fade("fade_in", 60, 1),
         {{0, 100}, {60, 150}}},
        {"matching curves on both clips",
         fade("crossfade", 50, 60, curvesA),
         fade("crossfade", 50, 60, curvesA),
         {{0, 100}, {60, 150}}},
        {"different curves",
         fade("crossfade", 50, 60, curvesA),
         fade("crossfade", 50, 60, curves("none")),
         {{0, 60}, {60, 150}}},
        {"NaN curves never match",
         fade("crossfade", 50, 60, nanCurves),
         fade("crossfade", 50, 60, nanCurves),
         {{0, 60}, {60, 150}}},
        {"crossfade not reaching the clip end",
         fade("crossfade", 60, 30),
         fade("fade_in", 60, 1),
         {{0, 60}, {60, 150}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QVXNestedClip> clips = {withFade(named(0, 100, "E"), c.earlierFade),
                                                  withFade(named(60, 150, "L"), c.laterFade)};
        const SweepRun run = sweep(SweepMode::trim, clips);
        EXPECT_EQ(spans(run.clips), c.expected) << describe(run.clips);
    }
}

TEST(QVXOverlapSweep, StraddlingCrossfadeStaysOnTheJoinedEnd) {
    const auto shared = fade("crossfade", 50, 80, curves("equal_power"));
    QVXNestedClip earlier = named(0, 100, "E", "E");
    earlier.fades = {fade("fade_in", 0, 10), shared, fade("fade_out", 95, 5)};
    QVXNestedClip later = named(60, 150, "L", "L");
    later.fades = {shared};
    // One short clip on top of each side of the crossfade, cutting both clips in two.
    const std::vector<QVXNestedClip> clips = {earlier, named(52, 56, "M"), later,
                                              named(120, 125, "N")};

    for (const SweepMode mode : {SweepMode::trim, SweepMode::lanes}) {
        SCOPED_TRACE(mode == SweepMode::trim ? "trim" : "lanes");
        const SweepRun run = sweep(mode, clips);
        std::map<std::string, std::vector<std::vector<std::string>>> fadesByPiece;
        for (const auto& clip : run.clips)
            fadesByPiece[*clip.name].push_back(fadeDirections(clip));
        using Lists = std::vector<std::vector<std::string>>;
        // The earlier clip is joined at its end, the later one at its start.
        EXPECT_EQ(fadesByPiece["E"], (Lists{{"fade_in"}, {"crossfade", "fade_out"}}))
            << describe(run.clips);
        EXPECT_EQ(fadesByPiece["L"], (Lists{{"crossfade"}, {}})) << describe(run.clips);
    }
}

TEST(QVXOverlapSweep, GeometryFailureIsReportedAndKeepsTheClip) {
    QVXNestedClip a = named(0, 100, "Alpha", "A");
    a.playRate = 2.0;
    a.exactSourceInSamples = -5.0;  // refused by the clip geometry
    a.tickPosition = 7;
    a.fades = {fade("fade_in", 0, 10), fade("fade_out", 90, 10)};
    const std::vector<QVXNestedClip> clips = {a, named(40, 60, "B")};
    QVXTargetDiagnostic earlier;
    earlier.id = "earlier";
    earlier.message = "kept";

    for (const SweepMode mode : {SweepMode::trim, SweepMode::lanes}) {
        SCOPED_TRACE(mode == SweepMode::trim ? "trim" : "lanes");
        std::set<std::int64_t> used;
        std::vector<QVXTargetDiagnostic> diagnostics = {earlier};
        const auto result = QVXTrackClips::sweepSoundingPieces(mode, clips, used, {}, diagnostics,
                                                               trackNamed("Drums"));
        const std::string message = QVXError::invalidValue("clip.exactSourceDurationSamples",
                                                           "invalid retained source geometry")
                                        .what();
        QVXTargetDiagnostic expected;
        expected.id = "audio.overlap-source-window";
        expected.severity = QVXTargetDiagnostic::Severity::fatal;
        expected.category = "Overlapping clips";
        expected.message = message;
        expected.track = "Drums";
        expected.clip = "Alpha";
        EXPECT_EQ(diagnostics, (std::vector<QVXTargetDiagnostic>{earlier, expected, expected}));
        ASSERT_EQ(result.size(), 3u) << describe(result);
        QVXNestedClip first = a;
        first.sourceEventID = "A/seg0";
        QVXNestedClip second = a;
        second.sourceEventID = "A/seg1";
        EXPECT_EQ(result[0], first) << describe(result[0]);
        EXPECT_EQ(result[1], second) << describe(result[1]);
        EXPECT_EQ(result[2], clips[1]);
        EXPECT_EQ(used, (std::set<std::int64_t>{0, 1}));
    }
}

TEST(QVXOverlapSweep, ArithmeticOverflowIsAGeometryFailure) {
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::string path;
        std::string reason;
    };
    QVXNestedClip farStart = named(kMin, 100, "far");
    QVXNestedClip sourceEnd = named(0, 100, "source");
    sourceEnd.sourceIn = kMax - 10;
    QVXNestedClip syncEnd = named(0, 100, "sync");
    syncEnd.syncOffsetSamples = kMin + 10;
    const Case cases[] = {
        {"timeline", farStart, "clip.sourceWindow", "timeline overflow"},
        {"source", sourceEnd, "clip.sourceIn", "source head overflow"},
        {"sync", syncEnd, "clip.syncOffset", "sync overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepRun run = sweep(SweepMode::trim, {c.clip, named(40, 60, "top")});
        ASSERT_EQ(run.diagnostics.size(), 1u);
        EXPECT_EQ(run.diagnostics[0].message, QVXError::invalidValue(c.path, c.reason).what());
        // The failing piece comes back as the whole clip.
        const auto found = spans(run.clips);
        EXPECT_EQ(std::count(found.begin(), found.end(), Span{c.clip.start, c.clip.end}), 1)
            << describe(run.clips);
    }
}

TEST(QVXOverlapSweep, PlayRateCutsGoThroughTheClipGeometry) {
    QVXNestedClip a = named(0, 100, "A");
    a.sourceIn = 10;
    a.playRate = 2.0;
    a.tickPosition = 5;
    a.fades = {fade("fade_in", 0, 10)};
    const SweepRun run = sweep(SweepMode::trim, {a, named(40, 60, "B")});
    ASSERT_EQ(run.clips.size(), 3u);
    EXPECT_TRUE(run.diagnostics.empty());
    const QVXNestedClip& head = run.clips[0];
    const QVXNestedClip& tail = run.clips[2];
    EXPECT_EQ(head.sourceIn, 10);
    EXPECT_EQ(head.tickPosition, 5);
    EXPECT_EQ(tail.sourceIn, 130);  // 10 + 60 timeline samples at rate 2
    EXPECT_EQ(tail.playRate, 2.0);
    EXPECT_FALSE(tail.tickPosition);
    EXPECT_TRUE(tail.fades.empty());
    for (const auto& clip : {head, tail}) {
        EXPECT_FALSE(clip.exactStartSamples);
        EXPECT_FALSE(clip.exactEndSamples);
        EXPECT_FALSE(clip.exactSourceInSamples);
        EXPECT_FALSE(clip.exactSourceDurationSamples);
    }

    // NaN is not 1: the geometry is asked and refuses it.
    QVXNestedClip broken = a;
    broken.playRate = std::nan("");
    const SweepRun refused = sweep(SweepMode::trim, {broken, named(40, 60, "B")});
    EXPECT_EQ(refused.diagnostics.size(), 2u);
}

TEST(QVXOverlapSweep, WarpedClipsAreCutAlongTheirCurve) {
    QVXNestedClip a = named(0, 100, "A");
    a.sourceTimeCurve.emplace();
    a.sourceTimeCurve->positionIsTicks = true;
    a.sourceTimeCurve->points = {{0, 0, {}, {}}, {100, 400, {}, {}}};
    const WarpContext ticks = [](double samples) { return samples * 2.0; };
    const std::vector<QVXNestedClip> clips = {a, named(40, 60, "B")};

    const SweepRun warped = sweep(SweepMode::trim, clips, ticks);
    ASSERT_EQ(warped.clips.size(), 3u);
    EXPECT_TRUE(warped.diagnostics.empty());
    const QVXNestedClip& tail = warped.clips[2];
    // Half a source frame per timeline sample along the curve: 30 at sample 60.
    EXPECT_EQ(tail.sourceIn, 30);
    EXPECT_EQ(tail.exactSourceInSamples, 30.0);
    EXPECT_EQ(tail.exactSourceDurationSamples, 70.0);
    EXPECT_EQ(tail.exactStartSamples, 60.0);
    EXPECT_DOUBLE_EQ(tail.playRate, 70.0 / 40.0);
    QVXNestedClip viaGeometry = retainingTimeline(a, 60, 100, ticks);
    EXPECT_EQ(tail, viaGeometry) << describe(tail);

    // Without a warp context, or for a looping clip, the cut is linear.
    const SweepRun linear = sweep(SweepMode::trim, clips);
    EXPECT_EQ(linear.clips[2].sourceIn, 60);
    EXPECT_EQ(linear.clips[2].playRate, 1.0);
    QVXNestedClip looping = a;
    looping.loop = true;
    const SweepRun loop = sweep(SweepMode::trim, {looping, named(40, 60, "B")}, ticks);
    EXPECT_EQ(loop.clips[2].sourceIn, 60);
    EXPECT_FALSE(loop.clips[2].exactSourceInSamples);

    // A tick curve the warp context cannot reach fails like any other geometry.
    const WarpContext beyond = [](double samples) { return samples * 100.0; };
    const SweepRun failed = sweep(SweepMode::trim, clips, beyond, "Keys");
    ASSERT_EQ(failed.diagnostics.size(), 2u);
    EXPECT_EQ(failed.diagnostics[0].track, "Keys");
    EXPECT_EQ(failed.diagnostics[0].clip, "A");
}

TEST(QVXOverlapSweep, MatchesReferenceOnRandomTracks) {
    TrackGenerator generator(7);
    const WarpContext ticks = [](double samples) { return samples * 3.0 + 1.0; };
    int withDiagnostics = 0;
    int withPieces = 0;
    for (int round = 0; round < 4000; ++round) {
        const auto clips = generator.track();
        const bool useWarp = generator.pick(0, 1) == 1;
        const WarpContext warp = useWarp ? ticks : WarpContext{};
        SCOPED_TRACE(describe(clips));
        for (const SweepMode mode : {SweepMode::trim, SweepMode::lanes}) {
            SCOPED_TRACE(mode == SweepMode::trim ? "trim" : "lanes");
            const QVXTrack track = trackNamed("T");
            std::set<std::int64_t> expectedUsed = {42};
            std::vector<QVXTargetDiagnostic> expectedDiagnostics;
            ReferenceSweep reference(mode, clips, warp, track);
            const auto expected = reference.run(expectedUsed, expectedDiagnostics);

            std::set<std::int64_t> used = {42};
            std::vector<QVXTargetDiagnostic> diagnostics;
            const auto result =
                QVXTrackClips::sweepSoundingPieces(mode, clips, used, warp, diagnostics, track);
            ASSERT_TRUE(result == expected) << "got\n"
                                            << describe(result) << "expected\n"
                                            << describe(expected);
            ASSERT_EQ(used, expectedUsed);
            ASSERT_EQ(diagnostics, expectedDiagnostics);
            withDiagnostics += diagnostics.empty() ? 0 : 1;
            withPieces += result.size() > clips.size() ? 1 : 0;
        }
    }
    // The generator must reach the interesting paths.
    EXPECT_GT(withDiagnostics, 50);
    EXPECT_GT(withPieces, 500);
}

// ---------------------------------------------------------------------------------------
// Cost: tracks may hold ten thousand clips.

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

TEST(QVXOverlapSweep, TenThousandChainedClipsAreFast) {
    constexpr std::int64_t count = 10000;
    std::vector<QVXNestedClip> chain;
    for (std::int64_t i = 0; i < count; ++i) {
        QVXNestedClip clip = span(i * 100, i * 100 + 150);
        clip.sourceEventID = "event" + std::to_string(i);
        clip.muted = i % 7 == 3;
        // A crossfade without a partner that the cut at the next clip straddles.
        clip.fades = {fade("crossfade", i * 100 + 90, 70, curves("equal_power"))};
        chain.push_back(std::move(clip));
    }
    const auto start = std::chrono::steady_clock::now();
    const SweepRun trim = sweep(SweepMode::trim, chain);
    const SweepRun lanes = sweep(SweepMode::lanes, chain);
    const auto mutedTops = QVXTrackClips::mutedTopIndices(0, count, chain);
    const auto covered = QVXTrackClips::coveredSoundingIndices(0, count, chain, DAWFormat::rpp);
    const double elapsed = millisecondsSince(start);

    // Each clip is heard from its start until the next clip begins; the last one whole.
    ASSERT_EQ(trim.clips.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(trim.clips[5].start, 500);
    EXPECT_EQ(trim.clips[5].end, 600);
    EXPECT_EQ(trim.clips.back().end, (count - 1) * 100 + 150);
    EXPECT_EQ(lanes.clips, chain);
    EXPECT_TRUE(mutedTops.empty());
    EXPECT_TRUE(covered.empty());
    EXPECT_LT(elapsed, 1000.0);
}

TEST(QVXOverlapSweep, ManyClipsOverOneLongClipAreFast) {
    constexpr std::int64_t count = 10000;
    std::vector<QVXNestedClip> clips = {named(0, count * 100 + 100, "long", "L")};
    for (std::int64_t i = 0; i < count; ++i) {
        QVXNestedClip clip = span(i * 100 + 10, i * 100 + 60);
        clip.muted = i % 2 == 1;
        clips.push_back(std::move(clip));
    }
    const auto start = std::chrono::steady_clock::now();
    const SweepRun trim = sweep(SweepMode::trim, clips);
    const auto mutedTops = QVXTrackClips::mutedTopIndices(0, count + 1, clips);
    const auto covered = QVXTrackClips::coveredSoundingIndices(0, count + 1, clips, DAWFormat::cpr);
    const double elapsed = millisecondsSince(start);

    ASSERT_EQ(trim.clips.size(), static_cast<std::size_t>(2 * count + 1));
    EXPECT_EQ(trim.clips.back().sourceEventID, "L/seg" + std::to_string(count));
    EXPECT_EQ(mutedTops.size(), static_cast<std::size_t>(count / 2));
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(count / 2));
    EXPECT_LT(elapsed, 1000.0);
}

}  // namespace
}  // namespace mavrelund
