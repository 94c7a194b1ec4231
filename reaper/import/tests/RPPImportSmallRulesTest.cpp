#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/model/QVXBus.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "core/model/QVXTimelineRuler.hpp"
#include "core/model/QVXTrack.hpp"
#include "reaper/import/RPPImportItemOrder.hpp"
#include "reaper/import/RPPSourceReadIssues.hpp"
#include "reaper/import/RPPToQVXSurround.hpp"
#include "reaper/import/RPPTrackBookkeeping.hpp"
#include "reaper/import/RPPUniqueTrackNames.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund {
namespace {

using Entry = RPPPreflightReport::Entry;
using Severity = Entry::Severity;

RPPItem item(double position, double length) {
    RPPItem result;
    result.position = position;
    result.length = length;
    return result;
}

TEST(RPPImportSmallRulesTest, ItemVisitingOrder) {
    const std::vector<RPPItem> items = {item(0, 5), item(0, 10), item(2, 1), item(0, 5)};
    EXPECT_EQ(RPPToQVXAdapter::sortedItemOrder(0, 4, items),
              (std::vector<std::size_t>{1, 0, 3, 2}));
    EXPECT_EQ(RPPToQVXAdapter::sortedItemOrder(2, 4, items), (std::vector<std::size_t>{3, 2}));
    EXPECT_TRUE(RPPToQVXAdapter::itemOrder(0, 3, items));
    EXPECT_FALSE(RPPToQVXAdapter::itemOrder(3, 0, items));

    // MIDI items pass the guards unchecked; a position that is not a number sorts last.
    const std::vector<RPPItem> odd = {item(std::nan(""), 1), item(3, 1), item(std::nan(""), 2),
                                      item(1, 1)};
    EXPECT_EQ(RPPToQVXAdapter::sortedItemOrder(0, 4, odd), (std::vector<std::size_t>{3, 1, 0, 2}));
    EXPECT_EQ(RPPToQVXAdapter::itemsByPosition(odd)[0].position, 1);
}

QVXSurroundPan pan(std::optional<std::int64_t> slot, std::optional<std::string> format) {
    QVXSurroundPan result;
    result.sourceFXSlot = slot;
    result.outputFormat = std::move(format);
    return result;
}

TEST(RPPImportSmallRulesTest, SlotPannerWidth) {
    EXPECT_TRUE(
        RPPToQVXAdapter::hasSlotPannerWiderThan({pan(std::nullopt, "7.1.2"), pan(3, "7.1")}, 6));
    EXPECT_FALSE(RPPToQVXAdapter::hasSlotPannerWiderThan({pan(3, "7.1")}, 8));
    EXPECT_FALSE(RPPToQVXAdapter::hasSlotPannerWiderThan({pan(3, "no such format")}, 0));
    EXPECT_FALSE(RPPToQVXAdapter::hasSlotPannerWiderThan({pan(3, std::nullopt)}, 0));
    EXPECT_FALSE(RPPToQVXAdapter::hasSlotPannerWiderThan({pan(std::nullopt, "7.1")}, 2));
}

TEST(RPPImportSmallRulesTest, RetainedItemRemovalIgnoresCase) {
    std::vector<RPPProjectBayItem> items = {
        {"abc", "1", {}}, {"abd", "2", {}}, {"ABC", "3", {}}, {"x", "4", {}}};
    EXPECT_EQ(RPPToQVXAdapter::firstRetainedItemIndex(items, "ABC"), 0u);
    RPPToQVXAdapter::removeRetainedItems(items, "ABC");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "2");
    EXPECT_EQ(items[1].name, "4");
    EXPECT_FALSE(RPPToQVXAdapter::firstRetainedItemIndex(items, "ABC"));
}

