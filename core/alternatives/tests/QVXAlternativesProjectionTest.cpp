#include "core/alternatives/QVXAlternativesProjection.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/QVXTargetDiagnostic.hpp"
#include "core/model/QVXTrack.hpp"
#include "core/model/TrackDataOptions.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using P = AlternativesProjection;

TrackDataOptions options(bool fromLanes, bool fromTakes, P projection) {
    TrackDataOptions result;
    result.playlistsFromLanes = fromLanes;
    result.playlistsFromTakes = fromTakes;
    result.alternativesProjection = projection;
    return result;
}

QVXNestedClip named(std::string name) {
    QVXNestedClip clip;
    clip.name = std::move(name);
    return clip;
}

QVXNestedClip withTakes(std::string name) {
    QVXNestedClip clip = named(name);
    clip.alternatives = QVXClipAlternatives{};
    for (int i = 0; i < 2; ++i) {
        QVXTake take;
        take.id = name + std::to_string(i);
        take.clip = named(name + std::to_string(i));
        clip.alternatives->takes.push_back(take);
    }
    return clip;
}

// A track with versions held as alternatives: identities a and b with the given names, each
// with one audio payload clip; `a` plays.
QVXTrack versionTrack(std::string id, std::string name, std::vector<std::string> versionNames,
                      bool withTakeClip) {
    QVXTrack track(id, name);
    track.clips = {withTakeClip ? withTakes("main") : named("main")};
    track.alternatives = QVXTrackAlternatives{};
    for (std::size_t i = 0; i < versionNames.size(); ++i) {
        QVXAlternativeIdentity identity;
        identity.id = std::string(1, static_cast<char>('a' + i));
        identity.name = versionNames[i];
        track.alternatives->identities.push_back(identity);
        track.alternatives->audio.push_back(
            {identity.id, {named("payload-" + identity.id)}, std::nullopt});
    }
    track.alternatives->playback = QVXAlternativePlayback::single(0);
    return track;
}

std::vector<std::string> trackNames(const QVXSession& session) {
    std::vector<std::string> result;
    for (const QVXTrack& track : session.tracks)
        result.push_back(track.name);
    return result;
}

