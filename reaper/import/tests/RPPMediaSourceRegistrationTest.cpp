#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/files/tests/FileTestSupport.hpp"
#include "reaper/import/RPPMediaSourceRegistration.hpp"
#include "reaper/read/RPPItem.hpp"

namespace mavrelund {
namespace {

using namespace RPPToQVXAdapter;

const std::optional<std::string> folder = "/P";

RPPItem item(const std::string& file,
             QVXMediaAvailability availability = QVXMediaAvailability::unknown) {
    RPPItem i;
    i.name = "clip";
    i.position = 1.5;
    i.sourceFile = file;
    i.sourceAvailability = availability;
    return i;
}

std::int64_t registerAudio(const RPPItem& i, PoolRegistry& registry, RPPPreflightReport& report,
                           std::optional<std::int64_t> channels = std::nullopt,
                           bool estimated = false) {
    return registerItemSource(i, false, QVXMediaKind::audio, channels, !channels.has_value(),
                              estimated, "Drums", folder, "25", registry, report);
}

TEST(RPPMediaSourceRegistrationTest, FilesSharingANameAreNumbered) {
    PoolRegistry registry;
    RPPPreflightReport report;
    EXPECT_EQ(registerAudio(item("Audio/Kick.wav"), registry, report), 0);
    EXPECT_EQ(registerAudio(item("Other/kick.WAV"), registry, report), 1);
    EXPECT_EQ(registerAudio(item("Third/KICK.aif"), registry, report), 2);
    EXPECT_EQ(registerAudio(item("Audio/Kick.wav"), registry, report), 0);
    ASSERT_EQ(registry.poolFiles.size(), 3u);
    EXPECT_EQ(registry.poolFiles[0].name, "Kick");
    EXPECT_EQ(registry.poolFiles[1].name, "kick-2");
    EXPECT_EQ(registry.poolFiles[2].name, "KICK-3");
    EXPECT_EQ(registry.poolFiles[1].path, "/P/Other/kick.WAV");
    EXPECT_EQ(registry.poolFiles[1].id, "rpp:path:/P/Other/kick.WAV");
    ASSERT_EQ(report.entries.size(), 2u);
    const auto& entry = report.entries[0];
    EXPECT_EQ(entry.severity, RPPPreflightReport::Entry::Severity::info);
    EXPECT_EQ(entry.category, "Duplicate media name");
    EXPECT_EQ(entry.problem, "rpp.duplicateMediaName");
    EXPECT_EQ(entry.track, "Drums");
    EXPECT_EQ(entry.clip, "clip");
    EXPECT_EQ(entry.position, 1.5);
    EXPECT_EQ(entry.message,
              "Two different source files share the name 'kick.WAV': '/P/Other/kick.WAV' and "
              "'/P/Audio/Kick.wav'. The neutral source graph registers this file as 'kick-2' so "
              "name-bound targets keep both identities; identity-aware targets restore the "
              "physical filename.");
}

TEST(RPPMediaSourceRegistrationTest, RelativeAndAbsoluteSpellingsShareOnePoolFile) {
    EXPECT_EQ(poolKey("Audio/a.wav", folder), poolKey("/P/Audio/a.wav", folder));
    EXPECT_EQ(poolKey("Audio/./x/../a.wav", folder), "rpp:path:/P/Audio/a.wav");
    EXPECT_EQ(poolKey("Audio/a.wav", std::nullopt), "rpp:path:Audio/a.wav");
    PoolRegistry registry;
    RPPPreflightReport report;
    EXPECT_EQ(registerAudio(item("Audio/a.wav"), registry, report),
              registerAudio(item("/P/Audio/a.wav"), registry, report));
    EXPECT_EQ(registry.poolFiles.size(), 1u);
    EXPECT_TRUE(report.entries.empty());
}

TEST(RPPMediaSourceRegistrationTest, ConflictingAvailabilityEndsUnknownOnce) {
    PoolRegistry registry;
    RPPPreflightReport report;
    registerAudio(item("a.wav", QVXMediaAvailability::online), registry, report);
    registerAudio(item("a.wav", QVXMediaAvailability::unknown), registry, report);
    EXPECT_EQ(registry.poolFiles[0].declaredAvailability, QVXMediaAvailability::online);
    registerAudio(item("a.wav", QVXMediaAvailability::offline), registry, report);
    registerAudio(item("a.wav", QVXMediaAvailability::online), registry, report);
    EXPECT_EQ(registry.poolFiles[0].declaredAvailability, QVXMediaAvailability::unknown);
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].severity, RPPPreflightReport::Entry::Severity::warn);
    EXPECT_EQ(report.entries[0].category, "Media availability");
    EXPECT_EQ(report.entries[0].message,
              "Source 'a' has conflicting online/offline declarations; availability retained as "
              "unknown.");
}

