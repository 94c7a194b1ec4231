#pragma once

#include "platform/EnumRaw.hpp"

namespace mavrelund {

// Cubase/Nuendo insert-rack evidence that a reader could not attach to its track.
struct QVXSteinbergUnresolvedInsertOwner {
    // Why the owner could not be resolved; the raw texts are the case names.
    enum class Reason {
        ownerMismatch,
        malformedRack,
        malformedPosition,
        malformedAutomation,
        malformedOwnerReceipt,
    };
};
MAVRELUND_ENUM_RAW(
    QVXSteinbergUnresolvedInsertOwner::Reason,
    {QVXSteinbergUnresolvedInsertOwner::Reason::ownerMismatch, "ownerMismatch"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedRack, "malformedRack"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedPosition, "malformedPosition"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedAutomation, "malformedAutomation"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedOwnerReceipt, "malformedOwnerReceipt"})

}  // namespace mavrelund
