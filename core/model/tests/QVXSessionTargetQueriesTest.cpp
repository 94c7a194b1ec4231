#include "core/model/QVXSession.hpp"
#include "core/model/QVXTimecodeText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mavrelund {
namespace {

TEST(QVXTimecodeText, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::optional<double> seconds;
        bool drop;
        double rate;
        const char* expected;
    };
    const Case cases[] = {
        {"absent with drop frame", std::nullopt, true, 29.97, "24:00:00:00"},
        {"zero", 0, false, 25, "00:00:00:00"},
        {"zero with drop frame", 0, true, 29.97, "00:00:00;00"},
        {"half frame rounds away from zero", 3661.5, false, 25, "01:01:01:13"},
        {"minute 1 drops frames 0 and 1", 60, true, 29.97, "00:01:00;02"},
        {"minute 10 keeps frame 0", 600, true, 29.97, "00:10:00;00"},
        {"59.94 drops four frames", 60, true, 59.94, "00:01:00;04"},
        {"rate below one is one", 5, false, 0.4, "00:00:05:00"},
        {"one day", 86400, false, 24, "24:00:00:00"},
        {"hours do not wrap", 90000, false, 24, "25:00:00:00"},
        {"infinite time", inf, false, 24, "24:00:00:00"},
        {"frame count beyond 64 bits", 1e300, false, 24, "24:00:00:00"},
        {"rate not a number counts as one", 3, false, std::nan(""), "00:00:03:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timecodeText(c.seconds, c.drop, c.rate), c.expected);
    }
}

QVXFadeGeometry geometry(double start) {
    QVXFadeGeometry g;
    g.startSamples = start;
    return g;
}

QVXFade crossfadeWith(std::optional<QVXFadeGeometry> out, std::optional<QVXFadeGeometry> in) {
    QVXFade fade;
    fade.direction = "crossfade";
    fade.crossfadeCurves = QVXCrossfadeCurves{};
    fade.crossfadeCurves->outgoing.geometry = out;
    fade.crossfadeCurves->incoming.geometry = in;
    return fade;
}

TEST(QVXSessionTargetQueries, CrossfadeGeometriesInWalkOrder) {
    QVXNestedClip clip;
    clip.fades = {crossfadeWith(geometry(1), std::nullopt), QVXFade{}};
    clip.alternatives = QVXClipAlternatives{};
    QVXNestedClip take1;
    take1.fades = {crossfadeWith(geometry(2), geometry(3))};
    take1.alternatives = QVXClipAlternatives{};
    QVXNestedClip deep;
    deep.fades = {crossfadeWith(std::nullopt, geometry(4))};
    take1.alternatives->takes = {QVXTake{"deep", std::nullopt, {}, {}, {}, deep}};
    QVXNestedClip take2;
    take2.fades = {crossfadeWith(geometry(5), std::nullopt)};
    clip.alternatives->takes = {QVXTake{"a", std::nullopt, {}, {}, {}, take1},
                                QVXTake{"b", std::nullopt, {}, {}, {}, take2}};
    QVXTrack track("1", "A");
    QVXNestedClip playlistClip;
    playlistClip.fades = {crossfadeWith(geometry(6), std::nullopt)};
    track.playlists = {QVXPlaylist{"p", {playlistClip}, std::nullopt}};
    track.clips = {clip};
    QVXSession session;
    session.tracks = {track};
    QVXNestedClip poolClip;
    poolClip.fades = {crossfadeWith(geometry(7), std::nullopt)};
    session.poolClips = {QVXPoolClip("pc", "Pool", poolClip)};

    std::vector<double> order;
    for (const auto& g : session.crossfadeCurveGeometries())
        order.push_back(g.startSamples);
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
}

QVXSourceReadIssue issue(std::string section, std::optional<QVXInsertReportOwner> owner = {}) {
    QVXSourceReadIssue result(std::move(section), "s", "d", std::nullopt, std::nullopt, "t1",
                              std::nullopt);
    result.insertContentOwner = std::move(owner);
    return result;
}

TEST(QVXSessionTargetQueries, RemovingSourceIssuesOfOmittedInserts) {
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
        EXPECT_EQ(sections(session.removingSourceIssues(c.omitted, c.details)), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
