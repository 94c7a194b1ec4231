#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Cutting REAPER project text into lines and tokens. Every view that these functions return
// points into the text they were given, so the text must outlive them.
namespace mavrelund::ContainerBReader {

// The lines of `text`, split at every newline character (line feed, vertical tab, form feed,
// carriage return, U+0085, U+2028, U+2029). Each one ends a line, so a carriage return and
// line feed pair leaves an empty line between them. Lines are not trimmed.
std::vector<std::string_view> splitLines(std::string_view text);

// Where the line that starts at `from` ends: the offset of the newline character that ends it
// and that character's length in bytes, or the text's size and 0 for the last line.
struct LineEnd {
    std::size_t end = 0;
    std::size_t newlineLength = 0;
};
LineEnd findLineEnd(std::string_view text, std::size_t from);

// `line` without spaces, tabs and the other Unicode space separators at both ends.
std::string_view trimLine(std::string_view line);

// The tokens of a trimmed line. Spaces and tabs separate tokens outside quotes; a double
// quote, apostrophe or back quote opens a quote that only the same character closes, and the
// quote characters stay in the token. There is no escape character; an unterminated quote
// runs to the end of the line.
std::vector<std::string_view> tokenize(std::string_view line);
// The same into `tokens` (cleared first), so a loop can reuse one buffer.
void tokenize(std::string_view line, std::vector<std::string_view>& tokens);

// The token without its enclosing pair of equal quote characters, when it has one.
std::string_view unquote(std::string_view token);
std::vector<std::string> unquoteAll(const std::vector<std::string_view>& tokens);

// The name of the block that the opening line `line` (beginning with "<") opens: the text up
// to the first space, or, without a space, the whole text less one trailing ">".
std::string_view blockName(std::string_view line);

// The text from the line's first "{" through its first "}", or empty when either is missing
// or the "}" comes first.
std::string_view bracedText(std::string_view line);

// The separators (one bit per byte, the first byte lowest) and whether any quote character
// stands among the first 64 bytes of a line: the tokenizer's quick road for short plain lines.
// The SSE2 form exists where the target has SSE2; both are here so that tests can hold them to
// the same answers.
struct ShortLineMasks {
    std::uint64_t separators = 0;
    bool hasQuote = false;

    bool operator==(const ShortLineMasks&) const = default;
};
ShortLineMasks shortLineMasksScalar(std::string_view line);
#if defined(__SSE2__)
ShortLineMasks shortLineMasksSSE2(std::string_view line);
#endif

}  // namespace mavrelund::ContainerBReader
