#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"

namespace mavrelund {

// Facts about one audio file on disk, as its header declares them. An in-memory record
// only: it is never encoded and has no equality of its own. Built by aggregate
// initialisation with the twelve fields in this order.
//
// The defaults are what the audio file probe reports when a header lacks the fact.
struct AudioFileInfo {
    // The last component of the probed path, extension included.
    std::string filename;
    // Length in sample frames (samples per channel).
    std::int64_t durationSamples = 0;
    std::int64_t sampleRate = 48000;
    std::int64_t channels = 1;
    // Bits per sample as the header declares them.
    std::int64_t bitDepth = 24;
    // First 8 bytes of the UMID material number (or the 8 bytes behind an asterisk marker).
    std::optional<Bytes> hash1;
    // Last 8 bytes of the UMID material number.
    std::optional<Bytes> hash2;
    // Attached by other parts of the system; the probe never sets it.
    std::optional<Bytes> fileUUID;
    // The first 16 bytes of the UMID: universal label, length byte and instance number.
    std::optional<Bytes> diskUMIDHeader;
    // The raw format tag of a WAVE "fmt " chunk (0 to 65535).
    std::optional<std::int64_t> waveFormatTag;
    // The speaker position mask of an extensible WAVE "fmt " chunk.
    std::optional<std::uint32_t> channelMask;
    // Position of the first sample in samples since midnight, from a Broadcast Wave "bext".
    std::optional<std::uint64_t> bwfTimeReferenceSamples;
};
MAVRELUND_FIELDS(AudioFileInfo, filename, durationSamples, sampleRate, channels, bitDepth, hash1,
                 hash2, fileUUID, diskUMIDHeader, waveFormatTag, channelMask,
                 bwfTimeReferenceSamples)

}  // namespace mavrelund
