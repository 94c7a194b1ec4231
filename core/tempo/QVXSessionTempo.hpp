#pragma once

// The session's tempo and meter: the tempo map's normal form, the tempo a session starts
// with, and the pickup bar its first meter point implies.

#include "core/model/QVXSession.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

// Folds `tempo` into the tempo map and clears it: drops points with a negative tick or a
// tempo that is not finite and positive, sorts the rest stably by tick, and makes the
// map start at tick 0 (with the usable single tempo, else the first point's tempo).
// Idempotent; never fails.
void normalizeTempoMap(QVXSession& session);
// The tempo of the earliest tempo point when usable, else `tempo` when usable, else 120.
double initialTempo(const QVXSession& session);
// `manualTempoBPM` when the tempo map is switched off and the manual tempo is usable.
double effectiveInitialTempo(const QVXSession& session);
// The stored map, or one fixed point when the tempo map is switched off.
std::vector<QVXTempoPoint> effectiveTempoMap(const QVXSession& session);
// Products that do not fit 64 bits give no pickup.
QVXSession::PickupAnalysis pickupAnalysis(const QVXSession& session);
std::vector<QVXMeterPoint> meterMapWithPickup(const QVXSession& session, bool keepUnrepresentable);
bool pickupIsWithinOneSample(const QVXSession& session);
std::optional<std::int64_t> unrepresentablePickupTicks(const QVXSession& session);

}  // namespace mavrelund
