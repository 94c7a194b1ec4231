#pragma once

#include "core/model/QVXError.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund::geometry_test {

inline QVXSourceTimeCurve::Point point(std::int64_t offset, std::int64_t position,
                                       std::optional<double> exactOffset = std::nullopt,
                                       std::optional<double> exactPosition = std::nullopt) {
    QVXSourceTimeCurve::Point made;
    made.sourceFrameOffset = offset;
    made.position = position;
    made.exactSourceFrameOffset = exactOffset;
    made.exactPosition = exactPosition;
    return made;
}

// A sample-positioned curve starting at source frame 0.
inline QVXSourceTimeCurve sampleCurve(std::vector<QVXSourceTimeCurve::Point> points) {
    QVXSourceTimeCurve curve;
    curve.points = std::move(points);
    return curve;
}

// A whole-sample clip on [start, end) playing from `sourceIn` at `playRate`.
inline QVXNestedClip clipAt(std::int64_t start, std::int64_t end, std::int64_t sourceIn,
                            double playRate = 1.0) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    clip.sourceIn = sourceIn;
    clip.playRate = playRate;
    return clip;
}

struct Failure {
    std::string path;
    std::string reason;

    bool operator==(const Failure&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Failure& failure) {
    return out << failure.path << ": " << failure.reason;
}

// The invalid-value failure that `check` throws, or none when it returns.
template <class Check>
std::optional<Failure> failureOf(Check check) {
    try {
        check();
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
        return Failure{error.path(), error.reason()};
    }
    return std::nullopt;
}

}  // namespace mavrelund::geometry_test
