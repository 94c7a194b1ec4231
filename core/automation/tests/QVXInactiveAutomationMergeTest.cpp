#include "core/automation/QVXInactiveAutomationMerge.hpp"

#include "core/model/QVXSend.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace mavrelund {
namespace {

using Kind = QVXAutomationLaneKind;
using VolumeLane = std::optional<std::vector<QVXVolumePoint>>;
using PanLane = std::optional<std::vector<QVXPanPoint>>;

const VolumeLane kFlat6 = std::vector<QVXVolumePoint>{{0, -6.0, 0}};
const VolumeLane kRamp = std::vector<QVXVolumePoint>{{0, -6.0, 0}, {48000, -12.0, 0}};

std::optional<std::set<Kind>> inactiveOf(const QVXTrack& track) {
    if (!track.inactiveAutomation)
        return std::nullopt;
    return track.inactiveAutomation->lanes;
}

TEST(QVXInactiveAutomationMergeTest, VolumeLaneDecisions) {
    struct Case {
        const char* name;
        VolumeLane base;
        VolumeLane full;
        std::set<Kind> explicitlyInactive;
        std::optional<double> baseStatic;
        bool marked;
        VolumeLane expectedLane;
        std::optional<double> expectedStatic;
    };
    const VolumeLane empty = std::vector<QVXVolumePoint>{};
    const VolumeLane twoPoints = std::vector<QVXVolumePoint>{{0, -3.0, 0}, {100, -4.0, 0}};
    const VolumeLane offZero = std::vector<QVXVolumePoint>{{10, -3.0, 0}};
    const Case cases[] = {
        {"empty full lane, explicit",
         kFlat6,
         empty,
         {Kind::volume},
         std::nullopt,
         false,
         kFlat6,
         std::nullopt},
        {"absent full lane", kFlat6, std::nullopt, {}, std::nullopt, false, kFlat6, std::nullopt},
        {"base of two points plays",
         twoPoints,
         kRamp,
         {Kind::volume},
         std::nullopt,
         false,
         twoPoints,
         std::nullopt},
        {"base point off zero plays",
         offZero,
         kRamp,
         {Kind::volume},
         std::nullopt,
         false,
         offZero,
         std::nullopt},
        {"flat base, longer full", kFlat6, kRamp, {}, std::nullopt, true, kRamp, -6.0},
        {"absent base, flat full", std::nullopt, kFlat6, {}, std::nullopt, true, kFlat6, 0.0},
        {"flat base equal to full", kFlat6, kFlat6, {}, std::nullopt, false, kFlat6, std::nullopt},
        {"flat base equal, explicit",
         kFlat6,
         kFlat6,
         {Kind::volume},
         std::nullopt,
         true,
         kFlat6,
         -6.0},
        {"present static kept", kFlat6, kRamp, {}, -1.5, true, kRamp, -1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack base;
        base.volume = c.base;
        base.volumeStatic = c.baseStatic;
        base.inactiveAutomation = QVXInactiveAutomation{{Kind::midiVolume}};
        QVXTrack full;
        full.volume = c.full;
        const QVXTrack result = mergingInactiveAutomation(base, full, c.explicitlyInactive, false);
        EXPECT_EQ(
            inactiveOf(result),
            c.marked ? std::optional<std::set<Kind>>(std::set<Kind>{Kind::volume}) : std::nullopt);
        EXPECT_EQ(result.volume, c.expectedLane);
        EXPECT_EQ(result.volumeStatic, c.expectedStatic);
    }
}

TEST(QVXInactiveAutomationMergeTest, LaneHoldingNaNNeverEqualsItself) {
    const VolumeLane nanFlat =
        std::vector<QVXVolumePoint>{{0, std::numeric_limits<double>::quiet_NaN(), 0}};
    QVXTrack base;
    base.volume = nanFlat;
    QVXTrack full;
    full.volume = nanFlat;
    const QVXTrack result = mergingInactiveAutomation(base, full, {}, false);
    EXPECT_EQ(inactiveOf(result), (std::set<Kind>{Kind::volume}));
    ASSERT_TRUE(result.volumeStatic);
    EXPECT_TRUE(std::isnan(*result.volumeStatic));
}

TEST(QVXInactiveAutomationMergeTest, PanStaticsFollowTheFlagAndTheBaseLane) {
    const PanLane full = std::vector<QVXPanPoint>{{0, 20, 0}, {100, -20, 0}};
    const PanLane baseFlat = std::vector<QVXPanPoint>{{0, 30, 0}};
    struct Case {
        const char* name;
        PanLane basePan;
        PanLane basePanR;
        bool fill;
        std::optional<std::int64_t> staticL;
        std::optional<std::int64_t> staticR;
    };
    const Case cases[] = {
        {"flag clear", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
        {"flag set, no base lanes", std::nullopt, std::nullopt, true, 0, std::nullopt},
        {"flag set, flat base lanes", baseFlat, baseFlat, true, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack base;
        base.pan = c.basePan;
        base.panR = c.basePanR;
        QVXTrack fullTrack;
        fullTrack.pan = full;
        fullTrack.panR = full;
        const QVXTrack result = mergingInactiveAutomation(base, fullTrack, {}, c.fill);
        EXPECT_EQ(inactiveOf(result), (std::set<Kind>{Kind::pan, Kind::panR}));
        EXPECT_EQ(result.pan, full);
        EXPECT_EQ(result.panStaticL, c.staticL);
        EXPECT_EQ(result.panStaticR, c.staticR);
    }
}

TEST(QVXInactiveAutomationMergeTest, PanSourceStateFollowsMarkedPanLanes) {
    QVXFlatPanSourceState baseState;
    QVXFlatPanSourceState fullState = baseState;
    fullState.right = std::vector<QVXFlatPanCurvePoint>{{0, 2.0, 0}};
    baseState.left = std::vector<QVXFlatPanCurvePoint>{{0, 1.0, 0}};

    QVXTrack base;
    base.panSourceState = baseState;
    QVXTrack full;
    full.panSourceState = fullState;
    full.panR = std::vector<QVXPanPoint>{{0, 10, 0}, {5, 12, 0}};
    EXPECT_EQ(mergingInactiveAutomation(base, full, {}, false).panSourceState, fullState);

    full.panR.reset();
    full.volume = kRamp;
    EXPECT_EQ(mergingInactiveAutomation(base, full, {}, false).panSourceState, baseState);
}

TEST(QVXInactiveAutomationMergeTest, MuteStaticAndUntouchedTrackFields) {
    QVXTrack base;
    base.mute = std::vector<QVXMutePoint>{{0, true}};
    base.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 100.0}};
    base.panStaticBesideLane = true;
    QVXTrack full;
    full.mute = std::vector<QVXMutePoint>{{0, true}, {10, false}};
    full.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 1.0}, {9, 2.0}};
    const QVXTrack result = mergingInactiveAutomation(base, full, {}, true);
    EXPECT_EQ(result.muteStatic, true);
    EXPECT_EQ(result.mute, full.mute);
    EXPECT_EQ(result.midiVolume, base.midiVolume);
    EXPECT_TRUE(result.panStaticBesideLane);
    EXPECT_EQ(inactiveOf(result), (std::set<Kind>{Kind::mute}));
}

