#pragma once

#include "core/messages/UserMessage.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {

// A numeric value that a reader rejected, with where it sits in the project.
struct UserMessageReadFailure {
    enum class Field { value, length, position, offset, volume, pan };
    enum class Kind { invalid, outOfRange, notPositive };

    Field field = Field::value;
    Kind kind = Kind::invalid;
    // 0-based; absent for a project-level value.
    std::optional<std::int64_t> trackIndex;
    std::string trackName;
    // 0-based within the track.
    std::optional<std::int64_t> itemIndex;
    std::string itemName;

    // For example: Track 3 “Dialog”, item 1: source offset is outside the range that can be
    // converted.
    std::string description() const;

    // "read.failed" with the description as subject and the "numericReadFailure" marker,
    // which selects the numeric read-failure wording.
    UserMessage userMessage() const;

    bool operator==(const UserMessageReadFailure&) const = default;
};
MAVRELUND_ENUM_RAW(UserMessageReadFailure::Field, {UserMessageReadFailure::Field::value, "value"},
                   {UserMessageReadFailure::Field::length, "length"},
                   {UserMessageReadFailure::Field::position, "position"},
                   {UserMessageReadFailure::Field::offset, "offset"},
                   {UserMessageReadFailure::Field::volume, "volume"},
                   {UserMessageReadFailure::Field::pan, "pan"})
MAVRELUND_FIELDS(UserMessageReadFailure, field, kind, trackIndex, trackName, itemIndex, itemName)

}  // namespace mavrelund
