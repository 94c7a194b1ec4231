#include "core/model/QVXPoolFile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXPoolFile fileAt(std::string path, std::optional<std::string> name = std::nullopt,
                   std::optional<std::string> id = std::nullopt) {
    QVXPoolFile file;
    file.path = std::move(path);
    file.name = std::move(name);
    file.id = std::move(id);
    return file;
}

TEST(QVXPoolFile, DisplayName) {
    struct Case {
        const char* name;
        QVXPoolFile file;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"present but empty name", fileAt("/media/Take 1.wav", ""), ""},
        {"name wins", fileAt("/media/Take 1.wav", "Lead"), "Lead"},
        {"last component", fileAt("/media/Take 1.wav"), "Take 1.wav"},
        {"trailing slash ignored", fileAt("/media/Takes/"), "Takes"},
        {"no slash", fileAt("Take.wav"), "Take.wav"},
        {"root only", fileAt("/"), "/"},
        {"empty path", fileAt(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.file.displayName(), c.expected);
    }
}

TEST(QVXPoolFile, MediaKindTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        QVXMediaKind declared;
        bool samples;
        bool cached;
        bool frames;
        const char* path;
        QVXMediaKind expected;
    };
    const std::vector<Case> cases = {
        {"declared video beats samples", QVXMediaKind::video, true, false, false, "a.wav",
         QVXMediaKind::video},
        {"declared audio beats frames", QVXMediaKind::audio, false, false, true, "a.mov",
         QVXMediaKind::audio},
        {"sample length", QVXMediaKind::unknown, true, false, true, "a.mov", QVXMediaKind::audio},
        {"cached audio facts", QVXMediaKind::unknown, false, true, true, "a.mov",
         QVXMediaKind::audio},
        {"frame length", QVXMediaKind::unknown, false, false, true, "a.wav", QVXMediaKind::video},
        {"backslashes and upper case", QVXMediaKind::unknown, false, false, false,
         "C:\\media\\clip.WAV", QVXMediaKind::audio},
        {"video extension", QVXMediaKind::unknown, false, false, false, "/v/reel.Mov",
         QVXMediaKind::video},
        {"unknown extension", QVXMediaKind::unknown, false, false, false, "/v/notes.txt",
         QVXMediaKind::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXPoolFile file = fileAt(c.path);
        file.declaredKind = c.declared;
        if (c.samples)
            file.durationSamples = 480;
        if (c.cached)
            file.cachedAudioInfo = AudioFileInfo{};
        if (c.frames)
            file.durationFrames = 25;
        EXPECT_EQ(file.mediaKind(), c.expected);
        EXPECT_EQ(file.isVideo(), c.expected == QVXMediaKind::video);
    }
}

TEST(QVXPoolFile, ChangingThePathForgetsCachedFacts) {
    QVXPoolFile file = fileAt("/media/a.wav");
    file.cachedAudioInfo = AudioFileInfo{};
    file.setPath("/media/a.wav");
    EXPECT_TRUE(file.cachedAudioInfo.has_value());
    file.setPath("/media/A.wav");  // letter case alone is a different path
    EXPECT_FALSE(file.cachedAudioInfo.has_value());
    EXPECT_EQ(file.path, "/media/A.wav");
}

TEST(QVXPoolFile, InitialiserLeavesTheUntakenFieldsAtTheirDefaults) {
    const QVXPoolFile file("p1", "/a.wav", std::nullopt, "A", {}, 1.5, std::nullopt, 480,
                           std::nullopt, 2, 48000, 24, QVXMediaKind::audio,
                           QVXMediaAvailability::online, true, std::nullopt);
    EXPECT_EQ(file.channelsHint, 2);
    EXPECT_EQ(file.sampleRateHint, 48000);
    EXPECT_EQ(file.declaredAvailability, QVXMediaAvailability::online);
    EXPECT_TRUE(file.isOurOwnFile);
    EXPECT_FALSE(file.retainedName || file.channelMeaning || file.speakerMaskHint ||
                 file.channelNamesHint || file.channelsHintIsEstimated);
    EXPECT_EQ(fieldCountOf<QVXPoolFile>, 21u);
}

TEST(QVXPoolFile, Groupings) {
    const std::vector<QVXPoolFile> files = {
        fileAt("/a/Take.wav", std::nullopt, "1"), fileAt("/b/Take.wav", std::nullopt, "2"),
        fileAt("/c/Other.wav", "Take.wav"), fileAt("/d/x.wav", "Caf\xC3\xA9", "1"),
        fileAt("/e/y.wav", "Cafe\xCC\x81")};

    const auto byName = QVXPoolFile::indexByName(files);
    ASSERT_EQ(byName.size(), 2u);
    const auto& takes = byName.at(TextKey("Take.wav"));
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_EQ(takes[0].path, "/a/Take.wav");
    EXPECT_EQ(takes[2].path, "/c/Other.wav");
    EXPECT_EQ(byName.at(TextKey("Caf\xC3\xA9")).size(), 2u);

    const auto byID = QVXPoolFile::indexByID(files);
    ASSERT_EQ(byID.size(), 3u);
    EXPECT_EQ(byID.at(std::nullopt).size(), 2u);
    ASSERT_EQ(byID.at(TextKey("1")).size(), 2u);
    EXPECT_EQ(byID.at(TextKey("1"))[1].path, "/d/x.wav");
}

TEST(QVXPoolFile, ChannelMeaningRawValues) {
    EXPECT_EQ(fromRaw<QVXAudioChannelMeaning>("speakerLayout"),
              QVXAudioChannelMeaning::speakerLayout);
    EXPECT_EQ(fromRaw<QVXAudioChannelMeaning>("SpeakerLayout"), std::nullopt);
    EXPECT_EQ(toRaw(QVXAudioChannelMeaning::independentInputs), "independentInputs");
}

}  // namespace
}  // namespace mavrelund
