#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/model/QVXConversionNotice.hpp"

namespace mavrelund {
namespace {

using Severity = RPPPreflightReport::Entry::Severity;

TEST(RPPPreflightReportTest, EmptyReportTargetsProTools) {
    const RPPPreflightReport report;
    EXPECT_TRUE(report.entries.empty());
    EXPECT_FALSE(report.targetFormat);
    EXPECT_EQ(report.targetDAWFormat(), DAWFormat::ptx);
    EXPECT_EQ(report.sessionSampleRateOrigin, RPPPreflightReport::SROrigin::fromRPP);

    RPPPreflightReport nuendo;
    nuendo.targetFormat = RPPConvertTarget::npr;
    EXPECT_EQ(nuendo.targetDAWFormat(), DAWFormat::npr);
}

TEST(RPPPreflightReportTest, DescriptionTable) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::optional<std::string> track;
        std::optional<std::string> clip;
        std::optional<double> position;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"category only", std::nullopt, std::nullopt, std::nullopt, "[C]: M"},
        {"zero", std::nullopt, std::nullopt, 0.0, "[C] @ 00:00:00: M"},
        {"59.9 s", std::nullopt, std::nullopt, 59.9, "[C] @ 00:00:59: M"},
        {"one hour", std::nullopt, std::nullopt, 3600.0, "[C] @ 01:00:00: M"},
        {"past a day", std::nullopt, std::nullopt, 90000.0, "[C] @ 25:00:00: M"},
        {"all parts", "Dialog 1", "Take 3", 3725.4,
         "[C] track 'Dialog 1' / clip 'Take 3' @ 01:02:05: M"},
        {"apostrophe kept", "Bob's", std::nullopt, std::nullopt, "[C] track 'Bob's': M"},
        {"not a number", std::nullopt, std::nullopt, std::nan(""), "[C] @ --:--:--: M"},
        {"plus infinity", std::nullopt, std::nullopt, inf, "[C] @ --:--:--: M"},
        {"minus infinity", std::nullopt, std::nullopt, -inf, "[C] @ --:--:--: M"},
        {"hours beyond 64 bits", std::nullopt, std::nullopt, 1e300, "[C] @ --:--:--: M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPPPreflightReport report;
        report.addWarning("C", c.track, c.clip, c.position, std::nullopt, std::nullopt, "M");
        EXPECT_EQ(report.entries.back().description(), c.expected);
    }
}

TEST(RPPPreflightReportTest, AddOperationsFillOnlyTheirInputs) {
    RPPPreflightReport report;
    report.addInfo("I", "T", std::nullopt, 1.0, "rpp.projectStartWrapped", std::nullopt, "m");
    report.addError("E", std::nullopt, "clip", std::nullopt, "bad");
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[0].severity, Severity::info);
    EXPECT_EQ(report.entries[0].problem, "rpp.projectStartWrapped");
    EXPECT_FALSE(report.entries[0].explanation);
    EXPECT_FALSE(report.entries[0].isPresentationReady);
    EXPECT_EQ(report.entries[1].severity, Severity::error);
    EXPECT_FALSE(report.entries[1].problem);
    EXPECT_FALSE(report.entries[1].userMessage);
}

UserMessage keylessWithCode(const std::string& code) {
    UserMessage message;
    message.values["logOnlyCode"] = code;
    return message;
}

