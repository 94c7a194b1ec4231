#include "core/model/QVXSession.hpp"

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
           (60.0 / session.effectiveInitialTempo()) * static_cast<double>(session.sampleRate);
}

bool lastsAtMostOneSample(const QVXSession& session, std::int64_t pickupTicks) {
    return session.sampleRate > 0 && pickupSamples(session, pickupTicks) <= 1.0;
}

}  // namespace

double QVXSession::initialTempo() const {
    if (const auto* first = earliest(tempoMap); first != nullptr && usableTempo(first->bpm))
        return first->bpm;
    if (tempo && usableTempo(*tempo))
        return *tempo;
    return 120;
}

double QVXSession::effectiveInitialTempo() const {
    if (tempoMapEnabled == false && manualTempoBPM && usableTempo(*manualTempoBPM))
        return *manualTempoBPM;
    return initialTempo();
}

std::vector<QVXTempoPoint> QVXSession::effectiveTempoMap() const {
    if (tempoMapEnabled == false)
        return {QVXTempoPoint{0, effectiveInitialTempo(), false}};
    return tempoMap;
}

QVXSession::PickupAnalysis QVXSession::pickupAnalysis() const {
    const PickupAnalysis none;
    const auto* first = earliest(meterMap);
    if (first == nullptr || first->tick <= 0 || first->bar < 2 || first->num <= 0 ||
        first->denom <= 0)
        return none;
    // Meter points of real sessions stay far below 64 bits; anything that does not fit is
    // treated as no pickup rather than guessed at.
    std::int64_t wholeTicks = 0;
    if (__builtin_mul_overflow(first->num, ticksPerWhole, &wholeTicks) ||
        wholeTicks % first->denom != 0)
        return none;
    const std::int64_t barTicks = wholeTicks / first->denom;
    std::int64_t expected = 0;
    std::int64_t shortfall = 0;
    if (__builtin_mul_overflow(first->bar - 1, barTicks, &expected) ||
        __builtin_sub_overflow(expected, first->tick, &shortfall) || shortfall <= 0)
        return none;
    std::int64_t pickup = 0;
    if (__builtin_sub_overflow(barTicks, shortfall, &pickup) || pickup <= 0)
        return none;

    PickupAnalysis analysis;
    analysis.none = false;
    analysis.tick = first->tick;
    analysis.bar = first->bar;
    analysis.num = first->num;
    analysis.denom = first->denom;
    analysis.pickupTicks = pickup;
    analysis.unrepresentable = true;
    for (std::int64_t h = first->denom; h <= 16 || h == first->denom;) {
        std::int64_t product = 0;
        if (__builtin_mul_overflow(pickup, h, &product))
            return none;
        if (product % ticksPerWhole == 0) {
            analysis.pickupNum = product / ticksPerWhole;
            analysis.pickupDenom = h;
            analysis.unrepresentable = false;
            break;
        }
        if (h >= 16 || __builtin_mul_overflow(h, 2, &h))
            break;
    }
    return analysis;
}

std::vector<QVXMeterPoint> QVXSession::meterMapWithPickup(bool keepUnrepresentable) const {
    const PickupAnalysis analysis = pickupAnalysis();
    if (analysis.none)
        return meterMap;
    std::int64_t num = analysis.pickupNum;
    std::int64_t denom = analysis.pickupDenom;
    if (analysis.unrepresentable) {
        if (keepUnrepresentable || lastsAtMostOneSample(*this, analysis.pickupTicks))
            return meterMap;
        num = analysis.num;
        denom = analysis.denom;
    }
    std::vector<QVXMeterPoint> result{{0, 1, num, denom}};
    if (analysis.tick != analysis.pickupTicks)
        result.push_back({analysis.pickupTicks, 2, analysis.num, analysis.denom});
    std::vector<QVXMeterPoint> sorted = meterMap;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const QVXMeterPoint& a, const QVXMeterPoint& b) { return a.tick < b.tick; });
    result.insert(result.end(), sorted.begin(), sorted.end());
    return result;
}

bool QVXSession::pickupIsWithinOneSample() const {
    const PickupAnalysis analysis = pickupAnalysis();
    return !analysis.none && analysis.unrepresentable &&
           lastsAtMostOneSample(*this, analysis.pickupTicks);
}

std::optional<std::int64_t> QVXSession::unrepresentablePickupTicks() const {
    const PickupAnalysis analysis = pickupAnalysis();
    if (analysis.none || !analysis.unrepresentable ||
        lastsAtMostOneSample(*this, analysis.pickupTicks))
        return std::nullopt;
    return analysis.pickupTicks;
}

std::optional<double> QVXSession::panLawDepthDB() const {
    if (panLaw && panLaw->kind == QVXSessionPanLaw::Kind::depthDB)
        return panLaw->depth;
    return std::nullopt;
}

void QVXSession::setPanLawDepthDB(std::optional<double> depth) {
    if (depth)
        panLaw = QVXSessionPanLaw::depthDB(*depth);
    else
        panLaw.reset();
}

std::optional<QVXMIDISource> QVXSession::midiSource(std::string_view id) const {
    for (const auto& source : midiSources)
        if (source.id == id)
            return source;
    return std::nullopt;
}

}  // namespace mavrelund
