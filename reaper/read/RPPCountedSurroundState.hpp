#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Bytes.hpp"

// The stored state of REAPER's surround panner (ReaSurroundPan): the plug-in state header
// around the panner's chunk of counted input and output records. REAPER's writer encodes
// exactly this layout, so the model keeps every byte it does not interpret.
namespace mavrelund::RPPCountedSurroundState {

// One panner input. A decoded input has six values (gain, lfe, x, y, z, divergence) and 12
// opaque bytes; the name is UTF-8 text kept as its bytes.
struct Input {
    std::vector<double> values;
    Bytes opaque;
    Bytes name;
    std::uint32_t trailing = 0;

    bool operator==(const Input&) const = default;
};

// One panner output. A decoded output has five values.
struct Output {
    std::vector<double> values;
    std::uint32_t flags = 0;
    Bytes name;

    bool operator==(const Output&) const = default;
};

// A decoded state. Invariants: `version` is 4 or 5 and `codecFiveTail` present exactly for 5;
// `opaqueHeader` has 28 bytes; every double is finite; counts and lengths fit 32 bits.
struct Model {
    std::uint32_t nativeID = 0;
    std::vector<std::uint64_t> inputPins;   // as read
    std::vector<std::uint64_t> outputPins;  // as read
    std::uint32_t hostFlags = 0;
    std::uint32_t version = 4;
    Bytes opaqueHeader;
    double center = 0.0;
    double side = 0.0;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    double panDepthDB = 0.0;
    std::optional<std::uint32_t> codecFiveTail;
    Bytes trailer;  // every byte after the panner chunk

    bool operator==(const Model&) const = default;
};

// The VST2 unique identifier that an FX open line (as the FX chain reader keeps it) names, or
// none when the line is not a VST2 declaration with a well-formed identifier.
std::optional<std::uint32_t> nativeID(std::string_view openLine);

// The separately padded base64 blocks of a state text, each decoded; blocks that do not decode
// are left out.
std::vector<Bytes> decodedSegments(std::string_view state);

// The panner model of a state text, or none when the text is not a panner state of this
// layout. Which plug-in the state names is not checked.
std::optional<Model> decode(std::string_view state);

}  // namespace mavrelund::RPPCountedSurroundState
