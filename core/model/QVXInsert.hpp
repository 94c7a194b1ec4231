#pragma once

#include "core/model/QVXInsertParam.hpp"
#include "core/model/QVXPluginSourceEndpoint.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// A plug-in insert of a track or bus.
struct QVXInsert {
    std::int64_t slot = 0;
    std::string identifier;
    // The source session's own identifier of this plug-in instance, when it has one.
    std::optional<std::string> sourceInstanceID;
    std::optional<QVXPluginSourceEndpoint> sourceEndpoint;
    std::vector<QVXInsertParam> params;

    // Gives every parameter without a report lane the lane that messages name it by: its
    // name (its id when the name is empty) and its position in `params`, from 0.
    // Parameters that already have a lane keep it.
    void fillReportLanes();

    bool operator==(const QVXInsert&) const = default;
};
MAVRELUND_FIELDS(QVXInsert, slot, identifier, sourceInstanceID, sourceEndpoint, params)

}  // namespace mavrelund
