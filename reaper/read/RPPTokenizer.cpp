#include "reaper/read/RPPTokenizer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mavrelund::ContainerBReader {

ShortLineMasks shortLineMasksScalar(std::string_view line) {
    ShortLineMasks masks;
    for (std::size_t index = 0; index < line.size() && index < 64; ++index) {
        const char c = line[index];
        if (c == ' ' || c == '\t')
            masks.separators |= std::uint64_t{1} << index;
        if (c == '"' || c == '\'' || c == '`')
            masks.hasQuote = true;
    }
    return masks;
}

#if defined(__SSE2__)
ShortLineMasks shortLineMasksSSE2(std::string_view line) {
    ShortLineMasks masks;
    const std::size_t size = std::min<std::size_t>(line.size(), 64);
    const char* data = line.data();
    // Sixteen bytes at a time; the last, shorter group is copied out first, so that no byte
    // beyond the line is ever read (the zero bytes that fill the copy match nothing).
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i doubleQuote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i backQuote = _mm_set1_epi8('`');
    int quotes = 0;
    for (std::size_t index = 0; index < size; index += 16) {
        __m128i bytes;
        if (size - index >= 16) {
            bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + index));
        } else {
            char group[16] = {};
            std::memcpy(group, data + index, size - index);
            bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
        }
        const __m128i separator =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab));
        const __m128i quote = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, doubleQuote), _mm_cmpeq_epi8(bytes, apostrophe)),
            _mm_cmpeq_epi8(bytes, backQuote));
        masks.separators |=
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(separator)))
            << index;
        quotes |= _mm_movemask_epi8(quote);
    }
    masks.hasQuote = quotes != 0;
    return masks;
}
#endif

namespace {

std::uint8_t byteAt(std::string_view text, std::size_t index) {
    return static_cast<std::uint8_t>(text[index]);
}

// The length of the newline character at `index`, or 0.
std::size_t newlineLength(std::string_view text, std::size_t index) {
    const std::uint8_t b = byteAt(text, index);
    if (b >= 0x0A && b <= 0x0D)
        return 1;
    if (b == 0xC2 && index + 1 < text.size() && byteAt(text, index + 1) == 0x85)
        return 2;
    if (b == 0xE2 && index + 2 < text.size() && byteAt(text, index + 1) == 0x80 &&
        (byteAt(text, index + 2) == 0xA8 || byteAt(text, index + 2) == 0xA9)) {
        return 3;
    }
    return 0;
}

// The length of the space separator that starts at `index`, or 0.
std::size_t leadingSpaceLength(std::string_view text, std::size_t index) {
    const std::size_t left = text.size() - index;
    const std::uint8_t b = byteAt(text, index);
    if (b == ' ' || b == '\t')
        return 1;
    if (b < 0x80)
        return 0;
    if (b == 0xC2 && left >= 2 && byteAt(text, index + 1) == 0xA0)
        return 2;  // U+00A0
    if (left < 3)
        return 0;
    const std::uint8_t b1 = byteAt(text, index + 1);
    const std::uint8_t b2 = byteAt(text, index + 2);
    if (b == 0xE1 && b1 == 0x9A && b2 == 0x80)
        return 3;  // U+1680
    if (b == 0xE2 && b1 == 0x80 &&
        ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xAF)) {  // U+2000-200A, U+202F
        return 3;
    }
    if (b == 0xE2 && b1 == 0x81 && b2 == 0x9F)
        return 3;  // U+205F
    if (b == 0xE3 && b1 == 0x80 && b2 == 0x80)
        return 3;  // U+3000
    return 0;
}

// The length of the space separator that ends at `end` (exclusive), or 0.
std::size_t trailingSpaceLength(std::string_view text, std::size_t end) {
    const std::uint8_t last = byteAt(text, end - 1);
    if (last == ' ' || last == '\t')
        return 1;
    if (last < 0x80)
        return 0;
    if (end >= 2 && leadingSpaceLength(text.substr(0, end), end - 2) == 2)
        return 2;
    if (end >= 3 && leadingSpaceLength(text.substr(0, end), end - 3) == 3)
        return 3;
    return 0;
}

// The bytes that can begin a newline character: a table keeps the scan to one load a byte.
constexpr auto newlineLeads = [] {
    std::array<bool, 256> leads{};
    for (int b = 0x0A; b <= 0x0D; ++b)
        leads[static_cast<std::size_t>(b)] = true;
    leads[0xC2] = true;
    leads[0xE2] = true;
    return leads;
}();

// The eight bytes at `at` as a little-endian word: the first byte is the lowest, whatever the
// machine, so the lowest mark of a byte test is the first matching byte.
std::uint64_t littleEndianWord(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t';
}

// Marks (with its high bit) every byte of `word` that is equal to `byte`. The lowest mark is
// always exact; marks above a true one may be false.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    const std::uint64_t x = word ^ (ones * static_cast<std::uint8_t>(byte));
    return (x - ones) & ~x & highBits;
}

// Marks every separator and quote byte of `word`; the lowest mark is exact.
std::uint64_t separatorOrQuoteBytes(std::uint64_t word) {
    return bytesEqualTo(word, ' ') | bytesEqualTo(word, '\t') | bytesEqualTo(word, '"') |
           bytesEqualTo(word, '\'') | bytesEqualTo(word, '`');
}

bool isQuote(char c) {
    return c == '"' || c == '\'' || c == '`';
}

