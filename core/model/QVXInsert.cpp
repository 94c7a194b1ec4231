#include "core/model/QVXInsert.hpp"

namespace mavrelund {

void QVXInsert::fillReportLanes() {
    std::int64_t ordinal = 0;
    for (QVXInsertParam& param : params) {
        if (!param.reportLane) {
            param.reportLane =
                UserMessageAutomationLane{param.name.empty() ? param.id : param.name, ordinal};
        }
        ++ordinal;
    }
}

}  // namespace mavrelund
