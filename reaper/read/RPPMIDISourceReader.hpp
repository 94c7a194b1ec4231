#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPRecords.hpp"

namespace mavrelund {

// The events of an inline MIDI source; positions are ticks from the source start at `ppq`.
struct MIDISourceParseResult {
    std::int64_t ppq = 960;
    std::vector<RPPMIDINote> notes;  // in note-off order
    std::vector<RPPMIDICC> controllers;
    std::vector<RPPMIDISysEx> sysEx;
    std::int64_t unsupportedSysExEventCount = 0;
    std::string poolGUID;  // as written
    std::int64_t sourceLengthPPQ = 0;
    bool hasRecordedEnd = false;

    bool operator==(const MIDISourceParseResult&) const = default;
};

}  // namespace mavrelund

namespace mavrelund::ContainerBReader {

// Reads a "<SOURCE MIDI" or "<SOURCE MIDIPOOL" block, the cursor on the line after its
// opening line; leaves the cursor after its ">" or at the end of the text. Only the
// cancellation error is thrown; malformed lines are passed over.
MIDISourceParseResult parseMIDISource(RPPLineCursor& cursor);

// A MIDI data value: an optional sign and hexadecimal digits without prefix, fitting a signed
// 64-bit integer.
std::optional<std::int64_t> midiHexValue(std::string_view token);

}  // namespace mavrelund::ContainerBReader
