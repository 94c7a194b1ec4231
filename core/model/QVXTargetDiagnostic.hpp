#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/model/QVXConversionNotice.hpp"
#include "platform/FieldList.hpp"

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// One finding of a target projection or writer.
struct QVXTargetDiagnostic {
    enum class Severity { info, warning, fatal };

    // Stable dotted identifier such as "ptx.bus-graph.invalid".
    std::string id;
    Severity severity = Severity::info;
    // The title of the report group, such as "Routing".
    std::string category;
    std::string message;
    std::optional<std::string> track;
    std::optional<std::string> clip;
    std::optional<QVXConversionNotice> notice;
    std::optional<UserMessage> presentation;

    // True when any diagnostic is fatal; the Pro Tools target writes nothing then.
    static bool containsFatal(const std::vector<QVXTargetDiagnostic>& diagnostics);

    bool operator==(const QVXTargetDiagnostic&) const = default;
};
MAVRELUND_FIELDS(QVXTargetDiagnostic, id, severity, category, message, track, clip, notice,
                 presentation)

}  // namespace mavrelund
