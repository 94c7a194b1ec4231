#include "reaper/read/RPPSourceReader.hpp"

#include <utility>
#include <vector>

#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

// One open source block: what it has read so far, and whether its own opening line declared a
// video source (which its parent takes over when it closes).
struct SourceFrame {
    SourceParseResult result;
    bool declaredVideo = false;
};

// Folds a closed nested block into the block that holds it.
void merge(SourceFrame& outer, const SourceFrame& nested) {
    SourceParseResult& into = outer.result;
    const SourceParseResult& from = nested.result;
    if (into.file.empty())
        into.file = from.file;
    into.startPosition += from.startPosition;
    into.isVideo = into.isVideo || nested.declaredVideo || from.isVideo;
    into.isReversed = into.isReversed || from.isReversed;
    if (from.availability != QVXMediaAvailability::unknown)
        into.availability = from.availability;
}

void readKeyLine(const std::vector<std::string_view>& t, SourceParseResult& result) {
    if (t.size() < 2)
        return;
    if (t[0] == "FILE") {
        result.file = std::string(unquote(t[1]));
    } else if (t[0] == "STARTPOS") {
        // An assignment: it replaces what the nested blocks before it added up.
        if (const auto position = realValue(t[1]))
            result.startPosition = *position;
    } else if (t[0] == "MODE") {
        if (const auto mode = integerValue(t[1]); mode && (*mode & 2) != 0)
            result.isReversed = true;
    }
}

}  // namespace

QVXMediaAvailability sourceAvailabilityHint(std::string_view openingLine) {
    if (openingLine.starts_with("<SOURCE _OFFLINE_WAVE"))
        return QVXMediaAvailability::offline;
    if (openingLine.starts_with("<SOURCE WAVE"))
        return QVXMediaAvailability::online;
    return QVXMediaAvailability::unknown;
}

SourceParseResult parseSource(RPPLineCursor& cursor, QVXMediaAvailability hint) {
    // Nested sources are entered by the walk, with an explicit stack of open blocks, rather than
    // read by recursion, so that however deep a hostile text nests them, the cost is memory in
    // proportion to the text and never the call stack. The block itself lives outside the
    // stack, which stays empty (and unallocated) for the common source without nesting.
    SourceFrame outer;
    outer.result.availability = hint;
    std::vector<SourceFrame> nested;
    const auto current = [&]() -> SourceFrame& { return nested.empty() ? outer : nested.back(); };
    const auto closeInnermost = [&] {
        SourceFrame closed = std::move(nested.back());
        nested.pop_back();
        merge(current(), closed);
    };
    std::vector<std::string_view> tokens;
    RPPBlockWalker::walk(
        cursor,
        [&](std::string_view line) {
            tokenize(line, tokens);
            readKeyLine(tokens, current().result);
        },
        [&](std::string_view line) {
            if (!line.starts_with("<SOURCE"))
                return RPPBlockWalker::Nested::skip;
            SourceFrame frame;
            frame.declaredVideo = line.starts_with("<SOURCE VIDEO");
            frame.result.availability = sourceAvailabilityHint(line);
            nested.push_back(std::move(frame));
            return RPPBlockWalker::Nested::enter;
        },
        closeInnermost);
    // The text ended inside the nest: every open block ends with what it read, innermost first.
    while (!nested.empty())
        closeInnermost();
    return std::move(outer.result);
}

}  // namespace mavrelund::ContainerBReader
