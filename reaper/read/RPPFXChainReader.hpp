#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPRecords.hpp"

namespace mavrelund {

// The plug-ins of one FX chain block, in parallel per-slot lists: entry i of each list belongs
// to the i-th plug-in that the block declared. The maps are keyed by parameter index.
struct FXChainParseResult {
    std::vector<std::string> pluginNames;
    std::vector<std::string> captions;
    std::vector<std::map<std::int64_t, std::vector<RPPEnvPoint>>> parmEnvs;
    // Padded only up to the slot of the last parameter envelope; a missing entry is empty.
    std::vector<std::set<std::int64_t>> parmEnvInactive;
    std::vector<std::string> states;
    std::vector<std::string> openLines;
    std::vector<std::map<std::int64_t, std::string>> parmNames;
    std::vector<std::map<std::int64_t, std::string>> parmNativeIDs;
    std::vector<std::vector<std::string>> parmEnvCollisions;
    std::vector<std::map<std::int64_t, RPPParameterRange>> parmRanges;
    std::vector<RPPFXBypass> bypass;
    std::vector<std::string> fxids;
    std::vector<std::optional<double>> wets;
    std::vector<std::string> presetNames;

    bool operator==(const FXChainParseResult&) const = default;
};

}  // namespace mavrelund

namespace mavrelund::ContainerBReader {

// Reads an FX chain block ("FXCHAIN", "MASTERFXLIST", "TAKEFX", "ITEMFX"), the cursor on the
// line after its opening line; leaves the cursor after its ">" or at the end of the text.
// Declaration lines and state texts are kept as written; malformed lines are passed over and
// only the cancellation error is thrown.
FXChainParseResult parseFXChain(RPPLineCursor& cursor);

// The state text of one plug-in, the cursor on the line after its declaration line: the
// non-empty lines directly inside the declaration block, joined with line feeds. Leaves the
// cursor after the block.
std::string readPluginBody(RPPLineCursor& cursor);

// The parameter index that the tokens of a "PARMENV" opening line (block name included) name,
// or -1 when they name none.
std::int64_t envelopeParameterIndex(const std::vector<std::string_view>& tokens);

}  // namespace mavrelund::ContainerBReader
