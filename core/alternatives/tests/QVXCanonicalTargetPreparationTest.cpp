#include "core/alternatives/QVXCanonicalTargetPreparation.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Prep = QVXCanonicalTargetPreparation;
using Scope = Prep::Scope;
using K = QVXTrackKind::Case;

QVXAlternativeIdentity identity(std::string id) {
    QVXAlternativeIdentity result;
    result.name = "Take " + id;
    result.id = std::move(id);
    return result;
}

QVXNestedClip audioClip(std::string name) {
    QVXNestedClip clip;
    clip.name = std::move(name);
    clip.playlistName = "stale";
    return clip;
}

QVXMIDIClip midiClip(std::string name) {
    QVXMIDIClip clip;
    clip.sourceID = "src";
    clip.name = std::move(name);
    return clip;
}

QVXVideoClip videoClip(std::string trackID, std::string file) {
    QVXVideoClip clip;
    clip.trackID = std::move(trackID);
    clip.sourceFile = std::move(file);
    clip.playlistName = "stale";
    return clip;
}

template <class Clip>
QVXAlternativePayload<Clip> payload(std::string owner, std::vector<Clip> clips,
                                    std::optional<QVXTimebaseMode> mode = std::nullopt) {
    return {std::move(owner), std::move(clips), mode};
}

std::vector<std::string> names(const std::vector<QVXNestedClip>& clips) {
    std::vector<std::string> result;
    for (const QVXNestedClip& clip : clips)
        result.push_back(clip.name.value_or("?"));
    return result;
}

// An audio track "t" with identities a, b, c, each with one audio clip, and a stale own
// clip list that the preparation replaces.
QVXTrack audioTrack(QVXAlternativePlayback playback) {
    QVXTrack track("t", "Track");
    track.kind = K::audio;
    track.clips = {audioClip("own")};
    track.playlistTimebase = {{"old", QVXTimebaseMode::time}};
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("a"), identity("b"), identity("c")};
    alternatives.playback = std::move(playback);
    alternatives.audio = {
        payload<QVXNestedClip>("c", {audioClip("c1")}),
        payload<QVXNestedClip>("a", {audioClip("a1"), audioClip("a2")}),
        payload<QVXNestedClip>("b", {audioClip("b1")}, QVXTimebaseMode::beatsPositionOnly)};
    track.alternatives = alternatives;
    return track;
}

QVXSession sessionOf(std::vector<QVXTrack> tracks) {
    QVXSession session;
    session.tracks = std::move(tracks);
    return session;
}

struct Failure {
    std::string path;
    std::string reason;
    bool operator==(const Failure&) const = default;
};

std::optional<Failure> failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
        return Failure{error.path(), error.reason()};
    }
    return std::nullopt;
}

