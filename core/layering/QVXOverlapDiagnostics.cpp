#include "core/layering/QVXOverlapDiagnostics.hpp"

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXTrack.hpp"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace mavrelund::QVXOverlapDiagnostics {
namespace {

constexpr std::string_view overlapCategory = "Overlapping clips";
constexpr std::string_view coveredOverlapProblem = "clip.coveredOverlapRemoved";

std::string clipDisplayName(const QVXNestedClip& clip) {
    if (clip.name)
        return *clip.name;
    if (clip.sourceFile)
        return *clip.sourceFile;
    return "Unnamed clip";
}

QVXTargetDiagnostic diagnostic(std::string id, QVXTargetDiagnostic::Severity severity,
                               std::string message, const QVXTrack& track,
                               std::optional<std::string> clip = std::nullopt,
                               std::optional<QVXConversionNotice> notice = std::nullopt) {
    QVXTargetDiagnostic made;
    made.id = std::move(id);
    made.severity = severity;
    made.category = std::string(overlapCategory);
    made.message = std::move(message);
    made.track = track.name;
    made.clip = std::move(clip);
    made.notice = std::move(notice);
    return made;
}

}  // namespace

QVXTargetDiagnostic mutedTopNotWritten(const QVXTrack& track, const QVXNestedClip& clip) {
    const std::string label = track.name + " / " + clipDisplayName(clip);
    QVXConversionNotice notice(
        label + ": muted top clip not written.", std::string(coveredOverlapProblem),
        "Muted top clips were not written because extra overlap tracks are off; the clips below "
        "play whole.",
        label, std::nullopt,
        UserMessage(UserMessageKey::clip_coveredOverlapRemoved, clipDisplayName(clip), track.name,
                    1, UserMessageTarget::proTools));
    return diagnostic("audio.covered-overlap", QVXTargetDiagnostic::Severity::warning,
                      "Muted top clip not written because extra overlap tracks are off; the clip "
                      "below plays whole.",
                      track, clip.name, std::move(notice));
}

QVXTargetDiagnostic coveredClipHandled(const QVXTrack& track, const QVXNestedClip& clip,
                                       DAWFormat target, bool keptUnder) {
    const std::string label = track.name + " / " + clipDisplayName(clip);
    std::map<std::string, std::string> values;
    if (keptUnder)
        values["keptUnder"] = "true";
    QVXConversionNotice notice(
        keptUnder ? label +
                        ": fully covered sounding clip kept under another clip; it no longer "
                        "sounds."
                  : label + ": fully covered sounding clip removed.",
        std::string(coveredOverlapProblem),
        keptUnder ? "Fully covered sounding clips were kept under other clips and no longer sound "
                    "because extra overlap tracks are off."
                  : "Fully covered sounding clips were removed because extra overlap tracks are "
                    "off.",
        label, std::nullopt,
        UserMessage(UserMessageKey::clip_coveredOverlapRemoved, clipDisplayName(clip), track.name,
                    1, messageTarget(target), std::nullopt, 0, std::move(values)));
    return diagnostic("audio.covered-overlap", QVXTargetDiagnostic::Severity::warning,
                      keptUnder ? "Fully covered sounding clip kept under another clip; it no "
                                  "longer sounds because extra overlap tracks are off."
                                : "Fully covered sounding clip removed because extra overlap "
                                  "tracks are off.",
                      track, clip.name, std::move(notice));
}

QVXTargetDiagnostic frontClipPlayback(const QVXTrack& track, DAWFormat target) {
    QVXConversionNotice notice(
        track.name + ": simultaneous playback becomes front-clip playback.",
        "track.overlapPlaybackChanged",
        "Clips on these tracks sounded simultaneously in REAPER. Extra overlap tracks are off, so "
        "the target plays the front clip during each overlap.",
        track.name, std::nullopt,
        UserMessage(UserMessageKey::track_overlapPlaybackChanged, track.name, "", 1,
                    messageTarget(target)));
    return diagnostic("audio.overlap-single-track", QVXTargetDiagnostic::Severity::warning,
                      track.name +
                          ": simultaneous playback becomes front-clip playback because extra "
                          "overlap tracks are off.",
                      track, std::nullopt, std::move(notice));
}

QVXTargetDiagnostic lanesRetainMaterial(const QVXTrack& track) {
    // Names the second lane whatever the lane count: the first extra track is what the user
    // looks for.
    return diagnostic("audio.overlap-lanes", QVXTargetDiagnostic::Severity::info,
                      track.name +
                          "_Lane02: both clips sound at once in Reaper; separate lanes retain all "
                          "material.",
                      track);
}

QVXTargetDiagnostic overlapsTrimmed(const QVXTrack& track, std::size_t trimmed) {
    return diagnostic(
        "audio.overlap-trim", QVXTargetDiagnostic::Severity::warning,
        "track " + track.name + ": " + std::to_string(trimmed) +
            " overlaps trimmed where both clips sounded in Reaper. To retain simultaneous "
            "playback, untick Trim overlapping clips and enable Create extra tracks for "
            "simultaneously sounding clips.",
        track);
}

}  // namespace mavrelund::QVXOverlapDiagnostics
