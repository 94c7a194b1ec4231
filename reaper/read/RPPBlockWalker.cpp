#include "reaper/read/RPPBlockWalker.hpp"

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

}  // namespace mavrelund::RPPBlockWalker
