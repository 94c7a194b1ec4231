#include "core/model/QVXSend.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXNestedClip clipOn(std::optional<std::string> playlist, std::int64_t start) {
    QVXNestedClip clip;
    clip.playlistName = std::move(playlist);
    clip.start = start;
    clip.end = start + 100;
    return clip;
}

std::vector<std::string> namesOf(const std::vector<QVXPlaylist>& playlists) {
    std::vector<std::string> names;
    for (const QVXPlaylist& playlist : playlists)
        names.push_back(playlist.name);
    return names;
}

// Tracks and sends are compared field by field wherever a pass must tell whether it changed
// anything.
static_assert(std::equality_comparable<QVXTrack>);
static_assert(std::equality_comparable<QVXSend>);

TEST(QVXTrack, DefaultsThatChangeOutput) {
    const QVXTrack track("T1", "Dialog");
    EXPECT_EQ(track.id, "T1");
    EXPECT_EQ(track.name, "Dialog");
    EXPECT_EQ(track.kind, QVXTrackKind(QVXTrackKind::Case::audio));
    EXPECT_EQ(track.format, "mono");
    EXPECT_TRUE(track.active);
    EXPECT_EQ(track.notes, "");
    // Lanes are absent, not empty: an empty lane is a lane without points.
    EXPECT_FALSE(track.volume.has_value());
    EXPECT_FALSE(track.pan.has_value());
    EXPECT_FALSE(track.mute.has_value());
    EXPECT_FALSE(track.selectionOwnerID.has_value());
    EXPECT_EQ(fieldCountOf<QVXTrack>, 69u);

    const QVXSend send("FX");
    EXPECT_EQ(send.bus, "FX");
    EXPECT_TRUE(send.active);
    EXPECT_FALSE(send.preFader || send.preFX || send.muted || send.panBalance);
    EXPECT_FALSE(send.slot || send.destinationBusId || send.volume || send.volumeStatic ||
                 send.panStaticL || send.panStaticR || send.panSourceState ||
                 send.inactiveAutomation || send.surround);
    EXPECT_EQ(fieldCountOf<QVXSend>, 19u);
}

TEST(QVXTrack, OutputEdgeStartsAsAPlainStereoConnectionAtUnity) {
    const QVXOutputEdge edge("Bus");
    EXPECT_EQ(edge.bus, "Bus");
    EXPECT_EQ(edge.gain, 1.0);
    EXPECT_EQ(edge.pan, 0.0);
    EXPECT_EQ(edge.destinationWidth, 2);
    EXPECT_EQ(edge.sourceWidth, 2);
    EXPECT_FALSE(edge.isMain || edge.busId || edge.preFader || edge.preFX || edge.muted);
}

TEST(QVXTrack, KindNameReadsAndWritesWireNames) {
    QVXTrack track("T", "T");
    track.setKindName("routing_folder");
    EXPECT_EQ(track.kind, QVXTrackKind(QVXTrackKind::Case::routingFolder));
    EXPECT_EQ(track.kindName(), "routing_folder");
    track.setKindName("Folder");
    EXPECT_EQ(track.kind, QVXTrackKind::unknown("Folder"));
    EXPECT_EQ(track.kindName(), "Folder");
}

