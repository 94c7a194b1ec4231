#include "core/geometry/ClipSourceClock.hpp"

#include "core/geometry/ClipGainEnvelope.hpp"
#include "core/geometry/ClipGeometry.hpp"
#include "core/model/QVXError.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <cmath>

namespace mavrelund {
namespace {

enum class Direction { toSession, toNative };

double clockFactor(std::int64_t sessionRate, std::int64_t fileRate) {
    if (sessionRate < 1 || fileRate < 1)
        throw QVXError::invalidValue("clip.sourceClock", "invalid sample rate");
    return static_cast<double>(sessionRate) / static_cast<double>(fileRate);
}

[[noreturn]] void invalidNativeDuration() {
    throw QVXError::invalidValue("clip.sourceClock", "invalid native duration");
}

double rescale(double value, double factor, Direction direction) {
    return direction == Direction::toSession ? value * factor : value / factor;
}

// Moves the gain envelope with the source axis; an envelope that leaves the 64-bit range is
// dropped and reported rather than failing the clip.
void rescaleGain(const QVXNestedClip& clip, double factor, Direction direction,
                 QVXNestedClip& result, std::vector<QVXSourceReadIssue>& issues) {
    auto envelope = resolvedExactGainBreakpoints(clip);
    if (!envelope)
        return;
    for (QVXExactGainBreakpoint& point : *envelope)
        point.pos = rescale(point.pos, factor, direction);
    try {
        setExactGainBreakpoints(result, *envelope);
    } catch (const QVXError&) {
        result.gainBreakpoints.reset();
        result.exactGainBreakpoints.reset();
        QVXSourceReadIssue issue;
        issue.section = "Clip gain";
        issue.subject = clip.name ? *clip.name : clip.sourcePoolID.value_or("Audio clip");
        issue.detail = "Native clip-gain source clock exceeds the supported sample range";
        issues.push_back(std::move(issue));
    }
}

// The source window on the other clock, rounded; fills the source fields of `result`.
void rescaleSourceWindow(const QVXNestedClip& clip, double duration, double factor,
                         Direction direction, QVXNestedClip& result) {
    const double sourceIn = clip.exactSourceInSamples.value_or(static_cast<double>(clip.sourceIn));
    const double newSourceIn = rescale(sourceIn, factor, direction);
    const double newDuration = rescale(duration, factor, direction);
    result.sourceIn = roundedSourceWindow(newSourceIn, newDuration).sourceIn;
    result.exactSourceInSamples = newSourceIn;
    result.exactSourceDurationSamples = newDuration;
}

}  // namespace

bool playsAtNativeRate(const QVXNestedClip& clip, std::int64_t sessionRate, std::int64_t fileRate) {
    return sessionRate >= 1 && fileRate >= 1 && !clip.preservePitch && clip.pitchSemis == 0.0 &&
           clip.playRate == static_cast<double>(sessionRate) / static_cast<double>(fileRate);
}

QVXNestedClip convertedToSessionClock(const QVXNestedClip& clip, std::int64_t sessionRate,
                                      std::int64_t fileRate,
                                      std::vector<QVXSourceReadIssue>& issues) {
    const double factor = clockFactor(sessionRate, fileRate);
    if (factor == 1.0)
        return clip;
    const auto length = checkedSub(clip.end, clip.start);
    if (!length || *length < 0)
        invalidNativeDuration();
    const double duration =
        clip.exactSourceDurationSamples.value_or(static_cast<double>(*length) * clip.playRate);
    QVXNestedClip result = clip;
    rescaleSourceWindow(clip, duration, factor, Direction::toSession, result);
    const double playRate = clip.playRate * factor;
    if (!(playRate > 0.0) || !std::isfinite(playRate))
        throw QVXError::invalidValue("clip.playRate", "unrepresentable native source clock");
    result.playRate = playRate;
    rescaleGain(clip, factor, Direction::toSession, result, issues);
    return result;
}

QVXNestedClip convertedToNativeClock(const QVXNestedClip& clip, std::int64_t sessionRate,
                                     std::int64_t fileRate,
                                     std::vector<QVXSourceReadIssue>& issues) {
    const double factor = clockFactor(sessionRate, fileRate);
    if (factor == 1.0 && !clip.exactGainBreakpoints &&
        (!clip.exactSourceInSamples ||
         *clip.exactSourceInSamples == static_cast<double>(clip.sourceIn)))
        return clip;
    double duration = 0.0;
    if (clip.exactSourceDurationSamples) {
        duration = *clip.exactSourceDurationSamples;
    } else {
        const auto length = checkedSub(clip.end, clip.start);
        if (!length)
            invalidNativeDuration();
        duration = static_cast<double>(*length) * clip.playRate;
    }
    QVXNestedClip result = clip;
    rescaleSourceWindow(clip, duration, factor, Direction::toNative, result);
    result.playRate = 1.0;
    rescaleGain(clip, factor, Direction::toNative, result, issues);
    return result;
}

}  // namespace mavrelund
