#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/model/QVXSession.hpp"
#include "reaper/import/tests/RPPGuardPipeline.hpp"
#include "reaper/read/ContainerBReader.hpp"

namespace mavrelund {
namespace {

using Entry = RPPPreflightReport::Entry;
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> names(const std::vector<RPPItem>& items) {
    std::vector<std::string> result;
    for (const RPPItem& item : items)
        result.push_back(item.name);
    return result;
}

std::string itemText(const std::string& name, const std::string& body) {
    return "    <ITEM\n      NAME \"" + name + "\"\n" + body +
           "      <SOURCE WAVE\n        FILE \"" + name + ".wav\"\n      >\n    >\n";
}

// Hand-written project text, read by the real reader: one unreadable value of each kind, and
// readable neighbours that must all stay.
const std::string handWritten =
    "<REAPER_PROJECT 0.1 \"7.0/linux\" 0\n"
    "  SAMPLERATE 48000 0 0\n"
    "  MARKER 1 2.0 \"kept\" 0\n"
    "  MARKER 2 nan \"lost\" 0\n"
    "  MARKER 3 5.0 \"\" 0\n"
    "  <TRACK {11111111-1111-1111-1111-111111111111}\n"
    "    NAME Dialog\n" +
    itemText("first", "      POSITION 1\n      LENGTH 1\n") +
    itemText("unplaced", "      POSITION inf\n      LENGTH 1\n") +
    itemText("silent", "      POSITION 3\n      LENGTH 1\n      VOLPAN nan 0\n") +
    itemText("faded", "      POSITION 4\n      LENGTH 1\n      FADEIN 1 nan 0\n") +
    "    <ITEM\n      POSITION 5\n      LENGTH 1\n      NAME \"takes\"\n"
    "      <SOURCE WAVE\n        FILE \"a.wav\"\n      >\n"
    "      TAKE\n      NAME \"second\"\n      PLAYRATE -1 1 0 -1\n"
    "      <SOURCE WAVE\n        FILE \"b.wav\"\n      >\n    >\n"
    "  >\n"
    "  <TRACK {22222222-2222-2222-2222-222222222222}\n"
    "    NAME Music\n" +
    itemText("music", "      POSITION 0\n      LENGTH 8\n") + "  >\n>\n";

TEST(RPPReadGuardsTest, HandWrittenUnreadableValuesGiveOneEntryEach) {
    const RPPProject project = ContainerBReader::parse(handWritten);
    ASSERT_EQ(project.tracks.size(), 2u);
    ASSERT_EQ(project.tracks[0].items.size(), 5u);
    RPPPreflightReport report;
    const RPPProject working = testing::guardWorkingProject(project, report);

    const std::string dialog = project.tracks[0].sourceIdentity;
    struct Expected {
        std::string category;
        std::optional<std::string> subject;
        std::optional<std::string> owner;
    };
    const std::vector<Expected> expected = {
        {"Markers", "lost", std::nullopt},
        {"Clip placement", "Dialog: unplaced", dialog},
        {"Clip gain", "Dialog: silent", dialog},
        {"Clip fade", "Dialog: faded, fade-in", dialog},
        {"Clip take", "Dialog: takes, take 2", dialog},
    };
    ASSERT_EQ(report.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].category);
        const Entry& entry = report.entries[i];
        EXPECT_EQ(entry.severity, Entry::Severity::warn);
        EXPECT_EQ(entry.category, expected[i].category);
        EXPECT_EQ(entry.subject, expected[i].subject);
        EXPECT_EQ(entry.ownerTrackID, expected[i].owner);
        EXPECT_EQ(entry.problem, "source.sectionOmitted");
    }

    EXPECT_EQ(names(working.tracks[0].items),
              (std::vector<std::string>{"first", "silent", "faded", "takes"}));
    EXPECT_EQ(names(working.tracks[1].items), (std::vector<std::string>{"music"}));
    ASSERT_EQ(working.markers.size(), 2u);
    EXPECT_EQ(working.markers[1].number, 3);
    // What stays is left as read, except the parts named by the entries.
    EXPECT_TRUE(std::isnan(working.tracks[0].items[1].volume));
    EXPECT_EQ(working.tracks[0].items[2].fadeIn, RPPFade());
    EXPECT_EQ(working.tracks[0].items[3].takes.size(), 1u);
    EXPECT_EQ(working.tracks[1], project.tracks[1]);
}

