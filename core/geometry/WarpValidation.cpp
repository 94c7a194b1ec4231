#include "core/geometry/WarpValidation.hpp"

#include "core/geometry/SampleArithmetic.hpp"
#include "core/model/QVXError.hpp"
#include "platform/text/TextKey.hpp"

#include <cmath>
#include <set>

namespace mavrelund {

void validateExactCurveCoordinate(std::optional<double> exact, std::int64_t integer,
                                  const std::string& path) {
    if (!exact)
        return;
    const auto rounded = SampleArithmetic::nearestEven(*exact);
    if (!rounded || *rounded != integer)
        throw QVXError::invalidValue(
            path, "exact curve coordinate must be finite and match its nearest-even integer view");
}

void validateSourceTimeCurve(const std::string& path, const QVXSourceTimeCurve& curve) {
    if (curve.sourceStartFrame < 0 || curve.points.empty() ||
        curve.points.front().sourceFrameOffset != 0)
        throw QVXError::invalidValue(
            path, "requires a nonnegative source start and an initial zero frame offset");
    validateExactCurveCoordinate(curve.exactSourceStartFrame, curve.sourceStartFrame,
                                 path + ".exactSourceStartFrame");
    const double origin =
        curve.exactSourceStartFrame.value_or(static_cast<double>(curve.sourceStartFrame));
    const auto& firstExactOffset = curve.points.front().exactSourceFrameOffset;
    if (origin < 0.0 || (firstExactOffset && *firstExactOffset != 0.0))
        throw QVXError::invalidValue(path, "invalid exact source origin");
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        const auto& point = curve.points[i];
        const std::string at = path + ".points[" + std::to_string(i) + "]";
        validateExactCurveCoordinate(point.exactSourceFrameOffset, point.sourceFrameOffset,
                                     at + ".exactSourceFrameOffset");
        validateExactCurveCoordinate(point.exactPosition, point.position, at + ".exactPosition");
    }
    const auto exactOffset = [](const QVXSourceTimeCurve::Point& point) {
        return point.exactSourceFrameOffset.value_or(static_cast<double>(point.sourceFrameOffset));
    };
    for (std::size_t i = 1; i < curve.points.size(); ++i) {
        const auto& previous = curve.points[i - 1];
        const auto& point = curve.points[i];
        if (point.sourceFrameOffset < previous.sourceFrameOffset ||
            exactOffset(point) < exactOffset(previous))
            throw QVXError::invalidValue(path + ".points[" + std::to_string(i) + "]",
                                         "source frame offsets must not decrease");
    }
}

void validateStretchAlgorithm(const std::string& path, const QVXStretchAlgorithm& algorithm) {
    if (!algorithm.native)
        return;
    const QVXStretchAlgorithm::Native& native = *algorithm.native;
    if (native.identifier.empty())
        throw QVXError::invalidValue(path + ".native.identifier", "must not be empty");
    // Keys are texts: canonically equivalent spellings are the same key.
    std::set<TextKey> textKeys;
    for (const auto& [key, text] : native.texts)
        textKeys.insert(TextKey(key));
    for (const auto& [key, number] : native.numbers) {
        if (textKeys.count(TextKey(key)) != 0)
            throw QVXError::invalidValue(path + ".native",
                                         "numeric and text keys must be distinct");
    }
    for (const auto& [key, number] : native.numbers) {
        if (!std::isfinite(number))
            throw QVXError::invalidValue(path + ".native.numbers." + key, "must be finite");
    }
}

void validatePitchState(const std::string& path, const QVXPitchState& state) {
    if (!state.native)
        return;
    const std::size_t expected = state.native->family == QVXAudioNativeFamily::ptx ? 2 : 1;
    bool valid = state.native->values.size() == expected;
    for (const double value : state.native->values)
        valid = valid && std::isfinite(value);
    if (!valid)
        throw QVXError::invalidValue(path + ".native.values",
                                     "requires finite original components for the source family");
}

}  // namespace mavrelund
