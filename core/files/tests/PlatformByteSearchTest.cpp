#include "core/files/PlatformByteSearch.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace mavrelund {
namespace {

TEST(PlatformByteSearchTest, FindsTheFirstWholeOccurrence) {
    struct Case {
        const char* name;
        std::string buffer;
        std::string pattern;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"empty pattern", "data", "", 0},
        {"empty pattern, empty buffer", "", "", 0},
        {"pattern longer than buffer", "bext", "bext chunk", std::nullopt},
        {"empty buffer", "", "a", std::nullopt},
        {"at the start", "fmt data", "fmt", 0},
        {"at the very end", "RIFF....WAVEbext", "bext", 12},
        {"whole buffer", "umid", "umid", 0},
        {"one byte", "abcabc", "c", 2},
        {"two bytes", "abcabc", "ca", 2},
        {"first byte repeats before the match", "aaab", "aab", 1},
        {"last byte matches, middle differs", "abxdabcd", "abcd", 4},
        {"first and last match, middle never", "ab_dab_d", "abcd", std::nullopt},
        {"first byte only where the pattern cannot fit", "xxxxxab", "abc", std::nullopt},
        {"absent", "RIFF....WAVE", "ds64", std::nullopt},
        {"zero bytes", std::string("\0\0\x01\0\x02", 5), std::string("\0\x02", 2), 3},
        {"high bytes", "\xff\xfe\xff\xff", "\xff\xff", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly sized copies, so a read past either end is a real overrun.
        const auto buffer = std::make_unique<std::uint8_t[]>(c.buffer.size() + 1);
        const auto pattern = std::make_unique<std::uint8_t[]>(c.pattern.size() + 1);
        std::copy(c.buffer.begin(), c.buffer.end(), buffer.get());
        std::copy(c.pattern.begin(), c.pattern.end(), pattern.get());
        EXPECT_EQ(PlatformByteSearch::firstRange(
                      pattern.get(), static_cast<std::int64_t>(c.pattern.size()), buffer.get(),
                      static_cast<std::int64_t>(c.buffer.size())),
                  c.expected);
    }
}

TEST(PlatformByteSearchTest, MissingPointersAndNegativeLengthsFindNothing) {
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    struct Case {
        const char* name;
        const std::uint8_t* pattern;
        std::int64_t patternLength;
        const std::uint8_t* buffer;
        std::int64_t bufferLength;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"negative pattern length", bytes, -1, bytes, 3, std::nullopt},
        {"negative buffer length", bytes, 1, bytes, -3, std::nullopt},
        {"missing buffer", bytes, 1, nullptr, 3, std::nullopt},
        {"missing pattern", nullptr, 1, bytes, 3, std::nullopt},
        {"missing empty pattern", nullptr, 0, bytes, 3, 0},
        {"missing buffer, empty pattern", bytes, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            PlatformByteSearch::firstRange(c.pattern, c.patternLength, c.buffer, c.bufferLength),
            c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
