#pragma once

#include "core/model/QVXAudioNativeFamily.hpp"
#include "core/model/QVXClipAlternatives.hpp"
#include "core/model/QVXColor.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXMutedTopPolicy.hpp"
#include "core/model/QVXPitchState.hpp"
#include "core/model/QVXPreparedWarpMap.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/model/QVXStretchAlgorithm.hpp"
#include "core/model/QVXTimebaseMode.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// How a clip plays where it overlaps other audio on its track.
enum class QVXAudioOverlapMode { enclosedReplace, alwaysMix, laterReplace };
MAVRELUND_ENUM_RAW(QVXAudioOverlapMode, {QVXAudioOverlapMode::enclosedReplace, "enclosedReplace"},
                   {QVXAudioOverlapMode::alwaysMix, "alwaysMix"},
                   {QVXAudioOverlapMode::laterReplace, "laterReplace"})

// A clip colour that is the source application's default rather than the user's choice.
enum class QVXClipColorIntent { sourceDefault };
MAVRELUND_ENUM_RAW(QVXClipColorIntent, {QVXClipColorIntent::sourceDefault, "sourceDefault"})

// One point of a clip gain envelope: a source position on the axis of `sourceIn`, a level
// (minus infinity for silence) and the shape of the segment to the next point (0 straight
// in decibels; other codes are carried unchanged).
struct QVXGainBreakpoint {
    std::int64_t pos = 0;
    double dB = 0.0;
    std::int64_t shape = 0;

    bool operator==(const QVXGainBreakpoint&) const = default;
};
MAVRELUND_FIELDS(QVXGainBreakpoint, pos, dB, shape)

// The same point with a position that need not be a whole sample.
struct QVXExactGainBreakpoint {
    double pos = 0.0;
    double dB = 0.0;
    std::int64_t shape = 0;

    bool operator==(const QVXExactGainBreakpoint&) const = default;
};
MAVRELUND_FIELDS(QVXExactGainBreakpoint, pos, dB, shape)

// A clip's membership in an assembled clip whose members share `id`.
struct QVXClipAssembly {
    std::string id;
    std::int64_t memberIndex = 0;
    std::int64_t memberCount = 0;
    // The assembled clip's event span on the timeline, `end` exclusive.
    std::int64_t start = 0;
    std::int64_t end = 0;
    // Minus infinity for silence.
    double gainDB = 0.0;
    std::optional<std::vector<QVXGainBreakpoint>> gainBreakpoints;

    bool operator==(const QVXClipAssembly&) const = default;
};
MAVRELUND_FIELDS(QVXClipAssembly, id, memberIndex, memberCount, start, end, gainDB, gainBreakpoints)

// The window a clip had as placed in the source, kept when only the part of it that plays
// reached the model.
struct QVXAuthoredWindow {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t sourceIn = 0;
    std::int64_t layer = 0;
    // Shared by all pieces of one placed clip.
    std::optional<std::string> owner;
    std::optional<double> exactStartSamples;
    std::optional<double> exactEndSamples;
    std::optional<double> exactSourceInSamples;
    std::optional<double> exactSourceDurationSamples;
    std::optional<std::int64_t> syncOffsetSamples;
    std::optional<double> exactSyncOffsetSamples;
    std::optional<std::int64_t> tickPosition;
    std::optional<std::vector<QVXFade>> fades;

    bool operator==(const QVXAuthoredWindow&) const = default;
};
MAVRELUND_FIELDS(QVXAuthoredWindow, start, end, sourceIn, layer, owner, exactStartSamples,
                 exactEndSamples, exactSourceInSamples, exactSourceDurationSamples,
                 syncOffsetSamples, exactSyncOffsetSamples, tickPosition, fades)

// The row plan that the Pro Tools target projection hands to the Pro Tools writer. The
// codes mean what those two stages agree on; the record only carries them.
struct QVXPTXRowPlan {
    struct Continuation {
        std::int64_t resumeAt = 0;
        std::uint8_t edge = 0;
        std::uint8_t link = 0;

        bool operator==(const Continuation&) const = default;
    };

    std::int64_t order = 0;
    std::uint8_t edge = 0;
    std::uint8_t link = 0;
    std::uint8_t layer = 0;
    std::vector<Continuation> continuations;
    std::optional<std::uint8_t> endFadeLayer;

