#include "reaper/read/RPPSourceReader.hpp"

namespace mavrelund::ContainerBReader {

QVXMediaAvailability sourceAvailabilityHint(std::string_view openingLine) {
    if (openingLine.starts_with("<SOURCE _OFFLINE_WAVE"))
        return QVXMediaAvailability::offline;
    if (openingLine.starts_with("<SOURCE WAVE"))
        return QVXMediaAvailability::online;
    return QVXMediaAvailability::unknown;
}

// The block's file, start position, reversal and nested sources are not read yet: the block
// is consumed whole and only the declared availability comes back.
SourceParseResult parseSource(RPPLineCursor& cursor, QVXMediaAvailability hint) {
    skipBlock(cursor);
    SourceParseResult result;
    result.availability = hint;
    return result;
}

}  // namespace mavrelund::ContainerBReader
