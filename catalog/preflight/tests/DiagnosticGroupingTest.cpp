#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/preflight/DiagnosticGrouping.hpp"

namespace mavrelund {
namespace {

using Entry = RPPPreflightReport::Entry;
using Severity = Entry::Severity;

Entry entry(Severity severity, std::optional<std::string> problem,
            std::optional<std::string> subject, std::string message,
            std::optional<std::string> explanation = std::nullopt) {
    return Entry(severity, "Audio convert", std::nullopt, std::nullopt, std::nullopt,
                 std::move(message), std::move(problem), std::move(explanation),
                 std::move(subject));
}

TEST(DiagnosticGroupingTest, EmptyInputGivesNoGroups) {
    EXPECT_TRUE(DiagnosticGrouping::group({}).empty());
}

TEST(DiagnosticGroupingTest, SameProblemFoldsWithDistinctSubjects) {
    const std::vector<Entry> entries = {
        entry(Severity::info, "media.converted", "A", "m1"),
        entry(Severity::info, "media.converted", "B", "m2", "later explanation"),
        entry(Severity::info, "media.converted", "A", "m3"),
    };
    const auto groups = DiagnosticGrouping::group(entries);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].subjects, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(groups[0].explanation, "m1");
    EXPECT_EQ(groups[0].entries.size(), 3u);
    EXPECT_EQ(groups[0].id, "Audio convert\x1Finfo\x1Fmedia.converted");
}

TEST(DiagnosticGroupingTest, SeverityAndMissingProblemSplitGroups) {
    const std::vector<Entry> entries = {
        entry(Severity::info, std::nullopt, "X", "alone"),
        entry(Severity::info, "media.converted", "A", "m1", "explained"),
        entry(Severity::info, std::nullopt, "X", "alone"),
        entry(Severity::warn, "media.converted", std::nullopt, "m2"),
        entry(Severity::info, "media.converted", std::nullopt, "m3"),
    };
    const auto groups = DiagnosticGrouping::group(entries);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].id, "#0");
    EXPECT_TRUE(groups[0].subjects.empty());
    EXPECT_EQ(groups[0].explanation, "alone");
    EXPECT_EQ(groups[1].explanation, "explained");
    EXPECT_EQ(groups[1].entries.size(), 2u);
    EXPECT_EQ(groups[2].id, "#2");
    EXPECT_EQ(groups[3].severity, Severity::warn);
    EXPECT_TRUE(groups[3].subjects.empty());
}

}  // namespace
}  // namespace mavrelund
