#pragma once

#include "platform/FieldList.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {

// The Cubase/Nuendo insert rack of a channel: its bypass, where the project separates it,
// and which of its sixteen positions hold an insert of the chain.
struct QVXSteinbergInsertRack {
    // Receipt of the object owning the rack: a positive unsigned 64-bit number in canonical
    // decimal text, or empty.
    std::string sourceOwnerReceipt;
    // 0 or 1.
    std::int64_t bypassField = 0;
    // 1 to 15.
    std::int64_t separationPosition = 0;
    // One entry per rack position 0 to 15: 1 when it holds an insert of the chain, else 0.
    std::vector<std::int64_t> positionStates;

    bool operator==(const QVXSteinbergInsertRack&) const = default;
};
MAVRELUND_FIELDS(QVXSteinbergInsertRack, sourceOwnerReceipt, bypassField, separationPosition,
                 positionStates)

}  // namespace mavrelund
