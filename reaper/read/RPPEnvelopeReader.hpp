#pragma once

#include <optional>
#include <vector>

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPRecords.hpp"

namespace mavrelund {

// The points of one envelope block in line order, and whether the envelope is active.
struct RPPEnvelopeReading {
    std::vector<RPPEnvPoint> points;
    bool active = true;

    bool operator==(const RPPEnvelopeReading&) const = default;
};

}  // namespace mavrelund

namespace mavrelund::ContainerBReader {

// Reads any point envelope block, the cursor on the line after its opening line; leaves the
// cursor after its ">" or at the end of the text. Nested blocks are skipped unread.
RPPEnvelopeReading parseEnvelope(RPPLineCursor& cursor);

// Reads the project's tempo map block the same way; an "ACT" line with an integer value sets
// `active`. The points replace the project's tempo map at the caller.
std::vector<RPPTempoPoint> parseTempoEnvelope(RPPLineCursor& cursor, std::optional<bool>& active);

}  // namespace mavrelund::ContainerBReader