    bool operator==(const QVXPTXRowPlan&) const = default;
};
MAVRELUND_FIELDS(QVXPTXRowPlan::Continuation, resumeAt, edge, link)
MAVRELUND_FIELDS(QVXPTXRowPlan, order, edge, link, layer, continuations, endFadeLayer)

// The trailing play-rate fields of a REAPER item that nothing was authored for.
inline constexpr std::array<double, 3> defaultRPPPlayRateFields = {-1.0, 0.0, 0.0025};

// The audio clip of the session model: a window of one source medium placed on a track's
// timeline, with its clip-level properties and the working annotations that conversion
// stages add while they prepare a target (those are not carried by the QVX document).
//
// Sample positions are at the session's sample rate. An exact twin (`exact...Samples`)
// keeps a position that does not fall on a whole sample; the integer field is then its
// nearest-even integer view. Default construction is the clip initialiser with every field
// it is not given at its default: play rate 1, everything else zero, false, empty or absent.
struct QVXNestedClip {
    // Two floats from a playback computation; their unit is that computation's.
    struct PlaybackSpan {
        double start = 0.0;
        double end = 0.0;
        bool operator==(const PlaybackSpan&) const = default;
    };
    struct PlaybackFades {
        double incoming = 0.0;
        double outgoing = 0.0;
        bool operator==(const PlaybackFades&) const = default;
    };

    std::optional<std::string> name;
    std::optional<std::string> sourceFile;
    // The `id` of the pool file the clip plays.
    std::optional<std::string> sourcePoolID;
    std::optional<QVXClipAssembly> assembly;
    std::vector<QVXNestedClip> materialMembers;
    std::optional<QVXClipAssembly> materialAssembly;
    // The clip occupies start ..< end.
    std::int64_t start = 0;
    std::int64_t end = 0;
    // The source position that plays at `start`.
    std::int64_t sourceIn = 0;
    std::optional<double> exactStartSamples;
    std::optional<double> exactEndSamples;
    std::optional<double> exactSourceInSamples;
    // Never negative; absent: the timeline length times `playRate`.
    std::optional<double> exactSourceDurationSamples;
    std::optional<std::int64_t> syncOffsetSamples;
    std::optional<double> exactSyncOffsetSamples;
    std::optional<std::int64_t> tickPosition;
    std::optional<QVXTimebaseMode> timebaseMode;
    bool muted = false;
    std::optional<QVXAudioOverlapMode> overlapMode;
    // Among overlapping clips that both have one and differ, the higher is on top.
    std::optional<std::int64_t> playbackPriority;
    std::optional<QVXAuthoredWindow> authoredWindow;
    std::optional<std::string> sourceEventID;
    std::optional<std::vector<double>> rppFadeInFields;
    std::optional<std::vector<double>> rppFadeOutFields;
    std::optional<bool> rppFadeNewParameters;
    std::optional<std::vector<double>> rppPlayRateFields;
    bool silencedByOverlap = false;
    bool placementOmitted = false;
    std::optional<std::int64_t> targetLaneOrdinal;
    bool layeredByPriority = false;
    std::optional<QVXPTXRowPlan> ptxRowPlan;
    std::optional<std::int64_t> sourceRowLayer;
    std::optional<std::int64_t> sourceRowOrdinal;
    std::optional<bool> sourceRowCoversNext;
    std::optional<std::int64_t> sourceRowLink;
    std::optional<PlaybackSpan> playbackSpan;
    std::optional<PlaybackFades> playbackFades;
    std::optional<double> playbackMediaStart;
    std::optional<double> playbackMediaEnd;
    bool loop = false;
    std::optional<QVXColor> color;
    // Never set together with `color`.
    std::optional<QVXClipColorIntent> colorIntent;
    // Lane within the track, from 0; channel clips of one source event share
    // `sourceEventID` and differ here.
    std::optional<std::int64_t> chanTargetLane;
    // First source channel played, from 0.
    std::optional<std::int64_t> chanSourceStart;
    std::optional<std::int64_t> chanSourceCount;
    // Minus infinity means silence.
    std::optional<double> gainDB;
    std::optional<std::vector<QVXGainBreakpoint>> gainBreakpoints;
    // Present only when some position is not a whole sample.
    std::optional<std::vector<QVXExactGainBreakpoint>> exactGainBreakpoints;
    std::vector<QVXFade> fades;
    std::optional<std::string> playlistName;
    // Source samples per timeline sample; finite and above zero.
    double playRate = 1.0;
    bool preservePitch = false;
    std::optional<QVXSourceTimeCurve> sourceTimeCurve;
    std::optional<QVXPreparedWarpMap> preparedWarpMap;
    double pitchSemis = 0.0;
    std::optional<QVXStretchAlgorithm> stretchAlgorithm;
    std::optional<QVXPitchState> pitchState;
    std::optional<bool> steinbergMusicalMode;
    // -1 ... 1.
    double clipPan = 0.0;
    std::optional<QVXClipAlternatives> alternatives;
    std::optional<std::int64_t> sourceLane;
    std::optional<std::int64_t> compFreshness;

