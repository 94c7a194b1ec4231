#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightProjection.hpp"
#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/model/QVXBus.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

namespace mavrelund {
namespace {

using Entry = RPPPreflightReport::Entry;
using Severity = Entry::Severity;

QVXNestedClip clip(std::int64_t end, std::optional<std::string> source, int fades = 0) {
    QVXNestedClip result;
    result.end = end;
    result.sourceFile = std::move(source);
    result.fades.resize(fades);
    return result;
}

TEST(RPPPreflightProjectionTest, StatisticsOfASession) {
    QVXTrack audio("a", "Audio");
    audio.clips = {clip(96000, "x.wav", 2), clip(48000, "y.wav", 1)};
    audio.sends = {QVXSend("Bus")};
    QVXTrack video("v", "Video");
    video.kind = QVXTrackKind::Case::video;
    video.clips = {clip(10, "m.mov"), clip(20, "m.mov"), clip(30, std::nullopt),
                   clip(40, std::nullopt)};
    QVXTrack unknownVideo("u", "U");
    unknownVideo.kind = QVXTrackKind::unknown("video");
    QVXPoolFile wav;
    wav.path = "x.wav";
    QVXPoolFile mov;
    mov.path = "m.mov";
    mov.declaredKind = QVXMediaKind::video;
    QVXPoolFile odd;
    odd.path = "thing.xyz";
    const RPPPreflightProjection::Statistics statistics({audio, video, unknownVideo}, {QVXBus()},
                                                        {wav, mov, odd}, 48000);
    EXPECT_EQ(statistics.trackCount, 3);
    EXPECT_EQ(statistics.busCount, 1);
    EXPECT_EQ(statistics.clipCount, 6);
    EXPECT_EQ(statistics.fadeCount, 3);
    EXPECT_EQ(statistics.sendCount, 1);
    EXPECT_EQ(statistics.videoTrackCount, 2);
    EXPECT_EQ(statistics.videoClipCount, 4);
    EXPECT_EQ(statistics.videoFileCount, 2);  // m.mov and the empty text once
    EXPECT_EQ(statistics.audioFileCount, 2);  // an unknown kind counts as audio
    EXPECT_EQ(statistics.sessionLengthSeconds, 2.0);

    EXPECT_FALSE(RPPPreflightProjection::Statistics({audio}, {}, {}, 0).sessionLengthSeconds);
    EXPECT_FALSE(RPPPreflightProjection::Statistics({}, {}, {}, 48000).sessionLengthSeconds);
}

RPPPreflightReport reportWithOwners() {
    RPPPreflightReport report;
    for (const auto& [owner, related] :
         std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
             {"A", std::nullopt},
             {"B", "T"},
             {std::nullopt, std::nullopt},
             {"T", std::nullopt},
             {"C", std::nullopt}}) {
        Entry entry(Severity::warn, "Cat", std::nullopt, std::nullopt, std::nullopt,
                    owner.value_or("none"));
        entry.ownerTrackID = owner;
        entry.relatedTrackID = related;
        report.entries.push_back(entry);
    }
    report.retainedReadIssues = {
        QVXSourceReadIssue("s", "", "d1", std::nullopt, std::nullopt, "T", std::nullopt),
        QVXSourceReadIssue("s", "", "d2", std::nullopt, std::nullopt, "A", "T"),
        QVXSourceReadIssue("s", "", "d3", std::nullopt, std::nullopt, std::nullopt, std::nullopt),
    };
    report.recordSourceIssues(report.entries);
    return report;
}

TEST(RPPPreflightProjectionTest, RemovingTracksKeepsOrderAndTouchesOnlyThem) {
    RPPPreflightReport report = reportWithOwners();
    report.removeDiagnostics({"T"});
    std::vector<std::string> left;
    for (const Entry& entry : report.entries)
        left.push_back(entry.message);
    EXPECT_EQ(left, (std::vector<std::string>{"A", "none", "C"}));
    ASSERT_EQ(report.retainedReadIssues.size(), 1u);
    EXPECT_EQ(report.retainedReadIssues[0].detail, "d3");
    // The ledger row of the removed owner goes; the row without an owner survives.
    EXPECT_EQ(report.sourceIssueLedger.size(), 4u);
    EXPECT_FALSE(report.sourceIssueLedger.contains(QVXSourceIssueCopy{"Cat", "", "T", "T"}));
    EXPECT_TRUE(
        report.sourceIssueLedger.contains(QVXSourceIssueCopy{"Cat", "", "none", std::nullopt}));

    RPPPreflightReport untouched = reportWithOwners();
    untouched.removeDiagnostics({});
    EXPECT_EQ(untouched, reportWithOwners());
}

TEST(RPPPreflightProjectionTest, RefreshKeepsLengthAndMarkers) {
    RPPPreflightReport report = reportWithOwners();
    report.sessionLengthSeconds = 99.0;
    report.markerCount = 7;
    QVXSession session;
    session.sampleRate = 48000;
    QVXTrack track("a", "A");
    track.clips = {clip(48000, "x.wav")};
    session.tracks = {track};
    QVXVideoClip first;
    first.sourceFile = "m.mov";
    first.sourcePoolID = "P1";
    QVXVideoClip second;
    second.sourceFile = "other.mov";
    second.sourcePoolID = "P1";
    QVXVideoClip third;
    third.sourceFile = "m.mov";
    session.videoClips = {first, second, third};
    report.refreshStatistics(session, {"B"});
    EXPECT_EQ(report.entries.size(), 4u);
    EXPECT_EQ(report.trackCount, 1);
    EXPECT_EQ(report.clipCount, 1);
    EXPECT_EQ(report.sessionLengthSeconds, 99.0);
    EXPECT_EQ(report.markerCount, 7);
    EXPECT_EQ(report.videoClipCount, 3);
    EXPECT_EQ(report.videoFileCount, 2);
}

TEST(RPPPreflightProjectionTest, TrackIdsAndVideoSourcesCompareCanonically) {
    struct Case {
        const char* name;
        std::string other;  // a second form of "caf\u00e9"
        std::size_t entriesLeft;
        std::int64_t videoFiles;
    };
    const Case cases[] = {
        {"same form", "caf\u00e9", 0, 1},
        {"other normal form", "cafe\u0301", 0, 1},
        {"other letter case", "CAF\u00c9", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPPreflightReport report;
        Entry entry(Severity::warn, "Cat", std::nullopt, std::nullopt, std::nullopt, "m");
        entry.ownerTrackID = "caf\u00e9";
        report.entries = {entry};
        QVXSession session;
        QVXVideoClip first;
        first.sourcePoolID = "caf\u00e9";
        QVXVideoClip second;
        second.sourcePoolID = c.other;
        session.videoClips = {first, second};
        report.refreshStatistics(session, {c.other});
        EXPECT_EQ(report.entries.size(), c.entriesLeft);
        EXPECT_EQ(report.videoFileCount, c.videoFiles);

        QVXTrack video("v", "Picture");
        video.kind = QVXTrackKind::Case::video;
        QVXNestedClip a;
        a.sourceFile = "caf\u00e9.mov";
        QVXNestedClip b;
        b.sourceFile = c.other + ".mov";
        video.clips = {a, b};
        const RPPPreflightProjection::Statistics statistics({video}, {}, {}, 48000);
        EXPECT_EQ(statistics.videoFileCount, c.videoFiles);
    }
}

TEST(RPPPreflightProjectionTest, MIDIPoolIdentityCheck) {
    RPPPreflightReport report;
    report.addWarning("MIDI pool conflict", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, "only a warning");
    EXPECT_NO_THROW(report.checkMIDIPoolIdentity());

    report.addError("MIDI pool owner", "Keys", std::nullopt, std::nullopt, "two owners");
    try {
        report.checkMIDIPoolIdentity();
        FAIL() << "no error";
    } catch (const RPPMIDIPoolIdentityError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "RPP MIDI pool identity is ambiguous; no output was written.\n"
                  "[MIDI pool owner] track 'Keys': two owners");
        EXPECT_EQ(error.errorDescription(), error.what());
        EXPECT_EQ(error.diagnostics().size(), 1u);
    }

    // Owned by an excluded track, the error goes with the refresh.
    report.entries.back().ownerTrackID = "K";
    report.refreshStatistics(QVXSession(), {"K"});
    EXPECT_NO_THROW(report.checkMIDIPoolIdentity());
}

}  // namespace
}  // namespace mavrelund
