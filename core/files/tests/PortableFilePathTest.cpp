#include "core/files/PortableFilePath.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(PortableFilePathTest, NormalizedForm) {
    const TextCase cases[] = {
        // Forms the self-check relies on.
        {"/Volumes/Audio/./Dialog/../FX/take.wav", "/Volumes/Audio/FX/take.wav"},
        {"C:\\Audio\\.\\Dialog\\..\\FX\\take.wav", "C:/Audio/FX/take.wav"},
        {"C:/Audio//FX/take.wav", "C:/Audio/FX/take.wav"},
        {"\\\\server\\share\\Audio\\..\\FX\\take.wav", "//server/share/FX/take.wav"},
        {"C:Audio\\..\\FX\\take.wav", "C:FX/take.wav"},
        {"..\\Audio\\.\\take.wav", "../Audio/take.wav"},
        // Network server and share are ordinary components.
        {"\\\\server\\..\\x", "//x"},
        // Leading ".." of a relative path stays; above a rooted root it goes.
        {"a/../..", ".."},
        {"../../a/../b", "../../b"},
        {"/..", "/"},
        {"C:/..", "C:/"},
        {"C:..", "C:.."},
        {"//server/../../x", "//x"},
        // Roots alone.
        {"/", "/"},
        {"///", "//"},
        {"////a", "//a"},
        {"\\/a", "//a"},
        {"C:", "C:"},
        {"C:\\", "C:/"},
        {"c:/", "c:/"},
        {".", "."},
        {"a/..", "."},
        {"", ""},
        {"a", "a"},
        {"ab", "ab"},
        // Trailing and doubled separators disappear.
        {"a/b/", "a/b"},
        {"a\\\\b\\", "a/b"},
        // Any character before ":" makes a drive here, even a multi-byte one.
        {"1:\\x", "1:/x"},
        {"\xC3\xA4:\\x", "\xC3\xA4:/x"},           // precomposed a-umlaut
        {"a\xCC\x88:\\x\\..\\y", "a\xCC\x88:/y"},  // a + combining diaeresis: one character
        {"\xFF:/a/../b", "\xFF:/b"},               // an ill-formed byte is kept
        // Everything else is kept exactly.
        {"Audio Files/Take 1.WAV", "Audio Files/Take 1.WAV"},
        {"/Volumes/AUDIO/./x", "/Volumes/AUDIO/x"},
        {"/\xE9t\xC3\xA9/..../...", "/\xE9t\xC3\xA9/..../..."},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::normalized(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, FileName) {
    const TextCase cases[] = {
        {"C:\\Audio\\take.wav", "take.wav"},
        {"a/b/", "b"},
        {"/", "/"},
        {"take.wav", "take.wav"},
        {"", ""},
        {"\\\\", "\\\\"},
        {"a\\b/c", "c"},
        {"/x/\xC3\xA9.wav", "\xC3\xA9.wav"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::fileName(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, LastComponentAnySeparator) {
    const TextCase cases[] = {
        {"D:\\Video\\a.mov", "a.mov"},
        {"/Sessions/S/", "S"},
        {"name", "name"},
        {"", ""},
        {"\\\\", "\\\\"},
        {"/", "/"},
        {"/\\/", "/\\/"},
        {"a//b", "b"},
        {"a\\b/c\\", "c"},
        {"C:", "C:"},
        // A separator byte separates even where a combining mark (U+0301, octal \314\201)
        // makes it part of one character; fileName keeps such a pair whole.
        {"a/\314\201b", "\314\201b"},
        {"a\\\314\201b", "\314\201b"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::lastComponentAnySeparator(c.input), c.expected);
    }
    EXPECT_EQ(PortableFilePath::fileName("a/\314\201b"), "a/\314\201b");
}

TEST(PortableFilePathTest, LastSlashComponent) {
    const TextCase cases[] = {
        {"/Volumes/Video/a.mov", "a.mov"},
        {"Video/a.mov/", "a.mov"},
        {"a//b//", "b"},
        {"name", "name"},
        {"", ""},
        // Text of slashes only gives one slash.
        {"/", "/"},
        {"///", "/"},
        // A backslash is an ordinary character.
        {"D:\\Video\\a.mov", "D:\\Video\\a.mov"},
        {"a/b\\", "b\\"},
        {"\\\\", "\\\\"},
        {"/x/\xC3\xA9.mov", "\xC3\xA9.mov"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::lastSlashComponent(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, BaseName) {
    const TextCase cases[] = {
        {"\\\\server\\share\\take.wav", "take"},
        {"take.wav", "take"},
        {"take.tar.gz", "take.tar"},
        {"take", "take"},
        {".hidden", ".hidden"},
        {"take.", "take."},
        {"a/b.c/", "b"},
        {"C:\\Audio.dir\\take", "take"},
        {"/", "/"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::baseName(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, ParentPath) {
    const TextCase cases[] = {
        {"/take.wav", "/"},
        {"C:/take.wav", "C:/"},
        {"C:\\take.wav", "C:\\"},
        {"take.wav", ""},
        {"Audio\\take.wav", "Audio"},
        {"a/", "a"},
        {"\\take.wav", "\\"},
        {"C:\\Audio\\take.wav", "C:\\Audio"},
        {"//", "/"},
        {"ab/c", "ab"},
        {"abc/d", "abc"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::parentPath(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, DirectoryPrefix) {
    const TextCase cases[] = {
        {"C:\\Audio\\take.wav", "C:\\Audio\\"},
        {"take.wav", ""},
        {"/take.wav", "/"},
        {"a/b\\c", "a/b\\"},
        {"a/", "a/"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::directoryPrefix(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, RootedAndWindowsAbsolute) {
    struct Case {
        std::string input;
        bool rooted;
        bool windowsAbsolute;
    };
    const Case cases[] = {
        {"//server", true, false}, {"\\\\server", true, true},    {"/x", true, false},
        {"c:/x", true, true},      {"C:\\x", true, true},         {"C:x", false, false},
        {"C:", false, false},      {"\\server", false, false},    {"x/y", false, false},
        {"1:/x", false, false},    {"\xC3\xA4:/x", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::isRooted(c.input), c.rooted);
        EXPECT_EQ(PortableFilePath::isWindowsAbsolute(c.input), c.windowsAbsolute);
    }
}

TEST(PortableFilePathTest, DriveComponents) {
    using Components = PortableFilePath::DriveComponents;
    struct Case {
        std::string input;
        std::optional<Components> expected;
    };
    const Case cases[] = {
        {"C:\\\\Audio\\\\take.wav", Components{"C:\\", {"Audio", "take.wav"}}},
        {"d:/Audio\\Dialog/take.wav", Components{"d:/", {"Audio", "Dialog", "take.wav"}}},
        {"C:\\", Components{"C:\\", {}}},
        {"C:", std::nullopt},
        {"C:Audio", std::nullopt},
        {"/Volumes/Audio", std::nullopt},
        {"\\\\server\\share", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PortableFilePath::driveComponents(c.input), c.expected);
    }
}

TEST(PortableFilePathTest, JoinedOnDriveRoot) {
    struct Case {
        std::string volume;
        std::vector<std::string> components;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"C:\\", {"Audio", "take.wav"}, "C:\\Audio\\take.wav"},
        {"D:/", {"Audio", "take.wav"}, "D:/Audio/take.wav"},
        {"C:\\", {}, "C:\\"},
        {"C:\\\\", {"take.wav"}, "C:\\take.wav"},
        {"C:\\Audio", {"take.wav"}, std::nullopt},
        {"C:", {"take.wav"}, std::nullopt},
        {"/Volumes/Audio", {"take.wav"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(PortableFilePath::joinedOnDriveRoot(c.volume, c.components), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
