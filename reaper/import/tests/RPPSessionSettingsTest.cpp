#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "reaper/import/RPPToQVXSessionProjection.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

using RPPToQVXSessionProjection::Result;

Result projected(const RPPProject& project, RPPPreflightReport& report) {
    return RPPToQVXSessionProjection::project(project, project.sampleRate, report);
}

TEST(RPPSessionSettingsTest, StartTimecode) {
    struct Case {
        const char* name;
        std::int64_t preset;
        double offset;
        std::optional<double> startTc;
        double wrapped;
    };
    const std::vector<Case> cases = {
        {"one hour at 25", 2, 3600, 3600, 3600},
        {"before midnight at 25", 2, -10, 86390, 86390},
        {"zero", 2, 0, std::nullopt, 0},
        {"29.97 drop", 3, 120, 3598.0 / 30, 3598.0 / 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPPProject project;
        project.frameRatePreset = c.preset;
        project.projOffs = c.offset;
        RPPPreflightReport report;
        const Result result = projected(project, report);
        EXPECT_EQ(result.startTcSeconds, c.startTc);
        EXPECT_EQ(result.wrappedStartSeconds, c.wrapped);
        EXPECT_TRUE(report.entries.empty());
    }
}

// An offset whose frame count cannot be formed gives no start and one warning.
TEST(RPPSessionSettingsTest, UnconvertibleStartOffset) {
    for (const double offset : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        SCOPED_TRACE(offset);
        RPPProject project;
        project.projOffs = offset;
        RPPPreflightReport report;
        const Result result = projected(project, report);
        EXPECT_FALSE(result.startTcSeconds);
        EXPECT_EQ(result.wrappedStartSeconds, 0);
        ASSERT_EQ(report.entries.size(), 1u);
        EXPECT_EQ(report.entries[0].severity, RPPPreflightReport::Entry::Severity::warn);
        EXPECT_EQ(report.entries[0].category, "Session start timecode");
        EXPECT_EQ(report.entries[0].problem, "source.sectionOmitted");
    }
}

TEST(RPPSessionSettingsTest, SettingsTable) {
    RPPProject project;
    RPPPreflightReport report;
    Result result = projected(project, report);
    EXPECT_EQ(result.projectTimebaseMode, QVXTimebaseMode::time);
    EXPECT_EQ(result.bitDepth, 24);
    EXPECT_FALSE(result.sampleEncoding);
    EXPECT_FALSE(result.barDisplayOffset);
    EXPECT_TRUE(result.interleaved);
    EXPECT_EQ(result.frameRateLabel, "30");
    EXPECT_EQ(result.frameRate, (QVXFrameRate{30, 1, false}));

    project.timeLockMode = 2;
    project.panLaw = 0.5;
    project.projMeasOffs = -2;
    project.frameRatePreset = 3;
    result = projected(project, report);
    EXPECT_EQ(result.projectTimebaseMode, QVXTimebaseMode::beatsPositionOnly);
    EXPECT_NEAR(*result.panDepthDB, -6.0206, 1e-4);
    EXPECT_EQ(result.barDisplayOffset, -2);
    EXPECT_EQ(result.frameRate, (QVXFrameRate{30000, 1001, true}));

    for (const std::int64_t mode : {-1, 1, 7}) {
        project.timeLockMode = mode;
        const QVXTimebaseMode expected = mode == -1  ? QVXTimebaseMode::inherit
                                         : mode == 1 ? QVXTimebaseMode::beatsPositionLengthRate
                                                     : QVXTimebaseMode::time;
        EXPECT_EQ(projected(project, report).projectTimebaseMode, expected);
    }
    for (const double law : {0.0, -1.0, std::nan("")}) {
        project.panLaw = law;
        EXPECT_FALSE(projected(project, report).panDepthDB);
    }
    EXPECT_TRUE(report.entries.empty());
}

TEST(RPPSessionSettingsTest, RecordingFormat) {
    using Format = std::optional<std::pair<std::int64_t, QVXSampleEncoding>>;
    const auto wave = [](std::uint8_t code) { return Bytes{0x77, 0x61, 0x76, 0x65, code}; };
    EXPECT_EQ(RPPToQVXSessionProjection::recordingFormat(wave(24)),
              (Format{{24, QVXSampleEncoding::integer}}));
    EXPECT_EQ(RPPToQVXSessionProjection::recordingFormat(wave(32)),
              (Format{{32, QVXSampleEncoding::floatingPoint}}));
    EXPECT_EQ(RPPToQVXSessionProjection::recordingFormat(wave(33)),
              (Format{{32, QVXSampleEncoding::integer}}));
    EXPECT_FALSE(RPPToQVXSessionProjection::recordingFormat(wave(12)));
    EXPECT_FALSE(RPPToQVXSessionProjection::recordingFormat(Bytes{0x77, 0x61, 0x76, 0x65}));

    RPPProject project;
    project.recordingConfig = Bytes{0x77, 0x61, 0x76, 0x65};
    RPPPreflightReport report;
    const Result result = projected(project, report);
    EXPECT_FALSE(result.bitDepth);
    EXPECT_FALSE(result.sampleEncoding);
    project.recordingConfig = std::nullopt;
    project.recordingConfigPresent = true;
    EXPECT_FALSE(projected(project, report).bitDepth);
}

}  // namespace
}  // namespace mavrelund
