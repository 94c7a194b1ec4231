#include "core/model/QVXSession.hpp"
#include "core/notices/QVXSourceReadNotices.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXSourceReadIssue issue(std::string section, std::string subject, std::string detail,
                         std::optional<std::string> problem = std::nullopt,
                         std::optional<std::string> poolClipID = std::nullopt) {
    return QVXSourceReadIssue(std::move(section), std::move(subject), std::move(detail),
                              std::move(problem), std::move(poolClipID), std::nullopt,
                              std::nullopt);
}

TEST(QVXSourceReadNotices, PlainNoticeTexts) {
    const auto palette =
        QVXSourceReadNotices::conversionNotice(issue("Event colour palette", "", ""));
    EXPECT_EQ(palette.message, "Event colour palette could not be converted and was left out. ");
    EXPECT_EQ(palette.problem, "source.sectionOmitted");
    EXPECT_EQ(palette.explanation, "Event colour palette could not be converted and was left out.");
    EXPECT_EQ(palette.subject, "Event colour palette");
    EXPECT_FALSE(palette.userMessage);

    const auto markers = QVXSourceReadNotices::conversionNotice(issue("Markers", "Cue 3", "Lost."));
    EXPECT_EQ(markers.message, "Markers could not be converted and was left out. Cue 3. Lost.");
    EXPECT_EQ(markers.subject, "Cue 3");

    const auto typed = QVXSourceReadNotices::conversionNotice(
        issue("Markers", "", "Detail text", "midi.conflict"), UserMessageTarget::reaper);
    EXPECT_EQ(typed.message, "Detail text");
    EXPECT_EQ(typed.explanation, "Detail text");
    EXPECT_EQ(typed.problem, "midi.conflict");
    EXPECT_FALSE(typed.userMessage);
}

TEST(QVXSourceReadNotices, Classification) {
    using Values = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        QVXSourceReadIssue issue;
        UserMessageTarget target;
        std::optional<UserMessageKey> key;
        Values values;
        std::string location;
        std::string subject;
    };
    const Case cases[] = {
        {"video settings for Pro Tools",
         issue("Video engine settings", "", "d"),
         UserMessageTarget::proTools,
         UserMessageKey::source_partNotRead,
         {},
         "Video",
         "Video settings"},
        {"video settings elsewhere are log only", issue("Video engine settings", "", "d"),
         UserMessageTarget::cubase, std::nullopt,
         Values{{"logOnlyCode", "source.independentVideoSettings"}}, "Video", "Video settings"},
        {"pool metadata is log only", issue("Audio pool metadata", "", "d"),
         UserMessageTarget::reaper, std::nullopt,
         Values{{"logOnlyCode", "source.retainedPoolClock"}}, "Media", "Audio metadata"},
        {"omitted pool metadata",
         issue("Audio pool metadata", "", "d", "source.sectionOmitted"),
         UserMessageTarget::reaper,
         UserMessageKey::source_partNotRead,
         {},
         "Media",
         "Audio metadata"},
        {"crossfade has no location",
         issue("Crossfade", "Xf 1", "d"),
         UserMessageTarget::nuendo,
         UserMessageKey::clip_crossfadeDropped,
         {},
         "",
         "Xf 1"},
        {"fade data",
         issue("Fade data", "", "d"),
         UserMessageTarget::reaper,
         UserMessageKey::clip_fadeNotWritten,
         {},
         "Fades",
         "Fades"},
        {"media copy",
         issue("Media copy", "", "d"),
         UserMessageTarget::reaper,
         UserMessageKey::media_unreadable,
         {},
         "Media",
         "Media files"},
        {"relink override",
         issue("Relink override", "", "d"),
         UserMessageTarget::reaper,
         std::nullopt,
         {},
         "Media links",
         "Media links"},
        {"unknown section",
         issue("Mystery block", "", "d"),
         UserMessageTarget::reaper,
         UserMessageKey::source_partNotRead,
         {},
         "Source structure",
         "Unreadable source part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto notice = QVXSourceReadNotices::conversionNotice(c.issue, c.target);
        ASSERT_TRUE(notice.userMessage);
        EXPECT_EQ(notice.userMessage->key, c.key);
        EXPECT_EQ(notice.userMessage->values, c.values);
        EXPECT_EQ(notice.userMessage->location, c.location);
        EXPECT_EQ(notice.userMessage->subject, c.subject);
        EXPECT_EQ(notice.userMessage->target, c.target);
        EXPECT_EQ(notice.userMessage->count, 1);
    }

    UserMessage presentation(UserMessageKey::media_missing, "S", "L", 3, UserMessageTarget::reaper);
    auto presented = issue("Markers", "", "d");
    presented.presentation = presentation;
    const auto notice =
        QVXSourceReadNotices::conversionNotice(presented, UserMessageTarget::cubase);
    presentation.target = UserMessageTarget::cubase;
    EXPECT_EQ(notice.userMessage, presentation);
}

