#include "platform/text/Text.hpp"
#include "platform/text/TextCase.hpp"
#include "platform/text/TextWhitespace.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace mavrelund {
namespace {

struct ConversionCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Text, NfcComposesReordersAndKeepsAscii) {
    const ConversionCase cases[] = {
        {"empty", "", ""},
        {"ASCII unchanged", "Dialog/Take 01.wav", "Dialog/Take 01.wav"},
        {"embedded NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"e + combining acute", "Cafe\xCC\x81", "Caf\xC3\xA9"},
        {"already precomposed", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"A + ring above", "A\xCC\x8A", "\xC3\x85"},
        {"angstrom sign singleton", "\xE2\x84\xAB", "\xC3\x85"},
        {"Hangul jamo L V T", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x81"},
        {"marks reordered by class, no composition", "q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87"},
        {"dot below then circumflex composes", "a\xCC\xA3\xCC\x82", "\xE1\xBA\xAD"},
        {"composition exclusion stays decomposed", "\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        {"emoji untouched", "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::nfc(c.input), c.expected);
    }
}

TEST(Text, NfdDecomposes) {
    const ConversionCase cases[] = {
        {"empty", "", ""},
        {"ASCII unchanged", "abc", "abc"},
        {"precomposed e acute", "\xC3\xA9", "e\xCC\x81"},
        {"Hangul syllable", "\xEA\xB0\x81", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"},
        {"a with dot below and circumflex", "\xE1\xBA\xAD", "a\xCC\xA3\xCC\x82"},
        {"angstrom sign", "\xE2\x84\xAB", "A\xCC\x8A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::nfd(c.input), c.expected);
        EXPECT_EQ(Text::nfc(Text::nfd(c.input)), Text::nfc(c.input));
    }
}

TEST(Text, CanonicalEquality) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"identical ASCII", "Bus 1", "Bus 1", true},
        {"different ASCII", "Bus 1", "Bus 2", false},
        {"case differs", "bus", "Bus", false},
        {"precomposed vs decomposed", "Caf\xC3\xA9", "Cafe\xCC\x81", true},
        {"Hangul syllable vs jamo", "\xEA\xB0\x81", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", true},
        {"mark order irrelevant across classes", "q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87", true},
        {"accent is not nothing", "Cafe", "Caf\xC3\xA9", false},
        {"compatibility forms differ", "\xEF\xAC\x81", "fi", false},
        {"ASCII vs non-ASCII", "e", "\xC3\xA9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::canonicallyEqual(c.a, c.b), c.equal);
        EXPECT_EQ(Text::canonicallyEqual(c.b, c.a), c.equal);
    }
}

TEST(Text, IsValidUtf8) {
    struct Case {
        const char* name;
        std::string input;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with NUL", std::string("a\0b", 3), true},
        {"two-byte", "\xC3\xA9", true},
        {"three-byte", "\xE2\x82\xAC", true},
        {"four-byte", "\xF0\x9F\x8E\xB5", true},
        {"highest scalar", "\xF4\x8F\xBF\xBF", true},
        {"U+FFFF noncharacter is well-formed", "\xEF\xBF\xBF", true},
        {"lone continuation", "\x80", false},
        {"overlong two-byte C0", "\xC0\xAF", false},
        {"overlong two-byte C1", "\xC1\xBF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"FF byte", "\xFF", false},
        {"truncated two-byte at end", "abc\xC3", false},
        {"truncated four-byte at end", "\xF0\x9F\x8E", false},
        {"lead followed by ASCII",
         "\xC3"
         "A",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::isValidUTF8(c.input), c.valid);
    }
}

TEST(Text, RepairedUTF8ReplacesMaximalSubparts) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"well-formed text unchanged", "caf\xC3\xA9 \xF0\x9F\x8E\xB5",
         "caf\xC3\xA9 \xF0\x9F\x8E\xB5"},
        {"one byte",
         "a\xFF"
         "b",
         "a" + fffd + "b"},
        {"truncated sequence is one subpart",
         "\xF0\x9F\x8E"
         "x",
         fffd + "x"},
        {"surrogate bytes each", "\xED\xA0\x80", fffd + fffd + fffd},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::repairedUTF8(c.input), c.expected);
    }
}

