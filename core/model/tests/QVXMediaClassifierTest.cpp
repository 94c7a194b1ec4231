#include "core/model/QVXMediaClassifier.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXMediaClassifier, ExtensionAndKindByName) {
    struct Case {
        const char* name;
        std::string path;
        std::string extension;
        bool isMedia;
        QVXMediaKind kind;
    };
    const std::vector<Case> cases = {
        {"windows path, upper case", "C:\\Media\\Clip.WAV", "wav", true, QVXMediaKind::audio},
        {"container", "clip.MXF", "mxf", true, QVXMediaKind::unknown},
        {"video", "/v/Scene 1.mov", "mov", true, QVXMediaKind::video},
        {"last dot decides", "a/b/archive.tar.gz", "gz", false, QVXMediaKind::unknown},
        {"no dot", "/Audio/Kick", "", false, QVXMediaKind::unknown},
        {"empty path", "", "", false, QVXMediaKind::unknown},
        {"dot in a folder name only", "/Audio.wav/Kick", "", false, QVXMediaKind::unknown},
        {"trailing separators dropped", "/Audio/Kick.aif//", "aif", true, QVXMediaKind::audio},
        {"mixed separators", "a\\b/c\\d.FLAC", "flac", true, QVXMediaKind::audio},
        {"name that begins with its only dot", "/x/.wav", "", false, QVXMediaKind::unknown},
        {"name that ends with a dot", "/x/Mix.", "", false, QVXMediaKind::unknown},
        {"separators only", "//\\", "", false, QVXMediaKind::unknown},
        {"text file", "notes.txt", "txt", false, QVXMediaKind::unknown},
        {"full Unicode lower-casing (Kelvin sign)", "/v/Scene.M\xE2\x84\xAAV", "mkv", true,
         QVXMediaKind::video},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXMediaClassifier::fileExtension(c.path), c.extension);
        EXPECT_EQ(QVXMediaClassifier::isMediaPath(c.path), c.isMedia);
        EXPECT_EQ(QVXMediaClassifier::kind(c.path, QVXMediaKind::unknown, QVXMediaKind::unknown),
                  c.kind);
    }
}

TEST(QVXMediaClassifier, DeclaredThenFallbackThenExtension) {
    using K = QVXMediaKind;
    struct Case {
        const char* name;
        const char* path;
        K declared;
        K fallback;
        K expected;
    };
    const std::vector<Case> cases = {
        {"declared wins over the extension", "a.wav", K::video, K::audio, K::video},
        {"fallback when nothing is declared", "a.wav", K::unknown, K::video, K::video},
        {"extension when both are unknown", "a.m4v", K::unknown, K::unknown, K::video},
        {"nothing known", "a.txt", K::unknown, K::unknown, K::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVXMediaClassifier::kind(c.path, c.declared, c.fallback), c.expected);
    }
}

TEST(QVXMediaClassifier, ExtensionSets) {
    EXPECT_EQ(QVXMediaClassifier::audioExtensions().size(), 15u);
    EXPECT_EQ(QVXMediaClassifier::videoExtensions().size(), 5u);
    EXPECT_EQ(QVXMediaClassifier::containerExtensions().size(), 1u);
    EXPECT_EQ(QVXMediaClassifier::mediaExtensions().size(), 21u);
    EXPECT_TRUE(QVXMediaClassifier::containerExtensions().contains("mxf"));
}

}  // namespace
}  // namespace mavrelund
