#include "core/files/PortableFilePath.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/trackdata/QVXPoolPruning.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXPoolFile poolFile(std::optional<std::string> id, std::string path,
                     std::optional<std::string> name = std::nullopt) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.path = std::move(path);
    file.name = std::move(name);
    file.retainedName = "retained";
    return file;
}

QVXNestedClip clipOf(std::optional<std::string> poolID, std::optional<std::string> file) {
    QVXNestedClip clip;
    clip.sourcePoolID = std::move(poolID);
    clip.sourceFile = std::move(file);
    return clip;
}

std::set<TextKey> keys(const std::set<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

std::vector<std::string> paths(const QVXSession& session) {
    std::vector<std::string> result;
    for (const auto& file : session.poolFiles)
        result.push_back(file.path);
    return result;
}

TEST(QVXPoolPruning, IsReferenced) {
    struct Case {
        const char* name;
        QVXPoolFile file;
        std::set<std::string> poolIDs;
        std::set<std::string> sourceFiles;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"pool id", poolFile("p1", "/m/Kick.wav"), {"p1"}, {}, true},
        {"unused id, nothing else", poolFile("p1", "/m/Kick.wav"), {"p2"}, {"Snare.wav"}, false},
        {"id never matches by file name", poolFile("p1", "/m/Kick.wav"), {"Kick.wav"}, {}, false},
        {"same path", poolFile(std::nullopt, "/m/Kick.wav"), {}, {"/m/Kick.wav"}, true},
        {"same path, other separators",
         poolFile(std::nullopt, "C:\\Media\\Kick.wav"),
         {},
         {"C:/Media/./Kick.wav"},
         true},
        {"file name", poolFile(std::nullopt, "/m/Kick.wav"), {}, {"Kick.wav"}, true},
        {"file name of a Windows path",
         poolFile(std::nullopt, "C:\\Media\\Kick.wav"),
         {},
         {"Kick.wav"},
         true},
        {"trailing separator ignored",
         poolFile(std::nullopt, "/m/Kick.wav/"),
         {},
         {"Kick.wav"},
         true},
        {"file name without extension", poolFile(std::nullopt, "/m/Kick.wav"), {}, {"Kick"}, true},
        {"name", poolFile(std::nullopt, "/m/x.wav", "Kick"), {}, {"Kick"}, true},
        {"name plus the path's extension",
         poolFile(std::nullopt, "/m/Kick.wav", "Kick"),
         {},
         {"Kick.wav"},
         true},
        {"name with another extension",
         poolFile(std::nullopt, "/m/Kick.wav", "Kick.aif"),
         {},
         {"Kick.aif.wav"},
         true},
        {"name hides the file name",
         poolFile(std::nullopt, "/m/Kick.wav", "Snare"),
         {},
         {"Kick"},
         false},
        {"extensionless path, other extension",
         poolFile(std::nullopt, "/m/Kick"),
         {},
         {"Kick.wav"},
         false},
        {"letter case matters", poolFile(std::nullopt, "/m/Kick.wav"), {}, {"kick.wav"}, false},
        {"NFD id finds the NFC id", poolFile("caf\u00e9", "/m/x.wav"), {"cafe\u0301"}, {}, true},
        {"ids differing in case", poolFile("caf\u00e9", "/m/x.wav"), {"CAF\u00c9"}, {}, false},
        {"NFD name finds the NFC name",
         poolFile(std::nullopt, "/m/x.wav", "Caf\u00e9"),
         {},
         {"Cafe\u0301.wav"},
         true},
        {"NFD file name finds the NFC one",
         poolFile(std::nullopt, "/m/Caf\u00e9.wav"),
         {},
         {"Cafe\u0301"},
         true},
        {"names differing in case",
         poolFile(std::nullopt, "/m/x.wav", "CAF\u00c9"),
         {},
         {"Caf\u00e9"},
         false},
        {"separators only", poolFile(std::nullopt, "//"), {}, {""}, false},
        {"hidden file has no extension", poolFile(std::nullopt, "/m/.wav"), {}, {""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> normalized;
        for (const auto& file : c.sourceFiles)
            normalized.insert(PortableFilePath::normalized(file));
        EXPECT_EQ(isReferenced(c.file, keys(c.poolIDs), normalized, keys(c.sourceFiles)),
                  c.expected);
    }
}

TEST(QVXPoolPruning, CollectMediaReferencesWalksMembersAndTakes) {
    QVXNestedClip inner = clipOf(std::nullopt, "inner.wav");
    QVXNestedClip member = clipOf("", "ignored.wav");  // an empty pool id still wins
    member.materialMembers = {inner, clipOf(std::nullopt, std::nullopt)};
    QVXNestedClip top = clipOf("top", std::nullopt);
    top.materialMembers = {member};
    QVXTake take;
    take.clip = clipOf(std::nullopt, "take.wav");
    top.alternatives = QVXClipAlternatives{{take}, 0};

    std::set<TextKey> poolIDs{TextKey("already")};
    std::set<std::string> sourceFiles;
    collectMediaReferences(top, poolIDs, sourceFiles);
    EXPECT_EQ(poolIDs, keys({"already", "top", ""}));
    EXPECT_EQ(sourceFiles, (std::set<std::string>{"inner.wav", "take.wav"}));
}

// Tracks that play some of the pool through every kind of reference.
QVXSession pooledSession() {
    QVXSession session;
    QVXTrack track("T", "Track");
    track.clips = {clipOf("byID", std::nullopt)};
    track.playlists = {QVXPlaylist{"P", {clipOf(std::nullopt, "/m/playlist.wav")}, {}}};
    QVXTrackAlternatives alternatives;
    alternatives.audio = {{"v", {clipOf(std::nullopt, "alternative.wav")}, std::nullopt}};
    QVXMIDIClip midi;
    midi.sourceID = "midiAlt";
    alternatives.midi = {{"v", {midi}, std::nullopt}};
    QVXVideoClip pictureByPath;
    pictureByPath.sourceFile = "ignored.mov";
    pictureByPath.absolutePath = "/m/picture.mov";
    alternatives.video = {{"v", {pictureByPath}, std::nullopt}};
    track.alternatives = alternatives;
    midi.sourceID = "midiClip";
    track.midiClips = {midi};
    midi.sourceID = "midiPlaylist";
    track.midiPlaylists = {QVXTrack::MIDIPlaylist{"M", {midi}, std::nullopt}};
    session.tracks = {track};
    QVXVideoClip pictureByName;
    pictureByName.sourceFile = "session.mov";
    session.videoClips = {pictureByName};

    session.poolFiles = {
        poolFile("byID", "/m/id.wav", "id"),       poolFile("unused", "/m/unused.wav"),
        poolFile(std::nullopt, "/m/playlist.wav"), poolFile(std::nullopt, "/m/alternative.wav"),
        poolFile("video", "/m/picture.mov"),       poolFile(std::nullopt, "/m/session.mov"),
        poolFile(std::nullopt, "/m/ignored.mov")};
    QVXMIDIClip pooledMIDI;
    pooledMIDI.sourceID = "midiClip";
    pooledMIDI.muted = true;
    QVXNestedClip pooledAudio = clipOf("byID", std::nullopt);
    pooledAudio.gainDB = -3;
    session.poolClips = {QVXPoolClip("pc1", "Audio", pooledAudio),
                         QVXPoolClip("pc2", "MIDI", QVXNestedClip{}, pooledMIDI)};
    for (const char* id : {"midiClip", "midiUnused", "midiPlaylist", "midiAlt"}) {
        QVXMIDISource source;
        source.id = id;
        session.midiSources.push_back(source);
    }
    session.poolReadFailures = {{"rpp", {"lost.wav"}}};
    QVXSourceReadIssue general;
    general.section = "General";
    QVXSourceReadIssue ofPoolClip;
    ofPoolClip.section = "Pool";
    ofPoolClip.poolClipID = "pc1";
    session.sourceReadIssues = {ofPoolClip, general};
    session.audioAbsPaths = {
        {"id", "/a/id.wav"}, {"unused.wav", "/a/unused.wav"}, {"playlist.wav", "/a/playlist.wav"}};
    session.pathOverrides = {{"unused.wav", "/b/unused.wav"}, {"session.mov", "/b/s.mov"}};
    session.mediaPathOverrides = {{QVXMediaIdentity{"byID"}, "/c/id.wav"},
                                  {QVXMediaIdentity{"unused"}, "/c/unused.wav"}};
    return session;
}

TEST(QVXPoolPruning, KeepingUnusedItemsOnlyAppliesClipRules) {
    QVXSession session = pooledSession();
    TrackDataOptions options;
    options.unusedPoolItems = true;
    options.clipGain = false;
    options.clipMute = false;
    prunePool(session, options);
    EXPECT_EQ(session.poolFiles.size(), 7u);
    EXPECT_EQ(session.poolFiles[1].retainedName, "retained");
    ASSERT_EQ(session.poolClips.size(), 2u);
    EXPECT_FALSE(session.poolClips[0].clip.gainDB.has_value());
    EXPECT_FALSE(session.poolClips[1].midi->muted);
    EXPECT_EQ(session.midiSources.size(), 4u);
    EXPECT_EQ(session.poolReadFailures.size(), 1u);
    EXPECT_EQ(session.sourceReadIssues.size(), 2u);
}

TEST(QVXPoolPruning, UnusedItemsGoAndPathMapsStayUnlessTrimmed) {
    for (const bool trim : {false, true}) {
        SCOPED_TRACE(trim ? "trimmed" : "untrimmed");
        QVXSession session = pooledSession();
        const QVXSession before = session;
        prunePool(session, TrackDataOptions{}, trim);

        EXPECT_EQ(paths(session),
                  (std::vector<std::string>{"/m/id.wav", "/m/playlist.wav", "/m/alternative.wav",
                                            "/m/picture.mov", "/m/session.mov"}));
        for (const auto& file : session.poolFiles)
            EXPECT_FALSE(file.retainedName.has_value()) << file.path;
        // Pool clips all go, even the one a track plays the same file of.
        EXPECT_TRUE(session.poolClips.empty());
        std::vector<std::string> midi;
        for (const auto& source : session.midiSources)
            midi.push_back(source.id);
        EXPECT_EQ(midi, (std::vector<std::string>{"midiClip", "midiPlaylist", "midiAlt"}));
        EXPECT_TRUE(session.poolReadFailures.empty());
        ASSERT_EQ(session.sourceReadIssues.size(), 1u);
        EXPECT_EQ(session.sourceReadIssues[0].section, "General");

        if (!trim) {
            EXPECT_EQ(session.audioAbsPaths, before.audioAbsPaths);
            EXPECT_EQ(session.pathOverrides, before.pathOverrides);
            EXPECT_EQ(session.mediaPathOverrides, before.mediaPathOverrides);
            continue;
        }
        // Kept names: a pool file's name, else its file name.
        EXPECT_EQ(session.audioAbsPaths,
                  (std::map<std::string, std::string>{{"id", "/a/id.wav"},
                                                      {"playlist.wav", "/a/playlist.wav"}}));
        EXPECT_EQ(session.pathOverrides,
                  (std::map<std::string, std::filesystem::path>{{"session.mov", "/b/s.mov"}}));
        EXPECT_EQ(session.mediaPathOverrides,
                  (QVXMediaPathOverrides{{QVXMediaIdentity{"byID"}, "/c/id.wav"}}));
    }
}

TEST(QVXPoolPruning, KeptItemsAndPathMapsMatchIdsAndNamesCanonically) {
    struct Case {
        const char* name;
        std::string played;  // MIDI source id and pool id the clips name
        std::string stored;  // the id and name of the pool file and MIDI source
        bool kept;
    };
    const Case cases[] = {
        {"same form", "caf\u00e9", "caf\u00e9", true},
        {"NFD played, NFC stored", "cafe\u0301", "caf\u00e9", true},
        {"NFC played, NFD stored", "caf\u00e9", "cafe\u0301", true},
        {"letter case differs", "CAF\u00c9", "caf\u00e9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        QVXTrack track("T", "Track");
        track.clips = {clipOf(c.played, std::nullopt)};
        QVXMIDIClip midi;
        midi.sourceID = c.played;
        track.midiClips = {midi};
        session.tracks = {track};
        session.poolFiles = {poolFile(c.stored, "/m/x.wav", c.stored)};
        QVXMIDISource source;
        source.id = c.stored;
        session.midiSources = {source};
        session.audioAbsPaths = {{c.played, "/a/x.wav"}};
        session.pathOverrides = {{c.played, "/b/x.wav"}};
        session.mediaPathOverrides = {{QVXMediaIdentity{c.played}, "/c/x.wav"}};
        QVXSourceReadIssue issue;
        issue.poolClipID = c.played;
        session.poolClips = {QVXPoolClip(c.stored, "Audio", QVXNestedClip{})};
        session.sourceReadIssues = {issue};
        TrackDataOptions options;
        options.unusedPoolItems = true;  // keeps the pool clip; pruning reads issues against it
        prunePool(session, options);
        EXPECT_EQ(session.sourceReadIssues.size(), c.kept ? 1u : 0u);
        removeUnusedPoolItems(session, true);
        EXPECT_EQ(session.poolFiles.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(session.midiSources.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(session.audioAbsPaths.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(session.pathOverrides.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(session.mediaPathOverrides.size(), c.kept ? 1u : 0u);
    }
}

TEST(QVXPoolPruning, NoClipsAndMediaEmptiesThePool) {
    QVXSession session = pooledSession();
    TrackDataOptions options;
    options.clipsAndMedia = false;
    options.unusedPoolItems = true;
    prunePool(session, options);
    EXPECT_TRUE(session.poolFiles.empty());
    EXPECT_TRUE(session.poolClips.empty());
    EXPECT_TRUE(session.midiSources.empty());
    EXPECT_TRUE(session.videoClips.empty());
    EXPECT_TRUE(session.poolReadFailures.empty());
    EXPECT_TRUE(session.audioAbsPaths.empty());
    EXPECT_TRUE(session.pathOverrides.empty());
    EXPECT_TRUE(session.mediaPathOverrides.empty());
    ASSERT_EQ(session.sourceReadIssues.size(), 1u);
    // The tracks are the filter's business, not the pool's.
    EXPECT_EQ(session.tracks[0].clips.size(), 1u);
}

}  // namespace
}  // namespace mavrelund
