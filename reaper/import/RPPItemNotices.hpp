#pragma once

#include <string>

namespace mavrelund {

struct RPPItem;
struct RPPPreflightReport;

namespace RPPToQVXAdapter {

// Tells the user what of one admitted audio or video item will not survive the conversion:
// report entries, and for values the session keeps, "[PLAYRATE] " and "[Pitch offset] " lines
// in the conversion log. `clipName` is the item's name, or its source file's name when that is
// empty. Returns false when the item is left out (its media is not recognised).
bool reportItemNotices(const RPPItem& item, bool isVideo, const std::string& clipName,
                       const std::string& trackName, bool playlistsFromTakes,
                       RPPPreflightReport& report);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
