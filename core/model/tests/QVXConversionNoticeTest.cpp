#include "core/model/QVXConversionNotice.hpp"

#include "core/model/QVXInsert.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/QVXUnreadableInsertSettingKey.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXConversionNotice, ReportCategoryFollowsTheProblemCode) {
    struct Case {
        const char* name;
        std::optional<std::string> problem;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"pool read failure", "qvx.poolReadFailure", "Unused pool items"},
        {"unrepresentable fade", "fade.unrepresentable", "Fades"},
        {"routing code", "routing.notConnected", "Routing"},
        {"routing prefix alone", "routing.", "Routing"},
        {"capital R", "Routing.notConnected", "Source data omitted"},
        {"bare word without point", "routing", "Source data omitted"},
        {"other pool code", "qvx.audioPoolOnly", "Source data omitted"},
        {"pool code with suffix", "qvx.poolReadFailure.x", "Source data omitted"},
        {"no code", std::nullopt, "Source data omitted"},
        {"empty code", "", "Source data omitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXConversionNotice notice("text", c.problem);
        EXPECT_EQ(notice.reportCategory(), c.expected);
    }
}

TEST(QVXConversionNotice, BareTextsBecomeMessageOnlyNotices) {
    std::vector<QVXConversionNotice> notices = {"first"};
    QVXConversionNotice::appendMessage("second", notices);
    QVXConversionNotice::appendMessages({"third", "fourth"}, notices);
    EXPECT_EQ(QVXConversionNotice::messages(notices),
              (std::vector<std::string>{"first", "second", "third", "fourth"}));
    for (const QVXConversionNotice& notice : notices) {
        SCOPED_TRACE(notice.message);
        EXPECT_EQ(notice, QVXConversionNotice(notice.message));
        EXPECT_FALSE(notice.problem || notice.explanation || notice.subject ||
                     notice.affectedCount || notice.userMessage || notice.insertOccurrence);
    }
}

TEST(QVXConversionNotice, SilentPastEndCountsClips) {
    struct Case {
        const char* name;
        std::int64_t count;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases = {
        {"none", 0, std::nullopt},
        {"negative", -3, std::nullopt},
        {"smallest", std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {"one keeps the plural", 1,
         "1 clips that played only silence past the end of their audio file were left out"},
        {"many", 12,
         "12 clips that played only silence past the end of their audio file were left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QVXConversionNotice> notice =
            QVXConversionNotice::silentPastEnd(c.count);
        ASSERT_EQ(notice.has_value(), c.message.has_value());
        if (!notice)
            continue;
        EXPECT_EQ(notice->message, *c.message);
        EXPECT_EQ(notice->explanation, c.message);
        EXPECT_EQ(notice->problem, "clip.silentPastEnd");
        EXPECT_EQ(notice->affectedCount, c.count);
        EXPECT_FALSE(notice->subject || notice->userMessage || notice->insertOccurrence);
    }
}

TEST(QVXConversionNotice, UnreadableAutomationLaneNamesTheParameter) {
    struct Case {
        const char* name;
        std::int64_t slot;
        std::string parameterName;
        std::string parameterID;
        std::int64_t index;
        const char* subject;
    };
    const std::vector<Case> cases = {
        {"named parameter", 0, "Gain", "p7", 3, "Dialog 1: EQ, insert 1, parameter Gain, index 3"},
        {"unnamed parameter shows its id", 4, "", "p7", 0,
         "Dialog 1: EQ, insert 5, parameter p7, index 0"},
        {"largest slot", std::numeric_limits<std::int64_t>::max(), "Gain", "p7", -1,
         "Dialog 1: EQ, insert 9223372036854775808, parameter Gain, index -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXInsert insert;
        insert.name = "EQ";
        insert.slot = c.slot;
        QVXInsertParam parameter;
        parameter.name = c.parameterName;
        parameter.id = c.parameterID;
        parameter.index = c.index;
        const QVXConversionNotice notice =
            QVXConversionNotice::unreadableAutomationLane("Dialog 1", insert, parameter);
        const std::string text = "The plug-in automation lane could not be read and was left out.";
        EXPECT_EQ(notice.message, text);
        EXPECT_EQ(notice.explanation, text);
        EXPECT_EQ(notice.problem, "source.sectionOmitted");
        EXPECT_EQ(notice.subject, c.subject);
        EXPECT_FALSE(notice.affectedCount || notice.userMessage || notice.insertOccurrence);
    }
}

TEST(QVXConversionNotice, EqualNoticesHashAlike) {
    QVXConversionNotice notice("text", "routing.x", "why", "Vox", 2);
    QVXConversionNotice other = notice;
    std::unordered_set<QVXConversionNotice> set = {notice, other};
    EXPECT_EQ(set.size(), 1U);
    other.affectedCount = 3;
    set.insert(other);
    EXPECT_EQ(set.size(), 2U);
}

TEST(QVXUnreadableInsertSettingKey, KeysNeedAnInstanceAndTellSettingsApart) {
    QVXInsert insert;
    using Key = QVXUnreadableInsertSettingKey;
    const Key::Curve curve{"p1", 3, false};
    EXPECT_FALSE(Key::of(insert, curve)) << "no instance id";
    insert.sourceInstanceID = "";
    EXPECT_FALSE(Key::of(insert, Key::Wet{})) << "empty instance id";

    insert.sourceInstanceID = "fx-1";
    std::unordered_set<Key> reported;
    const std::vector<Key::Setting> settings = {
        curve,
        Key::Curve{"p1", 3, true},  // only the registration flag differs
        Key::Curve{"p1", 4, false},
        Key::Curve{"p2", 3, false},
        Key::Wet{},
        curve,       // again
        Key::Wet{},  // again
    };
    std::vector<bool> fresh;
    for (const Key::Setting& setting : settings) {
        const std::optional<Key> key = Key::of(insert, setting);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->sourceInstanceID, "fx-1");
        fresh.push_back(reported.insert(*key).second);
    }
    EXPECT_EQ(fresh, (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST(QVXTargetDiagnostic, ContainsFatalOnlyWithAFatalEntry) {
    using Severity = QVXTargetDiagnostic::Severity;
    struct Case {
        const char* name;
        std::vector<Severity> severities;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, false},
        {"info and warning", {Severity::info, Severity::warning}, false},
        {"fatal last", {Severity::info, Severity::warning, Severity::fatal}, true},
        {"fatal alone", {Severity::fatal}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QVXTargetDiagnostic> diagnostics;
        for (Severity severity : c.severities)
            diagnostics.push_back({"ptx.x", severity, "Routing", "text", std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt});
        EXPECT_EQ(QVXTargetDiagnostic::containsFatal(diagnostics), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
