#include "policy/clips/SessionClipListVisitor.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mavrelund {
namespace {

// What the passes may change: the clip lists and the read issues.
bool sameContent(const QVXSession& a, const QVXSession& b) {
    return a.tracks == b.tracks && a.poolClips == b.poolClips &&
           a.sourceReadIssues == b.sourceReadIssues;
}

QVXFade fade(std::string direction, std::int64_t start) {
    QVXFade result;
    result.direction = std::move(direction);
    result.start = start;
    result.duration = 10;
    return result;
}

QVXNestedClip clip(std::string name, std::vector<QVXFade> fades = {}) {
    QVXNestedClip result;
    result.name = std::move(name);
    result.fades = std::move(fades);
    return result;
}

QVXTake take(QVXNestedClip clip) {
    QVXTake result;
    result.id = *clip.name;
    result.clip = std::move(clip);
    return result;
}

QVXAlternativeIdentity identity(std::string id, std::string name) {
    QVXAlternativeIdentity result;
    result.id = std::move(id);
    result.name = std::move(name);
    return result;
}

struct ListVisit {
    std::string context;
    std::string displayName;

    bool operator==(const ListVisit&) const = default;
};

std::vector<ListVisit> listVisits(const QVXSession& session, bool plain) {
    std::vector<ListVisit> visits;
    rewriteClipLists(session, plain,
                     [&visits](std::vector<QVXNestedClip>&, const std::string& context,
                               const std::string& displayName) {
                         visits.push_back({context, displayName});
                     });
    return visits;
}

// A track with two identities, the second playing, one playlist and an audio payload each.
QVXTrack alternativeTrack(std::size_t playlists) {
    QVXTrack track("t", "Dx");
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("a:b", "First"), identity("é1", "Second")};
    alternatives.playback = QVXAlternativePlayback::single(1);
    alternatives.audio = {{"a:b", {}, std::nullopt}, {"é1", {}, std::nullopt}};
    track.alternatives = alternatives;
    for (std::size_t k = 0; k < playlists; ++k) {
        QVXPlaylist playlist;
        playlist.name = k == 0 ? "" : "Named";
        track.playlists.push_back(playlist);
    }
    return track;
}

TEST(SessionClipListVisitor, EmptySessionIsNeverVisited) {
    QVXSession session;
    EXPECT_TRUE(listVisits(session, false).empty());
    EXPECT_TRUE(sameContent(rewriteClipLists(session, false, [](auto&, auto&, auto&) { FAIL(); }),
                            session));
}

TEST(SessionClipListVisitor, ContextsFollowTheActiveIdentityUnlessPlain) {
    QVXSession session;
    session.tracks.push_back(QVXTrack("x", "Music"));
    session.tracks.push_back(alternativeTrack(1));
    session.poolClips.resize(2);

    const std::vector<ListVisit> lane = listVisits(session, false);
    const std::vector<ListVisit> expectedLane = {
        {"track:0:main", "Music"},    {"track:1:lane:3:é1", "Dx"},
        {"track:1:lane:3:a:b", "Dx"}, {"track:1:lane:3:a:b", "Dx / First"},
        {"track:1:lane:3:é1", "Dx"},  {"pool:0", "Unused pool"},
        {"pool:1", "Unused pool"},
    };
    EXPECT_EQ(lane, expectedLane);

    const std::vector<ListVisit> plain = listVisits(session, true);
    EXPECT_EQ(plain[1].context, "track:1:main");
    EXPECT_EQ(plain[2].context, "track:1:playlist:0");
    EXPECT_EQ(plain[3].context, "track:1:alternative:0");
    EXPECT_EQ(plain[3].displayName, "Dx / First");
}

TEST(SessionClipListVisitor, PlaylistsFallBackToPositionsWhenTheCountsDiffer) {
    QVXSession session;
    session.tracks.push_back(alternativeTrack(2));
    const std::vector<ListVisit> visits = listVisits(session, false);
    EXPECT_EQ(visits[0].context, "track:0:lane:3:é1");
    EXPECT_EQ(visits[1], (ListVisit{"track:0:playlist:0", "Dx"}));
    EXPECT_EQ(visits[2], (ListVisit{"track:0:playlist:1", "Dx / Named"}));
}

TEST(SessionClipListVisitor, LaneContextCountsUTF8Bytes) {
    EXPECT_EQ(laneContext("a:b", 0), "track:0:lane:3:a:b");
    EXPECT_EQ(laneContext("é1", 3), "track:3:lane:3:é1");
}

