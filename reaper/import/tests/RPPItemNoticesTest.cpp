#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/log/ConversionLog.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "reaper/import/RPPItemNotices.hpp"
#include "reaper/read/RPPItem.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using RPPToQVXAdapter::reportItemNotices;

// The lines logged while the capture lives, read back from its scope's file.
class LogCapture {
  public:
    LogCapture() {
        std::string pattern = (fs::temp_directory_path() / "item-notices-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        scope_ = ConversionLog::beginScope(folder_ / "log.txt", 1 << 20);
    }
    ~LogCapture() {
        ConversionLog::endScope(scope_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string text() const {
        std::ifstream in(folder_ / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    fs::path folder_;
    ConversionLog::Scope scope_;
};

struct Case {
    std::string name;
    std::function<void(RPPItem&)> change;
    bool video;
    bool playlistsFromTakes;
    // Empty when the notice is a log line.
    std::string category;
    std::string message;
    std::optional<UserMessageKey> key;
    std::string logLine;
};

TEST(RPPItemNoticesTest, OneNoticePerKind) {
    const std::vector<Case> cases = {
        {"play rate of audio", [](RPPItem& i) { i.playRate = 1.0002, i.preservePitch = 0; }, false,
         true, "", "", std::nullopt,
         "[PLAYRATE] Drums: Kick, rate 1.0002 (vary pitch) retained in QVX\n"},
        {"play rate of video", [](RPPItem& i) { i.playRate = 2; }, true, true, "Video playrate",
         "PLAYRATE 2 dropped — video clips can't be retimed; glue the clip in Reaper first to "
         "bake the speed change.",
         UserMessageKey::clip_videoRetimed, ""},
        {"pitch of audio", [](RPPItem& i) { i.pitchOffset = -1.5; }, false, true, "", "",
         std::nullopt, "[Pitch offset] Drums: Kick, -1.50 semitones retained in QVX\n"},
        {"pitch of video", [](RPPItem& i) { i.pitchOffset = 3; }, true, true, "Pitch offset",
         "Pitch offset +3.00 semitones dropped", std::nullopt, ""},
        {"reversed", [](RPPItem& i) { i.isReversed = true; }, false, true, "Reversed clip",
         "Reversed take — reversed playback isn't carried; render/reverse the take in Reaper "
         "before exporting",
         UserMessageKey::clip_reversed, ""},
        {"polarity", [](RPPItem& i) { i.phaseInverted = true; }, false, true, "Phase invert",
         "Inverted polarity — not carried; commit/render the take in Reaper before exporting",
         UserMessageKey::clip_polarity, ""},
        {"item FX", [](RPPItem& i) { i.hasItemFX = true; }, false, true, "Item FX",
         "Item-level FX dropped — apply FX to take in Reaper before exporting",
         UserMessageKey::clip_itemFx, ""},
        {"item pan", [](RPPItem& i) { i.pan = -0.25; }, false, true, "Item pan",
         "Item pan -25% dropped — clip pan isn't carried; use track pan or automation instead.",
         UserMessageKey::clip_pan, ""},
        {"video mute", [](RPPItem& i) { i.muted = true; }, true, true, "Video mute",
         "Muted video clip placed un-muted — video clips carry no mute. Delete the clip in "
         "Reaper if it shouldn't appear.",
         UserMessageKey::clip_videoMuted, ""},
        {"takes with take playlists", [](RPPItem& i) { i.takeCount = 2; }, false, true,
         "Multi-take", "2 takes on a fixed-lane track — active take kept (lanes carry the comping)",
         std::nullopt, ""},
        {"takes without take playlists", [](RPPItem& i) { i.takeCount = 3; }, false, false,
         "Multi-take", "3 takes — active take kept (Takes → Playlists disabled in the filter)",
         std::nullopt, ""},
        {"unrecognised media",
         [](RPPItem& i) {
             i.sourceFile = "x.xyz";
             i.sourceAvailability = QVXMediaAvailability::unknown;
         },
         false, true, "Unsupported media source",
         "Source 'x.xyz' has no recognized media declaration or file extension; its clip could "
         "not be imported.",
         std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPItem item;
        item.name = "Kick";
        item.position = 2.5;
        item.sourceFile = "Audio/Kick.wav";
        c.change(item);
        RPPPreflightReport report;
        const LogCapture log;
        const bool kept =
            reportItemNotices(item, c.video, "Kick", "Drums", c.playlistsFromTakes, report);
        EXPECT_EQ(kept, c.category != "Unsupported media source");
        EXPECT_EQ(log.text(), c.logLine);
        if (c.category.empty()) {
            EXPECT_TRUE(report.entries.empty());
            continue;
        }
        ASSERT_EQ(report.entries.size(), 1u);
        const auto& entry = report.entries[0];
        EXPECT_EQ(entry.category, c.category);
        EXPECT_EQ(entry.message, c.message);
        EXPECT_EQ(entry.track, "Drums");
        EXPECT_EQ(entry.clip, "Kick");
        EXPECT_EQ(entry.position, 2.5);
        EXPECT_EQ(entry.severity, c.category == "Multi-take"
                                      ? RPPPreflightReport::Entry::Severity::info
                                      : RPPPreflightReport::Entry::Severity::warn);
        if (c.key) {
            ASSERT_TRUE(entry.userMessage);
            EXPECT_EQ(entry.userMessage->key, c.key);
            EXPECT_EQ(entry.userMessage->subject, "Kick");
            EXPECT_EQ(entry.userMessage->location, "Drums");
        } else {
            EXPECT_FALSE(entry.userMessage);
        }
        if (!kept) {
            EXPECT_EQ(entry.problem, "source.sectionOmitted");
            EXPECT_EQ(entry.explanation,
                      "The source media declaration and file type are not recognized");
            EXPECT_EQ(entry.subject, "x.xyz");
        }
    }
}

TEST(RPPItemNoticesTest, QuietValuesAndOrder) {
    RPPItem item;
    item.sourceFile = "clip.xyz";
    item.sourceAvailability = QVXMediaAvailability::offline;  // declared: converts
    item.playRate = 1.00005;
    item.pan = 0.0009;
    item.takeCount = 1;
    RPPPreflightReport report;
    const LogCapture log;
    EXPECT_TRUE(reportItemNotices(item, false, "clip.xyz", "T", true, report));
    EXPECT_TRUE(report.entries.empty());
    EXPECT_EQ(log.text(), "");

    // Pan on a video item is never reported; the entries keep the table's order; an empty
    // item name stays empty in the entry while the message names the clip.
    RPPItem video;
    video.isVideo = true;
    video.pan = 0.5;
    video.muted = true;
    video.hasItemFX = true;
    video.pitchOffset = 3;
    video.playRate = 0.5;
    EXPECT_TRUE(reportItemNotices(video, true, "Scene.mov", "V", true, report));
    ASSERT_EQ(report.entries.size(), 4u);
    EXPECT_EQ(report.entries[0].category, "Item FX");
    EXPECT_EQ(report.entries[1].category, "Video playrate");
    EXPECT_EQ(report.entries[2].category, "Video mute");
    EXPECT_EQ(report.entries[3].category, "Pitch offset");
    EXPECT_EQ(report.entries[0].clip, "");
    EXPECT_EQ(report.entries[0].userMessage->subject, "Scene.mov");
}

}  // namespace
}  // namespace mavrelund