TEST(RPPImportSmallRulesTest, UniqueNames) {
    struct Case {
        const char* name;
        std::vector<std::string> given;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"case folds", {"Vox", "Vox", "vox"}, {"Vox", "Vox.1", "vox.2"}},
        {"an earlier Vox.1 pushes on", {"Vox.1", "Vox", "Vox"}, {"Vox.1", "Vox", "Vox.2"}},
        {"spacing kept",
         {"Lead  Vox", " lead vox", "LEAD VOX"},
         {"Lead  Vox", " lead vox.1", "LEAD VOX.2"}},
        {"empty names", {"", ""}, {"", ".1"}},
        {"full Unicode lower case", {"ÄRGER", "ärger"}, {"ÄRGER", "ärger.1"}},
        {"canonically equivalent names collide",
         {"Caf\u00e9", "Cafe\u0301", "CAFE\u0301"},
         {"Caf\u00e9", "Cafe\u0301.1", "CAFE\u0301.2"}},
        {"no-break space is white space", {"A\u00A0B", "a b"}, {"A\u00A0B", "a b.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RPPToQVXAdapter::UsedTrackNames used;
        std::vector<std::string> made;
        for (const std::string& name : c.given)
            made.push_back(RPPToQVXAdapter::uniqueName(name, used));
        EXPECT_EQ(made, c.expected);
    }
}

TEST(RPPImportSmallRulesTest, ChildNamesShareTheNameTable) {
    RPPToQVXAdapter::UsedTrackNames used;
    RPPToQVXAdapter::uniqueName("Dialog_stereo", used);
    EXPECT_EQ(RPPToQVXAdapter::uniqueChildNames("Dialog", {"mono", "stereo", "Video"}, used),
              (std::vector<std::string>{"Dialog_mono", "Dialog_stereo.1", "Dialog_Video"}));
}

TEST(RPPImportSmallRulesTest, ReadLossRetention) {
    struct Case {
        const char* name;
        std::string category;
        std::optional<std::string> problem;
        bool retained;
        std::optional<std::string> carriedProblem;
    };
    const std::vector<Case> cases = {
        {"section omitted", "Clip fade", "source.sectionOmitted", true, std::nullopt},
        {"MIDI pool conflict by category", "MIDI pool conflict", "x.y", true, std::nullopt},
        {"MIDI source end", "MIDI source end", std::nullopt, true, std::nullopt},
        {"speaker basis mixed", "Routing", "routing.speakerBasisMixed", true,
         "routing.speakerBasisMixed"},
        {"bare prefix is not retained", "Routing", "routing.speakerBasis", false, std::nullopt},
        {"bare prefix carried when retained by category", "MIDI pool owner", "routing.speakerBasis",
         true, "routing.speakerBasis"},
        {"category compared exactly", "MIDI Pool Conflict", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry entry(Severity::warn, c.category, "Track", std::nullopt, std::nullopt, "m",
                    c.problem);
        entry.ownerTrackID = "o";
        const auto retained = RPPToQVXAdapter::retainedReadLossEntries({entry});
        ASSERT_EQ(retained.size(), c.retained ? 1u : 0u);
        if (!c.retained)
            continue;
        const QVXSourceReadIssue issue = RPPToQVXAdapter::sourceReadIssue(retained[0]);
        EXPECT_EQ(issue.section, c.category);
        EXPECT_EQ(issue.subject, "Track");
        EXPECT_EQ(issue.detail, "m");
        EXPECT_EQ(issue.problem, c.carriedProblem);
        EXPECT_EQ(issue.ownerTrackID, "o");
        EXPECT_FALSE(issue.presentation);
    }
    RPPTrack track;
    const auto groupIssues = RPPToQVXAdapter::trackGroupReadIssues({"a", "b"}, track);
    ASSERT_EQ(groupIssues.size(), 2u);
    EXPECT_EQ(groupIssues[1].section, "Track groups");
    EXPECT_EQ(groupIssues[1].subject, "");
    EXPECT_EQ(RPPToQVXAdapter::recordingFormatReadIssues({"r"})[0].section, "Recording format");
}

TEST(RPPImportSmallRulesTest, RecordingTracksMade) {
    RPPPreflightReport report;
    report.addWarning("Before", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, "m");
    report.addWarning("After", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      "m");
    RPPTrack track;
    track.sourceIdentity = "src";
    std::vector<QVXTrack> tracks = {QVXTrack("old", "Old"), QVXTrack("src", "A"),
                                    QVXTrack("split", "B"), QVXTrack("video", "C")};
    RPPToQVXAdapter::TrackIndexMap map{{3, {9}}};
    RPPToQVXAdapter::recordTracksMade(report, 1, track, 1, tracks, map, 3);
    EXPECT_FALSE(report.entries[0].ownerTrackID);
    EXPECT_EQ(report.entries[1].ownerTrackID, "src");
    EXPECT_EQ(map.at(3), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_FALSE(tracks[0].selectionOwnerID);
    EXPECT_FALSE(tracks[1].selectionOwnerID);
    EXPECT_EQ(tracks[2].selectionOwnerID, "src");
    EXPECT_EQ(tracks[3].selectionOwnerID, "src");

    RPPToQVXAdapter::recordTracksMade(report, 2, track, 4, tracks, map, 4);
    EXPECT_TRUE(map.at(4).empty());
    EXPECT_EQ(RPPToQVXAdapter::shiftedTrackIndexMap(map, 2).at(3),
              (std::vector<std::int64_t>{3, 4, 5}));
}

TEST(RPPImportSmallRulesTest, MarkerRulersAndBusLookups) {
    std::vector<RPPRulerLane> lanes(4);
    const std::int64_t masks[] = {16, 4, 8, 4};
    const std::int64_t indexes[] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        lanes[i].typeMask = masks[i];
        lanes[i].index = indexes[i];
    }
    const auto rulers = RPPToQVXAdapter::markerRulers(lanes);
    ASSERT_EQ(rulers.size(), 3u);
    EXPECT_EQ(rulers[0].kind, QVXTimelineRulerKind::markers());
    EXPECT_FALSE(rulers[0].color);

    QVXBus fx;
    fx.name = "FX";
    fx.format = "5.1";
    QVXBus sub;
    sub.name = "Sub";
    sub.format = "stereo";
    sub.id = 7;
    sub.parentBusId = 1;
    QVXBus plain = sub;
    plain.id = 8;
    plain.parentBusId = std::nullopt;
    const std::vector<QVXBus> buses = {fx, sub, plain};
    EXPECT_EQ(RPPToQVXAdapter::busLabels({fx}), (std::vector<std::string>{"FX (5.1)"}));
    EXPECT_TRUE(RPPToQVXAdapter::isStereoSubBus(buses, 7));
    EXPECT_FALSE(RPPToQVXAdapter::isStereoSubBus(buses, 8));
    EXPECT_EQ(RPPToQVXAdapter::bus(buses, 8)->name, "Sub");
    EXPECT_FALSE(RPPToQVXAdapter::bus(buses, 9));
}

TEST(RPPImportSmallRulesTest, SurroundFacadeQualifiesNoPanner) {
    RPPTrack track;
    track.fxChainPlugins = {"ReaSurroundPan"};
    RPPPreflightReport report;
    const auto selection = RPPToQVXSurround::selectSemanticPanner(track, report);
    EXPECT_FALSE(selection.slot);
    EXPECT_FALSE(selection.state);
    EXPECT_TRUE(report.entries.empty());
    EXPECT_FALSE(RPPToQVXSurround::neutralPannerSlot(track, selection));
    EXPECT_FALSE(RPPToQVXSurround::hasCountedPanner(track));
    EXPECT_FALSE(RPPToQVXSurround::qualifiedLayout(RPPCountedSurroundState::Model{}));
}

}  // namespace
}  // namespace mavrelund
