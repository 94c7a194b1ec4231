#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Bytes.hpp"

// The stored state of a VST2 plug-in in an FX chain: a header naming the plug-in and its pin
// words, the plug-in's own chunk, and a short trailer. Decoding checks the whole layout against
// the plug-in's declaration line and yields the chunk; anything else yields nothing.
namespace mavrelund::RPPVST2State {

struct Decoded {
    std::uint32_t nativeID = 0;  // the declared identifier, equal to the stored one
    Bytes chunk;                 // the plug-in's own state
    std::int64_t inputPins = 0;  // 0 to 1024
    std::int64_t outputPins = 0;

    bool operator==(const Decoded&) const = default;
};

// The chunk and pin counts of `state` when it is a VST2 state of the stored layout for the
// plug-in that `openLine` (as the FX chain reader keeps it) declares; otherwise none.
std::optional<Decoded> decode(std::string_view openLine, std::string_view state);

// The bytes of a state text: its separately padded base64 blocks decoded one after the other.
// None when any block does not decode or the text holds nothing but white space.
std::optional<Bytes> stateBytes(std::string_view state);

}  // namespace mavrelund::RPPVST2State