TEST(RPPMediaSourceRegistrationTest, ChannelHintsMerge) {
    PoolRegistry registry;
    RPPPreflightReport report;
    registerAudio(item("a.wav"), registry, report, 2, true);
    registerAudio(item("a.wav"), registry, report, 1, false);
    EXPECT_EQ(registry.poolFiles[0].channelsHint, 1);
    EXPECT_FALSE(registry.poolFiles[0].channelsHintIsEstimated);
    registerAudio(item("b.wav"), registry, report, 1, false);
    registerAudio(item("b.wav"), registry, report, 2, false);
    registerAudio(item("b.wav"), registry, report, 6, true);  // an estimate never replaces
    EXPECT_EQ(registry.poolFiles[1].channelsHint, 2);

    RPPTake take;
    take.sourceFile = "c.wav";
    const auto uncounted =
        registerTakeSource(take, std::nullopt, folder, "Drums", report, registry);
    EXPECT_FALSE(uncounted.channelsHint);
    EXPECT_TRUE(uncounted.channelsHintIsEstimated);
    const auto counted = registerTakeSource(take, 4, folder, "Drums", report, registry);
    EXPECT_EQ(counted.channelsHint, 4);
    EXPECT_FALSE(counted.channelsHintIsEstimated);
    EXPECT_EQ(counted.declaredKind, QVXMediaKind::audio);
}

TEST(RPPMediaSourceRegistrationTest, VideoKeepsItsNameAndIsSizedFromTheItem) {
    PoolRegistry registry;
    RPPPreflightReport report;
    RPPItem video = item("a/clip.mov");
    video.length = 10;
    video.soffs = 2;
    const auto first = registerItemSource(video, true, QVXMediaKind::video, std::nullopt, true,
                                          false, "V", folder, "25", registry, report);
    video.sourceFile = "b/clip.mov";
    const auto second = registerItemSource(video, true, QVXMediaKind::video, std::nullopt, true,
                                           false, "V", folder, "12", registry, report);
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.poolFiles[0].name, "clip.mov");
    EXPECT_EQ(registry.poolFiles[1].name, "clip.mov");
    EXPECT_EQ(registry.poolFiles[0].durationFrames, 300);
    EXPECT_EQ(registry.poolFiles[1].durationFrames, 288);
    EXPECT_TRUE(report.entries.empty());

    // A readable video file is measured later, not estimated here.
    const testing::TemporaryFolder scratch;
    const auto readable = scratch / "clip.mov";
    std::ofstream(readable) << "x";
    video.sourceFile = readable.string();
    const auto third = registerItemSource(video, true, QVXMediaKind::video, std::nullopt, true,
                                          false, "V", folder, "25", registry, report);
    EXPECT_FALSE(registry.poolFiles[static_cast<std::size_t>(third)].durationFrames);
}

TEST(RPPMediaSourceRegistrationTest, RootedPathsAreTakenAsWritten) {
    // A drive-letter path is taken as written; no file is found there on this platform.
    EXPECT_EQ(resolvedSourcePath("C:\\Audio\\Vox.wav", folder), "C:\\Audio\\Vox.wav");
    EXPECT_EQ(poolKey("C:\\Audio\\Vox.wav", folder), "rpp:path:C:/Audio/Vox.wav");
    EXPECT_EQ(resolvedSourcePath("//server/a.wav", folder), "//server/a.wav");
}

}  // namespace
}  // namespace mavrelund
