// Stretch markers of projects saved by REAPER (../shared/fixtures/rpp) through the source time
// curve and the item assembly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "reaper/import/RPPMediaSourceRegistration.hpp"
#include "reaper/import/RPPToQVXItemProjection.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
namespace projection = RPPToQVXItemProjection;

const fs::path rppFixtures = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp";

std::int64_t samples(double seconds, std::int64_t rate) {
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(rate)));
}

TEST(RPPStretchMarkerFixtureTest, CurvesOfSavedStretchMarkers) {
    std::size_t accepted = 0;
    std::size_t refused = 0;
    for (const char* name : {"exvertus__test_track.rpp", "LazyBone2017__project.rpp"}) {
        const fs::path file = rppFixtures / name;
        if (!fs::exists(file))
            GTEST_SKIP() << "fixture absent: " << file;
        SCOPED_TRACE(name);
        const RPPProject project = ContainerBReader::parseContentsOf(file);
        const std::int64_t rate = project.sampleRate;
        for (const RPPTrack& track : project.tracks) {
            for (const RPPItem& item : track.items) {
                if (!item.hasStretchMarkers || item.isMIDI)
                    continue;
                SCOPED_TRACE(track.name + " @" + std::to_string(item.position));
                const std::int64_t start = samples(item.position, rate);
                const std::int64_t end = samples(item.position + item.length, rate);
                const bool sloped =
                    std::any_of(item.stretchMarkers.begin(), item.stretchMarkers.end(),
                                [](const RPPStretchMarker& m) { return m.slope != 0; });
                // The media are not at hand: the source runs at the session rate and its
                // length is waived.
                const auto curve =
                    projection::sourceTimeCurve(item, start, end, rate, rate, false,
                                                item.soffs * static_cast<double>(rate), 0, true);
                if (sloped) {
                    EXPECT_FALSE(curve);
                    ++refused;
                    PoolRegistry registry;
                    RPPPreflightReport report;
                    projection::MediaRegistration registration{&registry, &report, track.name};
                    projection::AssemblyInputs inputs;
                    inputs.start = start;
                    inputs.end = end;
                    inputs.sampleRate = rate;
                    inputs.sourceSampleRate = rate;
                    inputs.sourceSampleRateUnknown = false;
                    inputs.sourceLengthUnknown = true;
                    const auto result = projection::assemble(item, inputs, registration);
                    EXPECT_FALSE(result.clip.sourceTimeCurve);
                    const auto stretch = std::count_if(
                        result.diagnostics.begin(), result.diagnostics.end(),
                        [](const auto& d) { return d.category == "Stretch markers"; });
                    EXPECT_EQ(stretch, 1);
                    continue;
                }
                if (!curve)
                    continue;  // refused for another reason (offset at a changed rate)
                ++accepted;
                ASSERT_GE(curve->points.size(), 2u);
                EXPECT_EQ(curve->points.front().position, start);
                // The exact points rise strictly; two markers closer than a sample may share
                // their rounded position.
                for (std::size_t i = 1; i < curve->points.size(); ++i) {
                    EXPECT_GE(curve->points[i].position, curve->points[i - 1].position);
                    EXPECT_GE(curve->points[i].sourceFrameOffset,
                              curve->points[i - 1].sourceFrameOffset);
                }
                EXPECT_GT(curve->points.back().position, curve->points.front().position);
                const double span = item.length * item.playRate;
                for (int step = 0; step <= 64; ++step) {
                    const double t = span * step / 64.0;
                    const double back = projection::sourceTimeToItemTime(
                        item, projection::itemTimeToSourceTime(item, t));
                    EXPECT_LT(std::abs(back - t) * static_cast<double>(rate), 1.0) << t;
                }
            }
        }
    }
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(refused + accepted, 0u);
}

}  // namespace
}  // namespace mavrelund