    // A stable key of the clip within the caller's scope `prefix`: the source event id when
    // there is one, else the source (pool id, file, name or "Audio clip") and the geometry.
    std::string identityKey(std::string_view prefix) const;

    // The first source channel played (0 when absent). Storing 0 while no channel count is
    // set clears `chanSourceStart`.
    std::int64_t sourceChannelOffset() const;
    void setSourceChannelOffset(std::int64_t offset);
    // The number of source channels played (0 when absent). Storing 0 clears it.
    std::int64_t sourceChannelCount() const;
    void setSourceChannelCount(std::int64_t count);
    // The one-based first source channel; none when `chanSourceStart` is absent or is the
    // largest integer (its one-based form does not fit).
    std::optional<std::int64_t> sourceChannelNumber() const;
    // Stores `number` - 1, or clears the channel for none. Returns false and changes nothing
    // for the smallest integer, whose zero-based form does not fit.
    bool setSourceChannelNumber(std::optional<std::int64_t> number);

    // `pitchSemis`, or 0 when a pitch state says the shift is not in effect.
    double effectivePitchSemis() const;

    bool operator==(const QVXNestedClip&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXNestedClip();
    QVXNestedClip(const QVXNestedClip&);
    QVXNestedClip(QVXNestedClip&&) noexcept;
    QVXNestedClip& operator=(const QVXNestedClip&);
    QVXNestedClip& operator=(QVXNestedClip&&) noexcept;
    ~QVXNestedClip();
};
MAVRELUND_FIELDS(QVXNestedClip::PlaybackSpan, start, end)
MAVRELUND_FIELDS(QVXNestedClip::PlaybackFades, incoming, outgoing)
MAVRELUND_FIELDS(QVXNestedClip, name, sourceFile, sourcePoolID, assembly, materialMembers,
                 materialAssembly, start, end, sourceIn, exactStartSamples, exactEndSamples,
                 exactSourceInSamples, exactSourceDurationSamples, syncOffsetSamples,
                 exactSyncOffsetSamples, tickPosition, timebaseMode, muted, overlapMode,
                 playbackPriority, authoredWindow, sourceEventID, rppFadeInFields, rppFadeOutFields,
                 rppFadeNewParameters, rppPlayRateFields, silencedByOverlap, placementOmitted,
                 targetLaneOrdinal, layeredByPriority, ptxRowPlan, sourceRowLayer, sourceRowOrdinal,
                 sourceRowCoversNext, sourceRowLink, playbackSpan, playbackFades,
                 playbackMediaStart, playbackMediaEnd, loop, color, colorIntent, chanTargetLane,
                 chanSourceStart, chanSourceCount, gainDB, gainBreakpoints, exactGainBreakpoints,
                 fades, playlistName, playRate, preservePitch, sourceTimeCurve, preparedWarpMap,
                 pitchSemis, stretchAlgorithm, pitchState, steinbergMusicalMode, clipPan,
                 alternatives, sourceLane, compFreshness)

// Whether two integer sample positions with optional exact twins are the same point: equal
// integers, or q one above p with both twins present, finite and at most one unit in the
// last place apart (the larger unit of the two).
bool sameExactPosition(std::int64_t p, std::optional<double> pExact, std::int64_t q,
                       std::optional<double> qExact);

// The clips at `indices`, in the order of the indices. Throws std::out_of_range for an
// index outside `clips`.
std::vector<QVXNestedClip> clipsAt(const std::vector<std::int64_t>& indices,
                                   const std::vector<QVXNestedClip>& clips);

}  // namespace mavrelund