TEST(Text, IllFormedInputBecomesReplacementCharacters) {
    // Each maximal ill-formed subsequence becomes one U+FFFD before normalisation.
    const std::string fffd = "\xEF\xBF\xBD";
    const ConversionCase cases[] = {
        {"FF byte",
         "a\xFF"
         "b",
         "a" + fffd + "b"},
        {"truncated sequence is one subpart", "\xE2\x82", fffd},
        {"truncated at end", "x\xF0\x9F\x8E", "x" + fffd},
        {"overlong E0 80 80 is three subparts", "\xE0\x80\x80", fffd + fffd + fffd},
        {"surrogate is three subparts", "\xED\xA0\x80", fffd + fffd + fffd},
        {"above U+10FFFF is four subparts", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"C0 AF is two subparts", "\xC0\xAF", fffd + fffd},
        {"repair before composing: mark stays apart", "e\x80\xCC\x81", "e" + fffd + "\xCC\x81"},
        {"valid neighbours still compose",
         "\xFF"
         "e\xCC\x81",
         fffd + "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string composed = Text::nfc(c.input);
        EXPECT_EQ(composed, c.expected);
        EXPECT_TRUE(Text::isValidUTF8(composed));
        EXPECT_TRUE(Text::isValidUTF8(Text::nfd(c.input)));
        EXPECT_GE(Text::graphemeCount(c.input), 1u);
        EXPECT_EQ(Text::localizedStandardCompare(c.input, c.expected), 0);
    }
}

TEST(Text, GraphemeCountCountsUserPerceivedCharacters) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t count;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"ASCII", "Vox 12", 6},
        {"CR LF is one", "a\r\nb", 3},
        {"LF CR is two", "\n\r", 2},
        {"precomposed letter", "Caf\xC3\xA9", 4},
        {"letter + combining mark", "Cafe\xCC\x81", 4},
        {"letter + two marks", "a\xCC\xA3\xCC\x82", 1},
        {"Hangul jamo L V T", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 1},
        {"two flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
        {"odd regional indicator", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB", 2},
        {"family ZWJ sequence",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
         "\xF0\x9F\x91\xA6",
         1},
        {"emoji + skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},
        {"keycap", "1\xEF\xB8\x8F\xE2\x83\xA3", 1},
        {"emoji among ASCII",
         "a\xF0\x9F\x8E\xB5"
         "b",
         3},
        {"ill-formed bytes each a character", "\xFF\xFF", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::graphemeCount(c.input), c.count);
    }
}

TEST(Text, LocalizedStandardCompareOrdersLikeAFileBrowser) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        int expected;
    };
    const Case cases[] = {
        {"digits by value", "file2", "file10", -1},
        {"digits by value with suffix", "Band 9 Gain", "Band 10 Gain", -1},
        {"longer numbers", "take 100", "take 99", 1},
        {"plain letters", "abc", "abd", -1},
        {"prefix first", "Dialog", "Dialog 1", -1},
        {"empty first", "", "a", -1},
        {"case ignored", "Band", "band", 0},
        {"case ignored before digits", "Track 1", "track 2", -1},
        {"leading zeros ignored", "file02", "file2", 0},
        {"canonically equivalent equal", "Caf\xC3\xA9", "Cafe\xCC\x81", 0},
        {"marks of different classes in either order", "q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87", 0},
        {"accent counts", "Cafe", "Caf\xC3\xA9", -1},
        {"accented letter sorts with its base letter", "\xC3\xA9t\xC3\xA9", "zoo", -1},
        {"identical", "Room Tone", "Room Tone", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::localizedStandardCompare(c.a, c.b), c.expected);
        EXPECT_EQ(Text::localizedStandardCompare(c.b, c.a), -c.expected);
    }
}

TEST(Text, LowercasedUsesTheFullRootMapping) {
    const ConversionCase cases[] = {
        {"ascii", "Kick.WAV", "kick.wav"},
        {"latin", "\xC3\x84RGER.Wav", "\xC3\xA4rger.wav"},
        // The Kelvin sign lowers to a plain k, so "MKV" spelt with it is an ordinary extension.
        {"kelvin sign", "M\xE2\x84\xAAV", "mkv"},
        // Root locale: capital I with dot keeps its dot as a combining mark.
        {"dotted capital I", "\xC4\xB0", "i\xCC\x87"},
        {"ill-formed", "A\xFF", "a\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::lowercased(c.input), c.expected);
    }
}

TEST(Text, FoldedIgnoresCaseAndAccents) {
    const ConversionCase cases[] = {
        {"ascii", "Audio Files", "audio files"},
        {"precomposed accent", "\xC3\x81udio", "audio"},
        {"decomposed accent", "A\xCC\x81udio", "audio"},
        {"sharp s folds fully",
         "Stra\xC3\x9F"
         "e",
         "strasse"},
        {"dotted capital I loses its dot", "\xC4\xB0", "i"},
        {"kelvin sign", "\xE2\x84\xAA", "k"},
        // A spacing mark is a letter of its script, not an accent.
        {"spacing mark kept", "\xE0\xA4\x95\xE0\xA4\xBE", "\xE0\xA4\x95\xE0\xA4\xBE"},
        {"ill-formed", "A\xFF", "a\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::folded(c.input), c.expected);
    }
}

TEST(Text, UppercasedUsesTheFullRootMapping) {
    const ConversionCase cases[] = {
        {"ascii", "Kick.wav", "KICK.WAV"},
        // Full mapping: one letter can become two.
        {"sharp s",
         "stra\xC3\x9F"
         "e",
         "STRASSE"},
        // Root locale: a plain i never gains a dot.
        {"plain i", "i", "I"},
        {"ill-formed", "a\xFF", "A\xEF\xBF\xBD"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::uppercased(c.input), c.expected);
    }
}

TEST(Text, BlankMeansOnlyWhiteSpaceAndLineBreaks) {
    const struct {
        const char* name;
        std::string text;
        bool blank;
    } cases[] = {
        {"empty", "", true},
        {"ASCII white space and line breaks", " \t\r\n\v\f", true},
        {"next line, no-break and ideographic spaces", "\xC2\x85\xC2\xA0\xE3\x80\x80", true},
        {"line and paragraph separators", "\xE2\x80\xA8\xE2\x80\xA9", true},
        {"en quad to hair space", "\xE2\x80\x80\xE2\x80\x8A", true},
        {"zero width space is not white space", "\xE2\x80\x8B", false},
        {"a letter among spaces", "  a  ", false},
        {"ill-formed bytes count as content", " \xFF ", false},
        {"truncated sequence counts as content", "\xE3\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::isBlank(c.text), c.blank);
    }
}

TEST(Text, SafeFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 500; ++i) {
                if (Text::localizedStandardCompare("file2", "file10") != -1)
                    ++failures[t];
                if (Text::graphemeCount("Cafe\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD") != 6) {
                    ++failures[t];
                }
                if (Text::nfc("e\xCC\x81") != "\xC3\xA9")
                    ++failures[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < failures.size(); ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace mavrelund