TEST(QVXInactiveAutomationMergeTest, SendFillsPanStaticsAndNoMuteStatic) {
    QVXSend base;
    base.muted = true;
    QVXSend full;
    full.mute = std::vector<QVXMutePoint>{{0, false}, {10, true}};
    full.pan = std::vector<QVXPanPoint>{{0, 5, 0}, {10, 6, 0}};
    full.panR = full.pan;
    full.volume = kRamp;
    const QVXSend result = mergingInactiveAutomation(base, full, {});
    ASSERT_TRUE(result.inactiveAutomation);
    EXPECT_EQ(result.inactiveAutomation->lanes,
              (std::set<Kind>{Kind::volume, Kind::mute, Kind::pan, Kind::panR}));
    EXPECT_TRUE(result.muted);
    EXPECT_EQ(result.mute, full.mute);
    EXPECT_EQ(result.volumeStatic, 0.0);
    EXPECT_EQ(result.panStaticL, 0);
    EXPECT_EQ(result.panStaticR, std::nullopt);

    QVXSend quiet = base;
    quiet.inactiveAutomation = QVXInactiveAutomation{{Kind::pan}};
    EXPECT_EQ(mergingInactiveAutomation(quiet, QVXSend{}, {}).inactiveAutomation, std::nullopt);
}

}  // namespace
}  // namespace mavrelund
