#include "core/validation/QVXTrackTree.hpp"

#include "core/model/tests/QVXErrorExpectations.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXTrackTree, TrackIndexByID) {
    const auto index = trackIndexByID({"a", " ", "Caf\xC3\xA9"});
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.at(TextKey(" ")), 1);
    // Found by its other normal form.
    EXPECT_EQ(index.at(TextKey("Cafe\xCC\x81")), 2);

    struct Case {
        const char* name;
        std::vector<std::string> ids;
        const char* path;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty id", {"a", "", "a"}, "$.session.tracks[1].id", "must be nonempty"},
        {"repeated id",
         {"a", "b", "a"},
         "$.session.tracks[2].id",
         "must identify a unique track owner"},
        {"canonically equal ids",
         {"Caf\xC3\xA9", "Cafe\xCC\x81"},
         "$.session.tracks[1].id",
         "must identify a unique track owner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectInvalidValue([&] { trackIndexByID(c.ids); }, c.path, c.reason);
    }
}

TEST(QVXTrackTree, ValidateFolderTree) {
    using Children = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        Children children;
        const char* path;  // null: passes
        const char* reason;
    };
    const char* distinct = "must reference a distinct existing track owner";
    const char* cycle = "must not create a folder cycle";
    const std::vector<Case> cases = {
        {"flat session", {"a", "b"}, {{}, {}}, nullptr, nullptr},
        {"two folders sharing nothing",
         {"F", "a", "G", "b"},
         {{"a"}, {}, {"b"}, {}},
         nullptr,
         nullptr},
        {"missing child lists", {"F", "a"}, {{"a"}}, nullptr, nullptr},
        {"unknown child",
         {"F", "a"},
         {{"a", "x"}, {}},
         "$.session.tracks[0].childTrackIDs[1]",
         distinct},
        {"child of two folders",
         {"F", "G", "a"},
         {{"a"}, {"a"}, {}},
         "$.session.tracks[1].childTrackIDs[0]",
         distinct},
        {"child listed twice",
         {"F", "a"},
         {{"a", "a"}, {}},
         "$.session.tracks[0].childTrackIDs[1]",
         distinct},
        {"folder lists itself",
         {"a", "F"},
         {{}, {"F"}},
         "$.session.tracks[1].childTrackIDs[0]",
         cycle},
        {"unknown child before a cycle",
         {"A", "B"},
         {{"B"}, {"x", "A"}},
         "$.session.tracks[1].childTrackIDs[0]",
         distinct},
        {"A -> B -> A", {"A", "B"}, {{"B"}, {"A"}}, "$.session.tracks[1].childTrackIDs[0]", cycle},
        {"second parent closing a cycle",
         {"R", "A", "B", "C"},
         {{"A"}, {"B"}, {"C"}, {"A"}},
         "$.session.tracks[3].childTrackIDs[0]",
         distinct},
        {"long chain", {"a", "b", "c", "d"}, {{"b"}, {"c"}, {"d"}, {}}, nullptr, nullptr},
        {"bad id comes first",
         {"a", ""},
         {{"a"}, {}},
         "$.session.tracks[1].id",
         "must be nonempty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == nullptr) {
            EXPECT_NO_THROW(validateFolderTree(c.ids, c.children));
        } else {
            expectInvalidValue([&] { validateFolderTree(c.ids, c.children); }, c.path, c.reason);
        }
    }
}

TEST(QVXTrackTree, FolderCycleBelowARootIsFound) {
    // The walk from R finds nothing; the walk from A meets A again in C's list.
    expectInvalidValue(
        [] {
            validateFolderTree({"R", "A", "B", "C"}, {{}, {"B"}, {"C"}, {"A"}});
        },
        "$.session.tracks[3].childTrackIDs[0]", "must not create a folder cycle");
}

TEST(QVXTrackTree, LongFolderChainNeedsNoDeepRecursion) {
    const std::size_t depth = 200000;
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> children(depth);
    for (std::size_t i = 0; i < depth; ++i)
        ids.push_back("t" + std::to_string(i));
    for (std::size_t i = 0; i + 1 < depth; ++i)
        children[i] = {ids[i + 1]};
    EXPECT_NO_THROW(validateFolderTree(ids, children));
    children[depth - 1] = {ids[0]};
    expectInvalidValue([&] { validateFolderTree(ids, children); },
                       "$.session.tracks[" + std::to_string(depth - 1) + "].childTrackIDs[0]",
                       "must not create a folder cycle");
}

}  // namespace
}  // namespace mavrelund
