#include "core/layering/QVXClipNeighbours.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace mavrelund {
namespace {

QVXNestedClip span(std::int64_t start, std::int64_t end) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = end;
    return clip;
}

std::vector<std::int64_t> bruteNeighbours(const std::vector<QVXNestedClip>& clips, std::size_t i) {
    std::vector<std::int64_t> result;
    const auto lowI = std::min(clips[i].start, clips[i].end);
    const auto highI = std::max(clips[i].start, clips[i].end);
    for (std::size_t j = 0; j < clips.size(); ++j) {
        const auto lowJ = std::min(clips[j].start, clips[j].end);
        const auto highJ = std::max(clips[j].start, clips[j].end);
        if (j != i && lowJ <= highI && lowI <= highJ)
            result.push_back(static_cast<std::int64_t>(j));
    }
    return result;
}

TEST(QVXClipNeighbours, TouchingEnclosingAndOverlappingClipsMeet) {
    const std::vector<QVXNestedClip> clips = {span(0, 100),   span(100, 200), span(20, 30),
                                              span(300, 300), span(250, 300), span(301, 400)};
    const QVXTrackClips::QVXClipNeighbours neighbours(clips);
    const std::vector<std::vector<std::int64_t>> expected = {{1, 2}, {0}, {0}, {4}, {3}, {}};
    for (std::size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        const auto found = neighbours.of(static_cast<std::int64_t>(i));
        EXPECT_EQ(std::vector<std::int64_t>(found.begin(), found.end()), expected[i]);
    }
    EXPECT_TRUE(neighbours.of(-1).empty());
    EXPECT_TRUE(neighbours.of(6).empty());
    EXPECT_TRUE(QVXTrackClips::QVXClipNeighbours({}).of(0).empty());
}

TEST(QVXClipNeighbours, AgreesWithEveryPairOnRandomTracks) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> position(-5, 60);
    for (int round = 0; round < 300; ++round) {
        std::vector<QVXNestedClip> clips(static_cast<std::size_t>(random() % 30));
        for (auto& clip : clips)
            clip = span(position(random), position(random));  // reversed spans included
        if (!clips.empty() && round % 10 == 0)
            clips.front() = span(std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max());
        const QVXTrackClips::QVXClipNeighbours neighbours(clips);
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const auto found = neighbours.of(static_cast<std::int64_t>(i));
            ASSERT_EQ(std::vector<std::int64_t>(found.begin(), found.end()),
                      bruteNeighbours(clips, i))
                << "round " << round << " clip " << i;
        }
    }
}

}  // namespace
}  // namespace mavrelund
