#include "core/model/QVXSession.hpp"
#include "core/pool/QVXPoolOnlyMedia.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXPoolFile poolFile(std::optional<std::string> id, std::string path,
                     QVXMediaKind kind = QVXMediaKind::unknown,
                     std::optional<std::string> name = std::nullopt) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.path = std::move(path);
    file.declaredKind = kind;
    file.name = std::move(name);
    return file;
}

TEST(QVXPoolOnlyMedia, MIDISources) {
    QVXSession session;
    QVXMIDISource named;
    named.id = "b";
    named.name = "Bass";
    QVXMIDISource unnamed;
    unnamed.id = "a";
    unnamed.name = "";
    QVXMIDISource used;
    used.id = "c";
    session.midiSources = {named, unnamed, used};
    QVXTrack track("1", "Keys");
    QVXMIDIClip clip;
    clip.sourceID = "c";
    track.midiPlaylists = {QVXTrack::MIDIPlaylist{"p", {clip}, std::nullopt}};
    session.tracks = {track};

    const auto rpp = poolOnlyMIDINotices(session, DAWFormat::rpp);
    ASSERT_EQ(rpp.size(), 2u);
    EXPECT_EQ(rpp[0].message,
              "Pool-only MIDI source 'a' (id 'a') Pool-only MIDI sources have no timeline "
              "placement and cannot currently be represented by RPP; they were omitted.");
    EXPECT_EQ(rpp[1].subject, "Bass");
    EXPECT_EQ(rpp[1].problem, "qvx.midiPoolOnly");
    const auto cpr = poolOnlyMIDIMessages(session, DAWFormat::cpr);
    ASSERT_EQ(cpr.size(), 2u);
    EXPECT_EQ(cpr[1],
              "Pool-only MIDI source 'Bass' (id 'b') Cubase/Nuendo Pool holds audio and video "
              "only; unplaced MIDI has no native non-timeline home and is omitted (CPR_FORMAT "
              "\u00a76.8.1: MIDI parts do not pool).");
}

TEST(QVXPoolOnlyMedia, AudioFilesUsedByIdOrName) {
    QVXSession session;
    session.poolFiles = {
        poolFile("id1", "/m/named.wav"),                              // id never named: pool-only
        poolFile(std::nullopt, "C:\\Media\\x.wav"),                   // used through its file name
        poolFile("id2", "/m/used.wav"),                               // used by id
        poolFile(std::nullopt, "/m/b.wav", QVXMediaKind::audio, ""),  // empty display name
        poolFile(std::nullopt, "/m/clip.mov"),                        // video
        poolFile(std::nullopt, "/m/song.mid"),                        // neither
    };
    QVXTrack track("1", "T");
    QVXNestedClip a;
    a.sourceFile = "/m/named.wav";
    QVXNestedClip b;
    b.sourceFile = "x.wav";
    QVXNestedClip c;
    c.sourcePoolID = "id2";
    track.clips = {a, b, c};
    session.tracks = {track};

    const auto files = poolOnlyAudioFiles(session);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].displayName(), "");
    EXPECT_EQ(files[1].id, "id1");
    const auto notices = poolOnlyAudioNotices(session, DAWFormat::ptx);
    EXPECT_EQ(notices[0].message,
              "Pool-only Audio source '' has no timeline placement and cannot currently be "
              "represented by PTX; it was omitted.");
    EXPECT_EQ(notices[1].explanation,
              "Pool-only audio sources have no timeline placement and cannot currently be "
              "represented by PTX; they were omitted.");
}

TEST(QVXPoolOnlyMedia, VideoFilesSplitOnlyAtSlashes) {
    QVXSession session;
    session.poolFiles = {poolFile(std::nullopt, "C:\\Media\\x.mov"),
                         poolFile(std::nullopt, "/v/y.mov"), poolFile("v3", "/v/z.mov")};
    QVXVideoClip byName;
    byName.sourceFile = "x.mov";
    QVXVideoClip byPath;
    byPath.sourceFile = "/other/y.mov";
    QVXVideoClip byID;
    byID.sourceFile = "whatever";
    byID.sourcePoolID = "v3";
    session.videoClips = {byName, byPath, byID};
    const auto notices = poolOnlyVideoNotices(session, DAWFormat::rpp);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].subject, "C:\\Media\\x.mov");
    EXPECT_EQ(notices[0].problem, "qvx.videoPoolOnly");
}

