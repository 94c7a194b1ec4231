#include "core/notices/QVXSourceIssueRemoval.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXSourceReadIssue issue(std::string section, std::optional<QVXInsertReportOwner> owner = {}) {
    QVXSourceReadIssue result(std::move(section), "s", "d", std::nullopt, std::nullopt, "t1",
                              std::nullopt);
    result.insertContentOwner = std::move(owner);
    return result;
}

TEST(QVXSourceIssueRemoval, RemovesTheIssuesOfOmittedInserts) {
    const QVXInsertReportOwner x{"t1", 0, std::nullopt, "X"};
    const QVXInsertReportOwner y{"t1", 1, std::nullopt, "Y"};
    const QVXSourceIssueCopy copyA{"A", "s", "d", "t1"};
    QVXSession session;
    session.sourceReadIssues = {issue("A"), issue("A"), issue("B"), issue("C", x), issue("C", y)};
    auto sections = [](const QVXSession& s) {
        std::vector<std::string> result;
        for (const auto& i : s.sourceReadIssues)
            result.push_back(i.section +
                             (i.insertContentOwner ? i.insertContentOwner->nativeIdentity : ""));
        return result;
    };
    struct Case {
        const char* name;
        std::unordered_set<QVXInsertReportOwner> omitted;
        std::unordered_map<QVXSourceIssueCopy, std::vector<std::optional<QVXInsertReportOwner>>>
            details;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing omitted", {}, {{copyA, {x, std::nullopt}}}, {"A", "A", "B", "CX", "CY"}},
        {"details by occurrence", {x}, {{copyA, {x, std::nullopt}}}, {"A", "B", "CY"}},
        {"details of the wrong length are ignored", {x}, {{copyA, {x}}}, {"A", "A", "B", "CY"}},
        {"own owner wins over details", {y}, {}, {"A", "A", "B", "CX"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sections(removingSourceIssues(session, c.omitted, c.details)), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
