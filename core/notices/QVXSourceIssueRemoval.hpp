#pragma once

#include "core/model/QVXSourceReadIssue.hpp"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mavrelund {

struct QVXSession;

// A copy of the session without the source read issues that belong to plug-in inserts the
// target leaves out: an issue that names its insert by owner goes with it; one without an
// owner goes when `details` gives one owner for every copy of its text and the owner at its
// position is omitted.
QVXSession removingSourceIssues(
    const QVXSession& session, const std::unordered_set<QVXInsertReportOwner>& omittedInserts,
    const std::unordered_map<QVXSourceIssueCopy, std::vector<std::optional<QVXInsertReportOwner>>>&
        details);

}  // namespace mavrelund