TEST(QVXCanonicalTargetPreparation, SelectionAndPlaylists) {
    struct Case {
        const char* name;
        QVXAlternativePlayback playback;
        Scope scope;
        Prep::FallbackSelection fallback;
        std::vector<std::string> clips;
        std::optional<std::int64_t> active;
        std::vector<std::string> playlists;
    };
    const std::vector<Case> cases = {
        {"single second identity",
         QVXAlternativePlayback::single(1),
         Scope::all,
         {},
         {"b1"},
         1,
         {"Take a", "Take c"}},
        {"single under single playback is rewritten too",
         QVXAlternativePlayback::single(0),
         Scope::singlePlayback,
         {},
         {"a1", "a2"},
         0,
         {"Take b", "Take c"}},
        {"lane set: identity order wins over playing order",
         QVXAlternativePlayback::laneSet({"b", "a"}),
         Scope::all,
         {},
         {"a1", "a2"},
         0,
         {"Take b", "Take c"}},
        {"empty lane set without fallback",
         QVXAlternativePlayback::laneSet({}),
         Scope::all,
         {},
         {},
         std::nullopt,
         {"Take a", "Take b", "Take c"}},
        {"empty lane set asks the fallback",
         QVXAlternativePlayback::laneSet({}),
         Scope::all,
         [](const QVXTrack&) { return std::optional<std::int64_t>(2); },
         {"c1"},
         2,
         {"Take a", "Take b"}},
        {"fallback without an answer",
         QVXAlternativePlayback::laneSet({}),
         Scope::all,
         [](const QVXTrack&) { return std::optional<std::int64_t>(); },
         {},
         std::nullopt,
         {"Take a", "Take b", "Take c"}},
        {"playing set does not ask the fallback",
         QVXAlternativePlayback::laneSet({"c"}),
         Scope::all,
         [](const QVXTrack&) -> std::optional<std::int64_t> { throw 1; },
         {"c1"},
         2,
         {"Take a", "Take b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXSession input = sessionOf({audioTrack(c.playback)});
        const QVXSession result = Prep::prepare(input, c.scope, c.fallback);
        const QVXTrack& track = result.tracks[0];
        EXPECT_EQ(names(track.clips), c.clips);
        for (const QVXNestedClip& clip : track.clips)
            EXPECT_EQ(clip.playlistName, std::nullopt);
        EXPECT_EQ(track.activePlaylistIndex, c.active);
        std::vector<std::string> playlistNames;
        for (const QVXPlaylist& playlist : track.playlists) {
            playlistNames.push_back(playlist.name);
            for (const QVXNestedClip& clip : playlist.clips)
                EXPECT_EQ(clip.playlistName, std::nullopt);
        }
        EXPECT_EQ(playlistNames, c.playlists);
        EXPECT_EQ(track.playlistOrder, (std::vector<std::string>{"Take a", "Take b", "Take c"}));
        EXPECT_TRUE(track.playlistTimebase.empty());
        EXPECT_TRUE(track.midiPlaylists.empty());  // an audio track without MIDI payloads
        EXPECT_EQ(track.alternatives, input.tracks[0].alternatives);
        // The input is never touched.
        EXPECT_EQ(input.tracks[0], audioTrack(c.playback));
    }
}

TEST(QVXCanonicalTargetPreparation, PlaylistCarriesPayloadTimebase) {
    const QVXSession result =
        Prep::prepare(sessionOf({audioTrack(QVXAlternativePlayback::single(0))}), Scope::all);
    const std::vector<QVXPlaylist>& playlists = result.tracks[0].playlists;
    ASSERT_EQ(playlists.size(), 2u);
    EXPECT_EQ(playlists[0].timebaseMode, QVXTimebaseMode::beatsPositionOnly);
    EXPECT_EQ(names(playlists[0].clips), std::vector<std::string>{"b1"});
    EXPECT_EQ(playlists[1].timebaseMode, std::nullopt);
}

TEST(QVXCanonicalTargetPreparation, LaneSetUnderSinglePlaybackIsCheckedButKept) {
    const QVXSession input = sessionOf({audioTrack(QVXAlternativePlayback::laneSet({"a"}))});
    const QVXSession result = Prep::prepare(input, Scope::singlePlayback);
    EXPECT_EQ(result.tracks[0], input.tracks[0]);

    QVXSession dangling = input;
    dangling.tracks[0].alternatives->audio.push_back(payload<QVXNestedClip>("zzz", {}));
    EXPECT_EQ(failureOf([&] { Prep::prepare(dangling, Scope::singlePlayback); }),
              (Failure{"$.session.tracks[0].alternatives.audio[3].identityID",
                       "qvx.alt.dangling_payload: unknown owner identity"}));
}

TEST(QVXCanonicalTargetPreparation, EmptyPlaylistsByKind) {
    struct Case {
        const char* name;
        K kind;
        std::size_t audioPlaylists;
        std::size_t midiPlaylists;
    };
    const std::vector<Case> cases = {
        {"audio", K::audio, 1, 0},     {"midi", K::midi, 0, 1}, {"instrument", K::instrument, 0, 1},
        {"sampler", K::sampler, 0, 1}, {"aux", K::aux, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track("t", "T");
        track.kind = c.kind;
        track.playlists = {QVXPlaylist{"stale", {}, std::nullopt}};
        QVXTrackAlternatives alternatives;
        alternatives.identities = {identity("a"), identity("b")};
        track.alternatives = alternatives;
        const QVXSession result = Prep::prepare(sessionOf({track}), Scope::all);
        const QVXTrack& out = result.tracks[0];
        ASSERT_EQ(out.playlists.size(), c.audioPlaylists);
        ASSERT_EQ(out.midiPlaylists.size(), c.midiPlaylists);
        for (const QVXPlaylist& playlist : out.playlists) {
            EXPECT_EQ(playlist, (QVXPlaylist{"Take b", {}, std::nullopt}));
        }
        for (const QVXTrack::MIDIPlaylist& playlist : out.midiPlaylists) {
            EXPECT_EQ(playlist, (QVXTrack::MIDIPlaylist{"Take b", {}, std::nullopt}));
        }
        EXPECT_TRUE(out.clips.empty());
        EXPECT_EQ(out.activePlaylistIndex, 0);
    }
}

TEST(QVXCanonicalTargetPreparation, MIDIPayloads) {
    QVXTrack track("t", "T");
    track.kind = K::aux;  // MIDI payloads alone make MIDI playlists
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("a"), identity("b")};
    alternatives.playback = QVXAlternativePlayback::single(1);
    alternatives.midi = {payload<QVXMIDIClip>("a", {midiClip("ma")}, QVXTimebaseMode::time),
                         payload<QVXMIDIClip>("b", {midiClip("mb")})};
    track.alternatives = alternatives;
    const QVXTrack out = Prep::prepare(sessionOf({track}), Scope::all).tracks[0];
    EXPECT_EQ(out.midiClips, std::vector<QVXMIDIClip>{midiClip("mb")});
    ASSERT_EQ(out.midiPlaylists.size(), 1u);
    EXPECT_EQ(out.midiPlaylists[0],
              (QVXTrack::MIDIPlaylist{"Take a", {midiClip("ma")}, QVXTimebaseMode::time}));
    EXPECT_TRUE(out.playlists.empty());
}

TEST(QVXCanonicalTargetPreparation, VideoClipsOfReplacedOwners) {
    QVXSession session;
    session.videoClips = {videoClip("v", "old-v.mov"), videoClip("other", "o1.mov"),
                          videoClip("v", "old-v2.mov"), videoClip("other", "o2.mov")};
    QVXTrack video("v", "Video");
    video.kind = K::video;
    QVXTrackAlternatives alternatives;
    alternatives.identities = {identity("a"), identity("b")};
    alternatives.playback = QVXAlternativePlayback::single(1);
    alternatives.video = {
        payload<QVXVideoClip>("b", {videoClip("v", "b.mov")}),
        payload<QVXVideoClip>("a", {videoClip("v", "a1.mov"), videoClip("v", "a2.mov")})};
    video.alternatives = alternatives;
    QVXTrack emptyVideo("w", "Empty video");
    emptyVideo.kind = K::video;
    QVXTrackAlternatives none;
    none.playback = QVXAlternativePlayback::laneSet({});
    emptyVideo.alternatives = none;
    session.videoClips.push_back(videoClip("w", "w.mov"));
    session.tracks = {video, emptyVideo};

    const QVXSession result = Prep::prepare(session, Scope::all);
    std::vector<std::string> files;
    std::vector<std::optional<std::string>> playlistNames;
    for (const QVXVideoClip& clip : result.videoClips) {
        files.push_back(clip.sourceFile);
        playlistNames.push_back(clip.playlistName);
    }
    // Untouched owners keep their order; collected clips follow, by identity then clip.
    EXPECT_EQ(files, (std::vector<std::string>{"o1.mov", "o2.mov", "a1.mov", "a2.mov", "b.mov"}));
    EXPECT_EQ(playlistNames, (std::vector<std::optional<std::string>>{"stale", "stale", "Take a",
                                                                      "Take a", std::nullopt}));
}

TEST(QVXCanonicalTargetPreparation, Failures) {
    struct Case {
        const char* name;
        std::function<void(QVXTrack&)> change;
        Scope scope;
        Prep::FallbackSelection fallback;
        Failure expected;
    };
    const std::string p = "$.session.tracks[1].alternatives";
    const auto alt = [](QVXTrack& t) -> QVXTrackAlternatives& { return *t.alternatives; };
    const std::vector<Case> cases = {
        {"active index past the end",
         [&](QVXTrack& t) { alt(t).playback = QVXAlternativePlayback::single(3); },
         Scope::all,
         {},
         {p + ".playback.single", "qvx.alt.active_out_of_range"}},
        {"negative active index",
         [&](QVXTrack& t) { alt(t).playback = QVXAlternativePlayback::single(-1); },
         Scope::singlePlayback,
         {},
         {p + ".playback.single", "qvx.alt.active_out_of_range"}},
        {"duplicate identity",
         [&](QVXTrack& t) { alt(t).identities[2].id = "a"; },
         Scope::all,
         {},
         {p + ".identities", "qvx.alt.duplicate_id: duplicate owner identity"}},
        {"canonically equal identities",
         [&](QVXTrack& t) {
             alt(t).identities[0].id = "Caf\xC3\xA9";
             alt(t).identities[1].id = "Cafe\xCC\x81";
         },
         Scope::all,
         {},
         {p + ".identities", "qvx.alt.duplicate_id: duplicate owner identity"}},
        {"lane set names an unknown id",
         [&](QVXTrack& t) {
             alt(t).playback = QVXAlternativePlayback::laneSet({"a", "x"});
         },
         Scope::singlePlayback,
         {},
         {p + ".playback.laneSet", "qvx.alt.laneset_unknown_id"}},
        {"fallback answer out of range",
         [&](QVXTrack& t) { alt(t).playback = QVXAlternativePlayback::laneSet({}); },
         Scope::all,
         [](const QVXTrack&) { return std::optional<std::int64_t>(3); },
         {p + ".playback", "qvx.alt.target_selection_out_of_range"}},
        {"negative fallback answer",
         [&](QVXTrack& t) { alt(t).playback = QVXAlternativePlayback::laneSet({}); },
         Scope::all,
         [](const QVXTrack&) { return std::optional<std::int64_t>(-1); },
         {p + ".playback", "qvx.alt.target_selection_out_of_range"}},
        {"duplicate audio payload",
         [&](QVXTrack& t) { alt(t).audio.push_back(payload<QVXNestedClip>("b", {})); },
         Scope::all,
         {},
         {p + ".audio[3].identityID",
          "qvx.alt.duplicate_payload: multiple payloads for one owner"}},
        {"dangling MIDI payload checked after audio",
         [&](QVXTrack& t) { alt(t).midi = {payload<QVXMIDIClip>("q", {})}; },
         Scope::all,
         {},
         {p + ".midi[0].identityID", "qvx.alt.dangling_payload: unknown owner identity"}},
        {"dangling video payload",
         [&](QVXTrack& t) {
             alt(t).video = {payload<QVXVideoClip>("a", {}), payload<QVXVideoClip>("q", {})};
         },
         Scope::all,
         {},
         {p + ".video[1].identityID", "qvx.alt.dangling_payload: unknown owner identity"}},
        {"video clip of another track",
         [&](QVXTrack& t) {
             alt(t).video = {payload<QVXVideoClip>("b", {videoClip("elsewhere", "x.mov")})};
         },
         Scope::all,
         {},
         {p + ".video.trackID", "does not match its containing track owner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack plain("first", "First");
        QVXTrack track = audioTrack(QVXAlternativePlayback::single(0));
        c.change(track);
        const QVXSession session = sessionOf({plain, track});
        EXPECT_EQ(failureOf([&] { Prep::prepare(session, c.scope, c.fallback); }), c.expected);
    }
}

TEST(QVXCanonicalTargetPreparation, AlignedAndIndexedPayloads) {
    const std::vector<QVXAlternativeIdentity> identities = {identity("a"), identity("b"),
                                                            identity("c")};
    const std::vector<QVXAlternativePayload<QVXMIDIClip>> payloads = {
        payload<QVXMIDIClip>("c", {midiClip("c")}, QVXTimebaseMode::time),
        payload<QVXMIDIClip>("a", {midiClip("a")})};
    const auto aligned = Prep::alignedPayloads(identities, payloads, "$.x");
    ASSERT_EQ(aligned.size(), 3u);
    EXPECT_EQ(aligned[0], payloads[1]);
    EXPECT_EQ(aligned[1], (QVXAlternativePayload<QVXMIDIClip>{"b", {}, std::nullopt}));
    EXPECT_EQ(aligned[2], payloads[0]);

    EXPECT_EQ(failureOf([&] {
                  Prep::alignedPayloads({identity("a"), identity("a")}, payloads, "$.x");
              }),
              (Failure{"$.x", "qvx.alt.duplicate_id: duplicate owner identity"}));
    EXPECT_EQ(failureOf([&] { Prep::alignedPayloads({identity("a")}, payloads, "$.x"); }),
              (Failure{"$.x[0].identityID", "qvx.alt.dangling_payload: unknown owner identity"}));
    // An empty known set rejects every payload.
    EXPECT_EQ(failureOf([&] { Prep::indexPayloads(payloads, {}, "$.y"); }),
              (Failure{"$.y[0].identityID", "qvx.alt.dangling_payload: unknown owner identity"}));
    EXPECT_TRUE(
        Prep::indexPayloads(std::vector<QVXAlternativePayload<QVXVideoClip>>{}, {}, "$.y").empty());
}

}  // namespace
}  // namespace mavrelund
