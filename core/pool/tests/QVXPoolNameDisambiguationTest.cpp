#include "core/model/QVXSession.hpp"
#include "core/pool/QVXMediaResolution.hpp"
#include "core/pool/QVXPoolNameDisambiguation.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mavrelund {
namespace {

class QVXPoolNameDisambiguationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "poolnamesXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A path that exists on disk.
    std::string present(const std::string& relative) {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string missing(const std::string& relative) {
        return (dir_ / "missing" / relative).string();
    }

    static QVXPoolFile audio(std::optional<std::string> id, std::string path,
                             std::optional<std::string> name = std::nullopt) {
        QVXPoolFile file;
        file.id = std::move(id);
        file.path = std::move(path);
        file.name = std::move(name);
        file.declaredKind = QVXMediaKind::audio;
        return file;
    }
    static QVXNestedClip clipOf(std::string poolID, std::optional<std::string> sourceFile) {
        QVXNestedClip clip;
        clip.sourcePoolID = std::move(poolID);
        clip.sourceFile = std::move(sourceFile);
        return clip;
    }
    static std::vector<std::optional<std::string>> names(const QVXSession& session) {
        std::vector<std::optional<std::string>> result;
        for (const auto& file : session.poolFiles)
            result.push_back(file.name);
        return result;
    }

    std::filesystem::path dir_;
};

TEST_F(QVXPoolNameDisambiguationTest, PresentBeforeMissingThenPoolOrder) {
    QVXSession session;
    session.poolFiles = {audio("A", missing("a/Dialog.wav")), audio("B", present("b/Dialog.wav")),
                         audio("C", present("c/Dialog.wav"))};
    QVXTrack track("1", "T");
    track.clips = {clipOf("A", "Audio/Dialog.wav"), clipOf("C", "Dialog"),
                   clipOf("B", "Dialog.wav")};
    session.tracks = {track};
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(names(session), (std::vector<std::optional<std::string>>{"Dialog.wav-3", std::nullopt,
                                                                       "Dialog.wav-2"}));
    const auto& clips = session.tracks[0].clips;
    EXPECT_EQ(clips[0].sourceFile, "Dialog.wav-3.wav");
    EXPECT_EQ(clips[1].sourceFile, "Dialog.wav-2");
    EXPECT_EQ(clips[2].sourceFile, "Dialog.wav");

    // A second run finds nothing left to do.
    const auto before = session.tracks;
    const auto namesBefore = names(session);
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(session.tracks, before);
    EXPECT_EQ(names(session), namesBefore);
}

TEST_F(QVXPoolNameDisambiguationTest, DeclaredOfflineComesAfterNotOffline) {
    struct Case {
        const char* name;
        QVXMediaAvailability first;
        std::vector<std::optional<std::string>> expected;
    };
    const Case cases[] = {
        {"offline first", QVXMediaAvailability::offline, {"Dialog.wav-2", std::nullopt}},
        {"online first", QVXMediaAvailability::online, {std::nullopt, "Dialog.wav-2"}},
        {"unknown first", QVXMediaAvailability::unknown, {std::nullopt, "Dialog.wav-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.poolFiles = {audio("A", present("a/Dialog.wav")),
                             audio("B", present("b/Dialog.wav"))};
        session.poolFiles[0].declaredAvailability = c.first;
        disambiguateDuplicatePoolNames(session);
        EXPECT_EQ(names(session), c.expected);
    }
}

TEST_F(QVXPoolNameDisambiguationTest, PlaylistClipsFollowTheRename) {
    QVXSession session;
    session.poolFiles = {audio("A", present("a/Dialog.wav")), audio("B", present("b/Dialog.wav"))};
    QVXTrack track("1", "T");
    track.playlists = {
        QVXPlaylist{"P", {clipOf("A", "Dialog.wav"), clipOf("B", "Dialog.wav")}, {}}};
    session.tracks = {track};
    disambiguateDuplicatePoolNames(session);
    const auto& clips = session.tracks[0].playlists[0].clips;
    EXPECT_EQ(clips[0].sourceFile, "Dialog.wav");
    EXPECT_EQ(clips[1].sourceFile, "Dialog.wav-2.wav");
}

TEST_F(QVXPoolNameDisambiguationTest, NamesTakenByAnyFileAreSkipped) {
    QVXSession session;
    QVXPoolFile video;
    video.id = "V";
    video.path = present("v/dialog.wav-2");
    video.declaredKind = QVXMediaKind::video;
    session.poolFiles = {audio("A", present("a/Dialog.wav")), audio("B", present("b/Dialog.wav")),
                         video};
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(session.poolFiles[1].name, "Dialog.wav-3");
}

TEST_F(QVXPoolNameDisambiguationTest, WhenNothingChanges) {
    struct Case {
        const char* name;
        std::vector<QVXPoolFile> files;
    };
    QVXPoolFile video = audio("V", "/v/Kick.wav");
    video.declaredKind = QVXMediaKind::video;
    const Case cases[] = {
        {"one source under one id", {audio("A", "/a/Kick.wav"), audio("A", "/b/Kick.wav")}},
        {"one standardized path without ids",
         {audio(std::nullopt, "/a/./x/../Kick.wav"), audio(std::nullopt, "/a//Kick.wav/")}},
        {"audio against video", {audio("A", "/a/Kick.wav"), video}},
        {"different names", {audio("A", "/a/Kick.wav"), audio("B", "/a/Snare.wav")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.poolFiles = c.files;
        const auto before = names(session);
        disambiguateDuplicatePoolNames(session);
        EXPECT_EQ(names(session), before);
    }
}

TEST_F(QVXPoolNameDisambiguationTest, FilesWithoutIdKeepTheirNames) {
    QVXSession session;
    QVXPoolFile unknownKind = audio("C", present("c/kick.wav"));
    unknownKind.declaredKind = QVXMediaKind::unknown;
    session.poolFiles = {audio(std::nullopt, present("a/Kick.WAV")),
                         audio("B", present("b/kick.wav")),
                         audio(std::nullopt, present("d/KICK.wav")), unknownKind};
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(names(session), (std::vector<std::optional<std::string>>{
                                  std::nullopt, "kick.wav-2", std::nullopt, "kick.wav-3"}));
}

TEST_F(QVXPoolNameDisambiguationTest, OnlyTheTakeThatPlaysTheRenamedFileFollows) {
    QVXSession session;
    session.poolFiles = {audio("A", present("a/Kick.wav")), audio("B", present("b/Kick.WAV"))};
    QVXNestedClip clip = clipOf("A", "Kick.wav");
    clip.alternatives = QVXClipAlternatives{};
    QVXTake take;
    take.id = "t";
    take.clip = clipOf("B", "Takes/Kick.WAV");
    clip.alternatives->takes = {take};
    QVXTrack track("1", "T");
    track.alternatives = QVXTrackAlternatives{};
    track.alternatives->audio = {{"v", {clip}, std::nullopt}};
    session.tracks = {track};
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(session.poolFiles[1].name, "Kick.WAV-2");
    const auto& played = session.tracks[0].alternatives->audio[0].clips[0];
    EXPECT_EQ(played.sourceFile, "Kick.wav");
    EXPECT_EQ(played.alternatives->takes[0].clip->sourceFile, "Kick.WAV-2.WAV");
}

TEST_F(QVXPoolNameDisambiguationTest, CanonicallyEquivalentNamesClash) {
    // "Café.wav" precomposed and decomposed are one name; both files are present.
    QVXSession session;
    session.poolFiles = {audio("A", present("a/Caf\u00e9.wav")),
                         audio("B", present("b/Cafe\u0301.wav"))};
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(names(session),
              (std::vector<std::optional<std::string>>{std::nullopt, "Cafe\u0301.wav-2"}));
    EXPECT_EQ(poolNameCollisionProblems(session), std::vector<std::string>{});
}

TEST_F(QVXPoolNameDisambiguationTest, ClipFollowsItsFileByCanonicallyEquivalentId) {
    // The clip's `sourcePoolID` is the decomposed form of the renamed file's id.
    QVXSession session;
    session.poolFiles = {audio("A", present("a/Dialog.wav")),
                         audio("caf\u00e9", present("b/Dialog.wav"))};
    QVXTrack track("1", "T");
    track.clips = {clipOf("A", "Dialog.wav"), clipOf("cafe\u0301", "Dialog.wav")};
    session.tracks = {track};
    disambiguateDuplicatePoolNames(session);
    EXPECT_EQ(session.poolFiles[1].name, "Dialog.wav-2");
    EXPECT_EQ(session.tracks[0].clips[0].sourceFile, "Dialog.wav");
    EXPECT_EQ(session.tracks[0].clips[1].sourceFile, "Dialog.wav-2.wav");
}

TEST_F(QVXPoolNameDisambiguationTest, TextIdentityOfNamesIdsAndTakenNames) {
    struct Case {
        const char* name;
        std::vector<QVXPoolFile> files;
        std::vector<std::optional<std::string>> expected;
    };
    QVXPoolFile taken = audio("V", "/v/x.mov", "caf\u00e9.wav-2");
    taken.declaredKind = QVXMediaKind::video;
    const Case cases[] = {
        {"NFC and NFD names clash",
         {audio("A", "/a/Caf\u00e9.wav"), audio("B", "/b/Cafe\u0301.wav")},
         {std::nullopt, "Cafe\u0301.wav-2"}},
        {"names differing in case clash",
         {audio("A", "/a/CAF\u00c9.wav"), audio("B", "/b/cafe\u0301.WAV")},
         {std::nullopt, "cafe\u0301.WAV-2"}},
        {"NFC and NFD ids are one source",
         {audio("caf\u00e9", "/a/Kick.wav"), audio("cafe\u0301", "/b/Kick.wav")},
         {std::nullopt, std::nullopt}},
        {"ids differing in case are two sources",
         {audio("caf\u00e9", "/a/Kick.wav"), audio("CAF\u00c9", "/b/Kick.wav")},
         {std::nullopt, "Kick.wav-2"}},
        {"a taken name in the other form is skipped",
         {audio("A", "/a/Cafe\u0301.wav"), audio("B", "/b/Cafe\u0301.wav"), taken},
         {std::nullopt, "Cafe\u0301.wav-3", "caf\u00e9.wav-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.poolFiles = c.files;
        disambiguateDuplicatePoolNames(session);
        EXPECT_EQ(names(session), c.expected);
    }
}

TEST(QVXPoolRenames, RenameMapMatchesIdsCanonically) {
    struct Case {
        const char* name;
        std::string sourcePoolID;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"same form", "caf\u00e9", "New.wav"},
        {"other form", "cafe\u0301", "New.wav"},
        {"other case", "CAF\u00c9", "Old.wav"},
    };
    const std::map<TextKey, std::string> renames = {{TextKey("caf\u00e9"), "New"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip;
        clip.sourcePoolID = c.sourcePoolID;
        clip.sourceFile = "Old.wav";
        applyPoolRenames(clip, renames);
        EXPECT_EQ(clip.sourceFile, c.expected);
    }
}

TEST(QVXPoolPathStandardization, Table) {
    const char* home = std::getenv("HOME");
    struct Case {
        std::string path;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"/a/./b//c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},
        {"a/../../b", "../b"},
        {"/", "/"},
    };
    if (home != nullptr && *home != '\0')
        cases.push_back({"~/x", std::string(home) + "/x"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(standardizedPoolPath(c.path), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