TEST(QVXSourceReadNotices, SessionListsDropDeadPoolClipsAndThePaletteAndNumberCrossfades) {
    QVXSession session;
    session.poolClips = {QVXPoolClip("live", "Live", QVXNestedClip{})};
    session.sourceReadIssues = {
        issue("Markers", "", "a"),
        issue("Event colour palette", "", "", "source.sectionOmitted"),
        issue("Clip gain", "", "b", std::nullopt, "gone"),
        issue("Clip gain", "", "c", std::nullopt, "live"),
        issue("Crossfade", "", "d"),
    };
    EXPECT_EQ(liveSourceReadIssues(session).size(), 4u);
    const auto plain = sourceReadNotices(session);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_FALSE(plain[2].userMessage);
    const auto targeted = sourceReadNotices(session, UserMessageTarget::proTools);
    ASSERT_EQ(targeted.size(), 3u);
    EXPECT_EQ(targeted[2].userMessage->values.at("diagnosticOccurrence"), "sourceReadIssue:2");
    EXPECT_EQ(targeted[0].userMessage->values.count("diagnosticOccurrence"), 0u);
}

TEST(QVXSourceReadNotices, IssuesOfPoolClipsMatchIdsCanonically) {
    struct Case {
        const char* name;
        std::string issueID;
        bool live;
    };
    const Case cases[] = {
        {"same form", "caf\u00e9", true},
        {"other normal form", "cafe\u0301", true},
        {"other letter case", "CAF\u00c9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.poolClips = {QVXPoolClip("caf\u00e9", "Item", QVXNestedClip{})};
        QVXSourceReadIssue issue;
        issue.poolClipID = c.issueID;
        session.sourceReadIssues = {issue};
        EXPECT_EQ(liveSourceReadIssues(session).size(), c.live ? 1u : 0u);
    }
}

TEST(QVXSourceReadNotices, PoolReadFailures) {
    QVXSession session;
    session.poolReadFailures = {{"RPP", {"a.wav", "b.wav"}}, {"CPR", {}}, {"AAF", {"x"}}};
    EXPECT_FALSE(poolReadFailureNotice(session, "CPR"));
    EXPECT_FALSE(poolReadFailureNotice(session, "none"));
    const auto notices = poolReadFailureNotices(session);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].subject, "x");
    EXPECT_EQ(notices[1].message,
              "2 pool-only items could not be read from this RPP project and were skipped. a.wav, "
              "b.wav");
    EXPECT_EQ(notices[1].explanation,
              "2 pool-only items could not be read from this RPP project and were skipped.");
    EXPECT_EQ(notices[1].problem, "qvx.poolReadFailure");
}

TEST(QVXSourceReadNotices, ReadNoticesGatherFailuresIssuesAndInsertDiagnosticsInOrder) {
    QVXSession session;
    session.poolReadFailures = {{"RPP", {"a.wav"}}};
    session.sourceReadIssues = {issue("Markers", "Cue", "unreadable")};
    QVXTrack folder;
    folder.id = "F";
    folder.name = "Folder";
    // A child that names no track: the folder pass reports it after the reader's issues.
    folder.childTrackIDs = {"missing"};
    session.tracks = {folder};
    QVXSourceInsertReadDiagnostic mixer;
    mixer.reason = QVXSourceInsertReadDiagnostic::Reason::trackMixerNotRead;
    mixer.track = "Dialog";
    QVXSourceInsertReadDiagnostic silent;
    silent.reason = QVXSourceInsertReadDiagnostic::Reason::unresolvedRack;
    session.sourceInsertReadDiagnostics = {silent, mixer};

    const auto notices = readNotices(session, UserMessageTarget::reaper);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].problem, "qvx.poolReadFailure");
    EXPECT_EQ(notices[1].subject, "Cue");
    EXPECT_EQ(notices[2].subject, "Folder \u2192 missing");
    EXPECT_EQ(notices[3].subject, "Dialog");
    // The session itself is left as it was.
    EXPECT_EQ(session.sourceReadIssues.size(), 1u);
}

}  // namespace
}  // namespace mavrelund
