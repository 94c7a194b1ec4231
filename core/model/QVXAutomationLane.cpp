#include "core/model/QVXAutomationLane.hpp"

namespace mavrelund::QVXAutomationLane {
namespace {

double firstValue(const QVXVolumePoint& point) {
    return point.dB;
}
double firstValue(const QVXMIDIVolumePoint& point) {
    return point.value;
}
std::int64_t firstValue(const QVXPanPoint& point) {
    return point.pan;
}

template <class Point, class Value>
bool movement(const std::optional<std::vector<Point>>& points,
              const std::optional<Value>& staticValue) {
    if (!points || points->empty())
        return false;
    if (points->size() > 1)
        return true;
    const Point& only = points->front();
    if (only.pos != 0)
        return true;
    if (!staticValue)
        return false;
    // `!=` makes a NaN on either side count as different.
    return firstValue(only) != *staticValue;
}

}  // namespace

bool hasMovement(const std::optional<std::vector<QVXVolumePoint>>& points,
                 std::optional<double> staticValue) {
    return movement(points, staticValue);
}

bool hasMovement(const std::optional<std::vector<QVXMIDIVolumePoint>>& points,
                 std::optional<double> staticValue) {
    return movement(points, staticValue);
}

bool hasMovement(const std::optional<std::vector<QVXPanPoint>>& points,
                 std::optional<std::int64_t> staticValue) {
    return movement(points, staticValue);
}

}  // namespace mavrelund::QVXAutomationLane
