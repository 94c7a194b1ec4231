#include "reaper/read/RPPTokenizer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace mavrelund::ContainerBReader {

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

bool isQuote(char c) {
    return c == '"' || c == '\'' || c == '`';
}

}  // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 24 + 1);
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        if (!newlineLeads[byteAt(text, index)]) {
            ++index;
            continue;
        }
        const std::size_t length = newlineLength(text, index);
        if (length == 0) {
            ++index;
            continue;
        }
        lines.push_back(text.substr(start, index - start));
        index += length;
        start = index;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string_view trimLine(std::string_view line) {
    std::size_t begin = 0;
    while (begin < line.size()) {
        const std::size_t length = leadingSpaceLength(line, begin);
        if (length == 0)
            break;
        begin += length;
    }
    std::size_t end = line.size();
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
    char openQuote = 0;
    std::size_t start = 0;
    bool inToken = false;
    for (std::size_t index = 0; index < line.size(); ++index) {
        const char c = line[index];
        if (openQuote != 0) {
            if (c == openQuote)
                openQuote = 0;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inToken)
                tokens.push_back(line.substr(start, index - start));
            inToken = false;
            continue;
        }
        if (!inToken) {
            start = index;
            inToken = true;
        }
        if (isQuote(c))
            openQuote = c;
    }
    if (inToken)
        tokens.push_back(line.substr(start));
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
