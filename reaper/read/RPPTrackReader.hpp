#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "reaper/read/RPPFXChainReader.hpp"
#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPTrack.hpp"

namespace mavrelund::ContainerBReader {

// Reads a track block into `track`, the cursor on the line after the "<TRACK" line; leaves the
// cursor after the block's ">" or at the end of the text. Values are stored as written.
void parseTrack(RPPLineCursor& cursor, RPPTrack& track);

// A hardware output from the tokens of an "HWOUT" or "MASTERHWOUT" line (key word included);
// none with fewer than eight tokens or a destination that does not convert.
std::optional<RPPHWOut> parseHardwareOutput(const std::vector<std::string_view>& tokens);

// A receive from the trimmed text of an "AUXRECV" key line or "<AUXRECV" opening line; none
// without a converting source, mode, volume and pan.
std::optional<RPPAuxRecv> parseAuxReceive(std::string_view line);

// Appends the chain's per-slot lists to the track's and sets its per-slot maps under the
// chain's own slot numbers, replacing entries already there.
void mergeFXChain(const FXChainParseResult& chain, RPPTrack& track);

}  // namespace mavrelund::ContainerBReader
