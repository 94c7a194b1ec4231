// Projects saved by REAPER itself (../shared/fixtures/rpp) through the read guards and the
// session settings: nothing is left out and nothing reported, except where the file itself
// holds a fault that was checked by hand in its text.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "reaper/import/RPPToQVXSessionProjection.hpp"
#include "reaper/import/RPPToQVXTimeline.hpp"
#include "reaper/import/tests/RPPGuardPipeline.hpp"
#include "reaper/read/ContainerBReader.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;

const fs::path rppFixtures = fs::path(MAVRELUND_FIXTURES_DIR) / "rpp";

struct Declared {
    std::int64_t sampleRate;
    // From TIMEMODE: the preset, or the literal rate when it is 31 or more.
    std::string frameRateLabel;
};

// SAMPLERATE and TIMEMODE lines as written in each file.
const std::map<std::string, Declared> declared = {
    {"Alternity156__template.rpp", {44100, "30"}},
    {"ButbkaDrug__Canvas_And_Clay_-_Patt_Barett_-_A_-_72_BPM.rpp", {44100, "30"}},
    {"CharlesHolbrow__ML30cuts.rpp", {88200, "30"}},
    {"ChrisPrunotto__Film_Template.rpp", {44100, "60"}},
    {"JamesDunne__R1391.RPP", {44100, "30"}},
    {"LazyBone2017__project.rpp", {44100, "30"}},
    {"Perlence__empty.RPP", {48000, "23.976"}},
    {"TenthPres__Livestream_Only_Mixing.RPP", {44100, "30"}},
    {"Ultraschall__StudioLink.RPP", {48000, "30"}},
    {"Ultraschall__Ultraschall_Soundboard.RPP", {48000, "50"}},
    {"emanuelemessina__test.rpp", {44100, "30"}},
    {"exvertus__test_track.rpp", {44100, "30"}},
    {"green-aus__Template.RPP", {44100, "30"}},
    {"kmjbyrne__toast-band-session.RPP", {44100, "30"}},
    {"knpwrs__project.RPP", {44100, "30"}},
    {"lordB8r__Untitled.rpp", {44100, "30"}},
    {"noisefarm__test.RPP", {44100, "30"}},
    {"shadowflower64__YARG.rpp", {44100, "23.976"}},
    {"shreyasgune__jettisoned_stepstones.rpp", {48000, "30"}},
    {"shreyasgune__redDworf.rpp", {48000, "30"}},
};

std::size_t itemCount(const RPPProject& project) {
    std::size_t count = 0;
    for (const RPPTrack& track : project.tracks)
        count += track.items.size();
    return count;
}

TEST(RPPImportGuardsFixtureTest, SavedProjectsPassTheGuards) {
    if (!fs::is_directory(rppFixtures))
        GTEST_SKIP() << "fixtures absent: " << rppFixtures;
    std::size_t seen = 0;
    for (const auto& file : fs::directory_iterator(rppFixtures)) {
        const std::string name = file.path().filename().string();
        SCOPED_TRACE(name);
        ++seen;
        const RPPProject project = ContainerBReader::parseContentsOf(file.path());
        RPPPreflightReport report;
        const RPPProject working = testing::guardWorkingProject(project, report);

        EXPECT_EQ(working.markers.size(), project.markers.size());
        EXPECT_EQ(itemCount(working), itemCount(project));
        EXPECT_EQ(working.retainedItems.size(), project.retainedItems.size());
        EXPECT_TRUE(report.retainedReadFailures.empty());
        EXPECT_TRUE(report.retainedReadIssues.empty());
        if (name == "LazyBone2017__project.rpp") {
            // The copy ends three lines into the "<SOURCE MP3" of its last item (line 3529).
            ASSERT_EQ(report.entries.size(), 1u);
            EXPECT_EQ(report.entries[0].category, "Project file");
            EXPECT_EQ(report.entries[0].subject, "SOURCE block, line 3529");
        } else {
            for (const auto& entry : report.entries)
                ADD_FAILURE() << entry.description();
        }

        const auto facts = declared.find(name);
        ASSERT_NE(facts, declared.end()) << "a fixture without declared facts";
        EXPECT_EQ(project.sampleRate, facts->second.sampleRate);
        RPPPreflightReport settingsReport;
        const auto settings =
            RPPToQVXSessionProjection::project(working, project.sampleRate, settingsReport);
        EXPECT_EQ(settings.sampleRate, facts->second.sampleRate);
        EXPECT_EQ(settings.frameRateLabel, facts->second.frameRateLabel);
        EXPECT_FALSE(settings.startTcSeconds);
        EXPECT_TRUE(settingsReport.entries.empty());

        // Every tempo point of a saved project converts to a tick: none is refused.
        const auto timeline = RPPToQVXAdapter::projectTimeline(
            working.tempoEnvelope, working.timeSignature, working.tempo, working.rulerMode,
            working.counterMode, working.secondaryRulerMode, true);
        const bool startsAtZero =
            !working.tempoEnvelope.empty() && working.tempoEnvelope.front().position <= 1e-9;
        EXPECT_EQ(timeline.tempoMap.size(), working.tempoEnvelope.size() + (startsAtZero ? 0 : 1));
    }
    EXPECT_EQ(seen, declared.size());
}

}  // namespace
}  // namespace mavrelund
