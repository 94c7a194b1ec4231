#include "policy/mixer/QVXMIDIVolumeTargetPolicy.hpp"

#include "core/automation/QVXAutomationSamplePositions.hpp"
#include "core/model/QVXConversionNotice.hpp"
#include "core/model/QVXTrack.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace mavrelund::QVXMIDIVolumeTargetPolicy {
namespace {

constexpr std::int64_t kMaxController = 127;
constexpr const char* kOffExplanation =
    "The saved MIDI Volume Off setting was not transferred by this conversion.";

// The controller level of a lane value: floor(v + 1) within 0...127.
std::int64_t level(double value) {
    const double raised = std::floor(value + 1);
    if (!(raised > 0))
        return 0;
    if (raised >= static_cast<double>(kMaxController))
        return kMaxController;
    return static_cast<std::int64_t>(raised);
}

// Appends the steps of the ramp from (p, g) to (q, h), the level at p being `k`. Returns false
// when the distance of the two positions leaves the signed 64-bit range.
bool fillRamp(std::int64_t p, double g, std::int64_t q, double h, std::int64_t k,
              std::vector<ControllerStep>& steps) {
    const std::optional<std::int64_t> distance = checkedSub(q, p);
    if (!distance)
        return false;
    const bool rising = h > g;
    if (*distance < 2 || h == g || (rising ? k >= kMaxController : k <= 0))
        return true;
    const double span = static_cast<double>(*distance);
    const auto offset = [p](std::int64_t x) { return static_cast<double>(x - p); };
    const auto valueAt = [&](std::int64_t x) { return g + offset(x) * (h - g) / span; };
    const auto meets = [&](std::int64_t x, double w) {
        const double raised = offset(x) * (h - g) / span + g + 1;
        return rising ? raised >= w : raised < w;
    };
    const std::int64_t first = p + 1;  // cannot overflow: q is at least p + 2
    do {
        if (rising)
            ++k;
        const double w = static_cast<double>(k);
        const double crossing = (w - 1 - g) / (h - g) * span + static_cast<double>(p);
        if (!std::isfinite(crossing) || crossing >= static_cast<double>(q) + 1)
            break;
        const double estimate = rising ? std::ceil(crossing) : std::floor(crossing) + 1;
        std::int64_t e = first;
        if (estimate >= static_cast<double>(q))
            e = q;
        else if (estimate > static_cast<double>(first))
            e = static_cast<std::int64_t>(estimate);
        while (e > first && meets(e - 1, w))
            --e;
        while (e < q && !meets(e, w))
            ++e;
        if (e >= q)
            break;
        k = level(valueAt(e));
        steps.emplace_back(e, k);
    } while (rising ? k < kMaxController : k > 0);
    return true;
}

}  // namespace

std::vector<QVXConversionNotice> savedVolumeOffNotices(const std::vector<QVXTrack>& tracks,
                                                       UserMessageTarget target) {
    std::vector<QVXConversionNotice> notices;
    std::set<std::string> owners;
    for (const QVXTrack& track : tracks) {
        if (track.kind.kindCase() != QVXTrackKind::Case::midi || !track.midiVolumeStatic ||
            !(track.midiVolumeStatic->value < 0))
            continue;
        const std::string owner = track.selectionOwnerID.value_or(track.id);
        if (!owners.insert(owner).second)
            continue;
        UserMessage message(UserMessageKey::source_partNotRead, "Saved MIDI Volume Off", track.name,
                            1, target, std::nullopt, 0,
                            {{"diagnosticOccurrence", "midi.savedVolumeOff." + owner}});
        notices.emplace_back(track.name + ": " + kOffExplanation, "source.sectionOmitted",
                             kOffExplanation, track.name, 1, std::move(message));
    }
    return notices;
}

std::optional<std::int64_t> staticMIDIValue(const std::optional<QVXMIDIVolumeStatic>& saved) {
    if (!saved || !std::isfinite(saved->value) || saved->value < 0)
        return std::nullopt;
    return static_cast<std::int64_t>(std::floor(std::min(saved->value, 127.0)));
}

double normalizedStaticValue(std::int64_t value) {
    if (value > 126)
        return 1.0;
    const std::int64_t counted = std::max<std::int64_t>(value, 0);
    return (static_cast<double>(counted) + 0.5) / 127;
}

double normalizedLaneValue(double value) {
    const double raised = value + 1;
    if (!(raised >= 0))
        return 0;
    return std::min(raised, 127.0) / 127;
}

std::optional<std::vector<ControllerStep>> steppedCurve(
    const std::vector<QVXMIDIVolumePoint>& lane) {
    if (lane.empty())
        return std::nullopt;
    for (const QVXMIDIVolumePoint& point : lane) {
        if (!std::isfinite(point.value))
            return std::nullopt;
    }
    std::vector<QVXMIDIVolumePoint> points = lane;
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.pos < b.pos; });

    std::vector<ControllerStep> steps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int64_t k = level(points[i].value);
        steps.emplace_back(points[i].pos, k);
        if (i + 1 < points.size() && !fillRamp(points[i].pos, points[i].value, points[i + 1].pos,
                                               points[i + 1].value, k, steps))
            return std::nullopt;
    }

    std::vector<std::int64_t> positions;
    positions.reserve(steps.size());
    for (const ControllerStep& step : steps)
        positions.push_back(step.first);
    if (std::optional<std::vector<std::int64_t>> normalized =
            QVXAutomationSamplePositions::strictlyIncreasing(
                positions, std::numeric_limits<std::int64_t>::max())) {
        positions = std::move(*normalized);
    } else {
        for (std::size_t i = 1; i < positions.size(); ++i) {
            if (positions[i] > positions[i - 1])
                continue;
            const std::optional<std::int64_t> raised = checkedAdd(positions[i - 1], 1);
            if (!raised)
                return std::nullopt;
            positions[i] = *raised;
        }
    }
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i].first = positions[i];
    return steps;
}

std::optional<std::int64_t> midiValueAt(const std::vector<QVXMIDIVolumePoint>& lane,
                                        std::int64_t position) {
    for (std::size_t i = lane.size(); i-- > 0;) {
        const QVXMIDIVolumePoint& point = lane[i];
        if (point.pos > position)
            continue;
        double value = point.value;
        if (i + 1 < lane.size() && lane[i + 1].pos > position) {
            const QVXMIDIVolumePoint& next = lane[i + 1];
            const std::optional<std::int64_t> into = checkedSub(position, point.pos);
            const std::optional<std::int64_t> span = checkedSub(next.pos, point.pos);
            if (!into || !span)
                return std::nullopt;
            value = value +
                    static_cast<double>(*into) * (next.value - value) / static_cast<double>(*span);
        }
        if (!std::isfinite(value))
            return std::nullopt;
        return level(value);
    }
    return std::nullopt;
}

}  // namespace mavrelund::QVXMIDIVolumeTargetPolicy