TEST(RPPReadGuardsTest, CutOffProjectIsReportedAndKeepsWhatItHolds) {
    const std::string cut = handWritten.substr(0, handWritten.find("      FADEIN 1 nan 0"));
    const RPPProject project = ContainerBReader::parse(cut);
    ASSERT_TRUE(project.unclosedBlock);
    RPPPreflightReport report;
    const RPPProject working = testing::guardWorkingProject(project, report);
    ASSERT_FALSE(report.entries.empty());
    const Entry& entry = report.entries.front();
    EXPECT_EQ(entry.category, "Project file");
    EXPECT_EQ(entry.severity, Entry::Severity::warn);
    EXPECT_EQ(entry.problem, "source.sectionOmitted");
    EXPECT_EQ(entry.message,
              "The project file ends inside the ITEM block opened on line 33; the rest of the "
              "project is missing. Only what comes before the cut was converted.");
    // The text form shows it to the user, not only to the log.
    const std::string text = report.renderText([](const Entry&) {});
    EXPECT_NE(text.find("[Project file]: The project file ends inside the ITEM block"),
              std::string::npos);
    // The item cut off before its source is kept with what was read of it.
    EXPECT_EQ(names(working.tracks[0].items),
              (std::vector<std::string>{"first", "silent", "faded"}));
}

RPPMarker marker(std::int64_t number, double position, bool region, std::string name = "") {
    RPPMarker result;
    result.number = number;
    result.position = position;
    result.isRegion = region;
    result.name = std::move(name);
    return result;
}

TEST(RPPReadGuardsTest, ProjectControlGuards) {
    RPPProject project;
    project.markers = {marker(1, 1, true), marker(7, nan, false), marker(1, inf, true),
                       marker(2, 3, false, "ok")};
    RPPTrack first;
    first.name = "Bass";
    first.sourceIdentity = "bass";
    first.hwOuts = {RPPHWOut{}, RPPHWOut{0, 0, nan, 0, 0, 0, 0}};
    first.panLawGain = inf;
    RPPTrack second;
    second.sourceIdentity = "keys";
    RPPAuxRecv fromBass;
    fromBass.sourceTrackIndex = 0;
    fromBass.volume = nan;
    RPPAuxRecv fromNowhere;
    fromNowhere.sourceTrackIndex = 9;
    fromNowhere.pan = 1e300;
    second.auxRecvs = {RPPAuxRecv{}, fromBass, fromNowhere};
    RPPTrack third;
    third.sourceIdentity = "third";
    third.panLawGain = std::nullopt;
    third.hwOuts = {RPPHWOut{0, 0, 1, inf, 0, 0, 0}};
    project.tracks = {first, second, third};

    RPPPreflightReport report;
    const RPPProject guarded = RPPToQVXAdapter::guardProjectControls(project, report);
    ASSERT_EQ(guarded.markers.size(), 1u);
    EXPECT_EQ(guarded.markers[0].name, "ok");
    // Unreadable connections are reported, not removed (NaN compares unequal, so by size).
    ASSERT_EQ(guarded.tracks.size(), 3u);
    EXPECT_EQ(guarded.tracks[0].hwOuts.size(), 2u);
    EXPECT_EQ(guarded.tracks[1].auxRecvs.size(), 3u);
    EXPECT_EQ(guarded.tracks[0].panLawGain, inf);

    struct Expected {
        std::string category;
        std::string subject;
        std::optional<std::string> owner;
        std::optional<std::string> related;
    };
    const std::vector<Expected> expected = {
        {"Markers", "Region 1", std::nullopt, std::nullopt},
        {"Markers", "Marker 7", std::nullopt, std::nullopt},
        {"Hardware output", "Bass, hardware output 2", "bass", std::nullopt},
        {"Track pan law", "Bass", "bass", std::nullopt},
        {"Send", "Track 2, receive 2", "bass", "keys"},
        {"Send", "Track 2, receive 3", "keys", std::nullopt},
        {"Hardware output", "Track 3, hardware output 1", "third", std::nullopt},
    };
    ASSERT_EQ(report.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].subject);
        EXPECT_EQ(report.entries[i].category, expected[i].category);
        EXPECT_EQ(report.entries[i].subject, expected[i].subject);
        EXPECT_EQ(report.entries[i].ownerTrackID, expected[i].owner);
        EXPECT_EQ(report.entries[i].relatedTrackID, expected[i].related);
        EXPECT_EQ(report.entries[i].explanation, report.entries[i].message);
        EXPECT_FALSE(report.entries[i].track);
    }
}

