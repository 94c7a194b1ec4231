#pragma once

// Pooled MIDI material. Musical positions and lengths are ticks at 960,000 per quarter
// note; sample twins are optional (absent when the reader did not know them). Event
// coordinates are offsets from the start of the source, not timeline positions. The model
// validation checks the ranges; only the system-exclusive framing is enforced here.

#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXMIDINote {
    std::int64_t startTick = 0;
    std::int64_t pitch = 0;
    std::int64_t durTick = 0;
    std::int64_t velocity = 0;
    // 0 to 15.
    std::int64_t channel = 0;
    std::optional<std::int64_t> startSamples;
    std::optional<std::int64_t> durationSamples;
    bool muted = false;

    bool operator==(const QVXMIDINote&) const = default;
};
MAVRELUND_FIELDS(QVXMIDINote, startTick, pitch, durTick, velocity, channel, startSamples,
                 durationSamples, muted)

// One controller lane of a source.
struct QVXMIDIController {
    struct Breakpoint {
        std::int64_t tick = 0;
        std::int64_t value = 0;

        bool operator==(const Breakpoint&) const = default;
    };

    // 1 pitch bend (value centred at 0), 2 control change `ctrlNum`, 3 program change,
    // 4 channel pressure, 5 polyphonic key pressure on note `ctrlNum`; other codes carry
    // no meaning.
    std::int64_t ctrlType = 0;
    std::int64_t ctrlNum = 0;
    // 0 to 15.
    std::int64_t channel = 0;
    std::vector<Breakpoint> breakpoints;
    // One sample position per breakpoint, when known.
    std::optional<std::vector<std::int64_t>> breakpointSamples;

    bool operator==(const QVXMIDIController&) const = default;
};
MAVRELUND_FIELDS(QVXMIDIController::Breakpoint, tick, value)
MAVRELUND_FIELDS(QVXMIDIController, ctrlType, ctrlNum, channel, breakpoints, breakpointSamples)

// One system-exclusive message, always held with its framing bytes 0xF0 ... 0xF7.
struct QVXMIDISysEx {
    std::int64_t tick = 0;
    Bytes data = {0xF0, 0xF7};
    std::optional<std::int64_t> positionSamples;

    QVXMIDISysEx() = default;
    // Stores `data` framed: 0xF0 put in front unless it starts with one, 0xF7 appended
    // unless it then ends with one. Bytes inside the message are never touched.
    QVXMIDISysEx(std::int64_t tick, Bytes data, std::optional<std::int64_t> positionSamples);

    bool operator==(const QVXMIDISysEx&) const = default;
};
MAVRELUND_FIELDS(QVXMIDISysEx, tick, data, positionSamples)

struct QVXMIDISource {
    // Unique within the session's MIDI sources; clips refer to it.
    std::string id;
    std::optional<std::string> name;
    std::optional<std::int64_t> lengthTick;
    std::optional<std::int64_t> lengthSamples;
    // In the reader's order.
    std::vector<QVXMIDINote> notes;
    std::vector<QVXMIDIController> controllers;
    std::vector<QVXMIDISysEx> sysex;
    // Free-form facts of readers and projections. "ptx.sourceOffsetTick" holds a tick
    // offset in the source's coordinates as decimal text.
    std::map<std::string, std::string> provenance;

    bool operator==(const QVXMIDISource&) const = default;
};
MAVRELUND_FIELDS(QVXMIDISource, id, name, lengthTick, lengthSamples, notes, controllers, sysex,
                 provenance)

}  // namespace mavrelund
