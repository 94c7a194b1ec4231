#include "reaper/import/RPPClipPlacementGuards.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/model/QVXSession.hpp"
#include "reaper/import/RPPAutomationPoints.hpp"
#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPNumericDomain.hpp"

#include <cmath>

namespace mavrelund::RPPToQVXAdapter {

bool isRepresentable(double t, double r) {
    return RPPNumericDomain::scaledMagnitude(t, r);
}

bool placementIsReadable(const RPPItem& item, RPPPreflightReport& report,
                         const std::string& trackName) {
    if (item.isMIDI || std::isfinite(item.position))
        return true;
    report.entries.emplace_back(
        RPPPreflightReport::Entry::Severity::warn, "Clip placement", trackName, item.name,
        std::nullopt,
        "The item's position could not be read because it is not finite; only that placement "
        "was left out.",
        "source.sectionOmitted",
        "Unreadable clip placement was left out; other clips were retained.",
        trackName + ": " + item.name);
    return false;
}

std::vector<RPPItem> itemsWithReadablePlacement(const std::vector<RPPItem>& items,
                                                RPPPreflightReport& report,
                                                const std::string& trackName) {
    std::vector<RPPItem> kept;
    kept.reserve(items.size());
    for (const RPPItem& item : items) {
        if (placementIsReadable(item, report, trackName))
            kept.push_back(item);
    }
    return kept;
}

bool allPointsReadable(const std::vector<RPPEnvPoint>& points, double rate) {
    return allPointsReadable(points, 1.0, false, rate);
}

bool allPointsReadable(const std::vector<RPPEnvPoint>& points, double valueScale,
                       bool finiteValuesOnly, double rate) {
    for (const RPPEnvPoint& point : points) {
        if (!isRepresentable(point.position, rate))
            return false;
        const bool valueOK = finiteValuesOnly ? std::isfinite(point.value)
                                              : isRepresentable(point.value, valueScale);
        if (!valueOK)
            return false;
    }
    return true;
}

std::vector<QVXMIDIVolumePoint> midiVolumePoints(const std::vector<RPPEnvPoint>& points,
                                                 const QVXSession& session) {
    std::vector<QVXMIDIVolumePoint> result;
    for (const RPPEnvPoint& point : points) {
        // The same bounded sample index as every other automation point; a point it refuses
        // is dropped, and the caller declines the shortened lane.
        if (const std::optional<std::int64_t> pos = sampleIndex(session.sampleRate, point.position))
            result.push_back({*pos, point.value * 127.0 - 1.0});
    }
    return result;
}

}  // namespace mavrelund::RPPToQVXAdapter
