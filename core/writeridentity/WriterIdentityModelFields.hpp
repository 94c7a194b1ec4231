#pragma once

// The session model's part in identity digests: the fields each record type leaves out
// (preparation, presentation and diagnostics, and optionals that digest as if absent while
// they hold nothing), the track normal form, and the reflection of the model values that are
// neither scalars nor records with a field list.

#include "core/model/ConversionOptions.hpp"
#include "core/model/QVXFade.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "core/model/QVXInsertParam.hpp"
#include "core/model/QVXMIDISource.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXSend.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXSourceReadIssue.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/model/QVXSteinbergInsertSource.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/QVXTrack.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/writeridentity/WriterIdentityDigest.hpp"

#include <array>
#include <string>
#include <string_view>

namespace mavrelund {

namespace writer_identity_detail {
using C = WriterIdentityCondition;
using Conditional = WriterIdentityConditionalField;
inline constexpr std::array<std::string_view, 0> noLabels{};
inline constexpr std::array<Conditional, 0> noConditions{};

}  // namespace writer_identity_detail

template <>
struct WriterIdentityExclusions<QVXSession> {
    static constexpr std::array<std::string_view, 11> always = {"poolClips",
                                                                "poolReadFailures",
                                                                "sourceReadIssues",
                                                                "videoFormat",
                                                                "ptxClipColorCodingRaw",
                                                                "ptxTrackColorCodingRaw",
                                                                "selectionSourceTrackIDs",
                                                                "feetFramesRate",
                                                                "groupGlobals",
                                                                "tempoMapEnabled",
                                                                "manualTempoBPM"};
    static constexpr std::array<writer_identity_detail::Conditional, 1> conditional = {
        {{"rppDefaultPitchMode", writer_identity_detail::C::absent}}};
};

template <>
struct WriterIdentityExclusions<QVXTargetDiagnostic> {
    static constexpr std::array<std::string_view, 1> always = {"presentation"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

template <>
struct WriterIdentityExclusions<QVXSourceReadIssue> {
    static constexpr std::array<std::string_view, 1> always = {"insertContentOwner"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

template <>
struct WriterIdentityExclusions<QVXPoolFile> {
    static constexpr std::array<std::string_view, 1> always = {"retainedName"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

template <>
struct WriterIdentityExclusions<QVXTrack> {
    static constexpr std::array<std::string_view, 12> always = {
        "colorIntent",    "selectionOwnerID",  "volumeStatic",       "automationMode",
        "automationTrim", "automationModeRaw", "inactiveAutomation", "muteStatic",
        "midiVolume",     "midiVolumeStatic",  "midiLinkChannel",    "panStaticBesideLane"};
    static constexpr std::array<writer_identity_detail::Conditional, 1> conditional = {
        {{"stretchAlgorithm", writer_identity_detail::C::absent}}};
};

template <>
struct WriterIdentityExclusions<QVXSend> {
    static constexpr std::array<std::string_view, 4> always = {"volumeStatic", "panStaticL",
                                                               "panStaticR", "inactiveAutomation"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

template <>
struct WriterIdentityExclusions<QVXInsertParam> {
    static constexpr std::array<std::string_view, 2> always = {"automationActive", "reportLane"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

template <>
struct WriterIdentityExclusions<QVXSurroundPan> {
    static constexpr auto always = writer_identity_detail::noLabels;
    static constexpr std::array<writer_identity_detail::Conditional, 2> conditional = {
        {{"linkedStereoControls", writer_identity_detail::C::absent},
         {"automationControls", writer_identity_detail::C::empty}}};
};

template <>
struct WriterIdentityExclusions<QVXSteinbergInsertSource::AutomationLane> {
    static constexpr std::array<std::string_view, 1> always = {"active"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

template <>
struct WriterIdentityExclusions<QVXMIDINote> {
    static constexpr auto always = writer_identity_detail::noLabels;
    static constexpr std::array<writer_identity_detail::Conditional, 1> conditional = {
        {{"muted", writer_identity_detail::C::isFalse}}};
};

template <>
struct WriterIdentityExclusions<QVXSourceTimeCurve> {
    static constexpr auto always = writer_identity_detail::noLabels;
    static constexpr std::array<writer_identity_detail::Conditional, 1> conditional = {
        {{"exactSourceStartFrame", writer_identity_detail::C::absent}}};
};

template <>
struct WriterIdentityExclusions<QVXSourceTimeCurve::Point> {
    static constexpr auto always = writer_identity_detail::noLabels;
    static constexpr std::array<writer_identity_detail::Conditional, 2> conditional = {
        {{"exactSourceFrameOffset", writer_identity_detail::C::absent},
         {"exactPosition", writer_identity_detail::C::absent}}};
};

template <>
struct WriterIdentityExclusions<QVXNestedClip> {
    static constexpr std::array<std::string_view, 9> always = {
        "sourceRowOrdinal",  "sourceRowCoversNext", "sourceRowLink",
        "sourceRowLayer",    "ptxRowPlan",          "authoredWindow",
        "layeredByPriority", "playbackMediaStart",  "preparedWarpMap"};
    static constexpr std::array<writer_identity_detail::Conditional, 5> conditional = {
        {{"sourceTimeCurve", writer_identity_detail::C::absent},
         {"stretchAlgorithm", writer_identity_detail::C::absent},
         {"pitchState", writer_identity_detail::C::absent},
         {"steinbergMusicalMode", writer_identity_detail::C::absent},
         {"rppPlayRateFields", writer_identity_detail::C::absentOrDefaultRPPPlayRate}}};
};

template <>
struct WriterIdentityExclusions<QVXFade> {
    static constexpr std::array<std::string_view, 2> always = {"curvatureIsKnown", "rppFamily"};
    static constexpr std::array<writer_identity_detail::Conditional, 1> conditional = {
        {{"crossfadeCurves", writer_identity_detail::C::absent}}};
};

template <>
struct WriterIdentityExclusions<QVXFadeCurve> {
    static constexpr auto always = writer_identity_detail::noLabels;
    static constexpr std::array<writer_identity_detail::Conditional, 1> conditional = {
        {{"geometry", writer_identity_detail::C::absent}}};
};

template <>
struct WriterIdentityExclusions<TrackDataOptions> {
    static constexpr std::array<std::string_view, 1> always = {"unusedPoolItems"};
    static constexpr auto conditional = writer_identity_detail::noConditions;
};

#undef MAVRELUND_WRITER_IDENTITY_CHECK

// Enumerations with payloads reflect as their case: a case without payload is a leaf with the
// case name; a case with a payload is one child labelled with the case name, holding the
// payload (a record of the payload's labels where the case labels them).
namespace writer_identity_detail {
struct SinglePlaybackPayload {
    std::int64_t activeIndex = 0;
};
MAVRELUND_FIELDS(SinglePlaybackPayload, activeIndex)

struct LaneSetPlaybackPayload {
    std::vector<std::string> playingIDs;
};
MAVRELUND_FIELDS(LaneSetPlaybackPayload, playingIDs)

struct NormalizedVolumePayload {
    double ceilingDB = 0.0;
};
MAVRELUND_FIELDS(NormalizedVolumePayload, ceilingDB)

std::string_view trackKindCaseName(QVXTrackKind::Case kindCase);
std::string_view severityCaseName(QVXTargetDiagnostic::Severity severity);
}  // namespace writer_identity_detail

template <>
struct WriterIdentityReflection<VolumeMode> {
    static void children(const VolumeMode& mode, WriterIdentityChildren& children) {
        if (const auto* normalized = std::get_if<VolumeMode::Normalized>(&mode.value))
            children.addMade("normalized", writer_identity_detail::NormalizedVolumePayload{
                                               normalized->ceilingDB});
    }
    static std::string description(const VolumeMode&) { return "direct"; }
};

template <>
struct WriterIdentityReflection<QVXTargetDiagnostic::Severity> {
    static std::string description(QVXTargetDiagnostic::Severity severity) {
        return std::string(writer_identity_detail::severityCaseName(severity));
    }
};

template <>
struct WriterIdentityReflection<QVXAlternativePlayback> {
    static void children(const QVXAlternativePlayback& playback, WriterIdentityChildren& children) {
        if (const auto* single = std::get_if<QVXAlternativePlayback::Single>(&playback.value)) {
            children.addMade("single",
                             writer_identity_detail::SinglePlaybackPayload{single->activeIndex});
        } else {
            const auto& laneSet = std::get<QVXAlternativePlayback::LaneSet>(playback.value);
            children.addMade("laneSet",
                             writer_identity_detail::LaneSetPlaybackPayload{laneSet.playingIDs});
        }
    }
};

template <>
struct WriterIdentityReflection<QVXTrackKind> {
    static void children(const QVXTrackKind& kind, WriterIdentityChildren& children) {
        if (kind.kindCase() == QVXTrackKind::Case::unknown)
            children.add("unknown", kind.unknownText());
    }
    static std::string description(const QVXTrackKind& kind) {
        return std::string(writer_identity_detail::trackKindCaseName(kind.kindCase()));
    }
};

template <>
struct WriterIdentityReflection<QVXSessionPanLaw> {
    static void children(const QVXSessionPanLaw& law, WriterIdentityChildren& children) {
        if (law.kind == QVXSessionPanLaw::Kind::depthDB)
            children.add("depthDB", law.depth);
    }
    static std::string description(const QVXSessionPanLaw&) { return "equalPower"; }
};

template <>
struct WriterIdentityReflection<QVXTrackPanLaw> {
    static void children(const QVXTrackPanLaw& law, WriterIdentityChildren& children) {
        if (law.kind == QVXTrackPanLaw::Kind::depthDB)
            children.add("depthDB", law.depth);
    }
    static std::string description(const QVXTrackPanLaw&) { return "inherit"; }
};

// A track whose static pan stands beside its pan lane digests as if it had no static pan.
template <>
struct WriterIdentityNormalization<QVXTrack> {
    static bool needed(const QVXTrack& track) { return track.panStaticBesideLane; }
    static QVXTrack normalized(const QVXTrack& track) {
        QVXTrack result = track;
        result.panStaticL.reset();
        result.panStaticR.reset();
        result.panStaticBesideLane = false;
        return result;
    }
};

// The walks over the wide records of the model are compiled once, in
// WriterIdentityModelFields.cpp, and every other walk that reaches one of them calls that copy.
#define MAVRELUND_WRITER_IDENTITY_WALK(T)                                          \
    template void writer_identity_detail::visitValue<T>(                           \
        const void*, writer_identity_detail::Walk&, const WriterIdentityLabelSet*, \
        writer_identity_detail::DigestFrame*)
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXSession);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXTrack);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXNestedClip);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXSend);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXInsert);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXInsertParam);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXSurroundPan);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXPoolFile);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXFade);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXFadeCurve);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXMIDIClip);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXVideoClip);
extern MAVRELUND_WRITER_IDENTITY_WALK(QVXTrackAlternatives);

}  // namespace mavrelund
