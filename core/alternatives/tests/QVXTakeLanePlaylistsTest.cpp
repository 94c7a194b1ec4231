#include "core/alternatives/QVXTakeLanePlaylists.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXNestedClip named(std::string name, std::optional<std::int64_t> lane = std::nullopt) {
    QVXNestedClip clip;
    clip.name = std::move(name);
    clip.sourceLane = lane;
    return clip;
}

QVXTake take(QVXNestedClip clip, std::optional<std::int64_t> lane) {
    QVXTake result;
    result.id = clip.name.value_or("");
    result.sourceLane = lane;
    result.clip = std::move(clip);
    return result;
}

// A clip carrying takes on the given lanes; take clips are named <prefix><position>.
QVXNestedClip withTakes(const std::string& prefix, std::vector<std::optional<std::int64_t>> lanes,
                        std::int64_t active = 0) {
    QVXNestedClip clip = named(prefix);
    clip.alternatives = QVXClipAlternatives{};
    for (std::size_t i = 0; i < lanes.size(); ++i)
        clip.alternatives->takes.push_back(take(named(prefix + std::to_string(i)), lanes[i]));
    clip.alternatives->activeTakeIndex = active;
    return clip;
}

struct PlaylistShape {
    std::string name;
    std::vector<std::string> clips;
    std::optional<QVXTimebaseMode> timebase;
    bool operator==(const PlaylistShape&) const = default;
};

std::vector<PlaylistShape> shapes(const QVXTrack& track) {
    std::vector<PlaylistShape> result;
    for (const QVXPlaylist& playlist : track.playlists) {
        PlaylistShape shape{playlist.name, {}, playlist.timebaseMode};
        for (const QVXNestedClip& clip : playlist.clips)
            shape.clips.push_back(clip.name.value_or("?"));
        result.push_back(shape);
    }
    return result;
}

TEST(QVXTakeLanePlaylistsTest, DetectionTable) {
    struct Case {
        const char* name;
        std::vector<QVXNestedClip> clips;
        bool expected;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"plain clips", {named("a"), named("b", 0)}, false},
        {"negative lane", {named("a", -1)}, false},
        {"lane 1", {named("a", 1)}, true},
        {"one take only", {withTakes("t", {0})}, false},
        {"two takes", {withTakes("t", {std::nullopt, std::nullopt})}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasTakeOrLaneAlternatives(c.clips), c.expected);
    }
    EXPECT_TRUE(takesHaveDistinctLanes(withTakes("t", {0, 1, 2}).alternatives->takes));
    EXPECT_FALSE(takesHaveDistinctLanes(withTakes("t", {0, 0}).alternatives->takes));
    EXPECT_FALSE(takesHaveDistinctLanes(withTakes("t", {0, std::nullopt}).alternatives->takes));
    EXPECT_TRUE(takesHaveDistinctLanes({}));
}

struct ProjectionCase {
    std::string name;
    std::vector<QVXNestedClip> clips;
    std::vector<PlaylistShape> expected;
    std::vector<std::string> expectedClips;
};

