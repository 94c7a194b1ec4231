#include "reaper/read/RPPBlockWalker.hpp"

#include <string>
#include <vector>

namespace mavrelund::RPPBlockWalker {

void skip(RPPLineCursor& cursor) {
    // Depth counting instead of recursion: hostile nesting costs a counter, not stack.
    std::uint64_t depth = 1;
    while (!cursor.atEnd()) {
        const std::string_view line = cursor.takeLine();
        if (line == ">") {
            if (--depth == 0)
                return;
        } else if (!line.empty() && line.front() == '<') {
            ++depth;
        }
    }
}

namespace {

std::string_view blockName(std::string_view opening) {
    opening.remove_prefix(1);
    const std::size_t end = opening.find_first_of(" \t");
    return opening.substr(0, end);
}

// The 1-based line of the text on which the byte at `offset` stands.
std::int64_t lineNumber(std::string_view text, std::size_t offset) {
    std::int64_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

}  // namespace

std::optional<RPPUnclosedBlock> unclosedBlock(RPPLineCursor cursor, std::string_view text,
                                              std::string_view opening) {
    // Opening lines are views into `text`; only the innermost one left is ever numbered.
    std::vector<std::string_view> open{opening};
    bool inNotes = false;
    while (!cursor.atEnd() && !open.empty()) {
        const std::string_view line = cursor.takeLine();
        if (line == ">") {
            open.pop_back();
            inNotes = false;
        } else if (!inNotes && !line.empty() && line.front() == '<') {
            open.push_back(line);
            inNotes = blockName(line) == "NOTES";
        }
    }
    if (open.empty())
        return std::nullopt;
    const std::string_view innermost = open.back();
    const auto offset = static_cast<std::size_t>(innermost.data() - text.data());
    return RPPUnclosedBlock{std::string(blockName(innermost)), lineNumber(text, offset)};
}

}  // namespace mavrelund::RPPBlockWalker
