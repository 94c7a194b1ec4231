#pragma once

#include "reaper/read/RPPItem.hpp"
#include "reaper/read/RPPLineCursor.hpp"

namespace mavrelund::ContainerBReader {

// Reads an item block ("<ITEM" of a track, "<DATA" of a retained item) into `item`, which the
// caller built with its defaults; the cursor stands on the line after the opening line and is
// left after the block's ">" or at the end of the text. Every take is kept in `item.takes`,
// and the item-level fields carry the active take's values.
void parseItem(RPPLineCursor& cursor, RPPItem& item);

}  // namespace mavrelund::ContainerBReader