TEST(QVXTrack, PanIsCentredOrAutomated) {
    using Lane = std::optional<std::vector<QVXPanPoint>>;
    struct Case {
        const char* name;
        Lane pan;
        Lane panR;
        std::optional<std::int64_t> left;
        std::optional<std::int64_t> right;
        bool expected;
    };
    const Lane onePoint = std::vector<QVXPanPoint>{{0, -40, 0}};
    const Lane empty = std::vector<QVXPanPoint>{};
    const std::vector<Case> cases = {
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {"both statics zero", std::nullopt, std::nullopt, 0, 0, true},
        {"right off centre", std::nullopt, std::nullopt, 0, 100, false},
        {"left off centre", std::nullopt, std::nullopt, -5, std::nullopt, false},
        {"left lane with a point", onePoint, std::nullopt, 0, 100, true},
        {"right lane with a point", std::nullopt, onePoint, -30, 100, true},
        {"empty lanes do not count", empty, empty, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track("T", "T");
        track.pan = c.pan;
        track.panR = c.panR;
        track.panStaticL = c.left;
        track.panStaticR = c.right;
        EXPECT_EQ(track.panIsCentredOrAutomated(), c.expected);
    }
}

TEST(QVXTrack, InactivePlaylistsFollowOrderAndActiveIndex) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> order;
        std::optional<std::int64_t> activeIndex;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> abc = {"A", "B", "C"};
    const std::vector<Case> cases = {
        {"index past the end clamps to the last", abc, 7, {"A", "B"}},
        {"negative index means the first", abc, -1, {"B", "C"}},
        {"absent index means the first", abc, std::nullopt, {"B", "C"}},
        {"middle", abc, 1, {"A", "C"}},
        {"largest index", abc, INT64_MAX, {"A", "B"}},
        {"one name gives nothing", std::vector<std::string>{"A"}, 0, {}},
        {"no order gives nothing", std::nullopt, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track("T", "T");
        track.playlistOrder = c.order;
        track.activePlaylistIndex = c.activeIndex;
        EXPECT_EQ(namesOf(track.inactivePlaylists()), c.expected);
    }
}

TEST(QVXTrack, InactivePlaylistsCarryTheirClipsAndTimebase) {
    QVXTrack track("T", "T");
    track.playlistOrder = std::vector<std::string>{"Main", "Alt", "Empty", ""};
    track.activePlaylistIndex = 0;
    track.clips = {clipOn("Main", 0), clipOn("Alt", 10), clipOn(std::nullopt, 20),
                   clipOn("Alt", 30), clipOn("", 40)};
    // The playlist name is looked up in its other Unicode normal form as well.
    track.playlistOrder->push_back("Caf\xC3\xA9");      // precomposed e-acute
    track.clips.push_back(clipOn("Cafe\xCC\x81", 50));  // e + combining acute
    track.playlistTimebase = {{"Alt", QVXTimebaseMode::time},
                              {"Cafe\xCC\x81", QVXTimebaseMode::beatsPositionOnly}};

    const std::vector<QVXPlaylist> playlists = track.inactivePlaylists();
    ASSERT_EQ(playlists.size(), 4u);

    EXPECT_EQ(playlists[0].name, "Alt");
    ASSERT_EQ(playlists[0].clips.size(), 2u);
    EXPECT_EQ(playlists[0].clips[0].start, 10);
    EXPECT_EQ(playlists[0].clips[1].start, 30);
    EXPECT_EQ(playlists[0].timebaseMode, QVXTimebaseMode::time);

    EXPECT_EQ(playlists[1].name, "Empty");
    EXPECT_TRUE(playlists[1].clips.empty());
    EXPECT_EQ(playlists[1].timebaseMode, std::nullopt);

    // Clips without a playlist name share the empty name with those named "".
    EXPECT_EQ(playlists[2].name, "");
    ASSERT_EQ(playlists[2].clips.size(), 2u);
    EXPECT_EQ(playlists[2].clips[0].start, 20);
    EXPECT_EQ(playlists[2].clips[1].start, 40);

    ASSERT_EQ(playlists[3].clips.size(), 1u);
    EXPECT_EQ(playlists[3].clips[0].start, 50);
    EXPECT_EQ(playlists[3].timebaseMode, QVXTimebaseMode::beatsPositionOnly);
}

TEST(QVXTrack, SmallRecordEquality) {
    QVXMainChannelCopy absent{0, 2, std::nullopt};
    QVXMainChannelCopy empty{0, 2, std::vector<std::int64_t>{}};
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent, (QVXMainChannelCopy{0, 2, std::nullopt}));

    EXPECT_EQ(QVXTrackPanLaw::depthDB(-3), QVXTrackPanLaw::depthDB(-3));
    EXPECT_NE(QVXTrackPanLaw::depthDB(-3), QVXTrackPanLaw::depthDB(-4.5));
    EXPECT_NE(QVXTrackPanLaw::depthDB(0), QVXTrackPanLaw::inherit());
    EXPECT_EQ(QVXTrackPanLaw::inherit(), QVXTrackPanLaw::inherit());

    EXPECT_NE((QVXMIDIVolumeStatic{100, std::nullopt}), (QVXMIDIVolumeStatic{100, 100.0}));
}

}  // namespace
}  // namespace mavrelund