TEST(RPPPreflightReportTest, LogOnlyTable) {
    struct Case {
        const char* name;
        Severity severity;
        std::optional<std::string> problem;
        std::optional<UserMessage> message;
        bool expected;
    };
    const UserMessage silentKey(UserMessageKey::clip_silentPastEnd, "", "", 1,
                                UserMessageTarget::proTools);
    const UserMessage otherKey(UserMessageKey::routing_sendNotCreated, "", "", 1,
                               UserMessageTarget::proTools);
    const std::vector<Case> cases = {
        {"error with log-only problem", Severity::error, "rpp.projectStartWrapped", std::nullopt,
         false},
        {"error with log-only key", Severity::error, std::nullopt, silentKey, false},
        {"warning with log-only problem", Severity::warn, "rpp.projectStartWrapped", std::nullopt,
         true},
        {"info with other problem", Severity::info, "media.converted", std::nullopt, false},
        {"key decides over problem", Severity::warn, "rpp.projectStartWrapped", otherKey, false},
        {"log-only key", Severity::info, std::nullopt, silentKey, true},
        {"key-less message with log-only code", Severity::warn, std::nullopt,
         keylessWithCode("rpp.masterFolderPrepared"), true},
        {"key-less message with other code", Severity::warn, std::nullopt,
         keylessWithCode("media.converted"), false},
        {"nothing", Severity::warn, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPPPreflightReport::Entry entry(c.severity, "C", std::nullopt, std::nullopt, std::nullopt,
                                        "m", c.problem);
        entry.userMessage = c.message;
        EXPECT_EQ(entry.isLogOnly(), c.expected);
    }
}

TEST(RPPPreflightReportTest, OwnerStampingKeepsExistingOwnersAndEarlierEntries) {
    RPPPreflightReport report;
    for (int i = 0; i < 4; ++i)
        report.addWarning("C", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::to_string(i));
    report.entries[2].ownerTrackID = "kept";
    report.assignOwnerTrackID(std::string("T"), 1);
    EXPECT_FALSE(report.entries[0].ownerTrackID);
    EXPECT_EQ(report.entries[1].ownerTrackID, "T");
    EXPECT_EQ(report.entries[2].ownerTrackID, "kept");
    EXPECT_EQ(report.entries[3].ownerTrackID, "T");

    report.assignOwnerTrackID(std::string("X"), report.entries.size());
    EXPECT_EQ(report.entries[3].ownerTrackID, "T");

    report.entries[3].relatedTrackID = "R";
    report.assignTrackIDs(std::nullopt, std::nullopt, 2);
    EXPECT_EQ(report.entries[1].ownerTrackID, "T");
    EXPECT_FALSE(report.entries[2].ownerTrackID);
    EXPECT_FALSE(report.entries[3].ownerTrackID);
    EXPECT_FALSE(report.entries[3].relatedTrackID);
}

TEST(RPPPreflightReportTest, NoticeConstructorDerivesMessageOnlyForSilentPastEnd) {
    QVXConversionNotice notice("3 clips silent", std::string("clip.silentPastEnd"),
                               std::string("why"), std::string("subject"), 3);
    const RPPPreflightReport::Entry silent(Severity::warn, "Clips", notice, "T", "C");
    ASSERT_TRUE(silent.userMessage);
    EXPECT_EQ(silent.userMessage->key, UserMessageKey::clip_silentPastEnd);
    EXPECT_EQ(silent.userMessage->count, 3);
    EXPECT_EQ(silent.userMessage->target, UserMessageTarget::proTools);
    EXPECT_EQ(silent.message, "3 clips silent");
    EXPECT_EQ(silent.explanation, "why");
    EXPECT_EQ(silent.subject, "subject");
    EXPECT_EQ(silent.affectedCount, 3);
    EXPECT_EQ(silent.track, "T");
    EXPECT_EQ(silent.clip, "C");
    EXPECT_FALSE(silent.position);
    EXPECT_FALSE(silent.isPresentationReady);

    notice.problem = "clip.somethingElse";
    const RPPPreflightReport::Entry other(Severity::warn, "Clips", notice);
    EXPECT_FALSE(other.userMessage);
    EXPECT_FALSE(other.track);

    // A notice's own message wins over the derived one.
    notice.problem = "clip.silentPastEnd";
    notice.userMessage = keylessWithCode("x");
    const RPPPreflightReport::Entry own(Severity::warn, "Clips", notice);
    EXPECT_EQ(own.userMessage, keylessWithCode("x"));
}

}  // namespace
}  // namespace mavrelund
