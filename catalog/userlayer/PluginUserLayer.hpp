#pragma once

#include <string_view>

namespace mavrelund {

// The user's own layer over the built-in registry: the texts that name its rows.
struct PluginUserLayer {
    // "<table>:<row key>": one of the tables "waves", "brainworx", "soundtoys",
    // "vendorChunk", "fabfilter", then 1 to 64 bytes of printable ASCII other than "/" and
    // "\".
    static bool isTableRowKey(std::string_view text);
};

}  // namespace mavrelund
