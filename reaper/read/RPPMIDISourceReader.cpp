#include "reaper/read/RPPMIDISourceReader.hpp"

namespace mavrelund::ContainerBReader {

// The events are not read yet: the block is consumed whole and comes back as the empty
// source.
MIDISourceParseResult parseMIDISource(RPPLineCursor& cursor) {
    skipBlock(cursor);
    return {};
}

}  // namespace mavrelund::ContainerBReader
