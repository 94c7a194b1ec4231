#include "core/model/QVXError.hpp"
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
const double kNaN = std::numeric_limits<double>::quiet_NaN();

template <class Call>
void expectInvalidValue(Call call, const std::string& path, const std::string& reason) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.reason(), reason);
    }
}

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

TEST(QVXSession, NormalizeTempoMap) {
    using Map = std::vector<QVXTempoPoint>;
    struct Case {
        const char* name;
        std::optional<double> tempo;
        Map map;
        Map expected;
    };
    const std::vector<Case> cases = {
        {"bare tempo", 120.0, {}, {{0, 120, false}}},
        {"tempo before a late first point",
         120.0,
         {{960, 90, true}},
         {{0, 120, false}, {960, 90, true}}},
        {"first point's tempo without a tempo",
         std::nullopt,
         {{960, 90, false}},
         {{0, 90, false}, {960, 90, false}}},
        {"unordered points gain no extra point",
         std::nullopt,
         {{480, 100, false}, {0, 80, false}},
         {{0, 80, false}, {480, 100, false}}},
        {"stable among equal ticks",
         std::nullopt,
         {{480, 100, false}, {0, 80, false}, {480, 110, true}},
         {{0, 80, false}, {480, 100, false}, {480, 110, true}}},
        {"invalid points dropped",
         0.0,
         {{-1, 100, false}, {10, 0, false}, {20, -5, false}, {30, kInf, false}, {40, kNaN, false}},
         {}},
        {"invalid tempo never reaches the map", kNaN, {}, {}},
        {"infinite tempo", kInf, {{10, 60, false}}, {{0, 60, false}, {10, 60, false}}},
        {"negative tempo", -120.0, {}, {}},
        {"subnormal tempo is kept", std::nullopt, {{0, 5e-324, false}}, {{0, 5e-324, false}}},
        {"nothing at all", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.tempo = c.tempo;
        session.tempoMap = c.map;
        session.normalizeTempoMap();
        EXPECT_EQ(session.tempoMap, c.expected);
        EXPECT_FALSE(session.tempo.has_value());
        // A second run changes nothing.
        session.normalizeTempoMap();
        EXPECT_EQ(session.tempoMap, c.expected);
    }
}

TEST(QVXSession, TrackIndexByID) {
    const auto index = QVXSession::trackIndexByID({"a", " ", "Caf\xC3\xA9"});
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.at(TextKey(" ")), 1);
    // Found by its other normal form.
    EXPECT_EQ(index.at(TextKey("Cafe\xCC\x81")), 2);

    struct Case {
        const char* name;
        std::vector<std::string> ids;
        const char* path;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty id", {"a", "", "a"}, "$.session.tracks[1].id", "must be nonempty"},
        {"repeated id",
         {"a", "b", "a"},
         "$.session.tracks[2].id",
         "must identify a unique track owner"},
        {"canonically equal ids",
         {"Caf\xC3\xA9", "Cafe\xCC\x81"},
         "$.session.tracks[1].id",
         "must identify a unique track owner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectInvalidValue([&] { QVXSession::trackIndexByID(c.ids); }, c.path, c.reason);
    }
}

TEST(QVXSession, ValidateFolderTree) {
    using Children = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        Children children;
        const char* path;  // null: passes
        const char* reason;
    };
    const char* distinct = "must reference a distinct existing track owner";
    const char* cycle = "must not create a folder cycle";
    const std::vector<Case> cases = {
        {"flat session", {"a", "b"}, {{}, {}}, nullptr, nullptr},
        {"two folders sharing nothing",
         {"F", "a", "G", "b"},
         {{"a"}, {}, {"b"}, {}},
         nullptr,
         nullptr},
        {"missing child lists", {"F", "a"}, {{"a"}}, nullptr, nullptr},
        {"unknown child",
         {"F", "a"},
         {{"a", "x"}, {}},
         "$.session.tracks[0].childTrackIDs[1]",
         distinct},
        {"child of two folders",
         {"F", "G", "a"},
         {{"a"}, {"a"}, {}},
         "$.session.tracks[1].childTrackIDs[0]",
         distinct},
        {"child listed twice",
         {"F", "a"},
         {{"a", "a"}, {}},
         "$.session.tracks[0].childTrackIDs[1]",
         distinct},
        {"folder lists itself",
         {"a", "F"},
         {{}, {"F"}},
         "$.session.tracks[1].childTrackIDs[0]",
         cycle},
        {"unknown child before a cycle",
         {"A", "B"},
         {{"B"}, {"x", "A"}},
         "$.session.tracks[1].childTrackIDs[0]",
         distinct},
        {"A -> B -> A", {"A", "B"}, {{"B"}, {"A"}}, "$.session.tracks[1].childTrackIDs[0]", cycle},
        {"second parent closing a cycle",
         {"R", "A", "B", "C"},
         {{"A"}, {"B"}, {"C"}, {"A"}},
         "$.session.tracks[3].childTrackIDs[0]",
         distinct},
        {"long chain", {"a", "b", "c", "d"}, {{"b"}, {"c"}, {"d"}, {}}, nullptr, nullptr},
        {"bad id comes first",
         {"a", ""},
         {{"a"}, {}},
         "$.session.tracks[1].id",
         "must be nonempty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == nullptr) {
            EXPECT_NO_THROW(QVXSession::validateFolderTree(c.ids, c.children));
        } else {
            expectInvalidValue([&] { QVXSession::validateFolderTree(c.ids, c.children); }, c.path,
                               c.reason);
        }
    }
}

