// Tempo anchors over tempo maps that REAPER itself saved (../shared/fixtures/rpp): the points
// the REAPER reader finds become seconds points, and seconds → ticks → seconds holds at every
// point and midway between points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tempo/CPRTempoAnchor.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;

const fs::path rppFixtures = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp";

struct Fixture {
    const char* file;
    std::size_t points;
    std::vector<double> tempoChanges;  // the distinct tempi in map order
};

const Fixture fixtures[] = {
    {"shreyasgune__redDworf.rpp", 12, {80, 60, 79.0000697834, 80}},
    {"lordB8r__Untitled.rpp", 3, {120}},
    {"Alternity156__template.rpp", 1, {120}},
};

std::vector<CPRTempoAnchor::SecondsPoint> secondsPoints(const RPPProject& project) {
    std::vector<CPRTempoAnchor::SecondsPoint> points;
    for (const RPPTempoPoint& point : project.tempoEnvelope)
        points.push_back({point.position, point.bpm, point.linear});
    return points;
}

TEST(CPRTempoAnchorFixture, RoundTripsOverREAPERTempoMaps) {
    if (!fs::is_directory(rppFixtures))
        GTEST_SKIP() << "REAPER fixtures not found at " << rppFixtures.string();
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        const RPPProject project = ContainerBReader::parseContentsOf(rppFixtures / fixture.file);
        const auto points = secondsPoints(project);
        ASSERT_EQ(points.size(), fixture.points);
        const double fallback = project.tempo;
        const auto anchors = CPRTempoAnchor::anchors(points, fallback);
        ASSERT_EQ(anchors.size(), fixture.points);

        std::vector<double> changes;
        for (const CPRTempoAnchor& anchor : anchors)
            if (changes.empty() || changes.back() != anchor.bpm)
                changes.push_back(anchor.bpm);
        EXPECT_EQ(changes, fixture.tempoChanges);

        EXPECT_EQ(anchors.front().tick480, 0.0);
        for (std::size_t i = 1; i < anchors.size(); ++i) {
            EXPECT_GE(anchors[i].seconds, anchors[i - 1].seconds) << i;
            EXPECT_GE(anchors[i].tick480, anchors[i - 1].tick480) << i;
        }

        std::vector<double> probes;
        for (std::size_t i = 0; i < points.size(); ++i) {
            probes.push_back(points[i].seconds);
            if (i + 1 < points.size())
                probes.push_back((points[i].seconds + points[i + 1].seconds) / 2);
        }
        probes.push_back(points.back().seconds + 7.25);
        for (double seconds : probes) {
            const double tick = CPRTempoAnchor::tick480AtSeconds(seconds, anchors, fallback);
            EXPECT_NEAR(CPRTempoAnchor::secondsAtTick480(tick, anchors, fallback), seconds, 1e-9)
                << seconds;
        }
        // Each anchor's own coordinates map onto each other.
        for (const CPRTempoAnchor& anchor : anchors)
            EXPECT_NEAR(CPRTempoAnchor::tick480AtSeconds(anchor.seconds, anchors, fallback),
                        anchor.tick480, 1e-6);
    }
}

TEST(CPRTempoAnchorFixture, RedDworfTempoStepsLandOnTheirBeats) {
    if (!fs::is_directory(rppFixtures))
        GTEST_SKIP() << "REAPER fixtures not found at " << rppFixtures.string();
    const RPPProject project =
        ContainerBReader::parseContentsOf(rppFixtures / "shreyasgune__redDworf.rpp");
    const auto anchors = CPRTempoAnchor::anchors(secondsPoints(project), project.tempo);
    ASSERT_EQ(anchors.size(), 12u);
    // 264.375 s at 80 bpm are 352.5 beats; the 60 bpm step follows 0.7484375 s later.
    EXPECT_NEAR(anchors[6].tick480, 352.5 * 480, 1e-6);
    EXPECT_NEAR(anchors[7].tick480, (352.5 + 0.7484375 * 80 / 60) * 480, 1e-6);
    EXPECT_EQ(anchors[7].bpm, 60);
    EXPECT_NEAR(anchors[8].tick480 - anchors[7].tick480, (272.125520833333 - 265.1234375) * 480,
                1e-6);
}

}  // namespace
}  // namespace mavrelund
