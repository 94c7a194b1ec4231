#include "core/pool/QVXConventionalSubPathPolicy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Indices = std::vector<std::int64_t>;

QVXSubPath path(std::string name, std::string format, Indices channels, Indices heights = {}) {
    return QVXSubPath(std::move(name), std::move(format), std::move(channels), std::move(heights),
                      false);
}

TEST(QVXConventionalSubPathPolicy, SubPathsOfFormats) {
    const Indices first8 = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const char* format;
        std::vector<QVXSubPath> expected;
    };
    const std::vector<Case> cases = {
        {"mono", {}},
        {"stereo", {}},
        {"unknown", {}},
        {"5.1 ", {}},
        {"7.1.2", {path("CR.7.1", "7.1", first8)}},
        {"5.1",
         {path("Mono", "mono", {1}), path("Stereo", "stereo", {0, 2}),
          path("LCR", "3.0", {0, 1, 2}), path("Quad", "4.0", {0, 2, 3, 4}),
          path("5.0", "5.0", {0, 1, 2, 3, 4})}},
        {"4.0", {path("Mono", "mono", {0}), path("Stereo", "stereo", {0, 1})}},
        {"3.0", {path("Mono", "mono", {1}), path("Stereo", "stereo", {0, 2})}},
        {"5.0.2",
         {path("Mono", "mono", {1}), path("Stereo", "stereo", {0, 2}),
          path("LCR", "3.0", {0, 1, 2}), path("Quad", "4.0", {0, 2, 3, 4})}},
        {"7.1",
         {path("Mono", "mono", {1}), path("Stereo", "stereo", {0, 2}),
          path("LCR", "3.0", {0, 1, 2}), path("Quad", "4.0", {0, 2, 5, 6}),
          path("5.0", "5.0", {0, 1, 2, 5, 6}), path("5.1", "5.1", {0, 1, 2, 5, 6, 7})}},
        {"7.0.6",
         {path("Mono", "mono", {1}), path("Stereo", "stereo", {0, 2}),
          path("LCR", "3.0", {0, 1, 2}), path("Quad", "4.0", {0, 2, 5, 6}),
          path("5.0", "5.0", {0, 1, 2, 5, 6})}},
        {"9.0.4",
         {path("Mono", "mono", {1}), path("Stereo", "stereo", {0, 2}),
          path("LCR", "3.0", {0, 1, 2}), path("Quad", "4.0", {0, 2, 7, 8}),
          path("5.0", "5.0", {0, 1, 2, 7, 8}), path("7.0", "7.0", {0, 1, 2, 5, 6, 7, 8})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(QVXConventionalSubPathPolicy::subPaths(c.format), c.expected);
    }
}

TEST(QVXConventionalSubPathPolicy, LastSubPathOfLargeFormats) {
    struct Case {
        const char* format;
        std::size_t count;
        QVXSubPath last;
    };
    const std::vector<Case> cases = {
        {"7.1.4", 7, path("7.1", "7.1", {0, 1, 2, 3, 4, 5, 6, 7})},
        {"7.1.6", 7, path("7.1", "7.1", {0, 1, 2, 3, 4, 5, 6, 7})},
        {"9.1.6", 8, path("7.1.2", "7.1.2", {0, 1, 2, 5, 6, 7, 8, 9}, {12, 13})},
        {"9.1.4", 8, path("7.1.2", "7.1.2", {0, 1, 2, 5, 6, 7, 8, 9}, {12, 13})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<QVXSubPath> paths = QVXConventionalSubPathPolicy::subPaths(c.format);
        ASSERT_EQ(paths.size(), c.count);
        EXPECT_EQ(paths.back(), c.last);
    }
}

TEST(QVXConventionalSubPathPolicy, ChannelNumbersAndTable) {
    EXPECT_EQ(QVXConventionalSubPathPolicy::channelNumbers("stereo"), std::nullopt);
    EXPECT_EQ(QVXConventionalSubPathPolicy::channelNumbers("Stereo"), std::nullopt);
    EXPECT_EQ(QVXConventionalSubPathPolicy::channelNumbers("3.0"), (Indices{1, 2, 3}));
    EXPECT_EQ(QVXConventionalSubPathPolicy::channelNumbers("9.1.6")->size(), 16u);

    // The table itself keeps 1-based numbers; a 7.1 bus does not list itself.
    const auto& sevenOne = QVXConventionalSubPathPolicy::namingTable("7.1");
    ASSERT_EQ(sevenOne.size(), 6u);
    EXPECT_EQ(sevenOne.back().name, "5.1");
    EXPECT_EQ(sevenOne.front().channels, (std::vector<std::uint16_t>{2}));
    EXPECT_TRUE(QVXConventionalSubPathPolicy::namingTable("mono").empty());
    EXPECT_TRUE(QVXConventionalSubPathPolicy::namingTable("7.1.4 ").empty());
}

}  // namespace
}  // namespace mavrelund
