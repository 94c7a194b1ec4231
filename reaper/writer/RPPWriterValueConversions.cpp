#include "reaper/writer/RPPWriterValueConversions.hpp"

#include "core/fades/QVXFadeCurveLaw.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXStretchAlgorithm.hpp"
#include "core/model/QVXTempoPoint.hpp"
#include "core/tempo/CPRTempoAnchor.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund::RPPWriterValueConversions {
namespace {

// QVX ticks (960000 per quarter note) per tick of 480 per quarter note.
constexpr double kTicksPerTick480 = 2000;
// 32767 / 16384: the full slope of an s-curve.
constexpr double kFullSlope = 1.99993896484375;

}  // namespace

const std::map<std::string, double>& fadeShapeByCurveName() {
    static const std::map<std::string, double> table = {
        {"standard", 0}, {"equal_gain", 0}, {"equal_power", 5}, {"s_curve", 5}};
    return table;
}

const std::map<std::string, std::array<std::int64_t, 3>>& timecodeRateTable() {
    static const std::map<std::string, std::array<std::int64_t, 3>> table = {
        {"23.976 fps", {0, 24, 2}},     {"24 fps", {1, 24, 0}},
        {"25 fps", {2, 25, 0}},         {"29.97 fps", {4, 30, 2}},
        {"29.97 fps drop", {3, 30, 1}}, {"30 fps", {5, 30, 0}},
        {"30 fps drop", {5, 30, 1}},    {"47.952 fps", {0, 48, 2}},
        {"48 fps", {7, 48, 0}},         {"50 fps", {8, 50, 0}},
        {"59.94 fps", {9, 60, 2}},      {"59.94 fps drop", {9, 60, 1}},
        {"60 fps", {9, 60, 0}},         {"100 fps", {6, 100, 0}},
        {"119.88 fps", {6, 120, 2}},    {"119.88 fps drop", {6, 120, 1}},
        {"120 fps", {6, 120, 0}},
    };
    return table;
}

double gainFromDecibels(double decibels) {
    if (std::isinf(decibels) && decibels < 0)
        return 0;
    return std::pow(10.0, decibels / 20);
}

double secondsAtTick(double tick, const std::vector<QVXTempoPoint>& tempoMap) {
    if (tempoMap.empty())
        return 0;
    std::vector<QVXTempoPoint> sorted = tempoMap;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.tick < b.tick; });
    std::vector<CPRTempoAnchor::TickPoint> points;
    points.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // A point's flag shapes the segment that ends at the next point.
        const bool ramp = i > 0 && sorted[i - 1].linear;
        points.push_back(
            {static_cast<double>(sorted[i].tick) / kTicksPerTick480, sorted[i].bpm, ramp});
    }
    const double fallback = sorted.front().bpm;
    return CPRTempoAnchor::secondsAtTick480(tick / kTicksPerTick480,
                                            CPRTempoAnchor::anchors(points, fallback), fallback);
}

double reaperFadeShape(const std::optional<std::string>& curveName, double shape,
                       bool usesCurveName, double slope) {
    if (!usesCurveName)
        return shape;
    if (curveName == "s_curve")
        return std::fabs(slope) > std::fabs(slope - kFullSlope) ? 6 : 5;
    const auto found = fadeShapeByCurveName().find(curveName.value_or("standard"));
    return found == fadeShapeByCurveName().end() ? 0 : found->second;
}

std::optional<double> reaperFadeFamily(double shape, bool usesCurveName,
                                       const std::optional<std::string>& curveName, double slope) {
    double candidate = shape;
    if (usesCurveName) {
        if (!curveName)
            return std::nullopt;
        if (*curveName == "standard" || *curveName == "equal_gain")
            candidate = 0;
        else if (*curveName == "equal_power")
            candidate = 1.1;
        else if (*curveName == "s_curve")
            candidate = reaperFadeShape(curveName, shape, usesCurveName, slope);
        else
            return std::nullopt;
    }
    if (!QVXFadeCurveLaw::gainSamples(std::nullopt, std::nullopt, false, false, candidate, 0))
        return std::nullopt;
    return candidate;
}

std::pair<bool, std::optional<std::vector<double>>> playRateFields(
    const QVXNestedClip& clip, const std::optional<QVXStretchAlgorithm>& fallback) {
    const std::pair<bool, std::optional<std::vector<double>>> own = {clip.preservePitch,
                                                                     clip.rppPlayRateFields};
    const std::optional<QVXStretchAlgorithm>& algorithm =
        clip.stretchAlgorithm ? clip.stretchAlgorithm : fallback;
    if (!algorithm)
        return own;
    if (algorithm->native && algorithm->native->family == QVXAudioNativeFamily::rpp)
        return own;
    using Character = QVXStretchAlgorithm::Character;
    switch (algorithm->character) {
        case Character::polyphonic:
            return {true, std::vector<double>{589824, 0, 0.0025}};
        case Character::monophonic:
            return {true, std::vector<double>{720896, 0, 0.0025}};
        case Character::rhythmic:
            return {true, std::vector<double>{655360, 0, 0.0025}};
        case Character::varispeed:
            return {false, clip.rppPlayRateFields};
        case Character::none:
        case Character::other:
            break;
    }
    return own;
}

}  // namespace mavrelund::RPPWriterValueConversions
