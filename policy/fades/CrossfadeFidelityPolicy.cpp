#include "policy/fades/CrossfadeFidelityPolicy.hpp"

#include "core/model/QVXSession.hpp"
#include "policy/clips/SessionClipListVisitor.hpp"
#include "policy/text/PolicyNumberText.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace mavrelund {
namespace {

// 2^63 as a double: the first value no signed 64-bit sample count holds.
constexpr double kSampleRangeLimit = 9223372036854775808.0;

std::string upperCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string diagnosticKey(const QVXFade& fade) {
    if (fade.sourceIndex >= 0)
        return "source:" + std::to_string(fade.sourceIndex);
    return "geom:" + std::to_string(fade.start) + ":" + std::to_string(fade.duration) + ":" +
           std::to_string(fade.crossfadeForm.value_or(-1)) + ":" +
           occurrenceNumberText(fade.crossfadeMid.value_or(-1.0)) + ":" +
           fade.presetType.value_or(std::string());
}

bool carriesShapeData(const QVXFade& fade) {
    if (fade.crossfadeForm || fade.presetType)
        return true;
    return fade.crossfadeMid && std::fabs(*fade.crossfadeMid - 0.5) > 0.000001;
}

bool hasFractionalOverlap(const QVXFade& fade) {
    if (!fade.exactDurationSamples)
        return false;
    const double exact = *fade.exactDurationSamples;
    return std::fabs(exact - std::round(exact)) > 0.000001;
}

bool overlapIsCentred(const QVXFadeGeometry& geometry) {
    return !geometry.overlapFraction || *geometry.overlapFraction == 0.5;
}

std::optional<QVXFade> normalizedLinearCrossfade(const QVXFade& fade) {
    if (!fade.crossfadeCurves)
        return std::nullopt;
    const QVXCrossfadeCurves& curves = *fade.crossfadeCurves;
    if (!curves.outgoing.geometry || !curves.incoming.geometry)
        return std::nullopt;
    const QVXFadeGeometry& outgoing = *curves.outgoing.geometry;
    const QVXFadeGeometry& incoming = *curves.incoming.geometry;
    if (outgoing.interpolation != "linear" || incoming.interpolation != "linear")
        return std::nullopt;
    if (!overlapIsCentred(outgoing) || !overlapIsCentred(incoming))
        return std::nullopt;
    const double start = std::rint(outgoing.startSamples);
    const double end = std::rint(outgoing.endSamples);
    if (start != std::rint(incoming.startSamples) || end != std::rint(incoming.endSamples))
        return std::nullopt;
    const double duration = end - start;
    if (!isCanonicalLinearSide(outgoing, false, duration) ||
        !isCanonicalLinearSide(incoming, true, duration))
        return std::nullopt;
    const auto inRange = [](double value) {
        return value > -kSampleRangeLimit && value < kSampleRangeLimit;
    };
    if (!inRange(start) || !inRange(duration) || duration != std::trunc(duration))
        return std::nullopt;

    QVXFade normalized = fade;
    normalized.start = static_cast<std::int64_t>(start);
    normalized.duration = static_cast<std::int64_t>(duration);
    normalized.curveSlope = "equal_gain";
    normalized.shape = 0;
    normalized.crossfadeCurves.reset();
    normalized.exactDurationSamples.reset();
    return normalized;
}

}  // namespace

std::string_view QVXCrossfadeDowngradeDiagnostic::logOnlyCode(Kind kind) {
    switch (kind) {
        case Kind::shape:
            return "fade.legacyShapeObservation";
        case Kind::fractionalTiming:
            return "ptx.crossfadeTimingQuantized";
    }
    return {};
}

std::vector<QVXCrossfadeDowngradeDiagnostic> QVXCrossfadeDowngradeDiagnostic::collect(
    const QVXSession& session, const std::string& targetName) {
    std::set<std::string> shape;
    std::set<std::string> fractional;
    const auto examine = [&](const std::vector<QVXNestedClip>& clips) {
        for (const QVXNestedClip& clip : clips) {
            for (const QVXFade& fade : clip.fades) {
                if (fade.direction != "crossfade")
                    continue;
                const std::string key = diagnosticKey(fade);
                if (carriesShapeData(fade))
                    shape.insert(key);
                if (hasFractionalOverlap(fade))
                    fractional.insert(key);
            }
        }
    };
    for (const QVXTrack& track : session.tracks) {
        examine(track.clips);
        for (const QVXPlaylist& playlist : track.playlists)
            examine(playlist.clips);
    }

    std::vector<QVXCrossfadeDowngradeDiagnostic> result;
    if (!shape.empty()) {
        result.push_back(
            {Kind::shape, std::to_string(shape.size()) +
                              " crossfade(s) contain Cubase/Nuendo form, preset, "
                              "or asymmetric midpoint data that the " +
                              targetName +
                              " adapter cannot preserve yet; "
                              "they are written using the closest equal-gain/equal-power curve."});
    }
    if (upperCased(targetName) == "PTX" && !fractional.empty()) {
        result.push_back(
            {Kind::fractionalTiming, std::to_string(fractional.size()) +
                                         " crossfade(s) have a fractional-sample overlap; "
                                         "PTX currently rounds the duration to whole samples."});
    }
    return result;
}

bool isCanonicalLinearSide(const QVXFadeGeometry& geometry, bool incoming, double duration) {
    if (!(duration > 0))
        return false;
    const std::vector<double>& frame = geometry.frame;
    if (frame.size() != 4 || frame[0] != 0 || std::rint(frame[1]) != duration || frame[2] != 0 ||
        frame[3] != 1)
        return false;
    const std::vector<QVXFadeGeometry::Point>& points = geometry.points;
    if (points.size() != 2 && points.size() != 3)
        return false;
    if (points.front().positionSamples != 0 || std::rint(points.back().positionSamples) != duration)
        return false;
    const double startGain = incoming ? 0 : 1;
    if (points.front().value != startGain || points.back().value != 1 - startGain)
        return false;
    if (points.size() == 3 &&
        (points[1].positionSamples != frame[1] * 0.5 || points[1].value != 0.5))
        return false;
    return true;
}

QVXSession normalizingLinearCrossfades(QVXSession session) {
    return rewriteClipLists(
        std::move(session), false,
        [](std::vector<QVXNestedClip>& clips, const std::string& context,
           const std::string& displayName) {
            visitFadesWithOwners(
                clips, context, displayName,
                [](const QVXNestedClip&, const QVXFade& fade, const std::string&,
                   const std::string&) -> std::optional<QVXFade> {
                    if (std::optional<QVXFade> normalized = normalizedLinearCrossfade(fade))
                        return normalized;
                    return fade;
                });
        });
}

}  // namespace mavrelund