TEST(QVXTakeLanePlaylistsTest, ProjectTakesToPlaylistsTable) {
    const auto beats = QVXTimebaseMode::beatsPositionOnly;
    QVXNestedClip unidentified = withTakes("u", {std::nullopt, std::nullopt});
    unidentified.alternatives->takes[1].clip->name.reset();
    QVXNestedClip fileOnly = withTakes("f", {std::nullopt, std::nullopt});
    fileOnly.alternatives->takes[1].clip->name.reset();
    fileOnly.alternatives->takes[1].clip->sourceFile = "f.wav";
    QVXNestedClip emptyName = withTakes("e", {std::nullopt, std::nullopt});
    emptyName.alternatives->takes[1].clip->name = "";
    const std::vector<ProjectionCase> cases = {
        {"two clips with takes on lanes 0..2",
         {withTakes("a", {0, 1, 2}), withTakes("b", {0, 1, 2})},
         {{"T.Lane 1", {"a0", "b0"}, beats},
          {"T.Lane 2", {"a1", "b1"}, beats},
          {"T.Lane 3", {"a2", "b2"}, beats}},
         {"a", "b"}},
        {"shared lanes on one clip make take mode",
         {withTakes("a", {0, 1}), withTakes("b", {0, 0})},
         {{"T.Take 2", {"a1", "b1"}, std::nullopt}},
         {"a", "b"}},
        {"active index 7 clamps to the last take",
         {withTakes("a", {std::nullopt, std::nullopt, std::nullopt}, 7)},
         {{"T.Take 1", {"a0"}, std::nullopt}, {"T.Take 2", {"a1"}, std::nullopt}},
         {"a"}},
        {"negative active index counts as 0",
         {withTakes("a", {std::nullopt, std::nullopt}, -4)},
         {{"T.Take 2", {"a1"}, std::nullopt}},
         {"a"}},
        {"take without name or file is skipped", {unidentified}, {}, {"u"}},
        {"take with a file only contributes",
         {fileOnly},
         {{"T.Take 2", {"?"}, std::nullopt}},
         {"f"}},
        {"take with an empty name contributes",
         {emptyName},
         {{"T.Take 2", {""}, std::nullopt}},
         {"e"}},
        {"plain clips on lanes 0 and 2",
         {named("x", 0), named("y", 2), named("z")},
         {{"T.Lane 1", {"x", "z"}, beats}, {"T.Lane 3", {"y"}, beats}},
         {"x", "y", "z"}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track("t", "T");
        track.timebaseMode = beats;
        track.playlists.push_back(QVXPlaylist{"Existing", {}, std::nullopt});
        track.clips = c.clips;
        projectTakesToPlaylists(track);
        std::vector<PlaylistShape> expected = {{"Existing", {}, std::nullopt}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(shapes(track), expected);
        std::vector<std::string> clipNames;
        for (const QVXNestedClip& clip : track.clips) {
            clipNames.push_back(clip.name.value_or("?"));
            if (clip.alternatives) {
                EXPECT_LT(clip.alternatives->takes.size(), 2u);
            }
        }
        EXPECT_EQ(clipNames, c.expectedClips);
        for (const QVXPlaylist& playlist : track.playlists) {
            for (const QVXNestedClip& clip : playlist.clips) {
                EXPECT_FALSE(clip.playlistName);
                EXPECT_FALSE(clip.alternatives);
            }
        }
    }
}

TEST(QVXTakeLanePlaylistsTest, LaneTakesCarryTheirLaneAndPlainLaneClipsStayInTheTrack) {
    QVXTrack track("t", "T");
    track.clips = {withTakes("a", {3, 5})};
    projectTakesToPlaylists(track);
    ASSERT_EQ(track.playlists.size(), 2u);
    EXPECT_EQ(track.playlists[0].name, "T.Lane 4");
    EXPECT_EQ(track.playlists[0].clips[0].sourceLane, 3);
    EXPECT_EQ(track.playlists[1].clips[0].sourceLane, 5);
    EXPECT_FALSE(track.clips[0].alternatives);
}

TEST(QVXTakeLanePlaylistsTest, LargestLaneNumberDoesNotOverflow) {
    QVXTrack track("t", "T");
    track.clips = {named("x", std::numeric_limits<std::int64_t>::max())};
    projectTakesToPlaylists(track);
    ASSERT_EQ(track.playlists.size(), 1u);
    EXPECT_EQ(track.playlists[0].name, "T.Lane 9223372036854775808");
}

TEST(QVXTakeLanePlaylistsTest, FlattenToActiveKeepsOnlyWhatPlays) {
    QVXTrack track("t", "T");
    QVXNestedClip other = named("other");
    other.playlistName = "Alt";
    track.clips = {withTakes("a", {0, 1}), other};
    track.playlists.push_back(QVXPlaylist{"Alt", {other}, std::nullopt});
    track.playlistOrder = std::vector<std::string>{"Main", "Alt"};
    track.activePlaylistIndex = 0;
    track.midiPlaylists.push_back(QVXTrack::MIDIPlaylist{"Alt", {QVXMIDIClip{}}, std::nullopt});
    track.midiClips = {QVXMIDIClip{}};
    track.alternatives = QVXTrackAlternatives{};
    flattenToActive(track);
    ASSERT_EQ(track.clips.size(), 1u);
    EXPECT_EQ(track.clips[0].name, "a");
    EXPECT_FALSE(track.clips[0].alternatives);
    EXPECT_TRUE(track.playlists.empty());
    EXPECT_FALSE(track.playlistOrder);
    EXPECT_FALSE(track.activePlaylistIndex);
    EXPECT_TRUE(track.midiPlaylists.empty());
    EXPECT_FALSE(track.alternatives);
    EXPECT_EQ(track.midiClips.size(), 1u);

    QVXTrack onlyOthers("o", "O");
    onlyOthers.clips = {other, other};
    flattenToActive(onlyOthers);
    EXPECT_TRUE(onlyOthers.clips.empty());
}

TEST(QVXTakeLanePlaylistsTest, RemoveOmittedPlacementsLeavesTakesAndPayloads) {
    QVXNestedClip omitted = named("gone");
    omitted.placementOmitted = true;
    QVXNestedClip carrier = withTakes("c", {0, 1});
    carrier.alternatives->takes[0].clip->placementOmitted = true;
    QVXTrack track("t", "T");
    track.clips = {omitted, carrier, omitted};
    track.playlists.push_back(QVXPlaylist{"P", {omitted, named("kept")}, std::nullopt});
    track.alternatives = QVXTrackAlternatives{};
    track.alternatives->audio.push_back({"v", {omitted}, std::nullopt});
    QVXSession session;
    session.tracks = {track};
    removeOmittedPlacements(session);
    const QVXTrack& result = session.tracks[0];
    ASSERT_EQ(result.clips.size(), 1u);
    EXPECT_EQ(result.clips[0], carrier);
    ASSERT_EQ(result.playlists[0].clips.size(), 1u);
    EXPECT_EQ(result.playlists[0].clips[0].name, "kept");
    EXPECT_EQ(result.alternatives->audio[0].clips.size(), 1u);
}

}  // namespace
}  // namespace mavrelund
