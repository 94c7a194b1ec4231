#pragma once

#include "core/messages/UserMessageGroup.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <vector>

namespace mavrelund {

// The grouped form of a list of messages, with the positions (from 0, ascending) of the
// messages the catalogue cannot present.
struct UserMessagePresentation {
    std::vector<UserMessageGroup> groups;
    std::vector<std::int64_t> uncoveredIndices;

    bool operator==(const UserMessagePresentation&) const = default;
};
MAVRELUND_FIELDS(UserMessagePresentation, groups, uncoveredIndices)

}  // namespace mavrelund
