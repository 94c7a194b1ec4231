#include "core/model/QVXMediaIdentity.hpp"
#include "core/model/QVXSession.hpp"
#include "core/pool/QVXMediaIdentityChecks.hpp"
#include "core/pool/QVXMediaResolution.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXPoolFile poolFile(std::optional<std::string> id, std::string path,
                     QVXMediaKind kind = QVXMediaKind::audio,
                     std::optional<std::string> name = std::nullopt) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.path = std::move(path);
    file.declaredKind = kind;
    file.name = std::move(name);
    return file;
}

QVXNestedClip clip(std::optional<std::string> sourceFile, std::optional<std::string> poolID = {},
                   std::optional<std::string> name = {}) {
    QVXNestedClip c;
    c.sourceFile = std::move(sourceFile);
    c.sourcePoolID = std::move(poolID);
    c.name = std::move(name);
    return c;
}

QVXSession sessionWith(std::vector<QVXPoolFile> files, std::vector<QVXNestedClip> clips = {}) {
    QVXSession session;
    session.poolFiles = std::move(files);
    QVXTrack track("1", "Dialog");
    track.clips = std::move(clips);
    session.tracks = {track};
    return session;
}

TEST(QVXMediaResolution, MediaNameKeys) {
    struct Case {
        const char* name;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"Kick 01.WAV", {"kick 01.wav", "kick 01"}},
        {"Dialog.mov", {"dialog.mov"}},
        {"Take", {"take"}},
        {"dir.v2/Take", {"dir.v2/take"}},
        {"Gr\u00dcN.Flac", {"gr\u00fcn.flac", "gr\u00fcn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mediaNameKeys(c.name), c.expected);
    }
    EXPECT_EQ(mediaNameKey(poolFile("a", "/A/Kick_01.WAV")), "kick_01");
    EXPECT_EQ(mediaNameKey(poolFile("a", "/A/Reel.MOV", QVXMediaKind::video)), "reel.mov");
    EXPECT_EQ(mediaNameKey(poolFile("a", "/A/x.wav", QVXMediaKind::audio, "Kick.WAV")), "kick.wav");
}

TEST(QVXMediaResolution, AmbiguousNames) {
    auto session = sessionWith({poolFile(std::nullopt, "/A/Take 1.wav"),
                                poolFile(std::nullopt, "/B/take 1.WAV"),
                                poolFile("k", "/A/kick_01.wav", QVXMediaKind::audio, "Kick"),
                                poolFile("k2", "/B/Kick.aif")});
    EXPECT_EQ(ambiguousAudioMediaNames(session),
              (std::set<std::string>{"take 1.wav", "take 1", "kick"}));
    EXPECT_TRUE(ambiguousVideoMediaNames(session).empty());

    auto sameSource =
        sessionWith({poolFile("a", "C:\\Media\\x.wav"), poolFile("b", "C:/Media/x.wav")});
    EXPECT_TRUE(ambiguousAudioMediaNames(sameSource).empty());

    auto video = sessionWith({poolFile("a", "/A/Picture.mov", QVXMediaKind::video),
                              poolFile("b", "/B/Picture.mov", QVXMediaKind::video)});
    EXPECT_EQ(ambiguousVideoMediaNames(video), (std::set<std::string>{"picture.mov"}));
    EXPECT_TRUE(ambiguousAudioMediaNames(video).empty());
}

TEST(QVXMediaResolution, PoolNameCollisions) {
    struct Case {
        const char* name;
        std::vector<QVXPoolFile> files;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"distinct names", {poolFile("a", "/A/x.wav"), poolFile("b", "/A/y.wav")}, {}},
        {"two sources listed once each",
         {poolFile(std::nullopt, "/B/x.wav"), poolFile(std::nullopt, "/A/x.wav"),
          poolFile(std::nullopt, "/A/x.wav")},
         {"Media name 'x' refers to multiple sources: /A/x.wav | /B/x.wav"}},
        {"backslashes are no separators",
         {poolFile(std::nullopt, "C:\\Media\\x.wav"),
          poolFile(std::nullopt, "D:/c:\\media\\x.wav")},
         {"Media name 'c:\\media\\x' refers to multiple sources: C:\\Media\\x.wav | "
          "D:/c:\\media\\x.wav"}},
        {"empty names show the kind word",
         {poolFile("a", "/A/1.wav", QVXMediaKind::audio, ""),
          poolFile("b", "/B/2.wav", QVXMediaKind::unknown, "")},
         {"Media name 'audio' refers to multiple sources: /A/1.wav | /B/2.wav"}},
        {"audio groups before video groups",
         {poolFile("v1", "/A/z.mov", QVXMediaKind::video),
          poolFile("v2", "/B/z.mov", QVXMediaKind::video), poolFile("a1", "/A/z.wav"),
          poolFile("a2", "/B/z.wav")},
         {"Media name 'z' refers to multiple sources: /A/z.wav | /B/z.wav",
          "Media name 'z.mov' refers to multiple sources: /A/z.mov | /B/z.mov"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(poolNameCollisionProblems(sessionWith(c.files)), c.expected);
    }
}

TEST(QVXMediaIdentityChecks, SteinbergRules) {
    const std::vector<QVXPoolFile> files = {poolFile("a", "/A/Take 1.wav"),
                                            poolFile("b", "/B/Take 1.wav"),
                                            poolFile("c", "/C/Other.wav")};
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::vector<std::string> expected;
    };
    const std::string unresolved =
        "Audio clip 'Take 1.wav' in track 'Dialog' refers to ambiguous media name 'Take 1.wav' "
        "without a resolvable sourcePoolID.";
    const Case cases[] = {
        {"pool identity of an ambiguous source", clip("Take 1.wav", "b"), {}},
        {"pool identity of another audio file", clip("Take 1.wav", "c"), {}},
        {"no pool identity", clip("Take 1.wav"), {unresolved}},
        {"unknown pool identity", clip("Take 1.wav", "zz"), {unresolved}},
        {"name without extension",
         clip("media/take 1", std::nullopt, "Line"),
         {"Audio clip 'Line' in track 'Dialog' refers to ambiguous media name 'take 1' without a "
          "resolvable sourcePoolID."}},
        {"unambiguous name", clip("Other.wav"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto session = sessionWith(files, {c.clip});
        EXPECT_EQ(steinbergMediaIdentityProblems(session), c.expected);
        EXPECT_EQ(mediaIdentityProblems(session, DAWFormat::npr), c.expected);
    }
}

TEST(QVXMediaIdentityChecks, PoolIdsResolveCanonically) {
    struct Case {
        const char* name;
        std::string clipPoolID;
        bool resolves;
    };
    const Case cases[] = {
        {"same form", "caf\u00e9", true},
        {"other form", "cafe\u0301", true},
        {"letter case differs", "CAF\u00c9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session =
            sessionWith({poolFile("caf\u00e9", "/A/Take 1.wav"), poolFile("b", "/B/Take 1.wav"),
                         poolFile("caf\u00e9", "/A/Reel.mov", QVXMediaKind::video),
                         poolFile("d", "/B/Reel.mov", QVXMediaKind::video)},
                        {clip("Take 1.wav", c.clipPoolID), clip("Reel.mov", c.clipPoolID)});
        QVXVideoClip video;
        video.trackName = "Picture";
        video.sourceFile = "Reel.mov";
        video.sourcePoolID = c.clipPoolID;
        session.videoClips = {video};
        EXPECT_EQ(steinbergMediaIdentityProblems(session).empty(), c.resolves);
        EXPECT_EQ(ptxMediaIdentityProblems(session).empty(), c.resolves);
    }
}

TEST(QVXMediaIdentityChecks, SteinbergVideoClipsResolveThroughAbsolutePath) {
    auto session = sessionWith({poolFile("a", "C:/Pictures/Reel 1.mov", QVXMediaKind::video),
                                poolFile("b", "/B/Reel 1.mov", QVXMediaKind::video)});
    QVXVideoClip rooted;
    rooted.trackName = "Picture";
    rooted.sourceFile = "Reel 1.mov";
    rooted.absolutePath = "C:\\Pictures\\Reel 1.mov";
    QVXVideoClip relative = rooted;
    relative.absolutePath = "Pictures\\Reel 1.mov";
    session.videoClips = {rooted, relative};
    EXPECT_EQ(steinbergMediaIdentityProblems(session),
              (std::vector<std::string>{
                  "Video clip 'Reel 1.mov' in track 'Picture' refers to an ambiguous media name "
                  "without a resolvable sourcePoolID or recorded absolute path."}));
}

TEST(QVXMediaIdentityChecks, WalkOrderAndLocations) {
    QVXNestedClip outer = clip("x.wav");
    outer.alternatives = QVXClipAlternatives{};
    QVXNestedClip second = clip("x.wav");
    second.alternatives = QVXClipAlternatives{};
    second.alternatives->takes = {QVXTake{"2a", std::nullopt, {}, {}, {}, clip("x.wav")},
                                  QVXTake{"2b", "B", {}, {}, {}, clip("x.wav")}};
    outer.alternatives->takes = {QVXTake{"1", std::nullopt, {}, {}, {}, clip("x.wav")},
                                 QVXTake{"2", std::nullopt, {}, {}, {}, second},
                                 QVXTake{"3", std::nullopt, {}, {}, {}, clip("x.wav")}};
    QVXNestedClip noSource = clip(std::nullopt);
    noSource.alternatives = QVXClipAlternatives{};
    noSource.alternatives->takes = {QVXTake{"only", std::nullopt, {}, {}, {}, clip("x.wav")}};
    auto session =
        sessionWith({poolFile("a", "/A/x.wav"), poolFile("b", "/B/x.wav")}, {outer, noSource});
    session.tracks[0].playlists = {QVXPlaylist{"Alt", {clip("x.wav")}, std::nullopt}};
    session.poolClips = {QVXPoolClip("p", "Kept", clip("x.wav")),
                         QVXPoolClip("m", "MIDI", clip("x.wav"), QVXMIDIClip{})};
    std::vector<std::string> locations;
    for (const auto& problem : steinbergMediaIdentityProblems(session)) {
        const auto from = problem.find(" in ") + 4;
        locations.push_back(problem.substr(from, problem.find(" refers") - from));
    }
    EXPECT_EQ(locations,
              (std::vector<std::string>{
                  "track 'Dialog'", "track 'Dialog' take '1'", "track 'Dialog' take '2'",
                  "track 'Dialog' take '2' take '2a'", "track 'Dialog' take '2' take 'B'",
                  "track 'Dialog' take '3'", "track 'Dialog' take 'only'",
                  "playlist 'Alt' of track 'Dialog'", "retained clip 'Kept'"}));
}

TEST(QVXMediaIdentityChecks, ProToolsRules) {
    auto session = sessionWith(
        {poolFile("a", "/A/Reel.mov", QVXMediaKind::video),
         poolFile(std::nullopt, "/B/Reel.mov", QVXMediaKind::video),
         poolFile(std::nullopt, "/A/Take 1.wav"), poolFile(std::nullopt, "/B/Take 1.wav")},
        {clip("Take 1.wav"), clip("Reel", "a"), clip("Reel.mov", "b")});
    QVXVideoClip video;
    video.trackName = "Picture";
    video.sourceFile = "Reel.mov";
    session.videoClips = {video};
    EXPECT_EQ(ptxMediaIdentityProblems(session),
              (std::vector<std::string>{
                  "Video media name 'reel.mov' has multiple sources without unique pool IDs.",
                  "Video clip 'Reel.mov' in track 'Picture' refers to ambiguous media without a "
                  "matching sourcePoolID.",
                  "Video clip 'Reel.mov' in track 'Dialog' refers to ambiguous media without a "
                  "matching sourcePoolID."}));
    EXPECT_THROW(validatePTXMediaIdentity(session), QVXMediaIdentityError);
}

TEST(QVXMediaIdentityChecks, TargetEntryPoints) {
    // Every clip names its own source, so the Pro Tools identity check passes while the pool
    // name collision check that the Pro Tools target runs still fails.
    auto session = sessionWith({poolFile("a", "/A/x.wav", QVXMediaKind::audio, "x.wav"),
                                poolFile("b", "/B/x.wav", QVXMediaKind::audio, "x.wav")},
                               {clip("x.wav", "a"), clip("x.wav", "b")});
    EXPECT_NO_THROW(validatePTXMediaIdentity(session));
    EXPECT_NO_THROW(validateMediaIdentity(session, DAWFormat::rpp));
    EXPECT_NO_THROW(validateMediaIdentity(session, DAWFormat::cpr));
    try {
        validateMediaIdentity(session, DAWFormat::ptx);
        FAIL() << "expected a media identity error";
    } catch (const QVXMediaIdentityError& error) {
        EXPECT_EQ(error.target(), "PTX");
        EXPECT_EQ(error.diagnostics(),
                  (std::vector<std::string>{
                      "Media name 'x.wav' refers to multiple sources: /A/x.wav | /B/x.wav"}));
    }
    session.tracks[0].clips[0].sourcePoolID.reset();
    try {
        validateMediaIdentity(session, DAWFormat::npr);
        FAIL() << "expected a media identity error";
    } catch (const QVXMediaIdentityError& error) {
        EXPECT_EQ(error.target(), "NPR");
        EXPECT_EQ(error.diagnostics().size(), 1u);
    }
}

}  // namespace
}  // namespace mavrelund
