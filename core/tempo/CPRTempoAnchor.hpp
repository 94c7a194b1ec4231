#pragma once

// Tempo anchors: the one tempo-map form through which every reader, planner and writer turns
// seconds into musical position (480 ticks per quarter note) and back. A builder turns a
// tempo map into anchors that hold both coordinates of every tempo change; the conversions
// integrate ramps exactly, a ramp being a tempo linear in beats between two anchors.
//
// All operations are pure: no state, no failure, no side effect. Hostile values (NaN,
// infinities, zero tempos) give NaN or infinite results rather than a crash.

#include <vector>

namespace mavrelund {

struct CPRTempoAnchor {
    // A tempo point placed by its musical position.
    struct TickPoint {
        double tick480 = 0.0;
        double bpm = 0.0;
        bool ramp = false;

        bool operator==(const TickPoint&) const = default;
    };
    // A tempo point placed by its time.
    struct SecondsPoint {
        double seconds = 0.0;
        double bpm = 0.0;
        bool ramp = false;

        bool operator==(const SecondsPoint&) const = default;
    };

    static constexpr double ticksPerQuarter = 480.0;
    static constexpr double defaultBPM = 120.0;
    static constexpr double tolerance = 1e-9;

    double seconds = 0.0;
    // Quarter notes per minute from this anchor on; for a ramp, the tempo reached here.
    double bpm = 0.0;
    double tick480 = 0.0;
    // The segment that ends at this anchor ramps linearly (in beats) from the previous
    // anchor's tempo to this one's.
    bool ramp = false;

    bool operator==(const CPRTempoAnchor&) const = default;

    // Anchors ascending by tick, the first at 0 s; points at a non-finite tick are dropped,
    // unusable tempos take the previous anchor's (the fallback's for the first).
    static std::vector<CPRTempoAnchor> anchors(const std::vector<TickPoint>& points,
                                               double fallbackBPM);
    // The mirror image: anchors ascending by time, the first at tick 0.
    static std::vector<CPRTempoAnchor> anchors(const std::vector<SecondsPoint>& secondsPoints,
                                               double fallbackBPM);

    // The time of a tick position. `anchors` may be in any order; the caller's list is not
    // touched. Without anchors, the fallback tempo (120 when unusable) runs from zero.
    static double secondsAtTick480(double tick480, const std::vector<CPRTempoAnchor>& anchors,
                                   double fallbackBPM);
    // The tick position of a time; the inverse of secondsAtTick480 up to rounding.
    static double tick480AtSeconds(double seconds, const std::vector<CPRTempoAnchor>& anchors,
                                   double fallbackBPM);
};

}  // namespace mavrelund
