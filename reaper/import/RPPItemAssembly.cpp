#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/files/PortableFilePath.hpp"
#include "core/geometry/ClipGainEnvelope.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXMediaClassifier.hpp"
#include "reaper/import/RPPMediaSourceRegistration.hpp"
#include "reaper/import/RPPPoolAudioFacts.hpp"
#include "reaper/import/RPPSampleRounding.hpp"
#include "reaper/import/RPPTakeCalculationsDetail.hpp"
#include "reaper/import/RPPToQVXItemProjection.hpp"
#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPNumericDomain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mavrelund::RPPToQVXItemProjection {

namespace {

using Diagnostics = std::vector<Diagnostic>;

const char* const stretchMessage =
    "Stretch markers dropped — apply/render the time-stretch to the take in Reaper before "
    "exporting";

bool whole(double x) {
    return std::isfinite(x) && x == std::trunc(x);
}

std::optional<std::string> nonEmpty(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    return text;
}

QVXTimebaseMode timebase(const std::optional<std::int64_t>& beatMode) {
    if (!beatMode)
        return QVXTimebaseMode::inherit;
    switch (*beatMode) {
        case 0:
            return QVXTimebaseMode::time;
        case 1:
            return QVXTimebaseMode::beatsPositionLengthRate;
        case 2:
            return QVXTimebaseMode::beatsPositionOnly;
        default:
            return QVXTimebaseMode::inherit;
    }
}

// Source offset, exact duration and play rate of a clip whose stretch markers became a curve.
void applyCurveTiming(QVXNestedClip& clip, const RPPItem& item, std::int64_t sampleRate,
                      Diagnostics& diagnostics) {
    std::int64_t length = 0;
    if (__builtin_sub_overflow(clip.end, clip.start, &length)) {
        diagnostics.push_back({"Clip length",
                               "Stretch-marker timing omitted — clip length exceeds the supported "
                               "sample range",
                               std::nullopt});
        return;
    }
    const double rate = static_cast<double>(sampleRate);
    const double l = static_cast<double>(length);
    const double t = l / rate;
    const double s0 = itemTimeToSourceTime(item, 0) * rate;
    if (!equalWithinEightUlps(s0, item.soffs * rate)) {
        if (const auto rounded = RPPSampleRounding::roundedEven(s0)) {
            clip.sourceIn = *rounded;
            clip.exactSourceInSamples = whole(s0) ? std::nullopt : std::optional<double>(s0);
        }
    }
    const double duration =
        (itemTimeToSourceTime(item, t * item.playRate) - itemTimeToSourceTime(item, 0)) * rate;
    clip.exactSourceDurationSamples = duration;
    clip.playRate = duration / l;
}

// Gain breakpoints of a clip from a take-volume envelope.
void applyVolumeEnvelope(std::vector<RPPEnvPoint> points, QVXNestedClip& clip, const RPPItem& item,
                         std::int64_t sampleRate, bool isVideo, Diagnostics& diagnostics) {
    if (points.empty())
        return;
    std::stable_sort(points.begin(), points.end(), [](const RPPEnvPoint& x, const RPPEnvPoint& y) {
        return x.position < y.position;
    });
    const double window = item.length * (isVideo ? 1.0 : item.playRate);
    std::vector<QVXExactGainBreakpoint> exact;
    const auto breakpoints =
        takeGainBreakpoints(points, clip, item, sampleRate, clip.sourceIn, exact, 0, window);
    if (!breakpoints) {
        diagnostics.push_back({"CLIPGAIN",
                               "Take-volume envelope omitted — source-time window exceeds the "
                               "supported sample range",
                               std::nullopt});
        return;
    }
    if (item.playRate == 1.0 && !clip.exactSourceInSamples && !clip.sourceTimeCurve) {
        clip.gainBreakpoints = *breakpoints;
        return;
    }
    try {
        setExactGainBreakpoints(clip, exact);
    } catch (const QVXError&) {
        diagnostics.push_back({"CLIPGAIN",
                               "Take-volume envelope omitted — exact source-time window exceeds "
                               "the supported sample range",
                               std::nullopt});
    }
}

bool hasStretchDiagnostic(const Diagnostics& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) {
        return d.userMessageKey == UserMessageKey::clip_stretch;
    });
}

