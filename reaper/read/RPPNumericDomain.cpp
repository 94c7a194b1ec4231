#include "reaper/read/RPPNumericDomain.hpp"

#include <cmath>

namespace mavrelund::RPPNumericDomain {

namespace {

constexpr double twoTo63 = 9223372036854775808.0;

bool fitsAtRate(double value, double rate) {
    return std::isfinite(value) && std::fabs(value * rate) < twoTo63;
}

}  // namespace

bool scaledMagnitude(double value, double factor) {
    return std::isfinite(value) && std::isfinite(factor) && factor > 0 &&
           std::fabs(value * factor) < twoTo63;
}

bool levelAndPanConvertible(double volume, double pan) {
    return std::isfinite(volume) && std::isfinite(pan) && std::fabs(pan * 100.0) < twoTo63;
}

bool itemConvertible(const RPPItem& item, double rate) {
    if (!(item.length >= 0))
        return false;
    if (!std::isfinite(item.position) || !std::isfinite(rate) || !(rate > 0))
        return false;
    for (const double value : {item.position, item.length, item.soffs, item.position + item.length,
                               item.position - item.soffs}) {
        if (!fitsAtRate(value, rate))
            return false;
    }
    return !item.midiSoffsQN || fitsAtRate(*item.midiSoffsQN, ticksPerQuarterNote);
}

double conversionRate(std::int64_t sampleRate, double tempo) {
    double ticks = tempo / 60.0 * ticksPerQuarterNote;
    if (!std::isfinite(ticks))
        ticks = 0.0;
    const double samples = sampleRate >= 2 ? static_cast<double>(sampleRate) : 1.0;
    return samples <= ticks ? ticks : samples;
}

std::optional<std::int64_t> roundedInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::round(value);
    // Every double in [-2^63, 2^63) converts exactly; 2^63 itself is the first that does not.
    if (!(rounded >= -twoTo63 && rounded < twoTo63))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

double conversionRate(const RPPProject& project) {
    double fastest = project.tempo;
    if (!project.tempoEnvelope.empty()) {
        double largest = project.tempoEnvelope.front().bpm;
        for (const auto& point : project.tempoEnvelope) {
            if (largest < point.bpm)
                largest = point.bpm;
        }
        fastest = project.tempo <= largest ? largest : project.tempo;
    }
    return conversionRate(project.sampleRate, fastest);
}

}  // namespace mavrelund::RPPNumericDomain
