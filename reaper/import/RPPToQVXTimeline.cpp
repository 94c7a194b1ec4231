#include "reaper/import/RPPToQVXTimeline.hpp"

#include "core/tempo/CPRTempoAnchor.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "reaper/read/RPPNumericDomain.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>
#include <limits>

namespace mavrelund::RPPToQVXAdapter {

namespace {

constexpr double ticksPerQuarter = 960000.0;
constexpr double firstPointTolerance = 1e-9;

struct Meter {
    std::int64_t num = 4;
    std::int64_t denom = 4;

    bool operator==(const Meter&) const = default;
};

// n x 3,840,000 / d ticks, at least 1; a bar too long to count in 64 bits counts as the
// longest one.
std::int64_t barLength(const Meter& meter) {
    const std::optional<std::int64_t> whole = checkedMul(meter.num, std::int64_t{3840000});
    if (!whole)
        return std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(1, *whole / meter.denom);
}

std::optional<std::int64_t> timeScale(std::optional<std::int64_t> mode, bool transport) {
    if (!mode)
        return std::nullopt;
    switch (*mode) {
        case 0:
            return 1;
        case 11:
            return transport ? std::nullopt : std::optional<std::int64_t>(1);
        case 1:
        case 6:
            return transport ? std::nullopt : std::optional<std::int64_t>(0);
        case 2:
            return 0;
        case 4:
            return 4;
        case 5:
            return 2;
        default:
            return std::nullopt;
    }
}

std::string rulerKind(std::int64_t mode) {
    switch (mode) {
        case 0:
        case 11:
            return "minutesSeconds";
        case 2:
        case 6:
            return "barsBeats";
        case 3:
            return "seconds";
        case 4:
            return "samples";
        case 5:
            return "timecode";
        case 8:
            return "absoluteFrames";
        default:
            return "reaper:" + std::to_string(mode);
    }
}

}  // namespace

std::optional<std::int64_t> tickPosition(const std::vector<TempoMapPoint>& points, double seconds,
                                         double fallbackBPM) {
    if (points.empty())
        return RPPNumericDomain::roundedInteger(seconds / 60.0 * fallbackBPM * ticksPerQuarter);
    std::vector<TempoMapPoint> sorted = points;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const TempoMapPoint& a, const TempoMapPoint& b) { return a.position < b.position; });
    sorted.front().linear = false;
    std::vector<CPRTempoAnchor::SecondsPoint> secondsPoints;
    secondsPoints.reserve(sorted.size());
    for (const TempoMapPoint& point : sorted)
        secondsPoints.push_back({point.position, point.bpm, point.linear});
    const std::vector<CPRTempoAnchor> anchors = CPRTempoAnchor::anchors(secondsPoints, fallbackBPM);
    const double tick480 = CPRTempoAnchor::tick480AtSeconds(seconds, anchors, fallbackBPM);
    return RPPNumericDomain::roundedInteger(tick480 * 2000.0);
}

Timeline projectTimeline(const std::vector<RPPTempoPoint>& tempoPoints,
                         const RPPTimeSignature& timeSignature, double tempo,
                         std::optional<std::int64_t> rulerMode,
                         std::optional<std::int64_t> counterMode,
                         std::optional<std::int64_t> secondaryRulerMode,
                         bool tempoMapAndTimeSignature) {
    Timeline timeline;
    if (tempoMapAndTimeSignature) {
        std::vector<RPPTempoPoint> points = tempoPoints;
        std::stable_sort(
            points.begin(), points.end(),
            [](const RPPTempoPoint& a, const RPPTempoPoint& b) { return a.position < b.position; });
        if (points.empty() || points.front().position > firstPointTolerance) {
            points.insert(points.begin(),
                          RPPTempoPoint{0.0, tempo, timeSignature.num, timeSignature.denom, false});
        }
        const std::vector<TempoMapPoint> mapPoints = tempoPointsWithoutMeter(points);

        Meter current;
        std::int64_t lastBar = 1;
        std::int64_t lastTick = 0;
        for (const RPPTempoPoint& point : points) {
            const std::optional<std::int64_t> tick = tickPosition(mapPoints, point.position, tempo);
            if (!tick)
                continue;
            timeline.tempoMap.push_back({*tick, point.bpm, point.linear});

            const Meter effective{point.timeSigNum > 0 ? point.timeSigNum : current.num,
                                  point.timeSigDenom > 0 ? point.timeSigDenom : current.denom};
            std::optional<std::int64_t> bar;
            if (timeline.meterMap.empty()) {
                bar = 1;
            } else {
                const std::int64_t length = barLength(current);
                // Ticks never decrease along the sorted points; a difference that does not
                // fit cannot be counted in bars and adds nothing.
                const std::optional<std::int64_t> delta = checkedSub(*tick, lastTick);
                if (delta && *delta >= 0) {
                    const std::int64_t bars = *delta / length + (*delta % length != 0 ? 1 : 0);
                    const bool offBar = *delta % length != 0;
                    if (effective != current || (point.timeSigNum > 0 && offBar))
                        bar = checkedAdd(lastBar, bars);
                }
            }
            if (bar) {
                timeline.meterMap.push_back({*tick, *bar, effective.num, effective.denom});
                current = effective;
                lastBar = *bar;
                lastTick = *tick;
            }
        }
    }
    timeline.mainTimeScale = timeScale(rulerMode, false);
    timeline.transportTimeScale = timeScale(counterMode, true);
    timeline.transportFollowsRuler = counterMode && *counterMode == -1;
    if (secondaryRulerMode && *secondaryRulerMode != -1) {
        timeline.additionalRulers.push_back(
            QVXTimelineRuler{QVXTimelineRulerKind(rulerKind(*secondaryRulerMode)), std::nullopt});
    }
    return timeline;
}

std::string frameRateLabel(std::int64_t preset, std::optional<std::int64_t> literalFPS,
                           std::optional<std::int64_t> modeFlag) {
    if (!literalFPS || *literalFPS < 31) {
        switch (preset) {
            case 0:
                return "23.976";
            case 2:
                return "25";
            case 3:
                return "29.97drop";
            case 4:
                return "29.97";
            case 5:
                return "30";
            default:
                return "24";
        }
    }
    const std::int64_t fps = *literalFPS;
    if (modeFlag) {
        if (fps == 120 && *modeFlag == 2)
            return "119.88";
        if (fps == 120 && *modeFlag == 1)
            return "119.88drop";
        if (fps == 60 && *modeFlag == 2)
            return "59.94";
        if (fps == 60 && *modeFlag == 1)
            return "59.94drop";
        if (fps == 48 && *modeFlag == 2)
            return "47.952";
    }
    return std::to_string(fps);
}

}  // namespace mavrelund::RPPToQVXAdapter
