#include "reaper/read/RPPProject.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

// The defaults stand for "the file did not say"; consumers rely on them.
TEST(RPPProjectTest, DefaultsAreTheUnstatedSettings) {
    const RPPProject project;
    EXPECT_EQ(project.tempo, 120.0);
    EXPECT_EQ(project.timeSignature, (RPPTimeSignature{4, 4}));
    EXPECT_EQ(project.sampleRate, 48000);
    EXPECT_EQ(project.panLaw, 1.0);
    EXPECT_EQ(project.frameRatePreset, 5);
    EXPECT_EQ(project.masterNchan, 2);
    EXPECT_FALSE(project.defaultPitchMode || project.recordingConfig ||
                 project.frameRateLiteralFPS || project.frameRateModeFlag || project.rulerMode ||
                 project.counterMode || project.secondaryRulerMode || project.timeLockMode ||
                 project.tempoEnvelopeActive || project.masterVolume || project.masterAutomode);

    const RPPItem item;
    EXPECT_TRUE(item.loop);
    EXPECT_EQ(item.playRate, 1.0);
    EXPECT_EQ(item.preservePitch, 1);
    EXPECT_EQ(item.takeCount, 1);
    EXPECT_TRUE(item.takes.empty());
    EXPECT_EQ(item.midiPPQ, 960);
    EXPECT_EQ(item.volume, 1.0);
    EXPECT_EQ(item.sourceAvailability, QVXMediaAvailability::unknown);
    EXPECT_EQ(item.fadeIn, RPPFade{});
    EXPECT_FALSE(item.fadeIn.sourceFields.has_value());

    const RPPTrack track;
    EXPECT_EQ(track.volume, 1.0);
    EXPECT_EQ(track.nchan, 2);
    EXPECT_EQ(track.midiControlChannel, -1);
    EXPECT_EQ(track.mainSend, (RPPMainSend{1, 0, 0}));
    EXPECT_EQ(track.lanePlayMask, 1u);
    EXPECT_TRUE(track.showInMixer && track.showInTCP);
}

TEST(RPPProjectTest, MediaAvailabilityTextsAreTheRawValues) {
    EXPECT_EQ(toRaw(QVXMediaAvailability::unknown), "unknown");
    EXPECT_EQ(toRaw(QVXMediaAvailability::online), "online");
    EXPECT_EQ(toRaw(QVXMediaAvailability::offline), "offline");
    EXPECT_EQ(fromRaw<QVXMediaAvailability>("offline"), QVXMediaAvailability::offline);
    EXPECT_EQ(fromRaw<QVXMediaAvailability>("Offline"), std::nullopt);
}

}  // namespace
}  // namespace mavrelund