RPPItem audioItem(std::string name) {
    RPPItem item;
    item.name = std::move(name);
    item.position = 1;
    item.length = 1;
    item.sourceFile = "a.wav";
    return item;
}

TEST(RPPReadGuardsTest, ItemGuardEdgeCases) {
    const double rate = 48000;
    struct Case {
        const char* name;
        RPPItem item;
        bool laneRequired;
        bool kept;
        std::vector<std::string> categories;
    };
    RPPItem negative = audioItem("negative");
    negative.length = -0.5;
    RPPItem zero = audioItem("zero");
    zero.length = 0;
    RPPItem video = audioItem("video");
    video.sourceFile = "clip.mov";
    video.isVideo = true;
    video.playRate = 0;
    RPPItem stopped = audioItem("stopped");
    stopped.playRate = 0;
    RPPItem flaggedWav = audioItem("flagged");
    flaggedWav.sourceFile = "take.WAV";
    flaggedWav.isVideo = true;
    flaggedWav.playRate = 0;
    RPPItem lane = audioItem("lane");
    lane.ypos = nan;
    RPPItem sync = audioItem("sync");
    sync.snapoffs = inf;
    RPPItem curve = audioItem("curve");
    curve.volumeEnvelope = {{0, 1, 0}, {1, nan, 0}};
    RPPItem fadeOut = audioItem("fadeOut");
    fadeOut.fadeOut.shape = 1e300;
    const std::vector<Case> cases = {
        {"negative length", negative, false, false, {"Clip placement"}},
        {"zero length", zero, false, true, {}},
        {"video ignores play rate", video, false, true, {}},
        {"audio with play rate 0", stopped, false, false, {"Clip placement"}},
        {"wav flagged as video is audio", flaggedWav, false, false, {"Clip placement"}},
        {"lane required", lane, true, false, {"Clip placement"}},
        {"lane not required", lane, false, true, {}},
        {"sync offset", sync, false, true, {"Clip sync"}},
        {"gain curve", curve, false, true, {"Clip gain automation"}},
        {"fade-out", fadeOut, false, true, {"Clip fade"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPPPreflightReport report;
        const auto guarded =
            RPPToQVXAdapter::guardItem(c.item, "Owner", 48000, c.laneRequired, report, rate);
        EXPECT_EQ(guarded.has_value(), c.kept);
        std::vector<std::string> categories;
        for (const Entry& entry : report.entries)
            categories.push_back(entry.category);
        EXPECT_EQ(categories, c.categories);
    }

    RPPPreflightReport report;
    const auto guarded = RPPToQVXAdapter::guardItem(fadeOut, "Owner", 48000, false, report, rate);
    EXPECT_EQ(report.entries[0].subject, "Owner: fadeOut, fade-out");
    EXPECT_EQ(report.entries[0].message,
              "The clip fade-out could not be read; only that fade was left out.");
    EXPECT_EQ(guarded->fadeOut, RPPFade());
    EXPECT_FALSE(RPPToQVXAdapter::guardItem(sync, "O", 48000, false, report, rate)->snapoffs);
    EXPECT_TRUE(
        RPPToQVXAdapter::guardItem(curve, "O", 48000, false, report, rate)->volumeEnvelope.empty());
}

TEST(RPPReadGuardsTest, ActiveTakeKeepsItsPlace) {
    RPPItem item = audioItem("takes");
    item.takes.resize(3);
    item.takes[0].playRate = -1;
    item.takes[1].name = "active";
    item.takes[1].playRate = -1;  // the active take is never tested
    item.takes[2].volume = nan;
    item.activeTakeIndex = 1;
    RPPPreflightReport report;
    const auto guarded = RPPToQVXAdapter::guardItem(item, "T", 48000, false, report, 48000);
    ASSERT_TRUE(guarded);
    ASSERT_EQ(guarded->takes.size(), 2u);
    EXPECT_EQ(guarded->activeTakeIndex, 0);
    EXPECT_EQ(guarded->takes[0].name, "active");
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[0].subject, "T: takes, take 1");
    EXPECT_EQ(report.entries[1].category, "Clip gain");
    EXPECT_EQ(report.entries[1].message,
              "The take gain could not be read; the take was retained without that gain "
              "setting.");
}

TEST(RPPReadGuardsTest, ProjectBayItems) {
    RPPProject project;
    RPPItem faded = audioItem("bay");
    faded.fadeIn.time = nan;
    RPPItem lost = audioItem("lost");
    lost.position = inf;
    project.retainedItems = {{"ab12", "Kept", faded}, {"cd34", "Lost", lost}};
    RPPPreflightReport report;
    const RPPProject guarded = RPPToQVXAdapter::guardProjectItems(project, report);
    EXPECT_TRUE(report.entries.empty());
    ASSERT_EQ(guarded.retainedItems.size(), 1u);
    EXPECT_EQ(report.retainedReadFailures, (std::vector<std::string>{"Lost"}));
    ASSERT_EQ(report.retainedReadIssues.size(), 1u);
    const QVXSourceReadIssue& issue = report.retainedReadIssues[0];
    EXPECT_EQ(issue.section, "Clip fade");
    EXPECT_EQ(issue.subject, "Project Bay: Kept: bay, fade-in");
    EXPECT_EQ(issue.poolClipID, "rpp-retained:AB12");
    EXPECT_FALSE(issue.problem);
    EXPECT_FALSE(issue.ownerTrackID);
}

TEST(RPPReadGuardsTest, ReceiveEnvelopes) {
    RPPAuxRecv receive;
    receive.volEnvelope = {{0, 1, 0}};
    receive.panEnvelope = {{0, 1e17, 0}};
    receive.muteEnvelope = {{inf, 1, 0}};
    RPPPreflightReport report;
    const RPPAuxRecv guarded =
        RPPToQVXAdapter::guardReceiveEnvelopes(receive, "Bass, receive 1", report, 48000);
    EXPECT_EQ(guarded.volEnvelope.size(), 1u);
    EXPECT_TRUE(guarded.panEnvelope.empty());
    EXPECT_TRUE(guarded.muteEnvelope.empty());
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[0].category, "Send pan automation");
    EXPECT_EQ(report.entries[1].category, "Send mute automation");
    EXPECT_EQ(report.entries[1].subject, "Bass, receive 1");
}

