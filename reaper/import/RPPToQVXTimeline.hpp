#pragma once

#include "core/model/QVXMeterPoint.hpp"
#include "core/model/QVXTempoPoint.hpp"
#include "core/model/QVXTimelineRuler.hpp"
#include "reaper/import/RPPTrackBookkeeping.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct RPPTempoPoint;
struct RPPTimeSignature;

// A REAPER project's timeline in seconds into the session's musical time (960,000 ticks per
// quarter note): tempo and meter maps, time scales and rulers, and the one conversion from
// seconds to ticks that every step of the import uses.
namespace RPPToQVXAdapter {

struct Timeline {
    std::vector<QVXTempoPoint> tempoMap;
    std::vector<QVXMeterPoint> meterMap;
    // Time scale codes: 0 bars and beats, 1 minutes and seconds, 2 timecode, 4 samples.
    std::optional<std::int64_t> mainTimeScale;
    std::optional<std::int64_t> transportTimeScale;
    bool transportFollowsRuler = false;
    std::vector<QVXTimelineRuler> additionalRulers;

    bool operator==(const Timeline&) const = default;
};

// The tick of `seconds` on the tempo map `points` (ramps of linear points integrated), or at
// `fallbackBPM` without points; rounded half away from zero. None when the time is not finite
// or its tick does not fit: callers pass only times the placement guards accepted, so a
// refusal is a caller's fault and the caller leaves the value out with its own entry.
std::optional<std::int64_t> tickPosition(const std::vector<TempoMapPoint>& points, double seconds,
                                         double fallbackBPM);

// The maps (only with `tempoMapAndTimeSignature`), time scales and rulers. A tempo point whose
// tick is refused is left out of both maps.
Timeline projectTimeline(const std::vector<RPPTempoPoint>& tempoPoints,
                         const RPPTimeSignature& timeSignature, double tempo,
                         std::optional<std::int64_t> rulerMode,
                         std::optional<std::int64_t> counterMode,
                         std::optional<std::int64_t> secondaryRulerMode,
                         bool tempoMapAndTimeSignature);

// The project's frame-rate label ("23.976", "25", "29.97drop", "59.94", "48", ...).
std::string frameRateLabel(std::int64_t preset, std::optional<std::int64_t> literalFPS,
                           std::optional<std::int64_t> modeFlag);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
