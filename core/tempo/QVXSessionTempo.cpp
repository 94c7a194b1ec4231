#include "core/tempo/QVXSessionTempo.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/CheckedArithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund {

namespace {

constexpr std::int64_t ticksPerQuarter = 960000;
constexpr std::int64_t ticksPerWhole = 3840000;

bool usableTempo(double bpm) {
    return bpm > 0 && std::isfinite(bpm);
}

// The first of the points with the smallest tick.
template <class Point>
const Point* earliest(const std::vector<Point>& points) {
    const Point* best = nullptr;
    for (const auto& point : points)
        if (best == nullptr || point.tick < best->tick)
            best = &point;
    return best;
}

// The pickup's length in samples at the session's starting tempo.
double pickupSamples(const QVXSession& session, std::int64_t pickupTicks) {
    return static_cast<double>(pickupTicks) / static_cast<double>(ticksPerQuarter) *
           (60.0 / effectiveInitialTempo(session)) * static_cast<double>(session.sampleRate);
}

bool lastsAtMostOneSample(const QVXSession& session, std::int64_t pickupTicks) {
    return session.sampleRate > 0 && pickupSamples(session, pickupTicks) <= 1.0;
}

}  // namespace

void normalizeTempoMap(QVXSession& session) {
    const bool singleIsUsable = session.tempo && usableTempo(*session.tempo);
    const double single = singleIsUsable ? *session.tempo : 0;

    std::vector<QVXTempoPoint> kept;
    kept.reserve(session.tempoMap.size());
    for (const QVXTempoPoint& point : session.tempoMap) {
        if (point.tick >= 0 && usableTempo(point.bpm))
            kept.push_back(point);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QVXTempoPoint& a, const QVXTempoPoint& b) {
        return a.tick < b.tick;
    });

    if (!kept.empty() && kept.front().tick > 0) {
        kept.insert(kept.begin(),
                    QVXTempoPoint{0, singleIsUsable ? single : kept.front().bpm, false});
    } else if (kept.empty() && singleIsUsable) {
        kept.push_back(QVXTempoPoint{0, single, false});
    }

    session.tempoMap = std::move(kept);
    session.tempo.reset();
}

double initialTempo(const QVXSession& session) {
    if (const auto* first = earliest(session.tempoMap); first != nullptr && usableTempo(first->bpm))
        return first->bpm;
    if (session.tempo && usableTempo(*session.tempo))
        return *session.tempo;
    return 120;
}

double effectiveInitialTempo(const QVXSession& session) {
    if (session.tempoMapEnabled == false && session.manualTempoBPM &&
        usableTempo(*session.manualTempoBPM))
        return *session.manualTempoBPM;
    return initialTempo(session);
}

std::vector<QVXTempoPoint> effectiveTempoMap(const QVXSession& session) {
    if (session.tempoMapEnabled == false)
        return {QVXTempoPoint{0, effectiveInitialTempo(session), false}};
    return session.tempoMap;
}

QVXSession::PickupAnalysis pickupAnalysis(const QVXSession& session) {
    const QVXSession::PickupAnalysis none;
    const auto* first = earliest(session.meterMap);
    if (first == nullptr || first->tick <= 0 || first->bar < 2 || first->num <= 0 ||
        first->denom <= 0)
        return none;
    // Meter points of real sessions stay far below 64 bits; anything that does not fit is
    // treated as no pickup rather than guessed at.
    const std::optional<std::int64_t> wholeTicks = checkedMul(first->num, ticksPerWhole);
    if (!wholeTicks || *wholeTicks % first->denom != 0)
        return none;
    const std::int64_t barTicks = *wholeTicks / first->denom;
    const std::optional<std::int64_t> expected = checkedMul(first->bar - 1, barTicks);
    if (!expected)
        return none;
    const std::optional<std::int64_t> shortfall = checkedSub(*expected, first->tick);
    if (!shortfall || *shortfall <= 0)
        return none;
    const std::optional<std::int64_t> found = checkedSub(barTicks, *shortfall);
    if (!found || *found <= 0)
        return none;
    const std::int64_t pickup = *found;

    QVXSession::PickupAnalysis analysis;
    analysis.none = false;
    analysis.tick = first->tick;
    analysis.bar = first->bar;
    analysis.num = first->num;
    analysis.denom = first->denom;
    analysis.pickupTicks = pickup;
    analysis.unrepresentable = true;
    for (std::int64_t h = first->denom; h <= 16 || h == first->denom;) {
        const std::optional<std::int64_t> product = checkedMul(pickup, h);
        if (!product)
            return none;
        if (*product % ticksPerWhole == 0) {
            analysis.pickupNum = *product / ticksPerWhole;
            analysis.pickupDenom = h;
            analysis.unrepresentable = false;
            break;
        }
        if (h >= 16)
            break;
        const std::optional<std::int64_t> doubled = checkedMul(h, 2);
        if (!doubled)
            break;
        h = *doubled;
    }
    return analysis;
}

std::vector<QVXMeterPoint> meterMapWithPickup(const QVXSession& session, bool keepUnrepresentable) {
    const QVXSession::PickupAnalysis analysis = pickupAnalysis(session);
    if (analysis.none)
        return session.meterMap;
    std::int64_t num = analysis.pickupNum;
    std::int64_t denom = analysis.pickupDenom;
    if (analysis.unrepresentable) {
        if (keepUnrepresentable || lastsAtMostOneSample(session, analysis.pickupTicks))
            return session.meterMap;
        num = analysis.num;
        denom = analysis.denom;
    }
    std::vector<QVXMeterPoint> result{{0, 1, num, denom}};
    if (analysis.tick != analysis.pickupTicks)
        result.push_back({analysis.pickupTicks, 2, analysis.num, analysis.denom});
    std::vector<QVXMeterPoint> sorted = session.meterMap;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const QVXMeterPoint& a, const QVXMeterPoint& b) { return a.tick < b.tick; });
    result.insert(result.end(), sorted.begin(), sorted.end());
    return result;
}

bool pickupIsWithinOneSample(const QVXSession& session) {
    const QVXSession::PickupAnalysis analysis = pickupAnalysis(session);
    return !analysis.none && analysis.unrepresentable &&
           lastsAtMostOneSample(session, analysis.pickupTicks);
}

std::optional<std::int64_t> unrepresentablePickupTicks(const QVXSession& session) {
    const QVXSession::PickupAnalysis analysis = pickupAnalysis(session);
    if (analysis.none || !analysis.unrepresentable ||
        lastsAtMostOneSample(session, analysis.pickupTicks))
        return std::nullopt;
    return analysis.pickupTicks;
}

}  // namespace mavrelund
