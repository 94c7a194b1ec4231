#include "core/model/PluginLaneLabel.hpp"

namespace mavrelund {

PluginLaneLabel::PluginLaneLabel(const QVXInsertParam& param)
    : text(param.name.empty() ? param.id : param.name) {
    source =
        param.reportLane ? *param.reportLane : UserMessageAutomationLane{text, unnumberedOrdinal};
}

PluginLaneLabel PluginLaneLabel::appendingSuffix(std::string_view suffix) const {
    PluginLaneLabel copy = *this;
    copy.text += suffix;
    return copy;
}

}  // namespace mavrelund
