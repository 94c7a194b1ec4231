#pragma once

#include "platform/Bytes.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// Cubase/Nuendo insert-rack evidence that a reader could not attach to its track with
// certainty. The reader keeps the reason and the raw bytes on the track instead of guessing.
struct QVXSteinbergUnresolvedInsertOwner {
    // Why the owner could not be resolved; the raw texts are the case names.
    enum class Reason {
        ownerMismatch,
        malformedRack,
        malformedPosition,
        malformedAutomation,
        malformedOwnerReceipt,
    };

    // One rack position as stored.
    struct PositionEvidence {
        std::int64_t index = 0;
        // Its raw state, where readable.
        std::optional<std::int64_t> state;
        Bytes attributeWire;

        bool operator==(const PositionEvidence&) const = default;
    };

    Reason reason = Reason::ownerMismatch;
    std::optional<std::string> sourceOwnerReceipt;
    // Byte offset of the owner's content in the project file.
    std::optional<std::int64_t> ownerContentOffset;
    // Byte offset of the rack attribute.
    std::optional<std::int64_t> attributeWireOffset;
    // The rack attribute's bytes as stored.
    Bytes attributeWire;
    std::optional<std::vector<PositionEvidence>> positionRoster;

    QVXSteinbergUnresolvedInsertOwner() = default;
    // Mind the argument order: the attribute bytes come second, unlike the fields.
    QVXSteinbergUnresolvedInsertOwner(
        Reason reason, Bytes attributeWire,
        std::optional<std::string> sourceOwnerReceipt = std::nullopt,
        std::optional<std::int64_t> ownerContentOffset = std::nullopt,
        std::optional<std::int64_t> attributeWireOffset = std::nullopt,
        std::optional<std::vector<PositionEvidence>> positionRoster = std::nullopt)
        : reason(reason),
          sourceOwnerReceipt(std::move(sourceOwnerReceipt)),
          ownerContentOffset(ownerContentOffset),
          attributeWireOffset(attributeWireOffset),
          attributeWire(std::move(attributeWire)),
          positionRoster(std::move(positionRoster)) {}

    bool operator==(const QVXSteinbergUnresolvedInsertOwner&) const = default;
};
MAVRELUND_ENUM_RAW(
    QVXSteinbergUnresolvedInsertOwner::Reason,
    {QVXSteinbergUnresolvedInsertOwner::Reason::ownerMismatch, "ownerMismatch"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedRack, "malformedRack"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedPosition, "malformedPosition"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedAutomation, "malformedAutomation"},
    {QVXSteinbergUnresolvedInsertOwner::Reason::malformedOwnerReceipt, "malformedOwnerReceipt"})
MAVRELUND_FIELDS(QVXSteinbergUnresolvedInsertOwner::PositionEvidence, index, state, attributeWire)
MAVRELUND_FIELDS(QVXSteinbergUnresolvedInsertOwner, reason, sourceOwnerReceipt, ownerContentOffset,
                 attributeWireOffset, attributeWire, positionRoster)

}  // namespace mavrelund
