#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPRecords.hpp"

// The one walk over the lines of a block of a project text. A block runs from its opening line
// ("<NAME ...") to the line ">" that closes it; a line that begins with "<" opens a nested
// block. Every block reader hands its lines to the walk: it looks at plain lines, decides what
// becomes of each nested block, and the walk takes care of depth and of the block's end.
namespace mavrelund::RPPBlockWalker {

// What the walk does with a nested block once its handler has seen the opening line.
enum class Nested {
    // The walk consumes the block through its closing ">", nested blocks included.
    skip,
    // The handler has read the block from the cursor through its closing ">".
    read,
    // The walk goes on inside the block: its lines come to the handlers as if they were the
    // outer block's own, and its closing ">" to onClose. Entered blocks are counted, so
    // however deep they nest, the call stack does not grow.
    enter,
};

// Consumes the rest of a block whose opening line was just taken, nested blocks included. A
// block that is never closed ends at the end of the text.
void skip(RPPLineCursor& cursor);

// Follows the rest of the block whose opening line `opening` was just taken from `cursor`, as
// the readers nest it, and returns the innermost block still open when the text ends; none
// when the block is closed. The body of a "NOTES" block is text. `text` is the whole text the
// cursor reads and `opening` a view into it; the block's line number is counted in `text` as
// an editor shows it (CR LF, LF and a lone CR each end one line). The cursor is consumed;
// pass a copy.
std::optional<RPPUnclosedBlock> unclosedBlock(RPPLineCursor cursor, std::string_view text,
                                              std::string_view opening);

// Walks the rest of the block whose opening line was just taken from `cursor`, through its
// closing ">". Each line that opens a nested block goes to onNested(std::string_view line),
// which returns the Nested action for it; every other line, empty ones included, goes to
// onLine(std::string_view line). onClose() is called at the ">" of each entered block. Returns
// true when the block's ">" was reached, false when the text ended first.
template <class OnLine, class OnNested, class OnClose>
bool walk(RPPLineCursor& cursor, OnLine&& onLine, OnNested&& onNested, OnClose&& onClose) {
    std::uint64_t entered = 0;
    while (!cursor.atEnd()) {
        const std::string_view line = cursor.takeLine();
        if (line == ">") {
            if (entered == 0)
                return true;
            --entered;
            onClose();
        } else if (!line.empty() && line.front() == '<') {
            switch (onNested(line)) {
                case Nested::skip:
                    skip(cursor);
                    break;
                case Nested::read:
                    break;
                case Nested::enter:
                    ++entered;
                    break;
            }
        } else {
            onLine(line);
        }
    }
    return false;
}

// The walk for handlers that enter no nested block.
template <class OnLine, class OnNested>
bool walk(RPPLineCursor& cursor, OnLine&& onLine, OnNested&& onNested) {
    return walk(cursor, std::forward<OnLine>(onLine), std::forward<OnNested>(onNested), [] {});
}

// Walks the rest of a block whose body is text rather than blocks: every line before the first
// ">" goes to onLine(std::string_view line), lines that begin with "<" included. Returns true
// when that ">" was reached, false when the text ended first.
template <class OnLine>
bool walkText(RPPLineCursor& cursor, OnLine&& onLine) {
    while (!cursor.atEnd()) {
        const std::string_view line = cursor.takeLine();
        if (line == ">")
            return true;
        onLine(line);
    }
    return false;
}

}  // namespace mavrelund::RPPBlockWalker
