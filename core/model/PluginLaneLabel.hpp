#pragma once

#include "core/messages/UserMessageAutomationLane.hpp"
#include "core/model/QVXInsertParam.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace mavrelund {

// The name under which an automated parameter lane appears in a target and in reports,
// with the source lane it stands for.
struct PluginLaneLabel {
    // An ordinal that stands for no numbered source lane.
    static constexpr std::int64_t unnumberedOrdinal = std::numeric_limits<std::int64_t>::max();

    std::string text;
    UserMessageAutomationLane source;

    PluginLaneLabel() = default;
    PluginLaneLabel(std::string text, UserMessageAutomationLane source)
        : text(std::move(text)), source(std::move(source)) {}
    // The parameter's name (its id when the name is empty), standing for the parameter's
    // report lane, or for an unnumbered lane of that same text when it has none.
    explicit PluginLaneLabel(const QVXInsertParam& param);

    // The label's textual description.
    const std::string& description() const { return text; }

    // A copy whose text has `suffix` appended; the source lane is unchanged.
    PluginLaneLabel appendingSuffix(std::string_view suffix) const;

    bool operator==(const PluginLaneLabel&) const = default;
};
MAVRELUND_FIELDS(PluginLaneLabel, text, source)

}  // namespace mavrelund