bool takeIsUsable(const RPPTake& take, std::int64_t sampleRate) {
    const double scale = static_cast<double>(std::max<std::int64_t>(sampleRate, 1));
    return std::isfinite(take.playRate) && take.playRate > 0 && std::isfinite(take.pitchOffset) &&
           RPPNumericDomain::scaledMagnitude(take.pan, 100.0) &&
           RPPNumericDomain::scaledMagnitude(take.soffs, scale);
}

QVXNestedClip inactiveTakeClip(const RPPTake& take, const QVXNestedClip& itemClip,
                               const RPPItem& item, const AssemblyInputs& in,
                               MediaRegistration& registration, Result& result) {
    const double rate = static_cast<double>(in.sampleRate);
    const std::string fileName = PortableFilePath::fileName(take.sourceFile);
    const std::string path =
        RPPToQVXAdapter::resolvedSourcePath(take.sourceFile, in.projectDirectory);
    if (!fileName.empty())
        result.takeSourcePaths[fileName] = path;

    QVXNestedClip clip;
    clip.name = nonEmpty(take.name);
    clip.sourceFile = fileName;
    clip.start = itemClip.start;
    clip.end = itemClip.end;
    const double offset = take.soffs * rate;
    if (const auto rounded = RPPNumericDomain::roundedInteger(offset)) {
        clip.sourceIn = *rounded;
        if (offset != static_cast<double>(clip.sourceIn))
            clip.exactSourceInSamples = offset;
    } else {
        result.diagnostics.push_back({"Take source offset",
                                      "Take source offset omitted — value exceeds the supported "
                                      "sample range",
                                      std::nullopt});
    }

    const QVXPoolFile file = RPPToQVXAdapter::registerTakeSource(
        take, RPPToQVXAdapter::sourceFileChannels(take.sourceFile, in.projectDirectory),
        in.projectDirectory, registration.ownerName, *registration.report, *registration.registry);
    clip.sourcePoolID = file.id;
    clip.sourceFile = file.displayName();

    if (std::isfinite(take.volume) && take.volume > 0 && std::abs(take.volume - 1) > 0.0001)
        clip.gainDB = 20 * std::log10(take.volume);
    clip.playRate = take.playRate;
    clip.preservePitch = take.preservePitch == 1;
    clip.pitchSemis = take.pitchOffset;
    clip.rppPlayRateFields = take.playRateTail;
    stretchAndPitchState(clip, in.projectPitchMode);

    RPPItem takeItem;
    takeItem.length = item.length;
    takeItem.soffs = take.soffs;
    takeItem.playRate = take.playRate;
    takeItem.volumeEnvelope = take.volumeEnvelope;
    takeItem.hasStretchMarkers = take.hasStretchMarkers;
    takeItem.stretchMarkers = take.stretchMarkers;
    takeItem.stretchMarkersMalformed = take.stretchMarkersMalformed;

    const auto sourceRate = RPPToQVXAdapter::poolFileSampleRate(file);
    std::optional<std::int64_t> limit;
    if (take.hasStretchMarkers)
        limit = RPPToQVXAdapter::poolFileLengthSamples(file);
    clip.sourceTimeCurve =
        sourceTimeCurve(takeItem, clip.start, clip.end, in.sampleRate, sourceRate.value_or(0),
                        !sourceRate, offset, limit.value_or(0), !limit);
    if (clip.sourceTimeCurve)
        applyCurveTiming(clip, takeItem, in.sampleRate, result.diagnostics);
    else if (take.hasStretchMarkers && !hasStretchDiagnostic(result.diagnostics))
        result.diagnostics.push_back(
            {"Stretch markers", stretchMessage, UserMessageKey::clip_stretch});
    if (!take.volumeEnvelope.empty())
        applyVolumeEnvelope(take.volumeEnvelope, clip, takeItem, in.sampleRate, false,
                            result.diagnostics);
    return clip;
}

