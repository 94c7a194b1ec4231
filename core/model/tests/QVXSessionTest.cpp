#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(QVXSession, DefaultsThatChangeOutput) {
    const QVXSession session;
    EXPECT_EQ(session.sampleRate, 48000);
    EXPECT_TRUE(session.showComments);
    EXPECT_FALSE(session.interleaved);
    EXPECT_TRUE(session.tempoMap.empty());
    EXPECT_FALSE(session.tempo.has_value());
    EXPECT_FALSE(session.selectionSourceTrackIDs.has_value());
    EXPECT_EQ(fieldCountOf<QVXSession>, 61u);
}

TEST(QVXSession, ReadFadeIdentityKeys) {
    const QVXSession::Identity a{"T1", "fade_in", 0, 480};
    QVXSession::Identity b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<QVXSession::Identity>{}(a), std::hash<QVXSession::Identity>{}(b));
    b.duration = 481;
    EXPECT_NE(a, b);
}

// Every record of the session model in one session, copied as a value.
TEST(QVXSession, HoldsEveryRecordAsOneValue) {
    QVXSession session;
    session.sourceApp = "REAPER 7.0";
    session.sampleEncoding = QVXSampleEncoding::floatingPoint;
    session.frameRate = QVXFrameRate{25, 1, false};
    session.sourceInsertReadDiagnostics.resize(1);
    session.poolReadFailures["MIDI"] = {"Loop 1"};
    session.sourceReadIssues.push_back(QVXSourceReadIssue(
        "Crossfade", "Clip", "dropped", std::nullopt, std::nullopt, "T1", std::nullopt));
    session.panLaw = QVXSessionPanLaw::depthDB(-4.5);
    session.additionalRulers.push_back({QVXTimelineRulerKind::timecode(), QVXColor{1, 2, 3}});
    session.clipDefaultColorMode = QVXClipDefaultColorMode::trackColor;
    session.projectTimebaseMode = QVXTimebaseMode::time;
    session.buses.resize(1);
    session.masterInserts.resize(1);
    session.masterSteinbergInsertRack = QVXSteinbergInsertRack{};

    QVXPoolFile file;
    file.id = "pool-1";
    file.path = "/media/Take 1.wav";
    file.regions.push_back({"R1", 0, 480, 0});
    file.channelMeaning = QVXAudioChannelMeaning::speakerLayout;
    file.cachedAudioInfo = AudioFileInfo{};
    session.poolFiles.push_back(file);

    QVXNestedClip clip;
    clip.sourcePoolID = "pool-1";
    clip.end = 48000;
    session.poolClips.push_back(QVXPoolClip("pc-1", "Clip", clip));
    session.midiSources.resize(1);

    QVXTrack track("T1", "Dialog");
    track.mainOutputPool = QVXMainOutputPool{2, {"L", "R"}};
    track.mainChannelCopy = QVXMainChannelCopy{0, 2, std::nullopt};
    track.outputEdges.push_back(QVXOutputEdge("Main"));
    track.color = QVXColor{10, 20, 30};
    track.colorIntent = QVXTrackColorIntent::sourceDefault;
    track.automationMode = QVXTrackAutomationMode::touchLatch;
    track.panLaw = QVXTrackPanLaw::inherit();
    track.volume = std::vector<QVXVolumePoint>{{0, -kInf, 0}};
    track.mute = std::vector<QVXMutePoint>{{0, true}};
    track.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 100}};
    track.midiVolumeStatic = QVXMIDIVolumeStatic{100, std::nullopt};
    track.pan = std::vector<QVXPanPoint>{{0, -30, 0}};
    track.panSourceState = QVXFlatPanSourceState{};
    track.inactiveAutomation = QVXInactiveAutomation{{QVXAutomationLaneKind::panR}};
    track.surroundPan.resize(1);
    track.inserts.resize(1);
    track.steinbergUnresolvedInsertOwner = QVXSteinbergUnresolvedInsertOwner{};
    QVXSend send("FX");
    send.destinationPluginInput = QVXPluginInputEndpoint{"T2", "ins-1", 0, 1};
    send.surround = QVXSurroundPan{};
    track.sends.push_back(send);
    track.playlists.push_back({"Alt", {clip}, QVXTimebaseMode::time});
    track.clips.push_back(clip);
    track.midiClips.resize(1);
    track.midiPlaylists.push_back({"MIDI Alt", {QVXMIDIClip{}}, std::nullopt});
    track.playlistTimebase["Alt"] = QVXTimebaseMode::time;
    QVXTrackAlternatives alternatives;
    alternatives.identities.push_back(
        {"v1", "", QVXIdentityOrigin::synthesized, std::nullopt, std::nullopt});
    alternatives.playback = QVXAlternativePlayback::laneSet({"v1"});
    alternatives.audio.push_back({"v1", {clip}, std::nullopt});
    alternatives.midi.push_back({"v1", {QVXMIDIClip{}}, std::nullopt});
    QVXVideoClip video;
    video.trackID = "T1";
    video.sourcePoolID = "pool-1";
    video.itemProperties = QVXVideoItemProperties(clip);
    alternatives.video.push_back({"v1", {video}, QVXTimebaseMode::inherit});
    track.alternatives = alternatives;
    session.tracks.push_back(track);

    session.selectionSourceTrackIDs = std::vector<std::string>{"T1"};
    session.tempoMap.push_back({0, 120, false});
    session.meterMap.resize(1);
    session.markerLanes.resize(1);
    session.markers.resize(1);
    session.groups.resize(1);
    session.groupGlobals = QVXGroupGlobals{};
    session.hardwarePaths.resize(1);
    session.videoClips.push_back(video);
    session.videoFormat = QVXVideoFormat{1920, 1080, 25, 1, "ProRes", Bytes{1, 2}};
    setMediaPathOverride(session.mediaPathOverrides, QVXMediaIdentity{"pool-1"},
                         "/relinked/Take 1.wav");
    session.pathOverrides["/old.wav"] = "/new.wav";

    // A copy is independent of its original, down to the nested records.
    QVXSession copy = session;
    copy.tracks[0].sends[0].destinationPluginInput->inputIndex = 2;
    copy.tracks[0].alternatives->video[0].clips[0].itemProperties->loop = true;
    copy.poolFiles[0].cachedAudioInfo->channels = 6;
    EXPECT_EQ(session.tracks[0].sends[0].destinationPluginInput->inputIndex, 1);
    EXPECT_FALSE(session.tracks[0].alternatives->video[0].clips[0].itemProperties->loop);
    EXPECT_EQ(session.poolFiles[0].cachedAudioInfo->channels, 1);
    EXPECT_EQ(copy.tracks[0].clips, session.tracks[0].clips);

    // The relink choice moves the pool file and forgets the facts read from the old file.
    applyMediaPathOverrides(session.mediaPathOverrides, session.poolFiles, session.pathOverrides,
                            session.videoClips, session.tracks);
    EXPECT_EQ(session.poolFiles[0].path, "/relinked/Take 1.wav");
    EXPECT_FALSE(session.poolFiles[0].cachedAudioInfo.has_value());
    EXPECT_EQ(session.videoClips[0].absolutePath, "/relinked/Take 1.wav");
}

}  // namespace
}  // namespace mavrelund
