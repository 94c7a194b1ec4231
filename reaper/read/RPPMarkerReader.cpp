#include "reaper/read/RPPMarkerReader.hpp"

#include <string>

#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPTokenizer.hpp"
#include "reaper/read/RPPValues.hpp"

namespace mavrelund::ContainerBReader {

namespace {

// The "|" lines of one notes block, each without its "|", joined with line feeds. The body is
// text: the first ">" ends it, whatever came before.
std::string readNotes(RPPLineCursor& cursor) {
    std::string notes;
    bool first = true;
    RPPBlockWalker::walkText(cursor, [&](std::string_view line) {
        if (line.empty() || line.front() != '|')
            return;
        if (!first)
            notes.push_back('\n');
        notes.append(line.substr(1));
        first = false;
    });
    return notes;
}

}  // namespace

std::optional<RPPMarker> parseMarker(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4)
        return std::nullopt;
    const auto number = integerValue(tokens[1]);
    const auto position = realValue(tokens[2]);
    if (!number || !position)
        return std::nullopt;
    RPPMarker marker;
    marker.number = *number;
    marker.position = *position;
    marker.name = std::string(unquote(tokens[3]));
    if (tokens.size() >= 5) {
        const auto flags = integerValue(tokens[4]);
        marker.isRegion = flags && (*flags & 1) == 1;
    }
    if (tokens.size() >= 6)
        marker.color = integerValue(tokens[5]).value_or(0);
    // The lane is always the last token, whatever its position on the line.
    marker.rulerLane = integerValue(tokens.back()).value_or(1);
    return marker;
}

void parseExtensions(RPPLineCursor& cursor, RPPProject& project) {
    RPPBlockWalker::walk(
        cursor, [](std::string_view) {},
        [&](std::string_view line) {
            if (blockName(line) != "S&M_TRACKNOTES")
                return RPPBlockWalker::Nested::skip;
            const std::string_view identifier = bracedText(line);
            std::string notes = readNotes(cursor);
            if (!identifier.empty())
                project.trackNotes[TextKey(identifier)] = std::move(notes);
            return RPPBlockWalker::Nested::read;
        });
}

}  // namespace mavrelund::ContainerBReader
