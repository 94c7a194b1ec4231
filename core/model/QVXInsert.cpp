#include "core/model/QVXInsert.hpp"

#include <utility>

namespace mavrelund {
namespace {

// `name`, else the PTX observation's display name when not empty, else none.
const std::string* primaryName(const QVXInsert& insert) {
    if (!insert.name.empty())
        return &insert.name;
    if (insert.ptxSourceObservation && !insert.ptxSourceObservation->displayName.empty())
        return &insert.ptxSourceObservation->displayName;
    return nullptr;
}

}  // namespace

QVXInsertOccurrence QVXInsert::occurrence(std::optional<std::int64_t> trackOrdinal) const {
    QVXInsertOccurrence result;
    result.trackOrdinal = trackOrdinal;
    result.slot = slot;
    result.sourceInstanceID = sourceInstanceID;
    result.nativeIdentity = sourceEndpoint ? sourceEndpoint->nativeIdentity : identifier;
    return result;
}

std::optional<std::string> QVXInsert::codeLabel() const {
    std::optional<std::string> label;
    for (const std::optional<std::string>* code : {&makerCode, &productCode, &typeCode}) {
        if (!*code)
            continue;
        if (label) {
            *label += '/';
            *label += **code;
        } else {
            label = **code;
        }
    }
    return label;
}

std::string QVXInsert::displayName() const {
    const std::string* primary = primaryName(*this);
    return primary ? *primary : std::string("Plug-in");
}

std::string QVXInsert::reportLabel() const {
    const std::optional<std::string> codes = codeLabel();
    if (const std::string* primary = primaryName(*this)) {
        if (codes)
            return *primary + " (" + *codes + ")";
        return *primary;
    }
    if (codes)
        return *codes;
    if (!identifier.empty())
        return identifier;
    return "unnamed plug-in";
}

std::string QVXInsert::effectiveFormat() const {
    if (!format.empty())
        return format;
    if (codeLabel())
        return "AAX";
    return {};
}

void QVXInsert::assignMissingReportLanes() {
    std::int64_t ordinal = 0;
    for (QVXInsertParam& param : params) {
        if (!param.reportLane) {
            param.reportLane =
                UserMessageAutomationLane{param.name.empty() ? param.id : param.name, ordinal};
        }
        ++ordinal;
    }
}

std::vector<PluginLaneLabel> QVXInsert::laneLabels(
    const std::vector<std::string>& laneNames) const {
    std::vector<const QVXInsertParam*> automated;
    for (const QVXInsertParam& param : params) {
        if (param.lane && !param.lane->empty())
            automated.push_back(&param);
    }
    std::vector<PluginLaneLabel> labels;
    labels.reserve(laneNames.size());
    if (automated.size() == laneNames.size()) {
        for (std::size_t index = 0; index < laneNames.size(); ++index) {
            // The parameter's own label, shown under the target's name.
            PluginLaneLabel label(*automated[index]);
            label.text = laneNames[index];
            labels.push_back(std::move(label));
        }
        return labels;
    }
    for (const std::string& laneName : laneNames)
        labels.emplace_back(
            laneName, UserMessageAutomationLane{laneName, PluginLaneLabel::unnumberedOrdinal});
    return labels;
}

QVXInsert::QVXInsert() = default;
QVXInsert::QVXInsert(const QVXInsert&) = default;
QVXInsert::QVXInsert(QVXInsert&&) noexcept = default;
QVXInsert& QVXInsert::operator=(const QVXInsert&) = default;
QVXInsert& QVXInsert::operator=(QVXInsert&&) noexcept = default;
QVXInsert::~QVXInsert() = default;

}  // namespace mavrelund
