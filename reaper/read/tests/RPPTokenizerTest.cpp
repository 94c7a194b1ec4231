#include "reaper/read/RPPTokenizer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {
namespace {

using Strings = std::vector<std::string>;

Strings asStrings(const std::vector<std::string_view>& views) {
    return Strings(views.begin(), views.end());
}

TEST(RPPTokenizerTest, SplitsAtEveryNewlineCharacter) {
    struct Case {
        const char* name;
        std::string text;
        Strings lines;
    };
    const Case cases[] = {
        {"line feeds", "a\nb\n", {"a", "b", ""}},
        {"carriage return and line feed leave an empty line", "a\r\nb", {"a", "", "b"}},
        {"vertical tab and form feed", "a\vb\fc", {"a", "b", "c"}},
        {"next line U+0085",
         "a\xC2\x85"
         "b",
         {"a", "b"}},
        {"line and paragraph separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         {"a", "b", "c"}},
        {"other characters with the same lead bytes stay",
         "\xC2\xA0x\xE2\x80\x94y",
         {"\xC2\xA0x\xE2\x80\x94y"}},
        {"a lead byte at the very end", "a\xE2\x80", {"a\xE2\x80"}},
        {"empty text", "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asStrings(ContainerBReader::splitLines(c.text)), c.lines);
    }
}

TEST(RPPTokenizerTest, TrimsSpacesTabsAndUnicodeSpaceSeparators) {
    struct Case {
        const char* name;
        std::string line;
        std::string trimmed;
    };
    const Case cases[] = {
        {"spaces and tabs", " \t NAME x \t", "NAME x"},
        {"no-break space and ideographic space", "\xC2\xA0NAME\xE3\x80\x80", "NAME"},
        {"em space and narrow no-break space", "\xE2\x80\x83<TRACK\xE2\x80\xAF", "<TRACK"},
        {"inner spaces stay", "a \xC2\xA0 b", "a \xC2\xA0 b"},
        {"only blanks", " \t\xE2\x80\x80", ""},
        {"a non-space with a space lead byte stays", "x\xE2\x80\x94", "x\xE2\x80\x94"},
        {"a lone lead byte at the end stays", "x\xC2", "x\xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(ContainerBReader::trimLine(c.line)), c.trimmed);
    }
}

TEST(RPPTokenizerTest, KeepsQuotesInsideTokens) {
    struct Case {
        const char* name;
        std::string line;
        Strings tokens;
    };
    const Case cases[] = {
        {"double, single and back quotes hold blanks",
         "NAME \"My Track\" 'a b' `c d` e",
         {"NAME", "\"My Track\"", "'a b'", "`c d`", "e"}},
        {"a quote opened in the middle of a word", "a\"b c\"d", {"a\"b c\"d"}},
        {"one kind of quote holds the others", "'say \"hi\" `x`' y", {"'say \"hi\" `x`'", "y"}},
        {"unterminated quote runs to the end",
         "NAME \"open ended  text",
         {"NAME", "\"open ended  text"}},
        {"tabs separate, runs of blanks give no empty tokens", "PT\t1  \t 2", {"PT", "1", "2"}},
        {"a line of blanks", " \t ", {}},
        {"non-ASCII bytes are ordinary characters",
         "NAME \xC3\xA9t\xC3\xA9",
         {"NAME", "\xC3\xA9t\xC3\xA9"}},
        {"a lone quote", "\"", {"\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asStrings(ContainerBReader::tokenize(c.line)), c.tokens);
    }
}

// The rule, one byte at a time, as a reference for the tokenizer's quicker roads.
Strings referenceTokens(std::string_view line) {
    Strings tokens;
    std::string token;
    bool inToken = false;
    char openQuote = 0;
    for (const char c : line) {
        if (openQuote == 0 && (c == ' ' || c == '\t')) {
            if (inToken)
                tokens.push_back(token);
            token.clear();
            inToken = false;
            continue;
        }
        inToken = true;
        token += c;
        if (openQuote != 0) {
            if (c == openQuote)
                openQuote = 0;
        } else if (c == '"' || c == '\'' || c == '`') {
            openQuote = c;
        }
    }
    if (inToken)
        tokens.push_back(token);
    return tokens;
}

TEST(RPPTokenizerTest, AgreesWithTheByteWiseRuleOnRandomLines) {
    std::mt19937 random(99);
    const std::string alphabet = "  \t\t\"'`ab01.-{}<>";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 90);
    std::vector<std::string_view> tokens;
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int n = length(random);
        // Half the lines hold no quote, the form most project lines have.
        const bool plain = round % 2 == 0;
        for (int i = 0; i < n; ++i) {
            char c = alphabet[pick(random)];
            if (plain && (c == '"' || c == '\'' || c == '`'))
                c = 'x';
            line += c;
        }
        SCOPED_TRACE(line);
        ContainerBReader::tokenize(line, tokens);
        ASSERT_EQ(asStrings(tokens), referenceTokens(line));
    }
}

// Newline characters and space separators as byte sequences, longest first, for the byte-wise
// references below.
const std::string_view newlineSequences[] = {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\x85", "\n",
                                             "\v",           "\f",           "\r"};
const std::string_view spaceSequences[] = {"\xE1\x9A\x80",
                                           "\xE2\x80\x80",
                                           "\xE2\x80\x81",
                                           "\xE2\x80\x82",
                                           "\xE2\x80\x83",
                                           "\xE2\x80\x84",
                                           "\xE2\x80\x85",
                                           "\xE2\x80\x86",
                                           "\xE2\x80\x87",
                                           "\xE2\x80\x88",
                                           "\xE2\x80\x89",
                                           "\xE2\x80\x8A",
                                           "\xE2\x80\xAF",
                                           "\xE2\x81\x9F",
                                           "\xE3\x80\x80",
                                           "\xC2\xA0",
                                           " ",
                                           "\t"};

std::size_t sequenceAt(std::string_view text, std::size_t at,
                       std::span<const std::string_view> sequences) {
    for (const auto sequence : sequences) {
        if (text.substr(at).starts_with(sequence))
            return sequence.size();
    }
    return 0;
}

Strings referenceLines(std::string_view text) {
    Strings lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t n = sequenceAt(text, at, newlineSequences); n != 0) {
            lines.push_back(line);
            line.clear();
            at += n;
        } else {
            line += text[at++];
        }
    }
    lines.push_back(line);
    return lines;
}

std::string referenceTrim(std::string_view line) {
    bool changed = true;
    while (changed) {
        changed = false;
        if (const std::size_t n = sequenceAt(line, 0, spaceSequences); n != 0) {
            line.remove_prefix(n);
            changed = true;
        }
        for (const auto sequence : spaceSequences) {
            if (line.ends_with(sequence)) {
                line.remove_suffix(sequence.size());
                changed = true;
                break;
            }
        }
    }
    return std::string(line);
}

// Pieces of text that exercise the word-at-a-time scans: newline characters and look-alikes that
// share their lead bytes, space separators, plain bytes and bytes with the high bit set.
std::string randomText(std::mt19937& random, int pieces) {
    static const std::string_view alphabet[] = {"a",
                                                "b",
                                                "0",
                                                " ",
                                                "\t",
                                                "\n",
                                                "\r",
                                                "\v",
                                                "\f",
                                                "\x0E",
                                                "\x09",
                                                std::string_view("\0", 1),
                                                "\xC2",
                                                "\xC2\x85",
                                                "\xC2\xA0",
                                                "\xC2\x84",
                                                "\xE2",
                                                "\xE2\x80",
                                                "\xE2\x80\xA8",
                                                "\xE2\x80\xA9",
                                                "\xE2\x80\xAA",
                                                "\xE2\x80\x83",
                                                "\xE3\x80\x80",
                                                "\xC3\xA9",
                                                "\xFF",
                                                "abcdefgh",
                                                "        "};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    std::string text;
    for (int i = 0; i < pieces; ++i)
        text += alphabet[pick(random)];
    return text;
}

TEST(RPPTokenizerTest, LinesAndTrimmingAgreeWithTheByteWiseRuleOnRandomText) {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> pieces(0, 60);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomText(random, pieces(random));
        SCOPED_TRACE(::testing::PrintToString(text));
        const Strings expected = referenceLines(text);
        ASSERT_EQ(asStrings(ContainerBReader::splitLines(text)), expected);
        for (const auto& line : expected)
            ASSERT_EQ(std::string(ContainerBReader::trimLine(line)), referenceTrim(line));
    }
}

TEST(RPPTokenizerTest, ShortLineMasksMarkSeparatorsAndQuotes) {
    struct Case {
        const char* name;
        std::string line;
        ContainerBReader::ShortLineMasks masks;
    };
    const Case cases[] = {
        {"empty", "", {0, false}},
        {"separators", "a b\tc", {0b01010, false}},
        {"each quote", "a'", {0, true}},
        {"back quote", "`", {0, true}},
        {"double quote late", std::string(63, 'x') + "\"", {0, true}},
        {"only the first 64 bytes", std::string(64, 'x') + " \"", {0, false}},
        {"last of 64 bytes", std::string(63, 'x') + " ", {std::uint64_t{1} << 63, false}},
        {"zero and high bytes are no separators", std::string("\0\xA0\xFF", 3), {0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerBReader::shortLineMasksScalar(c.line), c.masks);
    }
}

#if defined(__SSE2__)
// The vector form against the byte-wise one, over every byte value and every group length.
TEST(RPPTokenizerTest, VectorShortLineMasksAgreeWithTheScalarOnes) {
    std::mt19937 random(64);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> common(0, 5);
    std::uniform_int_distribution<std::size_t> length(0, 70);
    for (int round = 0; round < 50000; ++round) {
        std::string line(length(random), ' ');
        for (char& c : line) {
            // Mostly the bytes that matter, with any byte in between.
            static constexpr char marked[] = {' ', '\t', '"', '\'', '`'};
            const int pick = common(random);
            c = pick < 5 ? marked[pick] : static_cast<char>(byte(random));
            if (round % 3 == 0 && (c == '"' || c == '\'' || c == '`'))
                c = 'x';
        }
        SCOPED_TRACE(::testing::PrintToString(line));
        ASSERT_EQ(ContainerBReader::shortLineMasksSSE2(line),
                  ContainerBReader::shortLineMasksScalar(line));
    }
}
#endif

TEST(RPPTokenizerTest, ReusedTokenBufferIsClearedFirst) {
    std::vector<std::string_view> tokens;
    ContainerBReader::tokenize("A B C", tokens);
    ContainerBReader::tokenize("D", tokens);
    EXPECT_EQ(asStrings(tokens), Strings({"D"}));
}

TEST(RPPTokenizerTest, UnquotesOnlyAMatchingPair) {
    struct Case {
        const char* name;
        std::string token;
        std::string text;
    };
    const Case cases[] = {
        {"double quotes", "\"x\"", "x"},
        {"apostrophes", "'Lead Vox'", "Lead Vox"},
        {"back quotes", "`a \"b\"`", "a \"b\""},
        {"mixed pair", "'x\"", "'x\""},
        {"lone quote", "\"", "\""},
        {"no quotes", "x", "x"},
        {"empty quoted text", "\"\"", ""},
        {"quotes inside stay", "a\"b\"", "a\"b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(ContainerBReader::unquote(c.token)), c.text);
    }
}

TEST(RPPTokenizerTest, NamesBlocksUpToTheFirstSpace) {
    struct Case {
        const char* name;
        std::string line;
        std::string blockName;
    };
    const Case cases[] = {
        {"track with identifier", "<TRACK {0A1B2C3D-0000-0000-0000-000000000000}", "TRACK"},
        {"closed on the same line", "<NOTES>", "NOTES"},
        {"only one closing mark is dropped", "<X>>", "X>"},
        {"a tab does not end the name", "<ITEM\tx", "ITEM\tx"},
        {"bare", "<SOURCE", "SOURCE"},
        {"empty", "<", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(ContainerBReader::blockName(c.line)), c.blockName);
    }
}

TEST(RPPTokenizerTest, BracedTextNeedsAnOpeningBraceBeforeTheFirstClosingOne) {
    struct Case {
        const char* name;
        std::string line;
        std::string braced;
    };
    const Case cases[] = {
        {"identifier", "<TRACK {AB-12} x", "{AB-12}"},
        {"first pair wins", "<S&M_TRACKNOTES {A}{B}", "{A}"},
        {"closing first", "<TRACK }x{", ""},
        {"no closing brace", "<TRACK {A", ""},
        {"no braces", "<TRACK", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(ContainerBReader::bracedText(c.line)), c.braced);
    }
}

}  // namespace
}  // namespace mavrelund
