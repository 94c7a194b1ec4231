#pragma once

#include <string>
#include <string_view>

#include "core/model/QVXMediaAvailability.hpp"
#include "reaper/read/RPPLineCursor.hpp"

namespace mavrelund {

// A source block that is not MIDI, reduced with its nested source blocks to one result.
struct SourceParseResult {
    std::string file;            // unquoted; empty without a "FILE" line
    double startPosition = 0.0;  // summed over the nest
    bool isReversed = false;
    bool isVideo = false;
    QVXMediaAvailability availability = QVXMediaAvailability::unknown;

    bool operator==(const SourceParseResult&) const = default;
};

}  // namespace mavrelund

namespace mavrelund::ContainerBReader {

// The availability a source block declares by its opening line: offline for
// "<SOURCE _OFFLINE_WAVE", online for "<SOURCE WAVE", unknown otherwise.
QVXMediaAvailability sourceAvailabilityHint(std::string_view openingLine);

// Reads a source block, the cursor on the line after its opening line, starting from the
// availability `hint`; leaves the cursor after its ">" or at the end of the text.
SourceParseResult parseSource(RPPLineCursor& cursor, QVXMediaAvailability hint);

}  // namespace mavrelund::ContainerBReader
