#include "core/notices/QVXSourceIssueRemoval.hpp"

#include "core/model/QVXSession.hpp"

#include <cstddef>
#include <utility>

namespace mavrelund {

QVXSession removingSourceIssues(
    const QVXSession& session, const std::unordered_set<QVXInsertReportOwner>& omittedInserts,
    const std::unordered_map<QVXSourceIssueCopy, std::vector<std::optional<QVXInsertReportOwner>>>&
        details) {
    QVXSession result = session;
    if (omittedInserts.empty())
        return result;
    auto copyOf = [](const QVXSourceReadIssue& issue) {
        return QVXSourceIssueCopy{issue.section, issue.subject, issue.detail, issue.ownerTrackID};
    };
    std::unordered_map<QVXSourceIssueCopy, std::size_t> totals;
    for (const auto& issue : session.sourceReadIssues)
        ++totals[copyOf(issue)];
    std::unordered_map<QVXSourceIssueCopy, std::size_t> seen;
    std::vector<QVXSourceReadIssue> kept;
    for (const auto& issue : session.sourceReadIssues) {
        const QVXSourceIssueCopy copy = copyOf(issue);
        const std::size_t occurrence = seen[copy]++;
        bool drop = false;
        if (issue.insertContentOwner) {
            drop = omittedInserts.count(*issue.insertContentOwner) > 0;
        } else if (auto found = details.find(copy);
                   found != details.end() && found->second.size() == totals[copy]) {
            const auto& owner = found->second[occurrence];
            drop = owner && omittedInserts.count(*owner) > 0;
        }
        if (!drop)
            kept.push_back(issue);
    }
    result.sourceReadIssues = std::move(kept);
    return result;
}

}  // namespace mavrelund
