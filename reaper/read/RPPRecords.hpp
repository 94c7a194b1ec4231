#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

namespace mavrelund {

// The small records of a read REAPER project. Numbers stay in the file's own units:
// seconds, gain factors, REAPER's codes.

// The innermost block still open where a project text ended: the text was cut off inside it
// and everything after the cut is missing.
struct RPPUnclosedBlock {
    std::string name;       // the word after "<", such as "ITEM"
    std::int64_t line = 0;  // 1-based line of its opening line in the text

    bool operator==(const RPPUnclosedBlock&) const = default;
};

// One point of an automation envelope.
struct RPPEnvPoint {
    double position = 0.0;
    double value = 0.0;
    std::int64_t shape = 0;  // REAPER's point shape code

    bool operator==(const RPPEnvPoint&) const = default;
};

// One point of the project's tempo map. Both signature parts are 0 when the point carries
// no time signature.
struct RPPTempoPoint {
    double position = 0.0;
    double bpm = 0.0;
    std::int64_t timeSigNum = 0;
    std::int64_t timeSigDenom = 0;
    bool linear = false;

    bool operator==(const RPPTempoPoint&) const = default;
};

// A marker, or one boundary of a region.
struct RPPMarker {
    std::int64_t number = 0;
    double position = 0.0;
    std::string name;
    std::int64_t color = 0;
    bool isRegion = false;
    std::int64_t rulerLane = 0;

    bool operator==(const RPPMarker&) const = default;
};

// A marker ruler lane.
struct RPPRulerLane {
    std::int64_t index = 0;
    std::int64_t typeMask = 0;
    std::string name;
    std::int64_t color = 0;
    std::int64_t timebase = 0;

    bool operator==(const RPPRulerLane&) const = default;
};

// A hardware output of a track or of the master track.
struct RPPHWOut {
    std::int64_t dest = 0;
    std::int64_t sendMode = 0;
    double volume = 0.0;
    double pan = 0.0;
    std::int64_t mute = 0;
    std::int64_t polarity = 0;
    std::int64_t srcChan = 0;

    bool operator==(const RPPHWOut&) const = default;
};

// The bypass and offline states of one plug-in slot.
struct RPPFXBypass {
    bool bypassed = false;
    bool offline = false;

    bool operator==(const RPPFXBypass&) const = default;
};

// The value range of an enveloped plug-in parameter, both ends included.
struct RPPParameterRange {
    double minimum = 0.0;
    double maximum = 0.0;

    bool operator==(const RPPParameterRange&) const = default;
};

// One stretch marker of a take: timeline position, source position and slope.
struct RPPStretchMarker {
    double pos = 0.0;
    double src = 0.0;
    double slope = 0.0;

    bool operator==(const RPPStretchMarker&) const = default;
};

// One item fade. The zero fade has no source fields and 0 elsewhere.
struct RPPFade {
    std::optional<std::vector<double>> sourceFields;  // the numbers of the fade line as read
    double shape = 0.0;
    double curveType = 0.0;
    double time = 0.0;

    bool operator==(const RPPFade&) const = default;
};

// MIDI events of an inline source; ticks count at the item's own resolution.
struct RPPMIDINote {
    std::int64_t startPPQ = 0;
    std::int64_t lengthPPQ = 0;
    std::int64_t pitch = 0;
    std::int64_t velocity = 0;
    std::int64_t channel = 0;
    bool muted = false;

    bool operator==(const RPPMIDINote&) const = default;
};

// A controller-type MIDI event. `kind`: 1 pitch bend, 2 control change, 3 program change,
// 4 channel pressure, 5 polyphonic key pressure.
struct RPPMIDICC {
    std::int64_t ppq = 0;
    std::int64_t kind = 0;
    std::int64_t number = 0;
    std::int64_t value = 0;
    std::int64_t channel = 0;

    bool operator==(const RPPMIDICC&) const = default;
};

struct RPPMIDISysEx {
    std::int64_t ppq = 0;
    Bytes data;  // the whole message, F0 and F7 included

    bool operator==(const RPPMIDISysEx&) const = default;
};

}  // namespace mavrelund
