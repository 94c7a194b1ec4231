#pragma once

// REAPER keeps a VST3 plug-in's state as one block: a header with the plug-in's pin masks, then
// a chunk holding the component (processor) state and the controller (edit controller) state,
// each behind a length and a flag word. This carrier finds those two states and copies them
// out; it neither interprets nor changes them. Every refusal is a PluginCatalogFailure with
// the code semanticInvalid.

#include <cstdint>
#include <span>

#include "platform/Bytes.hpp"

namespace mavrelund::VST3ComponentStateCarrier {

// Where the component lies in an envelope. Offsets count from the first byte of `bytes`; the
// ends are exclusive.
struct Envelope {
    Bytes bytes;
    std::int64_t componentStart = 0;
    std::int64_t componentEnd = 0;
    std::int64_t chunkEnd = 0;

    bool operator==(const Envelope&) const = default;
};

// The two states of a VST3 plug-in, in this order.
struct Frame {
    Bytes component;
    Bytes controller;

    bool operator==(const Frame&) const = default;
};

// Locates the component. Without REAPER's header magic (bytes 4 to 7 EE 5E ED FE) the whole
// buffer is the chunk. Fails with "Reaper VST3 state envelope".
Envelope envelope(std::span<const std::uint8_t> bytes);

// A copy of the component state; fails as `envelope` does.
Bytes componentState(std::span<const std::uint8_t> bytes);

// Copies of the component and the controller state. Fails as `envelope` does, then with
// "Reaper VST3 controller frame" when the controller's frame is missing or wrong.
Frame frame(std::span<const std::uint8_t> bytes);

}  // namespace mavrelund::VST3ComponentStateCarrier
