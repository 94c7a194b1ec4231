#include "policy/fades/FadeEncodabilityFilter.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

// What the passes may change: the clip lists and the read issues.
bool sameContent(const QVXSession& a, const QVXSession& b) {
    return a.tracks == b.tracks && a.poolClips == b.poolClips &&
           a.sourceReadIssues == b.sourceReadIssues;
}

QVXFade fade(std::string direction, std::int64_t start, std::int64_t duration) {
    QVXFade result;
    result.direction = std::move(direction);
    result.start = start;
    result.duration = duration;
    return result;
}

std::vector<std::string> details(const QVXSession& session) {
    std::vector<std::string> result;
    for (const QVXSourceReadIssue& issue : session.sourceReadIssues)
        result.push_back(issue.subject + " | " + issue.detail);
    return result;
}

TEST(FadeEncodabilityFilter, RemovesRejectedFadesEverywhereAndReportsEach) {
    constexpr std::int64_t nearEnd = 9223372036854775000;
    QVXNestedClip member;
    member.name = "Member";
    member.fades = {fade("fade_in", 0, 10), fade("fade_out", 90, 10)};
    QVXNestedClip takeClip;
    takeClip.fades = {fade("fade_in", 0, 10)};
    QVXNestedClip group;
    group.fades = {fade("crossfade", nearEnd, 1000), fade("fade_in", nearEnd, 1000),
                   fade("fade_out", 5, 5)};
    group.materialMembers = {member};
    QVXTake take;
    take.clip = takeClip;
    group.alternatives = QVXClipAlternatives{{take}, 0};

    QVXSession session;
    session.sourceReadIssues.push_back(
        {"Other", "x", "kept", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = {group};

    // Every fade-in is accepted, everything else rejected.
    const QVXSession result = removingUnencodableFades(
        session, "Reaper", [](const QVXFade& f) { return f.direction == "fade_in"; });

    const std::vector<std::string> expected = {
        "x | kept",
        "Audio clip | Crossfade at 9223372036854775000 exceeds the supported sample range for "
        "Reaper; only the fade was omitted, the clip was retained.",
        "Audio clip | The fade cannot be encoded for Reaper; the clip and other supported data "
        "were retained.",
        "Member | The fade cannot be encoded for Reaper; the clip and other supported data were "
        "retained.",
    };
    EXPECT_EQ(details(result), expected);
    EXPECT_EQ(result.sourceReadIssues[1].section, "Fade data");
    EXPECT_FALSE(result.sourceReadIssues[1].presentation);

    const QVXNestedClip& rebuilt = result.tracks[0].clips.at(0);
    ASSERT_EQ(rebuilt.fades.size(), 1u);
    EXPECT_EQ(rebuilt.fades[0].direction, "fade_in");
    ASSERT_EQ(rebuilt.materialMembers.size(), 1u);
    EXPECT_EQ(rebuilt.materialMembers[0].fades.size(), 1u);
    EXPECT_EQ(rebuilt.alternatives->takes[0].clip->fades.size(), 1u);
}

TEST(FadeEncodabilityFilter, AcceptedSessionsComeBackUnchanged) {
    QVXNestedClip clip;
    clip.fades = {fade("crossfade", 0, 10), fade("fade_out", 90, 10)};
    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = {clip};
    EXPECT_TRUE(sameContent(
        removingUnencodableFades(session, "Pro Tools", [](const QVXFade&) { return true; }),
        session));
}

}  // namespace
}  // namespace mavrelund