void assembleTakes(const RPPItem& item, const AssemblyInputs& in, Result& result,
                   MediaRegistration& registration) {
    const auto n = static_cast<std::int64_t>(item.takes.size());
    const std::int64_t active = std::clamp<std::int64_t>(item.activeTakeIndex, 0, n - 1);
    const std::string base = !item.iguid.empty()
                                 ? item.iguid
                                 : "item_" + std::to_string(in.start) + "_" + in.sourceLabel;
    const QVXNestedClip afterRate = result.clip;
    QVXClipAlternatives alternatives;
    for (std::int64_t k = 0; k < n; ++k) {
        const RPPTake& take = item.takes[static_cast<std::size_t>(k)];
        if (k != active && !takeIsUsable(take, in.sampleRate))
            continue;
        QVXTake made;
        made.id = base + "/tk" + std::to_string(k);
        made.name = nonEmpty(take.name);
        made.origin = QVXIdentityOrigin::synthesized;
        made.sourceToken = nonEmpty(take.guid);
        if (k == active) {
            QVXNestedClip clip = afterRate;
            clip.alternatives.reset();
            if (!take.name.empty())
                clip.name = take.name;
            applyVolumeEnvelope(item.volumeEnvelope, clip, item, in.sampleRate, false,
                                result.diagnostics);
            alternatives.activeTakeIndex = static_cast<std::int64_t>(alternatives.takes.size());
            made.clip = std::move(clip);
        } else {
            made.clip = inactiveTakeClip(take, afterRate, item, in, registration, result);
        }
        alternatives.takes.push_back(std::move(made));
    }
    result.clip.alternatives = std::move(alternatives);
}

std::string clipName(const RPPItem& item, bool isVideo) {
    const std::string candidate =
        !item.name.empty() ? item.name : PortableFilePath::fileName(item.sourceFile);
    if (candidate.empty() || isVideo)
        return candidate;
    const std::string last = PortableFilePath::fileName(candidate);
    const auto dot = last.rfind('.');
    if (dot == std::string::npos)
        return candidate;
    const std::string extension = QVXMediaClassifier::fileExtension("x" + last.substr(dot));
    if (extension.empty() || !QVXMediaClassifier::mediaExtensions().contains(extension))
        return candidate;
    return candidate.substr(0, candidate.size() - (last.size() - dot));
}

void applyChannelMode(QVXNestedClip& clip, std::int64_t c, Diagnostics& diagnostics) {
    const auto lost = [&](std::string message) {
        diagnostics.push_back(
            {"CHANMODE", std::move(message), UserMessageKey::clip_channelSelectionLost});
    };
    if (c == 0)
        return;
    if (c == 1 || c == 2) {
        lost(std::string(c == 1 ? "Reverse stereo" : "Mono downmix") + " (CHANMODE " +
             std::to_string(c) + ") dropped — needs Glue in Reaper before convert");
        return;
    }
    if (c >= 3 && c <= 130) {
        const bool single = c <= 66;
        const std::int64_t first = c - (single ? 3 : 67);
        if (first != 0)
            clip.chanSourceStart = first;
        clip.chanSourceCount = single ? 1 : 2;
        return;
    }
    lost("Extended CHANMODE " + std::to_string(c) +
         " not yet supported — using default channel mapping");
}

