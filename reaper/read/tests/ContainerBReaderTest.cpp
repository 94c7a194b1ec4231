#include "reaper/read/ContainerBReader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/files/PlatformFileIO.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "reaper/read/RPPInputValidation.hpp"

namespace mavrelund {
namespace {

using ContainerBReader::ReadError;

const std::string minimalProject =
    "<REAPER_PROJECT 0.1 \"7.18/win64\" 1721519072\n"
    "  SAMPLERATE 44100 0 0\n"
    "  TEMPO 96 3 4\n"
    "  <TRACK {0F3C2A9E-1B4D-4E5F-8A6B-7C8D9E0F1A2B}\n"
    "    NAME \"Lead Vox\"\n"
    "    <ITEM\n"
    "      POSITION 2\n"
    "    >\n"
    "  >\n"
    ">\n";

std::optional<ReadError::Case> readErrorOf(const std::string& text) {
    try {
        ContainerBReader::parse(text);
    } catch (const ReadError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

TEST(ContainerBReaderTest, ReadsAProjectFromItsHeaderOn) {
    const RPPProject project =
        ContainerBReader::parse("\n   \nstray text\n" + minimalProject + "NAME outside\n");
    EXPECT_EQ(project.reaperVersion, "\"7.18/win64\"");
    EXPECT_EQ(project.sampleRate, 44100);
    EXPECT_EQ(project.tempo, 96.0);
    ASSERT_EQ(project.tracks.size(), 1u);
    EXPECT_EQ(project.tracks[0].name, "Lead Vox");
    EXPECT_EQ(project.tracks[0].items.size(), 1u);
    EXPECT_EQ(project.tracks[0].sourceIdentity, "rpp:guid:0f3c2a9e-1b4d-4e5f-8a6b-7c8d9e0f1a2b");
    EXPECT_EQ(project.masterFX.sourceIdentity, "rpp:master-owner");
}

TEST(ContainerBReaderTest, HeaderVersionIsTheThirdTokenAsWritten) {
    struct Case {
        const char* name;
        std::string header;
        std::string version;
    };
    const Case cases[] = {
        {"quoted", "<REAPER_PROJECT 0.1 \"6.25-beta/macOS-arm64\" 1", "\"6.25-beta/macOS-arm64\""},
        {"bare", "<REAPER_PROJECT 0.1 4.32", "4.32"},
        {"too short", "<REAPER_PROJECT 0.1", ""},
        {"indented", "   <REAPER_PROJECT 0.1 'x y' 2", "'x y'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerBReader::parse(c.header + "\n>").reaperVersion, c.version);
    }
}

TEST(ContainerBReaderTest, LineEndingsDoNotChangeTheProject) {
    std::string crlf;
    std::string cr;
    for (const char c : minimalProject) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const RPPProject expected = ContainerBReader::parse(minimalProject);
    EXPECT_EQ(ContainerBReader::parse(crlf), expected);
    EXPECT_EQ(ContainerBReader::parse(cr), expected);
}

// Without a header the text is no project; reading it as an empty one would report success.
TEST(ContainerBReaderTest, RefusesTextWithoutAProjectHeader) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"other text", "hello\nworld\n"},
        {"lower case", "<reaper_project 0.1 \"7.0\"\n>"},
        {"a track without a project", "<TRACK\nNAME x\n>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readErrorOf(c.text), ReadError::Case::missingProjectHeader);
        EXPECT_THROW(ContainerBReader::parseLines(c.text), ReadError);
    }
    try {
        ContainerBReader::parse("nothing");
    } catch (const ReadError& error) {
        EXPECT_STREQ(error.what(), "The RPP project has no REAPER_PROJECT header line.");
    }
    EXPECT_EQ(ContainerBReader::parseUnchecked("nothing"), RPPProject());
}

TEST(ContainerBReaderTest, DropsALeadingByteOrderMark) {
    const RPPProject withMark = ContainerBReader::parse("\xEF\xBB\xBF" + minimalProject);
    EXPECT_EQ(withMark, ContainerBReader::parse(minimalProject));
    // Only at the very start: elsewhere it is ordinary text.
    EXPECT_EQ(readErrorOf("\n\xEF\xBB\xBF" + minimalProject),
              ReadError::Case::missingProjectHeader);
}

TEST(ContainerBReaderTest, RefusesTextThatIsNotUTF8) {
    const std::string latin1 =
        "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n    NAME \"Caf\xE9\"\n  >\n>";
    EXPECT_EQ(readErrorOf(latin1), ReadError::Case::invalidTextEncoding);
    try {
        ContainerBReader::parse(latin1);
    } catch (const ReadError& error) {
        EXPECT_STREQ(error.what(), "The RPP project is not valid UTF-8 text.");
    }
    const RPPProject utf8 = ContainerBReader::parse(
        "<REAPER_PROJECT 0.1 \"7.0\"\n  <TRACK\n    NAME \"Caf\xC3\xA9\"\n  >\n>");
    EXPECT_EQ(utf8.tracks.at(0).name, "Caf\xC3\xA9");
}

TEST(ContainerBReaderTest, UnclosedBlocksEndAtTheEndOfTheText) {
    const RPPProject project = ContainerBReader::parse(
        "<REAPER_PROJECT 0.1 x\nTEMPO 100\n<TRACK\nNAME a\n>\n<MYSTERY\nTEMPO 60\n<TRACK\n");
    EXPECT_EQ(project.tempo, 100.0);
    EXPECT_EQ(project.tracks.size(), 1u);
}

TEST(ContainerBReaderTest, ValidationRunsOnlyInTheCheckedEntries) {
    const std::string text = "<REAPER_PROJECT 0.1 x\nTEMPO nan\n>";
    EXPECT_THROW(ContainerBReader::parse(text), RPPInputValidation::InvalidNumber);
    EXPECT_TRUE(std::isnan(ContainerBReader::parseLines(text).tempo));
    EXPECT_TRUE(std::isnan(ContainerBReader::parseUnchecked(text).tempo));
}

TEST(ContainerBReaderTest, ChecksCancellationBeforeEvery256thLine) {
    ConversionCancellationToken cancelled;
    cancelled.cancel();
    // Line 0 is checked, so even the shortest text is refused.
    EXPECT_THROW(ContainerBReader::parse("<REAPER_PROJECT\n>", &cancelled),
                 ConversionCancellationError);
    EXPECT_THROW(ContainerBReader::parseLines("<REAPER_PROJECT\n>", &cancelled),
                 ConversionCancellationError);

    ConversionCancellationToken live;
    EXPECT_NO_THROW(ContainerBReader::parse(minimalProject, &live));
}

TEST(ContainerBReaderTest, ReadsFilesAndPassesFileErrorsThrough) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("rpp-reader-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "project.rpp";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF" << minimalProject;
    }
    EXPECT_EQ(ContainerBReader::parseContentsOf(file).tracks.size(), 1u);
    {
        std::ofstream out(file, std::ios::binary);
        out << "<REAPER_PROJECT\nNAME \xFF\n>";
    }
    try {
        ContainerBReader::parseContentsOf(file);
        ADD_FAILURE() << "read a file that is not UTF-8";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.errorCase(), ReadError::Case::invalidTextEncoding);
    }
    EXPECT_THROW(ContainerBReader::parseContentsOf(folder / "missing.rpp"),
                 PlatformFileIO::Failure);
    std::filesystem::remove_all(folder);
}

// Outside input: whatever the bytes, the reader answers with a project or its own error,
// without crashing, hanging or allocating from a number in the file.
TEST(ContainerBReaderTest, SurvivesHostileInput) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string deepNesting = "<REAPER_PROJECT 0.1 x\n<TRACK\n<ITEM\n";
    for (int i = 0; i < 200000; ++i)
        deepNesting += "<SOURCE SECTION\n";
    std::string deepClosed = "<REAPER_PROJECT 0.1 x\n";
    for (int i = 0; i < 100000; ++i)
        deepClosed += "<X\n";
    for (int i = 0; i < 100000; ++i)
        deepClosed += ">\n";
    deepClosed += "TEMPO 60\n>";
    std::string longLine = "<REAPER_PROJECT 0.1 x\nNAME \"" + std::string(4'000'000, 'a');
    std::string manyTokens = "<REAPER_PROJECT 0.1 x\n<TRACK\n<ITEM\nSM";
    for (int i = 0; i < 200000; ++i)
        manyTokens += " 1";
    manyTokens += "\n>\n>\n>";
    std::string deepPlugin =
        "<REAPER_PROJECT 0.1 x\n<TRACK\n<FXCHAIN\n<VST \"VST: a\" a 0 \"\" 1<x>\n";
    std::string deepLongMessage = "<REAPER_PROJECT 0.1 x\n<TRACK\n<ITEM\n<SOURCE MIDI\n<X 0 0\n";
    for (int i = 0; i < 100000; ++i) {
        deepPlugin += "<PARMENV 1\n";
        deepLongMessage += "<X 0 0\n";
    }
    std::string manyEnvelopes = "<REAPER_PROJECT 0.1 x\n<TRACK\n<FXCHAIN\n<JS a\n>\n";
    for (int i = 0; i < 20000; ++i)
        manyEnvelopes += "<PARMENV 5:x 0 1\nPT 0 1\n>\n";
    const Case cases[] = {
        {"deep nesting never closed", deepNesting},
        {"deep nesting inside a plug-in", deepPlugin},
        {"deep nesting inside a long MIDI message", deepLongMessage},
        {"one parameter enveloped many times", manyEnvelopes},
        {"deep nesting closed", deepClosed},
        {"one very long unterminated quote", longLine},
        {"huge numbers",
         "<REAPER_PROJECT 0.1 x\nSAMPLERATE 99999999999999999999999\nMASTER_NCH "
         "9223372036854775807\nRULERLANE 9223372036854775807 0 x 0 1\n"
         "<TRACK\nNCHAN -9223372036854775808\nGROUP_FLAGS 4294967295\n"
         "<ITEM\nYPOS 1e308 1e-4\nPLAYRATE 1e999 1 1\nSM 1e999 1\n>\n>\n>"},
        {"many tokens", manyTokens},
        {"stray closers", "<REAPER_PROJECT 0.1 x\n>\n>\n>\n>"},
        {"only openers", "<REAPER_PROJECT\n<\n<<\n<<<TRACK\n<PROJBAY"},
        {"NUL bytes", std::string("<REAPER_PROJECT 0.1 x\nNAME \0\n<TRACK\0\n>\n>", 38)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        try {
            ContainerBReader::parse(c.text);
        } catch (const Error&) {
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }

    // Random bytes after a header: every outcome is a project or one of our errors.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string alphabet = "<>\"'` \t\n\r{}+-.0123456789eEx";
    for (int round = 0; round < 400; ++round) {
        std::string text = "<REAPER_PROJECT 0.1 x\n";
        for (int i = 0; i < 400; ++i) {
            const int b = byte(random);
            text += b < 200 ? alphabet[static_cast<std::size_t>(b) % alphabet.size()]
                            : static_cast<char>(b);
        }
        try {
            ContainerBReader::parseLines(text);
        } catch (const Error&) {
        }
    }
}

}  // namespace
}  // namespace mavrelund