TEST(QVXSession, FolderCycleBelowARootIsFound) {
    // The walk from R finds nothing; the walk from A meets A again in C's list.
    expectInvalidValue(
        [] {
            QVXSession::validateFolderTree({"R", "A", "B", "C"}, {{}, {"B"}, {"C"}, {"A"}});
        },
        "$.session.tracks[3].childTrackIDs[0]", "must not create a folder cycle");
}

TEST(QVXSession, LongFolderChainNeedsNoDeepRecursion) {
    const std::size_t depth = 200000;
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> children(depth);
    for (std::size_t i = 0; i < depth; ++i)
        ids.push_back("t" + std::to_string(i));
    for (std::size_t i = 0; i + 1 < depth; ++i)
        children[i] = {ids[i + 1]};
    EXPECT_NO_THROW(QVXSession::validateFolderTree(ids, children));
    children[depth - 1] = {ids[0]};
    expectInvalidValue([&] { QVXSession::validateFolderTree(ids, children); },
                       "$.session.tracks[" + std::to_string(depth - 1) + "].childTrackIDs[0]",
                       "must not create a folder cycle");
}

TEST(QVXSession, BusEntriesReadTheTracks) {
    QVXSession session;
    QVXBus parent;
    parent.name = "Main";
    parent.format = "stereo";
    parent.id = 1;
    parent.channels = 2;
    QVXBus child;
    child.name = "Left";
    child.format = "mono";
    child.parentBusId = 1;
    child.parentChannels = std::vector<std::int64_t>{0};
    session.buses = {parent, child};
    QVXTrack track("T1", "Vox");
    QVXSend send("Left");
    send.destinationBusId = 2;
    track.sends = {send};
    session.tracks = {track};

    session.normalizeBuses();
    ASSERT_EQ(session.buses[1].id, 2);
    EXPECT_EQ(session.buses[1].channels, 1);
    // Routed because the track's send refers to it.
    EXPECT_TRUE(session.buses[1].isRouted);
    EXPECT_NO_THROW(session.validateBuses());
    EXPECT_EQ(session.busSubtreeIDs(1), (std::set<std::int64_t>{1, 2}));

    // The project master claim is read from the track's kind.
    session.tracks[0].isProjectMaster = true;
    expectInvalidValue(
        [&] { session.validateBuses(); }, "$.session.tracks[0].isProjectMaster",
        "requires one project-wide routing mixer; captions do not establish its role");
    session.tracks[0].kind = QVXTrackKind(QVXTrackKind::Case::routingFolder);
    EXPECT_EQ(session.withValidatedBuses().tracks.size(), 1u);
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
    session.setMediaPathOverride(QVXMediaIdentity{"pool-1"}, "/relinked/Take 1.wav");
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
    session.applyMediaPathOverrides();
    EXPECT_EQ(session.poolFiles[0].path, "/relinked/Take 1.wav");
    EXPECT_FALSE(session.poolFiles[0].cachedAudioInfo.has_value());
    EXPECT_EQ(session.videoClips[0].absolutePath, "/relinked/Take 1.wav");
}

}  // namespace
}  // namespace mavrelund
