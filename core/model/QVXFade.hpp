#pragma once

#include "core/model/QVXFadeCurve.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund {

// One fade of a clip: a fade-in, a fade-out or this clip's copy of a crossfade. The record
// accepts any value; the model validation and the wire-shape check enforce the ranges.
// `start`, `duration` and `exactDurationSamples` travel side by side; the writers choose.
struct QVXFade {
    // Identity in the source's own fade list, shared by the copies of one crossfade;
    // negative when the source gives none.
    std::int64_t sourceIndex = -1;
    // Only crossfades carry it, and only when the source says which side this copy is.
    std::optional<QVXCrossfadeSide> crossfadeSide;
    // "fade_in", "fade_out" or "crossfade".
    std::string direction;
    // Samples, on the time axis of the clip's `start` and `end`.
    std::int64_t start = 0;
    std::int64_t duration = 0;
    std::optional<std::string> curveSlope;
    double shape = 0;
    double curvature = 0;
    bool curvatureIsKnown = false;
    std::optional<double> rppFamily;
    std::optional<QVXTransitionSourceCurves> sourceTransitionCurves;
    std::optional<QVXCurveSlot> nativeCurveSlot;
    // Fraction of the duration.
    std::optional<double> crossfadeMid;
    std::optional<QVXCrossfadeCurves> crossfadeCurves;
    // The exact length when it is not a whole number of samples.
    std::optional<double> exactDurationSamples;
    // The Cubase/Nuendo crossfade flags word, carried unchanged.
    std::optional<std::uint64_t> steinbergCrossfadeFlags;
    std::optional<std::int64_t> crossfadeForm;
    std::optional<std::string> presetType;
    // Name of the source region the fade belongs to.
    std::optional<std::string> region;

    // Every field but `crossfadeSide`, which starts absent: a reader that knows the side
    // sets it afterwards. Mind the argument order: `nativeCurveSlot` comes before
    // `sourceTransitionCurves` and `steinbergCrossfadeFlags` before `exactDurationSamples`,
    // unlike the fields.
    QVXFade(std::int64_t sourceIndex, std::string direction, std::int64_t start,
            std::int64_t duration, std::optional<std::string> curveSlope, double shape,
            double curvature, bool curvatureIsKnown, std::optional<double> rppFamily,
            std::optional<QVXCurveSlot> nativeCurveSlot,
            std::optional<QVXTransitionSourceCurves> sourceTransitionCurves,
            std::optional<double> crossfadeMid, std::optional<QVXCrossfadeCurves> crossfadeCurves,
            std::optional<std::uint64_t> steinbergCrossfadeFlags,
            std::optional<double> exactDurationSamples, std::optional<std::int64_t> crossfadeForm,
            std::optional<std::string> presetType, std::optional<std::string> region);

    // The flags word from its text form: exactly sixteen lower-case hexadecimal digits,
    // most significant first. Anything else (upper case, a sign, another length) gives none.
    static std::optional<std::uint64_t> parseCrossfadeFlags(std::string_view text);

    bool operator==(const QVXFade&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXFade();
    QVXFade(const QVXFade&);
    QVXFade(QVXFade&&) noexcept;
    QVXFade& operator=(const QVXFade&);
    QVXFade& operator=(QVXFade&&) noexcept;
    ~QVXFade();
};
MAVRELUND_FIELDS(QVXFade, sourceIndex, crossfadeSide, direction, start, duration, curveSlope, shape,
                 curvature, curvatureIsKnown, rppFamily, sourceTransitionCurves, nativeCurveSlot,
                 crossfadeMid, crossfadeCurves, exactDurationSamples, steinbergCrossfadeFlags,
                 crossfadeForm, presetType, region)

}  // namespace mavrelund
