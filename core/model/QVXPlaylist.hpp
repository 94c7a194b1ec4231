#pragma once

#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXTimebaseMode.hpp"
#include "platform/FieldList.hpp"

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// One further playlist of a track: a named list of clips that are not in the track's own
// clip list.
struct QVXPlaylist {
    std::string name;
    std::vector<QVXNestedClip> clips;
    // Absent when the playlist states none.
    std::optional<QVXTimebaseMode> timebaseMode;

    bool operator==(const QVXPlaylist&) const = default;
};
MAVRELUND_FIELDS(QVXPlaylist, name, clips, timebaseMode)

}  // namespace mavrelund
