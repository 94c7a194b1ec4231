#include "core/automation/QVXInactiveAutomationResolution.hpp"

#include "core/model/QVXSend.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace mavrelund {
namespace {

using Kind = QVXAutomationLaneKind;
using VolumeLane = std::optional<std::vector<QVXVolumePoint>>;
using PanLane = std::optional<std::vector<QVXPanPoint>>;
using MuteLane = std::optional<std::vector<QVXMutePoint>>;

const VolumeLane kRamp = std::vector<QVXVolumePoint>{{0, -6.0, 0}, {48000, -12.0, 0}};
const PanLane kPanRamp = std::vector<QVXPanPoint>{{0, -10, 0}, {10, 10, 0}};
const MuteLane kMuteRamp = std::vector<QVXMutePoint>{{0, true}, {10, false}};

QVXTrack automatedTrack(std::set<Kind> inactive) {
    QVXTrack track;
    track.volume = kRamp;
    track.pan = kPanRamp;
    track.panR = kPanRamp;
    track.mute = kMuteRamp;
    track.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 1.0}, {5, 2.0}};
    track.panSourceState = QVXFlatPanSourceState{};
    track.inactiveAutomation = QVXInactiveAutomation{std::move(inactive)};
    return track;
}

TEST(QVXInactiveAutomationResolutionTest, TrackLanesFlattenToTheirStatics) {
    struct Case {
        const char* name;
        std::set<Kind> inactive;
        std::optional<double> volumeStatic;
        std::optional<bool> muteStatic;
        std::optional<std::int64_t> panStaticL;
        std::optional<std::int64_t> panStaticR;
        VolumeLane volume;
        MuteLane mute;
        PanLane pan;
        PanLane panR;
        bool panStateKept;
    };
    const Case cases[] = {
        {"volume -3",
         {Kind::volume},
         -3.0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::vector<QVXVolumePoint>{{0, -3.0, 0}},
         kMuteRamp,
         kPanRamp,
         kPanRamp,
         true},
        {"volume 0",
         {Kind::volume},
         0.0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         kMuteRamp,
         kPanRamp,
         kPanRamp,
         true},
        {"volume absent",
         {Kind::volume},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         kMuteRamp,
         kPanRamp,
         kPanRamp,
         true},
        {"pan and panR at centre",
         {Kind::pan, Kind::panR},
         std::nullopt,
         std::nullopt,
         0,
         0,
         kRamp,
         kMuteRamp,
         std::nullopt,
         std::vector<QVXPanPoint>{{0, 0, 0}},
         false},
        {"pan off centre",
         {Kind::pan},
         std::nullopt,
         std::nullopt,
         25,
         std::nullopt,
         kRamp,
         kMuteRamp,
         std::vector<QVXPanPoint>{{0, 25, 0}},
         kPanRamp,
         false},
        {"panR without static",
         {Kind::panR},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         kRamp,
         kMuteRamp,
         kPanRamp,
         std::nullopt,
         false},
        {"mute false",
         {Kind::mute},
         std::nullopt,
         false,
         std::nullopt,
         std::nullopt,
         kRamp,
         std::vector<QVXMutePoint>{{0, false}},
         kPanRamp,
         kPanRamp,
         true},
        {"mute absent",
         {Kind::mute},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         kRamp,
         std::nullopt,
         kPanRamp,
         kPanRamp,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track = automatedTrack(c.inactive);
        track.volumeStatic = c.volumeStatic;
        track.muteStatic = c.muteStatic;
        track.panStaticL = c.panStaticL;
        track.panStaticR = c.panStaticR;
        const QVXTrack result = resolvingInactiveAutomation(track, {});
        EXPECT_EQ(result.volume, c.volume);
        EXPECT_EQ(result.mute, c.mute);
        EXPECT_EQ(result.pan, c.pan);
        EXPECT_EQ(result.panR, c.panR);
        EXPECT_EQ(result.panSourceState.has_value(), c.panStateKept);
        EXPECT_EQ(result.inactiveAutomation, std::nullopt);
        // Statics are never changed.
        EXPECT_EQ(result.volumeStatic, c.volumeStatic);
        EXPECT_EQ(result.panStaticL, c.panStaticL);
    }
}

TEST(QVXInactiveAutomationResolutionTest, NaNVolumeStaticStillGivesAPoint) {
    QVXTrack track = automatedTrack({Kind::volume});
    track.volumeStatic = std::numeric_limits<double>::quiet_NaN();
    const QVXTrack result = resolvingInactiveAutomation(track, {});
    ASSERT_TRUE(result.volume);
    EXPECT_EQ(result.volume->size(), 1u);
}

TEST(QVXInactiveAutomationResolutionTest, SupportedLanesStayMarked) {
    QVXTrack track = automatedTrack({Kind::volume, Kind::pan});
    track.volumeStatic = -3.0;
    const QVXTrack same = resolvingInactiveAutomation(track, {Kind::volume, Kind::pan});
    EXPECT_EQ(same, track);

    const QVXTrack partial = resolvingInactiveAutomation(track, {Kind::volume, Kind::mute});
    EXPECT_EQ(partial.volume, kRamp);
    EXPECT_EQ(partial.pan, std::nullopt);
    ASSERT_TRUE(partial.inactiveAutomation);
    EXPECT_EQ(partial.inactiveAutomation->lanes, (std::set<Kind>{Kind::volume}));
}

TEST(QVXInactiveAutomationResolutionTest, MidiVolumeLeavesTheSetWithItsPoints) {
    const QVXTrack track = automatedTrack({Kind::midiVolume});
    const QVXTrack result = resolvingInactiveAutomation(track, {});
    EXPECT_EQ(result.inactiveAutomation, std::nullopt);
    EXPECT_EQ(result.midiVolume, track.midiVolume);
}

TEST(QVXInactiveAutomationResolutionTest, SendFlatteningKeepsTheSet) {
    QVXSend send;
    send.mute = kMuteRamp;
    send.pan = kPanRamp;
    send.panR = kPanRamp;
    send.panStaticL = 0;
    send.panSourceState = QVXFlatPanSourceState{};
    send.inactiveAutomation = QVXInactiveAutomation{{Kind::mute, Kind::pan}};
    const QVXSend result = flatteningAutomationLanes(send);
    EXPECT_EQ(result.mute, std::nullopt);
    EXPECT_EQ(result.pan, (PanLane{std::vector<QVXPanPoint>{{0, 0, 0}}}));
    EXPECT_EQ(result.panR, kPanRamp);
    EXPECT_EQ(result.panSourceState, std::nullopt);
    EXPECT_EQ(result.inactiveAutomation, send.inactiveAutomation);

    QVXSend plain;
    plain.pan = kPanRamp;
    EXPECT_EQ(flatteningAutomationLanes(plain), plain);
    EXPECT_EQ(resolvingInactiveAutomation(plain, {}), plain);

    const QVXSend resolved = resolvingInactiveAutomation(send, {Kind::mute});
    EXPECT_EQ(resolved.mute, kMuteRamp);
    EXPECT_EQ(resolved.inactiveAutomation, (QVXInactiveAutomation{{Kind::mute}}));
}

TEST(QVXInactiveAutomationResolutionTest, SendsFollowTheSupplierAskedOncePerSend) {
    QVXTrack track;
    track.volume = kRamp;
    QVXSend active;
    QVXSend inactive;
    inactive.volume = kRamp;
    inactive.volumeStatic = -2.0;
    inactive.inactiveAutomation = QVXInactiveAutomation{{Kind::volume}};
    track.sends = {active, inactive, inactive};

    const QVXTrack flattened = resolvingInactiveAutomation(track, {});
    EXPECT_EQ(flattened.volume, kRamp);
    EXPECT_EQ(flattened.sends[1].volume, (VolumeLane{std::vector<QVXVolumePoint>{{0, -2.0, 0}}}));
    EXPECT_EQ(flattened.sends[1].inactiveAutomation, std::nullopt);

    std::vector<std::size_t> asked;
    const QVXTrack chosen =
        resolvingInactiveAutomation(track, {}, [&](const QVXSend&, std::size_t index) {
            asked.push_back(index);
            return index == 2 ? std::set<Kind>{Kind::volume} : std::set<Kind>{};
        });
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(chosen.sends[1].inactiveAutomation, std::nullopt);
    EXPECT_EQ(chosen.sends[2], inactive);
}

TEST(QVXInactiveAutomationResolutionTest, SessionWideResolutionAndInventory) {
    QVXSession session;
    QVXTrack plain("a", "A");
    QVXTrack withSend("b", "B");
    withSend.sends.resize(2);
    withSend.sends[1].inactiveAutomation = QVXInactiveAutomation{{Kind::mute}};
    withSend.sends[1].mute = kMuteRamp;
    QVXTrack laterSameID = automatedTrack({Kind::pan});
    laterSameID.id = "b";
    laterSameID.name = "B2";
    session.tracks = {plain, withSend};

    auto found = tracksWithInactiveAutomation(session);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.begin()->second.name, "B");

    session.tracks.push_back(laterSameID);
    found = tracksWithInactiveAutomation(session);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.begin()->second.name, "B2");

    const QVXSession resolved = resolvingAllInactiveAutomation(session);
    for (const QVXTrack& track : resolved.tracks) {
        EXPECT_EQ(track.inactiveAutomation, std::nullopt);
        for (const QVXSend& send : track.sends)
            EXPECT_EQ(send.inactiveAutomation, std::nullopt);
    }
    EXPECT_TRUE(tracksWithInactiveAutomation(resolved).empty());
    EXPECT_TRUE(tracksWithInactiveAutomation(QVXSession{}).empty());
}

}  // namespace
}  // namespace mavrelund
