#pragma once

#include "catalog/preflight/RPPPreflightReport.hpp"

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// Folds report entries into groups for presentation: entries with the same category,
// severity and problem code become one group; entries without a code stay alone.
namespace DiagnosticGrouping {

struct Group {
    std::optional<std::string> problem;
    std::string category;
    RPPPreflightReport::Entry::Severity severity = RPPPreflightReport::Entry::Severity::info;
    std::string explanation;
    // Distinct subjects in entry order.
    std::vector<std::string> subjects;
    // Never empty.
    std::vector<RPPPreflightReport::Entry> entries;
    // The grouping key; unique within one result.
    std::string id;

    bool operator==(const Group&) const = default;
};

// The groups in order of first appearance.
std::vector<Group> group(const std::vector<RPPPreflightReport::Entry>& entries);

}  // namespace DiagnosticGrouping

}  // namespace mavrelund