// Most lines of a project are short and hold no quote character: for those the tokens are the
// runs of bytes between separators, read off a bit mask of the separators (one bit per byte)
// instead of byte by byte. Returns false, leaving `tokens` alone, for a line longer than 64
// bytes or one with a quote character, which the general loop reads.
bool tokenizeShortPlainLine(std::string_view line, std::vector<std::string_view>& tokens) {
    const std::size_t size = line.size();
    if (size == 0 || size > 64)
        return false;
#if defined(__SSE2__)
    const ShortLineMasks masks = shortLineMasksSSE2(line);
#else
    const ShortLineMasks masks = shortLineMasksScalar(line);
#endif
    if (masks.hasQuote)
        return false;
    const char* data = line.data();
    std::uint64_t inToken = ~masks.separators;
    if (size < 64)
        inToken &= (std::uint64_t{1} << size) - 1;
    while (inToken != 0) {
        const unsigned start = static_cast<unsigned>(std::countr_zero(inToken));
        const unsigned length = static_cast<unsigned>(std::countr_one(inToken >> start));
        tokens.emplace_back(data + start, length);
        if (start + length >= 64)
            break;
        inToken &= ~std::uint64_t{0} << (start + length);
    }
    return true;
}

// Marks (with its high bit) every byte of `word` that could begin a newline character: a byte
// below 0x0E, which covers line feed through carriage return, or a byte with the high bit set,
// which covers the lead bytes of U+0085, U+2028 and U+2029. The lowest mark is always exact;
// marks above it may be false, which the byte-wise check behind it sorts out.
std::uint64_t newlineCandidates(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    const std::uint64_t below0E = (word - ones * 0x0E) & ~word & highBits;
    return (below0E | word) & highBits;
}

}  // namespace

LineEnd findLineEnd(std::string_view text, std::size_t from) {
    const std::size_t size = text.size();
    std::size_t index = from;
    while (index < size) {
        // Eight bytes at a time to the first byte that may begin a newline character.
        if (size - index >= 8) {
            const std::uint64_t candidates =
                newlineCandidates(littleEndianWord(text.data() + index));
            if (candidates == 0) {
                index += 8;
                continue;
            }
            index += static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
        }
        if (newlineLeads[byteAt(text, index)]) {
            if (const std::size_t length = newlineLength(text, index); length != 0)
                return {index, length};
        }
        ++index;
    }
    return {size, 0};
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const LineEnd end = findLineEnd(text, start);
        lines.push_back(text.substr(start, end.end - start));
        if (end.newlineLength == 0)
            return lines;
        start = end.end + end.newlineLength;
    }
}

std::string_view trimLine(std::string_view line) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    // Most lines are indented with plain spaces and end in plain text: a tight loop for those.
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t'))
        ++begin;
    while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    const bool asciiEdges = begin == end || (static_cast<std::uint8_t>(line[begin]) < 0x80 &&
                                             static_cast<std::uint8_t>(line[end - 1]) < 0x80);
    if (asciiEdges)
        return line.substr(begin, end - begin);
    while (begin < end) {
        const std::size_t length = leadingSpaceLength(line, begin);
        if (length == 0)
            break;
        begin += length;
    }
    while (end > begin) {
        const std::size_t length = trailingSpaceLength(line.substr(begin), end - begin);
        if (length == 0)
            break;
        end -= length;
    }
    return line.substr(begin, end - begin);
}

void tokenize(std::string_view line, std::vector<std::string_view>& tokens) {
    tokens.clear();
    // Room for the tokens of an ordinary line up front: a reused buffer then never grows, and a
    // fresh one grows once instead of step by step.
    if (tokens.capacity() < 16)
        tokens.reserve(16);
    if (tokenizeShortPlainLine(line, tokens))
        return;
    const char* data = line.data();
    const std::size_t size = line.size();
    std::size_t index = 0;
    while (true) {
        while (index < size && isSeparator(data[index]))
            ++index;
        if (index == size)
            return;
        const std::size_t start = index;
        while (index < size) {
            // Eight bytes at a time to the next separator or quote.
            if (size - index >= 8) {
                const std::uint64_t marks = separatorOrQuoteBytes(littleEndianWord(data + index));
                if (marks == 0) {
                    index += 8;
                    continue;
                }
                index += static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            }
            const char c = data[index];
            if (isSeparator(c))
                break;
            if (isQuote(c)) {
                // Everything up to the same quote character belongs to the token; without one,
                // the rest of the line does.
                const void* close = std::memchr(data + index + 1, c, size - index - 1);
                index = close != nullptr
                            ? static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1
                            : size;
                continue;
            }
            ++index;
        }
        tokens.emplace_back(data + start, index - start);
    }
}

std::vector<std::string_view> tokenize(std::string_view line) {
    std::vector<std::string_view> tokens;
    tokenize(line, tokens);
    return tokens;
}

std::string_view unquote(std::string_view token) {
    if (token.size() >= 2 && isQuote(token.front()) && token.front() == token.back()) {
        return token.substr(1, token.size() - 2);
    }
    return token;
}

std::vector<std::string> unquoteAll(const std::vector<std::string_view>& tokens) {
    std::vector<std::string> texts;
    texts.reserve(tokens.size());
    for (const auto token : tokens)
        texts.emplace_back(unquote(token));
    return texts;
}

std::string_view blockName(std::string_view line) {
    if (!line.empty() && line.front() == '<')
        line.remove_prefix(1);
    const auto space = line.find(' ');
    if (space != std::string_view::npos)
        return line.substr(0, space);
    if (!line.empty() && line.back() == '>')
        line.remove_suffix(1);
    return line;
}

std::string_view bracedText(std::string_view line) {
    const auto open = line.find('{');
    const auto close = line.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return {};
    }
    return line.substr(open, close - open + 1);
}

}  // namespace mavrelund::ContainerBReader
