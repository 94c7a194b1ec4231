#pragma once

#include "core/model/QVXTrack.hpp"
#include "platform/text/TextKey.hpp"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// Mints ids for tracks that a reader or target projection creates (extra overlap lanes,
// playlist versions, file-width splits), so that a generated id never collides with one in
// use or handed out before.
struct QVXGeneratedTrackIDs {
    // Every track id in use or handed out; canonically equivalent ids are the same id.
    std::set<TextKey> reserved;

    QVXGeneratedTrackIDs() = default;
    explicit QVXGeneratedTrackIDs(const std::vector<QVXTrack>& tracks);

    // "generated:" followed by the UTF-8 byte length, ":" and the text of each of `owner`,
    // `purpose` and `detail`, joined by ":"; when that is taken, the first free
    // ":collision:<n>" variant of it, n counting from 1. Reserves and returns the id.
    std::string makeID(std::string_view owner, std::string_view purpose, std::string_view detail);
};

}  // namespace mavrelund