TEST(RPPReadGuardsTest, ClipPlacementGuard) {
    RPPItem lost = audioItem("take 3");
    lost.position = nan;
    RPPItem midi = audioItem("midi");
    midi.position = inf;
    midi.isMIDI = true;
    RPPPreflightReport report;
    const auto kept = RPPToQVXAdapter::itemsWithReadablePlacement(
        {audioItem("a"), lost, midi, audioItem("b")}, report, "Dialog");
    EXPECT_EQ(names(kept), (std::vector<std::string>{"a", "midi", "b"}));
    ASSERT_EQ(report.entries.size(), 1u);
    const Entry& entry = report.entries[0];
    EXPECT_EQ(entry.track, "Dialog");
    EXPECT_EQ(entry.clip, "take 3");
    EXPECT_EQ(entry.subject, "Dialog: take 3");
    EXPECT_FALSE(entry.position);
    EXPECT_EQ(entry.explanation,
              "Unreadable clip placement was left out; other clips were retained.");
}

TEST(RPPReadGuardsTest, ReadablePointsAndMIDIVolume) {
    const std::vector<RPPEnvPoint> points = {{0, 1, 0}};
    for (const double rate : {0.0, -1.0, inf, nan})
        EXPECT_FALSE(RPPToQVXAdapter::allPointsReadable(points, rate));
    EXPECT_TRUE(RPPToQVXAdapter::allPointsReadable({}, nan));
    EXPECT_TRUE(RPPToQVXAdapter::allPointsReadable({{1, 1e300, 0}}, 1e-300, false, 1));
    EXPECT_TRUE(RPPToQVXAdapter::allPointsReadable({{1, 1e300, 0}}, 1e300, true, 1));
    EXPECT_FALSE(RPPToQVXAdapter::allPointsReadable({{1, 1e300, 0}}, 1e300, false, 1));

    QVXSession session;
    session.sampleRate = 48000;
    const auto lane = RPPToQVXAdapter::midiVolumePoints(
        {{-2, 1.0, 0}, {0.5 / 48000, 0, 0}, {86400.5, 1, 0}, {1.5 / 48000, 0.5, 0}}, session);
    EXPECT_EQ(lane, (std::vector<QVXMIDIVolumePoint>{{0, 126.0}, {1, -1.0}, {2, 62.5}}));
    session.sampleRate = 96000;
    EXPECT_EQ(
        RPPToQVXAdapter::midiVolumePoints({{44739.24, 0, 0}, {44739.25, 0, 0}}, session).size(),
        1u);
}

}  // namespace
}  // namespace mavrelund