void applyExactTiming(QVXNestedClip& clip, const RPPItem& item, const AssemblyInputs& in) {
    const double rate = static_cast<double>(in.sampleRate);
    const double r = item.playRate;
    if (r > 0) {
        const double scale = rate / r;
        const double start = static_cast<double>(clip.start);
        if (clip.sourceTimeCurve)
            clip.playbackMediaStart = start + sourceTimeToItemTime(item, 0) * scale;
        const auto info = RPPToQVXAdapter::probedAudioInfo(
            RPPToQVXAdapter::resolvedSourcePath(item.sourceFile, in.projectDirectory));
        if (info && info->sampleRate >= 1) {
            const double frames = static_cast<double>(info->durationSamples);
            const double fileRate = static_cast<double>(info->sampleRate);
            const double seconds = frames / fileRate;
            if (clip.sourceTimeCurve) {
                if (!(item.loop && itemTimeToSourceTime(item, r * item.length) > seconds))
                    clip.playbackMediaEnd = start + sourceTimeToItemTime(item, seconds) * scale;
            } else {
                const double m = frames * rate / fileRate;
                const double played = static_cast<double>(clip.end) - start;
                const double in0 = static_cast<double>(clip.sourceIn);
                if (!(item.loop && m < played * r + in0))
                    clip.playbackMediaEnd = (m - in0) / r + start;
            }
        }
    }
    clip.playbackFades =
        QVXNestedClip::PlaybackFades{item.fadeIn.time * rate, item.fadeOut.time * rate};
}

std::string formatted(const char* format, double a, double b, double c, double d) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

struct FadeCurve {
    std::string curveSlope = "equal_gain";
    double shape = 0;
};

FadeCurve fadeCurve(const RPPFade& fade, bool fadeIn, Diagnostics& diagnostics) {
    const std::string side = fadeIn ? "Fade-in" : "Fade-out";
    const double d = fadeIn ? 1.0 : -1.0;
    const double family = std::floor(fade.curveType);
    if (!std::isfinite(family) || !RPPSampleRounding::fitsInt64(family))
        diagnostics.push_back({"Clip fade",
                               side + " curve type omitted — value exceeds the supported integer "
                                      "range",
                               std::nullopt});
    else if (family == 1)
        return {fade.curveType == 1.1 ? "equal_power" : "equal_gain", -d};
    else if (family == 2)
        return {"equal_gain", d};
    else if (family == 3)
        return {"equal_gain", -2 * d};
    else if (family == 4)
        return {"equal_gain", 2 * d};
    else if (family == 5 || family == 6)
        return {"s_curve", 0};
    const auto s = RPPNumericDomain::roundedInteger(fade.shape);
    if (!s) {
        diagnostics.push_back({"Clip fade",
                               side + " shape omitted — value exceeds the supported integer range",
                               std::nullopt});
        return {};
    }
    return {"equal_gain", static_cast<double>(std::clamp<std::int64_t>(*s, -3, 3))};
}

void applyFades(QVXNestedClip& clip, const RPPItem& item, const AssemblyInputs& in,
                Diagnostics& diagnostics) {
    const double rate = static_cast<double>(in.sampleRate);
    const double oneSample = 1.0 / rate;
    const double limit = std::max(item.length - oneSample, 0.0);
    const auto clamped = [&](double fade) {
        if (std::isnan(fade) || fade < oneSample)
            return 0.0;
        return std::min(fade, limit);
    };
    double fadeIn = clamped(item.fadeIn.time);
    double fadeOut = clamped(item.fadeOut.time);
    if (fadeIn > 0 && fadeOut > 0 && item.length <= fadeIn + fadeOut) {
        const double p = (item.length + fadeIn - fadeOut) / 2;
        diagnostics.push_back(
            {"Overlapping fades",
             formatted("Fade-in %.3fs + fade-out %.3fs leave no un-faded audio in the %.3fs clip "
                       "— clamped to just under the meeting point %.3fs so the fades neither "
                       "overlap nor touch.",
                       fadeIn, fadeOut, item.length, p),
             std::nullopt});
        fadeIn = std::max(p - oneSample, oneSample);
        fadeOut = std::max(item.length - p - oneSample, oneSample);
    }
    const auto append = [&](const RPPFade& source, double seconds, bool isIn) {
        if (!(seconds > 0))
            return;
        const auto duration = RPPSampleRounding::truncated(seconds * rate);
        if (!duration) {
            diagnostics.push_back({"Clip fade",
                                   std::string(isIn ? "Fade-in" : "Fade-out") +
                                       " omitted — length exceeds the supported sample range",
                                   std::nullopt});
            return;
        }
        const FadeCurve curve = fadeCurve(source, isIn, diagnostics);
        std::optional<double> exact;
        if (in.exactTiming)
            exact = seconds * rate;
        clip.fades.emplace_back(-1, isIn ? "fade_in" : "fade_out", isIn ? clip.start : clip.end,
                                *duration, curve.curveSlope, curve.shape, source.shape, true,
                                source.curveType, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, exact, std::nullopt, std::nullopt,
                                std::nullopt);
    };
    append(item.fadeIn, fadeIn, true);
    append(item.fadeOut, fadeOut, false);
}

}  // namespace

