#pragma once

#include "platform/FieldList.hpp"
#include "platform/HashCombine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace mavrelund {

// An automation lane named in a user message: its display name and a number that tells
// apart lanes sharing a label.
struct UserMessageAutomationLane {
    std::string label;
    std::int64_t ordinal = 0;

    bool operator==(const UserMessageAutomationLane&) const = default;
};
MAVRELUND_FIELDS(UserMessageAutomationLane, label, ordinal)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::UserMessageAutomationLane> {
    std::size_t operator()(const mavrelund::UserMessageAutomationLane& lane) const {
        std::size_t seed = 0;
        mavrelund::hashCombine(seed, lane.label);
        mavrelund::hashCombine(seed, lane.ordinal);
        return seed;
    }
};
