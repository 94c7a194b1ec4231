#include "reaper/read/RPPProjectBayReader.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPItemReader.hpp"
#include "reaper/read/RPPTokenizer.hpp"

namespace mavrelund::ContainerBReader {

namespace {

struct PendingItem {
    std::string id;
    std::string name;
};

std::string upperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool isRetainedItemIdentifier(std::string_view token) {
    if (token.size() != 16)
        return false;
    for (const char c : token) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

}  // namespace

void parseProjectBay(RPPLineCursor& cursor, RPPProject& project) {
    std::set<std::string> seen;
    for (const auto& retained : project.retainedItems)
        seen.insert(upperCased(retained.id));
    std::optional<PendingItem> pending;
    std::vector<std::string_view> tokens;

    const auto onLine = [&](std::string_view line) {
        if (line.empty())
            return;
        if (pending)
            throw ReadError::invalidProjectBay("expected DATA after retained ITEM 3");
        tokenize(line, tokens);
        if (tokens.size() < 2 || tokens[0] != "ITEM")
            return;
        if (tokens[1] == "1") {
            if (tokens.size() != 4 || unquote(tokens[2]).empty()) {
                throw ReadError::invalidProjectBay("malformed retained source");
            }
            project.retainedSources.push_back(
                {std::string(unquote(tokens[2])), std::string(unquote(tokens[3]))});
        } else if (tokens[1] == "3") {
            if (tokens.size() != 4 || !isRetainedItemIdentifier(tokens[2])) {
                throw ReadError::invalidProjectBay("malformed retained item identifier");
            }
            std::string upper = upperCased(tokens[2]);
            if (!seen.insert(upper).second) {
                project.duplicateRetainedItemIDs.insert(std::move(upper));
            }
            pending = PendingItem{std::string(tokens[2]), std::string(unquote(tokens[3]))};
        }
    };
    const auto onNested = [&](std::string_view line) {
        if (blockName(line) == "DATA") {
            if (!pending)
                throw ReadError::invalidProjectBay("DATA has no retained ITEM 3 owner");
            RPPProjectBayItem retained{std::move(pending->id), std::move(pending->name), {}};
            pending.reset();
            parseItem(cursor, retained.item);
            project.retainedItems.push_back(std::move(retained));
            return RPPBlockWalker::Nested::read;
        }
        if (pending)
            throw ReadError::invalidProjectBay("expected DATA after retained ITEM 3");
        return RPPBlockWalker::Nested::skip;
    };
    if (!RPPBlockWalker::walk(cursor, onLine, onNested))
        throw ReadError::invalidProjectBay("unterminated PROJBAY");
    if (pending) {
        project.projectBayReadIssues.push_back("Retained item " + pending->id + " \u2018" +
                                               pending->name +
                                               "\u2019 has no DATA body and could not be read.");
    }
}

}  // namespace mavrelund::ContainerBReader
