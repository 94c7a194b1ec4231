#include "core/layering/QVXFadeRestriction.hpp"
#include "reaper/import/RPPSampleRounding.hpp"
#include "reaper/import/RPPToQVXItemProjection.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mavrelund::RPPToQVXItemProjection {

namespace {

using RPPSampleRounding::roundedEven;

const QVXFade* firstFade(const QVXNestedClip& clip, const char* direction) {
    for (const auto& fade : clip.fades)
        if (fade.direction == direction)
            return &fade;
    return nullptr;
}

void snapOvershoots(std::vector<QVXNestedClip>& clips) {
    for (std::size_t c = 0; c < clips.size(); ++c) {
        auto& clip = clips[c];
        if (!clip.playbackSpan)
            continue;
        // An exact end that is not finite or does not fit cannot be compared: no snap.
        const auto w = roundedEven(clip.playbackSpan->end);
        if (!w || *w == INT64_MAX || clip.end != *w + 1)
            continue;
        const bool meets = std::any_of(clips.begin(), clips.end(), [&](const QVXNestedClip& d) {
            if (&d == &clip || !d.playbackSpan || d.start != *w)
                return false;
            const auto dStart = roundedEven(d.playbackSpan->start);
            const auto gap = roundedEven(clip.playbackSpan->end - d.playbackSpan->start);
            return dStart == *w && gap == 0;
        });
        if (!meets)
            continue;
        clip.end = *w;
        for (auto& fade : clip.fades)
            if (fade.direction == "fade_out")
                fade.start = *w;
    }
}

QVXFadeCurve unityCurve() {
    QVXFadeCurve curve;
    curve.unity = true;
    return curve;
}

QVXFadeCurve curveFrom(const QVXFade& fade, double startFraction, double endTrimFraction) {
    QVXFadeCurve curve;
    curve.startFraction = startFraction;
    curve.endTrimFraction = endTrimFraction;
    curve.curveSlope = fade.curveSlope;
    curve.shape = fade.shape;
    curve.curvature = fade.curvature;
    curve.curvatureIsKnown = fade.curvatureIsKnown;
    curve.rppFamily = fade.rppFamily;
    return curve;
}

bool usesReplaceRule(const std::optional<QVXAudioOverlapMode>& mode) {
    return !mode || *mode == QVXAudioOverlapMode::laterReplace;
}

double mediaStart(const QVXNestedClip& clip) {
    if (clip.playbackMediaStart)
        return *clip.playbackMediaStart;
    return static_cast<double>(clip.start) - static_cast<double>(clip.sourceIn) / clip.playRate;
}

// Turns the fades of A and B into a shared crossfade when the pair qualifies; leaves both
// clips unchanged otherwise.
void crossfadePair(QVXNestedClip& a, QVXNestedClip& b) {
    const QVXFade* fadeOut = firstFade(a, "fade_out");
    const QVXFade* fadeIn = firstFade(b, "fade_in");
    if (!fadeOut && !fadeIn)
        return;

    const double as = a.playbackSpan ? a.playbackSpan->start : static_cast<double>(a.start);
    const double ae = a.playbackSpan ? a.playbackSpan->end : static_cast<double>(a.end);
    const double bs = b.playbackSpan ? b.playbackSpan->start : static_cast<double>(b.start);
    const double be = b.playbackSpan ? b.playbackSpan->end : static_cast<double>(b.end);

    bool outGiven = true;
    double n = 0;
    if (a.playbackFades)
        n = a.playbackFades->outgoing;
    else if (!fadeOut)
        outGiven = false;
    else
        n = fadeOut->exactDurationSamples.value_or(static_cast<double>(fadeOut->duration));
    bool inGiven = true;
    double m = 0;
    if (b.playbackFades)
        m = b.playbackFades->incoming;
    else if (!fadeIn)
        inGiven = false;
    else
        m = fadeIn->exactDurationSamples.value_or(static_cast<double>(fadeIn->duration));

    // Exact values that are not finite skip the pair: each clip keeps its own fades.
    for (const double v : {as, ae, bs, be, n, m})
        if (!std::isfinite(v))
            return;
    const double outStart = std::max(outGiven ? ae - n : ae, as);
    const double inEnd = std::min(inGiven ? bs + m : bs, be);

    const bool mixing = !usesReplaceRule(a.overlapMode) || !usesReplaceRule(b.overlapMode);
    if (mixing && !(fadeOut && fadeIn && n > 0 && m > 0 && outStart < ae && bs < inEnd))
        return;

    // Exact values that do not fit a sample position: the pair keeps its own fades.
    const auto rOutStart = roundedEven(outStart);
    const auto rBs = roundedEven(bs);
    const auto rAe = roundedEven(ae);
    const auto rInEnd = roundedEven(inEnd);
    const auto xfStartR = roundedEven(std::min(outStart, bs));
    const auto xfEndR = roundedEven(std::max(inEnd, ae));
    if (!rOutStart || !rBs || !rAe || !rInEnd || !xfStartR || !xfEndR)
        return;

    const bool symmetric = fadeOut && fadeIn && *rOutStart == *rBs && *rAe == *rInEnd &&
                           fadeOut->curvature == fadeIn->curvature &&
                           fadeOut->curvatureIsKnown == fadeIn->curvatureIsKnown &&
                           fadeOut->rppFamily == fadeIn->rppFamily;
    const std::int64_t xfStart = *xfStartR;
    std::int64_t xfEnd = *xfEndR;
    if (!symmetric && fadeOut)
        xfEnd = std::max(xfEnd, a.end);
    // A span of no length has no fractions to express: each clip keeps its own fades.
    if (xfEnd <= xfStart)
        return;

    std::optional<QVXCrossfadeCurves> curves;
    if (!symmetric) {
        const double length = static_cast<double>(xfEnd) - static_cast<double>(xfStart);
        const double start = static_cast<double>(xfStart);
        const double end = static_cast<double>(xfEnd);
        QVXCrossfadeCurves made;
        made.linkMode = "none";
        made.outgoing = fadeOut ? curveFrom(*fadeOut, (outStart - start) / length,
                                            (end - static_cast<double>(a.end)) / length)
                                : unityCurve();
        made.incoming = fadeIn ? curveFrom(*fadeIn, (bs - start) / length, (end - inEnd) / length)
                               : unityCurve();
        curves = std::move(made);
    }

    const QVXFade& reference = fadeOut ? *fadeOut : *fadeIn;
    std::string slope = "equal_gain";
    if (reference.curveSlope == "equal_power" || reference.curveSlope == "s_curve")
        slope = *reference.curveSlope;
    const QVXFade crossfade(-1, "crossfade", xfStart, xfEnd - xfStart, slope, 0,
                            std::clamp(reference.curvature, -2.0, 2.0), reference.curvatureIsKnown,
                            reference.rppFamily, std::nullopt, std::nullopt, std::nullopt,
                            std::move(curves), std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt);

    double lower = std::max(mediaStart(a), mediaStart(b));
    std::optional<double> upper;
    for (const auto& end : {a.playbackMediaEnd, b.playbackMediaEnd})
        if (end)
            upper = upper ? std::min(*upper, *end) : *end;
    if (!std::isfinite(lower) || (upper && !std::isfinite(*upper)))
        return;
    const auto trimmed = QVXFadeRestriction::restricted(crossfade, lower, upper);
    if (!trimmed)
        return;  // no sample of the crossfade has media on both sides: separate fades stay

    std::erase_if(a.fades, [](const QVXFade& f) { return f.direction == "fade_out"; });
    std::erase_if(b.fades, [](const QVXFade& f) { return f.direction == "fade_in"; });
    if (!trimmed->crossfadeCurves) {
        a.end = trimmed->start + trimmed->duration;
        b.start = trimmed->start;
    }
    a.fades.push_back(*trimmed);
    b.fades.push_back(*trimmed);
}

void clearTransientFields(QVXNestedClip& clip) {
    clip.playbackSpan.reset();
    clip.playbackFades.reset();
    clip.playbackMediaStart.reset();
    clip.playbackMediaEnd.reset();
    for (auto& fade : clip.fades)
        fade.exactDurationSamples.reset();
}

}  // namespace

std::vector<QVXNestedClip> finalizeTrackClips(std::vector<QVXNestedClip> clips) {
    if (clips.size() >= 2) {
        std::stable_sort(
            clips.begin(), clips.end(),
            [](const QVXNestedClip& x, const QVXNestedClip& y) { return x.start < y.start; });
        snapOvershoots(clips);
        for (std::size_t i = 0; i + 1 < clips.size(); ++i) {
            QVXNestedClip& a = clips[i];
            QVXNestedClip& b = clips[i + 1];
            const bool partial = a.end > b.start && a.start < b.start && a.end < b.end;
            if (partial)
                crossfadePair(a, b);
        }
    }
    for (auto& clip : clips)
        clearTransientFields(clip);
    return clips;
}

}  // namespace mavrelund::RPPToQVXItemProjection
