#include "reaper/read/RPPFXChainReader.hpp"

namespace mavrelund::ContainerBReader {

// The plug-in declarations, their states and parameter envelopes are not read yet: the chain
// block is consumed whole and comes back without slots.
FXChainParseResult parseFXChain(RPPLineCursor& cursor) {
    skipBlock(cursor);
    return {};
}

}  // namespace mavrelund::ContainerBReader