TEST(QVXAlternativesProjectionTest, GateFlattensWithoutDiagnostics) {
    struct Case {
        const char* name;
        TrackDataOptions options;
    };
    const Case cases[] = {
        {"versionsToPlaylists, both flags clear", options(false, false, P::versionsToPlaylists)},
        {"off, both flags set", options(true, true, P::off)},
        {"off, flags clear", options(false, false, P::off)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        QVXTrack video = versionTrack("v", "Pic", {"A", "B"}, true);
        video.kind = QVXTrackKind(QVXTrackKind::Case::video);
        QVXTrack versions = versionTrack("g", "Gtr", {"A", "B"}, true);
        versions.playlists.push_back(QVXPlaylist{"B", {named("x")}, std::nullopt});
        session.tracks = {versions, video};
        std::vector<std::size_t> indices;
        const auto diagnostics = projectAlternatives(
            session, c.options, [&](const std::vector<std::size_t>& got) { indices = got; });
        EXPECT_TRUE(diagnostics.empty());
        EXPECT_EQ(indices, (std::vector<std::size_t>{0, 1}));
        EXPECT_FALSE(session.tracks[0].alternatives);
        EXPECT_TRUE(session.tracks[0].playlists.empty());
        EXPECT_FALSE(session.tracks[0].clips[0].alternatives);
        EXPECT_EQ(session.tracks[1], video);
    }
}

TEST(QVXAlternativesProjectionTest, VersionsExpandIntoTracksUnderTakesToPlaylists) {
    QVXSession session;
    QVXTrack folder("f", "Folder");
    folder.childTrackIDs = {"x", "g"};
    QVXTrack taken("t1", "Gtr (A)");
    QVXTrack sameName("t2", "Gtr");
    QVXTrack gtr = versionTrack("g", "Gtr", {"A", ""}, true);
    gtr.alternatives->playback = QVXAlternativePlayback::single(1);
    gtr.timebaseMode = QVXTimebaseMode::time;
    gtr.alternatives->audio[0].timebaseMode = QVXTimebaseMode::beatsPositionOnly;
    QVXTrack video = versionTrack("v", "Pic", {"A", "B"}, true);
    video.kind = QVXTrackKind(QVXTrackKind::Case::video);
    session.tracks = {folder, taken, sameName, gtr, video};

    QVXGroup group("Guitars", {"old"}, false, true);
    group.id = "g1";
    group.members = {QVXGroupMembership("g"), QVXGroupMembership("t1")};
    group.members[0].noLeadWhenFollowing = true;
    QVXGroup plain("Plain", {"keep"}, false, true);
    QVXGroup colourOnly("Colour", {"kept names"}, false, true);
    colourOnly.color = QVXColor{};
    session.groups = {group, plain, colourOnly};
    QVXSourceInsertReadDiagnostic insert;
    insert.trackID = "g";
    insert.track = "Gtr";
    insert.plugin = "EQ";
    QVXSourceInsertReadDiagnostic other;
    other.trackID = "t1";
    session.sourceInsertReadDiagnostics = {insert, other};

    std::vector<std::size_t> indices;
    const auto diagnostics =
        projectAlternatives(session, options(false, true, P::takesToPlaylists),
                            [&](const std::vector<std::size_t>& got) { indices = got; });

    EXPECT_EQ(trackNames(session), (std::vector<std::string>{"Folder", "Gtr (A)", "Gtr",
                                                             "Gtr (A) 2", "Gtr (v2)", "Pic"}));
    EXPECT_EQ(indices, (std::vector<std::size_t>{0, 1, 2, 3, 3, 4}));
    const QVXTrack& first = session.tracks[3];
    const QVXTrack& second = session.tracks[4];
    const std::string generated = "generated:1:g:10:pt-version:10:identity:a";
    EXPECT_EQ(first.id, generated);
    EXPECT_EQ(second.id, "g");
    EXPECT_FALSE(first.active);
    EXPECT_TRUE(second.active);
    EXPECT_EQ(first.timebaseMode, QVXTimebaseMode::beatsPositionOnly);
    EXPECT_EQ(second.timebaseMode, QVXTimebaseMode::time);
    ASSERT_EQ(first.clips.size(), 1u);
    EXPECT_EQ(first.clips[0].name, "payload-a");
    ASSERT_EQ(second.clips.size(), 1u);
    EXPECT_EQ(second.clips[0].name, "main");
    // Takes of the active version's clip became playlists.
    ASSERT_EQ(second.playlists.size(), 1u);
    EXPECT_EQ(second.playlists[0].name, "Gtr (v2).Take 2");
    EXPECT_FALSE(first.alternatives);
    EXPECT_EQ(session.tracks[0].childTrackIDs, (std::vector<std::string>{"x", generated, "g"}));
    EXPECT_EQ(session.tracks[5], video);

    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].id, "alt.versions-to-tracks.3");
    EXPECT_EQ(diagnostics[0].category, "Versions to tracks");
    EXPECT_EQ(diagnostics[0].severity, QVXTargetDiagnostic::Severity::info);
    EXPECT_EQ(diagnostics[0].message,
              "Track 'Gtr': 2 versions expanded to separate tracks ('Gtr (A) 2', 'Gtr (v2)'); "
              "each version's takes become playlists");

    const QVXGroup& rewritten = session.groups[0];
    ASSERT_EQ(rewritten.members.size(), 3u);
    EXPECT_EQ(rewritten.members[0].trackID, generated);
    EXPECT_EQ(rewritten.members[1].trackID, "g");
    EXPECT_TRUE(rewritten.members[1].noLeadWhenFollowing);
    EXPECT_EQ(rewritten.tracks, (std::vector<std::string>{"Gtr (A) 2", "Gtr (v2)", "Gtr (A)"}));
    EXPECT_EQ(session.groups[1], plain);
    EXPECT_EQ(session.groups[2].tracks, colourOnly.tracks);

    ASSERT_EQ(session.sourceInsertReadDiagnostics.size(), 3u);
    EXPECT_EQ(session.sourceInsertReadDiagnostics[0].trackID, generated);
    EXPECT_EQ(session.sourceInsertReadDiagnostics[0].track, "Gtr (A) 2");
    EXPECT_EQ(session.sourceInsertReadDiagnostics[0].plugin, "EQ");
    EXPECT_EQ(session.sourceInsertReadDiagnostics[1].track, "Gtr (v2)");
    EXPECT_EQ(session.sourceInsertReadDiagnostics[2], other);
}

