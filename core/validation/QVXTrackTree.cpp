#include "core/validation/QVXTrackTree.hpp"

#include "core/model/QVXError.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace mavrelund {
namespace {

std::string trackPath(std::size_t position) {
    return "$.session.tracks[" + std::to_string(position) + "]";
}

}  // namespace

std::map<TextKey, std::int64_t> trackIndexByID(const std::vector<std::string>& ids) {
    std::map<TextKey, std::int64_t> index;
    for (std::size_t position = 0; position < ids.size(); ++position) {
        const std::string& id = ids[position];
        if (id.empty()) {
            throw QVXError::invalidValue(trackPath(position) + ".id", "must be nonempty");
        }
        const auto [entry, inserted] =
            index.emplace(TextKey(id), static_cast<std::int64_t>(position));
        if (!inserted) {
            throw QVXError::invalidValue(trackPath(position) + ".id",
                                         "must identify a unique track owner");
        }
    }
    return index;
}

void validateFolderTree(const std::vector<std::string>& ids,
                        const std::vector<std::vector<std::string>>& childTrackIDs) {
    const std::map<TextKey, std::int64_t> index = trackIndexByID(ids);
    const std::size_t trackCount = ids.size();

    // Edges from each track to its children's positions, in list order.
    std::vector<std::vector<std::size_t>> children(trackCount);
    std::vector<bool> listedAsChild(trackCount, false);
    for (std::size_t parent = 0; parent < trackCount && parent < childTrackIDs.size(); ++parent) {
        const std::vector<std::string>& list = childTrackIDs[parent];
        for (std::size_t slot = 0; slot < list.size(); ++slot) {
            const auto found = index.find(TextKey(list[slot]));
            const bool exists = found != index.end();
            const std::size_t child = exists ? static_cast<std::size_t>(found->second) : 0;
            if (!exists || listedAsChild[child]) {
                throw QVXError::invalidValue(
                    trackPath(parent) + ".childTrackIDs[" + std::to_string(slot) + "]",
                    "must reference a distinct existing track owner");
            }
            listedAsChild[child] = true;
            children[parent].push_back(child);
        }
    }

    // Depth-first cycle search on an explicit stack, so that deep folder chains cannot
    // exhaust the call stack.
    enum class Mark { unvisited, onTheWay, done };
    std::vector<Mark> marks(trackCount, Mark::unvisited);
    struct Frame {
        std::size_t track;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (std::size_t root = 0; root < trackCount; ++root) {
        if (marks[root] != Mark::unvisited)
            continue;
        marks[root] = Mark::onTheWay;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == children[top.track].size()) {
                marks[top.track] = Mark::done;
                stack.pop_back();
                continue;
            }
            const std::size_t slot = top.next++;
            const std::size_t child = children[top.track][slot];
            if (marks[child] == Mark::unvisited) {
                marks[child] = Mark::onTheWay;
                stack.push_back({child, 0});  // `top` is not used after this point.
            } else if (marks[child] == Mark::onTheWay) {
                throw QVXError::invalidValue(
                    trackPath(top.track) + ".childTrackIDs[" + std::to_string(slot) + "]",
                    "must not create a folder cycle");
            }
        }
    }
}

}  // namespace mavrelund
