#pragma once

#include "core/messages/UserMessageAutomationLane.hpp"
#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// One plug-in parameter of an insert with its automation, and the lane that user messages
// name for it.
struct QVXInsertParam {
    // A raw breakpoint: position and the source's raw integer value. Encoded as a
    // two-element array.
    struct RawPoint {
        std::int64_t pos = 0;
        std::int64_t raw = 0;

        bool operator==(const RawPoint&) const = default;
    };

    // A point of an automation lane: sample position, value and the shape code of the
    // segment that starts there. Encoded as a three-element array.
    struct LanePoint {
        std::int64_t pos = 0;
        double value = 0;
        std::int64_t shape = 0;

        bool operator==(const LanePoint&) const = default;
    };

    // The plug-in's parameter index, not negative.
    std::int64_t index = 0;
    std::string id;
    // The source's opaque parameter identity, where it has one.
    std::optional<Bytes> opaqueID;
    std::string name;
    // `id` holds the parameter's registration index rather than a stable identity.
    bool idIsRegistrationIndex = false;
    bool isContinuous = false;
    std::vector<RawPoint> points;
    // Values normalised to 0...1.
    std::optional<std::vector<LanePoint>> lane;
    // The same lane in the plug-in's own value range: one point per `lane` point, same
    // positions and shapes.
    std::optional<std::vector<LanePoint>> nativePhysicalLane;
    // The source automates the parameter but its curve could not be read; `lane` then
    // holds no points.
    bool curveUnreadable = false;
    bool automationActive = true;
    // Absent until a reader or the owning insert sets it (QVXInsert::assignMissingReportLanes).
    std::optional<UserMessageAutomationLane> reportLane;

    QVXInsertParam() = default;
    // Mind the argument order: `name` before `opaqueID`, unlike the fields. The remaining
    // fields keep their defaults.
    QVXInsertParam(std::int64_t index, std::string id, std::string name,
                   std::optional<Bytes> opaqueID, bool isContinuous, std::vector<RawPoint> points,
                   std::optional<std::vector<LanePoint>> lane)
        : index(index),
          id(std::move(id)),
          opaqueID(std::move(opaqueID)),
          name(std::move(name)),
          isContinuous(isContinuous),
          points(std::move(points)),
          lane(std::move(lane)) {}

    bool operator==(const QVXInsertParam&) const = default;
};
MAVRELUND_FIELDS(QVXInsertParam::RawPoint, pos, raw)
MAVRELUND_FIELDS(QVXInsertParam::LanePoint, pos, value, shape)
MAVRELUND_FIELDS(QVXInsertParam, index, id, opaqueID, name, idIsRegistrationIndex, isContinuous,
                 points, lane, nativePhysicalLane, curveUnreadable, automationActive, reportLane)

}  // namespace mavrelund
