#pragma once

#include "core/model/QVXColor.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// A point marker or a range of the timeline. Positions are samples at the session rate,
// tick fields 960,000 ticks per quarter note.
struct QVXMarker {
    std::string name;
    std::optional<std::string> comments;
    // Dialogue line and character of an ADR cue.
    std::optional<std::string> dialogue;
    std::optional<std::string> character;
    std::optional<bool> adrRequired;
    std::int64_t position = 0;
    std::optional<QVXColor> color;
    // The marker's number in its source application.
    std::optional<std::int64_t> number;
    std::optional<std::int64_t> tickPosition;
    std::optional<std::int64_t> endTickPosition;
    // "marker" for a point, "range" for a range (REAPER regions become ranges).
    std::string kind;
    std::optional<std::int64_t> end;

    bool operator==(const QVXMarker&) const = default;
};
MAVRELUND_FIELDS(QVXMarker, name, comments, dialogue, character, adrRequired, position, color,
                 number, tickPosition, endTickPosition, kind, end)

// A named marker lane. `linear` lanes keep their markers at fixed times rather than at
// musical positions, as Cubase/Nuendo marker tracks record it.
struct QVXMarkerLane {
    std::string name;
    bool linear = false;
    std::vector<QVXMarker> markers;

    bool operator==(const QVXMarkerLane&) const = default;
};
MAVRELUND_FIELDS(QVXMarkerLane, name, linear, markers)

}  // namespace mavrelund