TEST(QVXAlternativesProjectionTest, PlaylistOrderVersionsExpandByOrdinal) {
    QVXTrack track("p", "Pt");
    QVXNestedClip main = withTakes("main");
    QVXNestedClip alt = named("alt");
    alt.playlistName = "Alt";
    track.clips = {main, alt};
    track.playlistOrder = std::vector<std::string>{"Main", "Alt", "Empty"};
    track.activePlaylistIndex = 99;
    QVXSession session;
    session.tracks = {track};
    const auto diagnostics =
        projectAlternatives(session, options(true, false, P::takesToPlaylists));
    ASSERT_EQ(session.tracks.size(), 3u);
    EXPECT_EQ(trackNames(session),
              (std::vector<std::string>{"Pt (Main)", "Pt (Alt)", "Pt (Empty)"}));
    EXPECT_EQ(session.tracks[0].id, "generated:1:p:10:pt-version:9:ordinal:0");
    EXPECT_EQ(session.tracks[2].id, "p");
    ASSERT_EQ(session.tracks[1].clips.size(), 1u);
    EXPECT_FALSE(session.tracks[1].clips[0].playlistName);
    EXPECT_TRUE(session.tracks[2].clips.empty() == false);
    // Takes are dropped when they do not become playlists.
    EXPECT_FALSE(session.tracks[2].clips[0].alternatives);
    EXPECT_EQ(diagnostics.size(), 1u);
}

TEST(QVXAlternativesProjectionTest, DroppedVersionsReportOnlyClipsThatWent) {
    struct Case {
        const char* name;
        QVXTrack track;
        bool fromTakes;
        std::optional<std::string> message;
    };
    QVXTrack payloadOnly = versionTrack("g", "Gtr", {"A", "B"}, false);
    QVXTrack withPlaylist = payloadOnly;
    QVXNestedClip alt = named("alt");
    alt.playlistName = "B";
    withPlaylist.clips.push_back(alt);
    withPlaylist.playlists.push_back(QVXPlaylist{"B", {named("x"), named("y")}, std::nullopt});
    withPlaylist.midiPlaylists.push_back(
        QVXTrack::MIDIPlaylist{"B", {QVXMIDIClip{}}, std::nullopt});
    const std::string four =
        "Track 'Gtr': 4 clip(s) on alternate versions dropped (versions → playlists disabled in "
        "the filter — only the active version converts)";
    const Case cases[] = {
        {"versions only in payloads", payloadOnly, false, std::nullopt},
        {"playlist, named and MIDI clips, takes flag clear", withPlaylist, false, four},
        {"playlist, named and MIDI clips, takes flag set", withPlaylist, true, four},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.tracks = {QVXTrack("o", "Other"), c.track};
        const auto diagnostics =
            projectAlternatives(session, options(false, c.fromTakes, P::takesToPlaylists));
        const QVXTrack& result = session.tracks[1];
        EXPECT_FALSE(result.alternatives);
        EXPECT_TRUE(result.playlists.empty());
        EXPECT_TRUE(result.midiPlaylists.empty());
        ASSERT_EQ(result.clips.size(), 1u);
        EXPECT_EQ(result.clips[0].name, "main");
        if (c.message) {
            ASSERT_EQ(diagnostics.size(), 1u);
            EXPECT_EQ(diagnostics[0].id, "alt.versions-off.1");
            EXPECT_EQ(diagnostics[0].category, "Playlists off");
            EXPECT_EQ(diagnostics[0].message, *c.message);
        } else {
            EXPECT_TRUE(diagnostics.empty());
        }
    }
}

