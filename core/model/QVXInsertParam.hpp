#pragma once

#include "core/messages/UserMessageAutomationLane.hpp"
#include "platform/FieldList.hpp"

#include <optional>
#include <string>

namespace mavrelund {

// One plug-in parameter of an insert, with the lane that user messages name for it.
struct QVXInsertParam {
    std::string id;
    std::string name;
    // Absent until a reader or the owning insert sets it (QVXInsert::fillReportLanes).
    std::optional<UserMessageAutomationLane> reportLane;

    bool operator==(const QVXInsertParam&) const = default;
};
MAVRELUND_FIELDS(QVXInsertParam, id, name, reportLane)

}  // namespace mavrelund