TEST(QVXPoolOnlyMedia, RetainedMIDIFilesAndItems) {
    QVXSession session;
    QVXPoolFile retained = poolFile(std::nullopt, "/m/Song.MIDI");
    retained.retainedName = "Song";
    QVXPoolFile notRetained = poolFile("n", "/m/other.mid");
    QVXPoolFile wav = poolFile("w", "/m/a.wav");
    wav.retainedName = "a";
    session.poolFiles = {retained, notRetained, wav};
    const auto midi = poolOnlyMIDIFileNotices(session);
    ASSERT_EQ(midi.size(), 1u);
    EXPECT_EQ(
        midi[0].message,
        "Pool-only MIDI file '/m/Song.MIDI' (id '/m/Song.MIDI') Cubase/Nuendo Pool holds "
        "audio/video files only; this retained MIDI file is omitted (CPR_FORMAT \u00a76.8.1).");

    session.poolClips = {QVXPoolClip("k", "Kept", QVXNestedClip{}),
                         QVXPoolClip("d", "Dropped", QVXNestedClip{}),
                         QVXPoolClip("m", "MIDI", QVXNestedClip{}, QVXMIDIClip{})};
    const auto items = retainedItemNotices(session, {"k"});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].subject, "Dropped");
    EXPECT_EQ(items[0].message.rfind("Retained item 'Dropped' (id 'd') The edited", 0), 0u);
    EXPECT_TRUE(poolOnlyVideoNotices(QVXSession{}, DAWFormat::rpp).empty());
}

TEST(QVXPoolOnlyMedia, IdsAndNamesMatchCanonically) {
    struct Case {
        const char* name;
        std::string used;    // what the clips name
        std::string stored;  // what the pool holds
        bool pooled;         // reported as pool-only
    };
    const Case cases[] = {
        {"same form", "caf\u00e9", "caf\u00e9", false},
        {"NFD used, NFC stored", "cafe\u0301", "caf\u00e9", false},
        {"NFC used, NFD stored", "caf\u00e9", "cafe\u0301", false},
        {"letter case differs", "CAF\u00c9", "caf\u00e9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        QVXMIDISource source;
        source.id = c.stored;
        session.midiSources = {source};
        session.poolFiles = {poolFile(c.stored, "/m/a.wav", QVXMediaKind::audio),
                             poolFile(std::nullopt, "/m/" + c.stored + ".wav"),
                             poolFile(c.stored, "/v/a.mov", QVXMediaKind::video),
                             poolFile(std::nullopt, "/v/" + c.stored + ".mov")};
        QVXTrack track("1", "T");
        QVXMIDIClip midi;
        midi.sourceID = c.used;
        track.midiClips = {midi};
        QVXNestedClip byID;
        byID.sourcePoolID = c.used;
        QVXNestedClip byName;
        byName.sourceFile = c.used + ".wav";
        track.clips = {byID, byName};
        session.tracks = {track};
        QVXVideoClip videoByID;
        videoByID.sourcePoolID = c.used;
        QVXVideoClip videoByName;
        videoByName.sourceFile = c.used + ".mov";
        session.videoClips = {videoByID, videoByName};
        session.poolClips = {QVXPoolClip(c.stored, "Item", QVXNestedClip{})};
        const std::size_t expected = c.pooled ? 1u : 0u;
        EXPECT_EQ(poolOnlyMIDINotices(session, DAWFormat::rpp).size(), expected);
        EXPECT_EQ(poolOnlyAudioFiles(session).size(), 2 * expected);
        EXPECT_EQ(poolOnlyVideoNotices(session, DAWFormat::rpp).size(), 2 * expected);
        EXPECT_EQ(retainedItemNotices(session, {c.used}).size(), expected);
    }
}

}  // namespace
}  // namespace mavrelund