// Clips A and B, where B is a group of M1 and M2 and M2 has two takes, the first of which
// holds a group itself: every fade is visited with its owner context, and the list is rebuilt
// with its members and takes in place.
TEST(SessionClipListVisitor, OpensGroupsAndTakesAndFoldsThemBack) {
    QVXNestedClip inner = clip("T0", {fade("fade_in", 40)});
    inner.materialMembers = {clip("G", {fade("fade_out", 50)})};
    QVXNestedClip m2 = clip("M2", {fade("fade_in", 30)});
    m2.alternatives =
        QVXClipAlternatives{{take(inner), take(clip("T1", {fade("fade_in", 41)}))}, 1};
    QVXNestedClip b = clip("B", {fade("fade_out", 10)});
    b.materialMembers = {clip("M1", {fade("fade_in", 20)}), m2};
    std::vector<QVXNestedClip> list = {clip("A", {fade("fade_in", 0)}), b};

    std::vector<std::pair<std::string, std::string>> seen;
    visitFadesWithOwners(list, "track:0:main", "Dx",
                         [&seen](const QVXNestedClip& owner, const QVXFade& visited,
                                 const std::string& context, const std::string& display) {
                             EXPECT_EQ(display, "Dx");
                             seen.emplace_back(*owner.name, context);
                             QVXFade changed = visited;
                             changed.duration = 99;
                             return std::optional<QVXFade>(changed);
                         });

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A", "track:0:main"},           {"B", "track:0:main"},
        {"M1", "track:0:main:group:1"},  {"M2", "track:0:main:group:1"},
        {"T0", "track:0:main:take:3:0"}, {"T1", "track:0:main:take:3:1"},
        {"G", "track:0:main:group:4"},
    };
    EXPECT_EQ(seen, expected);

    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[1].materialMembers.size(), 2u);
    const QVXNestedClip& rebuiltM2 = list[1].materialMembers[1];
    ASSERT_TRUE(rebuiltM2.alternatives);
    EXPECT_EQ(rebuiltM2.alternatives->activeTakeIndex, 1);
    const QVXNestedClip& rebuiltT0 = *rebuiltM2.alternatives->takes[0].clip;
    ASSERT_EQ(rebuiltT0.materialMembers.size(), 1u);
    EXPECT_EQ(*rebuiltT0.materialMembers[0].name, "G");
    EXPECT_EQ(rebuiltT0.materialMembers[0].fades[0].duration, 99);
    EXPECT_EQ(rebuiltT0.fades[0].duration, 99);
    EXPECT_EQ(rebuiltM2.alternatives->takes[1].clip->fades[0].duration, 99);
    EXPECT_EQ(list[1].materialMembers[0].fades[0].duration, 99);
    EXPECT_EQ(list[0].fades[0].duration, 99);
}

TEST(SessionClipListVisitor, ADroppingVisitorEmptiesEveryFadeListButKeepsTheClips) {
    QVXNestedClip group = clip("B", {fade("fade_out", 10)});
    group.materialMembers = {clip("M1", {fade("fade_in", 20), fade("fade_out", 21)})};
    group.alternatives = QVXClipAlternatives{{take(clip("T", {fade("fade_in", 1)}))}, 0};
    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Dx"));
    session.tracks[0].clips = {group};
    QVXPoolClip poolClip;
    poolClip.clip = clip("P", {fade("fade_in", 0)});
    session.poolClips = {poolClip};

    const QVXSession result = rewriteClipLists(
        session, false,
        [](std::vector<QVXNestedClip>& clips, const std::string& context,
           const std::string& display) {
            visitFadesWithOwners(clips, context, display,
                                 [](auto&, auto&, auto&, auto&) { return std::nullopt; });
        });
    const QVXNestedClip& rebuilt = result.tracks[0].clips.at(0);
    EXPECT_TRUE(rebuilt.fades.empty());
    ASSERT_EQ(rebuilt.materialMembers.size(), 1u);
    EXPECT_TRUE(rebuilt.materialMembers[0].fades.empty());
    EXPECT_TRUE(rebuilt.alternatives->takes[0].clip->fades.empty());
    EXPECT_EQ(*rebuilt.alternatives->takes[0].clip->name, "T");
    EXPECT_TRUE(result.poolClips[0].clip.fades.empty());
    EXPECT_EQ(*result.poolClips[0].clip.name, "P");
}

}  // namespace
}  // namespace mavrelund