Result assemble(const RPPItem& item, const AssemblyInputs& in, MediaRegistration& registration) {
    Result result;
    QVXNestedClip& clip = result.clip;
    auto& diagnostics = result.diagnostics;
    const double rate = static_cast<double>(in.sampleRate);

    clip.sourceFile = in.sourceFile;
    clip.sourcePoolID = in.sourcePoolID;
    clip.start = in.start;
    clip.end = in.end;
    clip.sourceIn = in.sourceIn;

    if (!in.isVideoItem) {
        const double x = item.soffs * rate;
        if (x != static_cast<double>(in.sourceIn))
            clip.exactSourceInSamples = x;
    }
    clip.rppFadeInFields = item.fadeIn.sourceFields;
    clip.rppFadeOutFields = item.fadeOut.sourceFields;
    clip.rppFadeNewParameters = item.fadeNewParameters;

    if (item.snapoffs && *item.snapoffs != 0) {
        const double s = *item.snapoffs * rate;
        if (const auto rounded = RPPNumericDomain::roundedInteger(s)) {
            clip.syncOffsetSamples = rounded;
            clip.exactSyncOffsetSamples = s;
        } else {
            diagnostics.push_back({"Snap offset",
                                   "Snap offset omitted — value exceeds the supported sample range",
                                   std::nullopt});
        }
    }
    clip.timebaseMode = timebase(item.beatMode);
    if (in.placeOnSourceLane)
        clip.sourceLane = item.playlistLane;

    if (!in.isVideoItem) {
        clip.playRate = item.playRate;
        clip.preservePitch = item.preservePitch == 1;
        clip.pitchSemis = item.pitchOffset;
        clip.rppPlayRateFields = item.playRateTail;
        stretchAndPitchState(clip, in.projectPitchMode);
        clip.clipPan = item.pan;
        clip.sourceTimeCurve = sourceTimeCurve(
            item, in.start, in.end, in.sampleRate, in.sourceSampleRate, in.sourceSampleRateUnknown,
            item.soffs * rate, in.sourceLengthSamples, in.sourceLengthUnknown);
        if (clip.sourceTimeCurve)
            applyCurveTiming(clip, item, in.sampleRate, diagnostics);
        else if (item.hasStretchMarkers)
            diagnostics.push_back(
                {"Stretch markers", stretchMessage, UserMessageKey::clip_stretch});
        if (item.takes.size() > 1)
            assembleTakes(item, in, result, registration);
    }

    clip.tickPosition = in.tickPosition;
    clip.name = clipName(item, in.isVideoItem);
    clip.muted = item.muted;
    clip.loop = item.loop;
    applyChannelMode(clip, item.chanMode, diagnostics);

    if (std::isfinite(item.volume)) {
        if (item.volume <= 1e-6)
            clip.muted = true;
        else if (std::abs(item.volume - 1) > 0.001)
            clip.gainDB = std::min(20 * std::log10(item.volume), 36.0);
    }
    applyVolumeEnvelope(item.volumeEnvelope, clip, item, in.sampleRate, in.isVideoItem,
                        diagnostics);
    if (in.exactTiming)
        applyExactTiming(clip, item, in);
    applyFades(clip, item, in, diagnostics);
    return result;
}

}  // namespace mavrelund::RPPToQVXItemProjection