TEST(QVXAlternativesProjectionTest, KeptVersionsPrepareMIDIPlaylistsOnly) {
    QVXTrack audio = versionTrack("a", "Audio", {"A", "B"}, false);
    QVXTrack midi = versionTrack("m", "Keys", {"A", "B", "C"}, false);
    midi.kind = QVXTrackKind(QVXTrackKind::Case::instrument);
    midi.alternatives->playback = QVXAlternativePlayback::single(1);
    QVXMIDIClip note;
    note.name = "c-notes";
    midi.alternatives->midi.push_back({"c", {note}, std::nullopt});
    QVXSession session;
    session.tracks = {audio, midi};
    const auto diagnostics =
        projectAlternatives(session, options(true, true, P::versionsToPlaylists));
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_EQ(session.tracks[0], audio);
    const QVXTrack& keys = session.tracks[1];
    EXPECT_EQ(keys.alternatives, midi.alternatives);
    EXPECT_EQ(keys.playlistOrder, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(keys.activePlaylistIndex, 1);
    ASSERT_EQ(keys.midiPlaylists.size(), 2u);
    EXPECT_EQ(keys.midiPlaylists[0].name, "A");
    EXPECT_TRUE(keys.midiPlaylists[0].clips.empty());
    EXPECT_EQ(keys.midiPlaylists[1].name, "C");
    EXPECT_EQ(keys.midiPlaylists[1].clips, std::vector<QVXMIDIClip>{note});
}

TEST(QVXAlternativesProjectionTest, VersionsTakesConflictTable) {
    QVXTrack oneIdentity = versionTrack("o", "One", {"A"}, true);
    oneIdentity.playlistOrder = std::vector<std::string>{"A", "B"};
    QVXTrack orderWithLanes("l", "Lanes");
    orderWithLanes.playlistOrder = std::vector<std::string>{"A", "B"};
    QVXNestedClip onLane = named("x");
    onLane.sourceLane = 2;
    orderWithLanes.clips = {onLane};
    QVXTrack payloadTakes = versionTrack("p", "Payload", {"A", "B"}, false);
    payloadTakes.alternatives->audio[1].clips = {withTakes("t")};
    QVXTrack video = versionTrack("v", "Pic", {"A", "B"}, true);
    video.kind = QVXTrackKind(QVXTrackKind::Case::video);
    struct Case {
        const char* name;
        QVXTrack track;
        bool expected;
    };
    const Case cases[] = {
        {"one identity, several playlist names", oneIdentity, false},
        {"playlist order with lanes", orderWithLanes, true},
        {"takes only in a payload", payloadTakes, true},
        {"versions without takes", versionTrack("n", "None", {"A", "B"}, false), false},
        {"video track is not excluded", video, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.tracks = {c.track};
        EXPECT_EQ(hasVersionsTakesConflict(session), c.expected);
    }
}

TEST(QVXAlternativesProjectionTest, TrackVersionsClampsPlaylistIndex) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> index;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0}, {"negative", -3, 0}, {"inside", 1, 1}, {"too large", 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track("t", "T");
        track.playlistOrder = std::vector<std::string>{"a", "b", "c"};
        track.activePlaylistIndex = c.index;
        const auto versions = trackVersions(track);
        ASSERT_TRUE(versions);
        EXPECT_EQ(versions->activePosition, c.expected);
    }
    QVXTrack single("s", "S");
    single.playlistOrder = std::vector<std::string>{"a"};
    EXPECT_FALSE(trackVersions(single));
}

TEST(QVXAlternativesProjectionTest, RepeatedTrackIDsDoNotFail) {
    QVXTrack first = versionTrack("dup", "First", {"A", "B"}, true);
    QVXTrack second("dup", "Second");
    QVXGroup group("G", {}, false, true);
    group.id = "g";
    group.members = {QVXGroupMembership("dup")};
    QVXSession session;
    session.tracks = {first, second};
    session.groups = {group};
    projectAlternatives(session, options(false, true, P::takesToPlaylists));
    EXPECT_EQ(trackNames(session), (std::vector<std::string>{"First (A)", "First (B)", "Second"}));
    // Both expansion tracks stand for the repeated id; the first track holding an id names it.
    EXPECT_EQ(session.groups[0].tracks, (std::vector<std::string>{"First (A)", "First (B)"}));
}

}  // namespace
}  // namespace mavrelund
