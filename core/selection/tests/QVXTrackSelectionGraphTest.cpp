#include "core/model/QVXSession.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/selection/QVXTrackSelectionGraph.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXTrack track(std::string id, std::optional<std::string> owner = std::nullopt) {
    QVXTrack result(id, "Track " + id);
    result.selectionOwnerID = std::move(owner);
    return result;
}

QVXBus bus(std::int64_t id, std::optional<std::int64_t> parent = std::nullopt) {
    QVXBus result;
    result.name = "Bus " + std::to_string(id);
    result.id = id;
    result.parentBusId = parent;
    return result;
}

TrackDataOptions excluding(std::initializer_list<const char*> ids) {
    TrackDataOptions options;
    for (const char* id : ids)
        options.excludedTrackIDs.insert(TextKey(id));
    return options;
}

std::vector<std::string> trackIDs(const QVXSession& session) {
    std::vector<std::string> ids;
    for (const auto& t : session.tracks)
        ids.push_back(t.id);
    return ids;
}

TEST(QVXTrackSelectionGraph, OwnerOrderAndListeners) {
    QVXSession session;
    QVXTrack master = track("M");
    master.isProjectMaster = true;
    QVXTrack aux = track("C");
    aux.kind = QVXTrackKind::Case::aux;
    aux.inputBusId = 7;
    QVXTrack deaf = track("D");
    deaf.kind = QVXTrackKind::Case::aux;
    deaf.inputBusId = 8;
    deaf.inputDisconnected = true;
    QVXTrack audio = track("E");
    audio.inputBusId = 9;  // audio tracks do not listen on their input
    QVXTrack owner = track("A");
    owner.ownedBusId = 3;
    session.tracks = {master, owner, track("B"), aux, deaf, audio, track("A2", "A")};
    session.selectionSourceTrackIDs = std::vector<std::string>{"B", "X", "A", "B"};
    session.buses = {bus(7, 3), bus(3, 7), bus(5, 1)};

    const QVXTrackSelectionGraph graph(session);
    EXPECT_EQ(graph.sourceTrackIDs, (std::vector<std::string>{"B", "A", "C", "D", "E"}));
    EXPECT_EQ(graph.selectable.count(TextKey("M")), 0u);
    EXPECT_EQ(graph.listeners.at(3), (std::set<TextKey>{TextKey("A")}));
    EXPECT_EQ(graph.listeners.at(7), (std::set<TextKey>{TextKey("C")}));
    EXPECT_EQ(graph.listeners.count(8), 0u);
    EXPECT_EQ(graph.listeners.count(9), 0u);
    // The parents loop (7 -> 3 -> 7); the walk still ends.
    EXPECT_EQ(graph.listenersReachable(7), (std::set<TextKey>{TextKey("A"), TextKey("C")}));
    EXPECT_TRUE(graph.listenersReachable(5).empty());
    EXPECT_FALSE(graph.isDead(5, {TextKey("A")}));

    EXPECT_EQ(graph.normalizedExclusion({TextKey("A"), TextKey("M"), TextKey("zz")}),
              (std::set<TextKey>{TextKey("A")}));
    EXPECT_EQ(graph.settingSelection("B", false, {}), (std::set<TextKey>{TextKey("B")}));
    EXPECT_EQ(graph.settingSelection("B", true, {TextKey("B")}), (std::set<TextKey>{}));
    EXPECT_EQ(graph.settingSelection("M", false, {}), (std::set<TextKey>{}));
}

TEST(QVXTrackExclusion, NoOptionsLeaveTheSessionUnchanged) {
    QVXSession session;
    session.tracks = {track("A"), track("B")};
    const auto before = session.tracks;
    EXPECT_TRUE(applyTrackExclusion(session, TrackDataOptions{}).empty());
    EXPECT_TRUE(applyTrackExclusion(session, excluding({"nobody"})).empty());
    EXPECT_EQ(session.tracks, before);
}

TEST(QVXTrackExclusion, SharedOwnersMastersAndSkipSwitches) {
    QVXSession session;
    QVXTrack master = track("M");
    master.isProjectMaster = true;
    QVXTrack offLane = track("muteStatic");
    offLane.inactiveAutomation = QVXInactiveAutomation{{QVXAutomationLaneKind::mute}};
    offLane.muteStatic = true;
    QVXTrack twoPoints = track("twoPoints");
    twoPoints.mute = std::vector<QVXMutePoint>{{0, true}, {10, false}};
    QVXTrack onePoint = track("onePoint");
    onePoint.mute = std::vector<QVXMutePoint>{{0, true}};
    QVXTrack hidden = track("hidden");
    hidden.hidden = true;
    session.tracks = {master, track("A1", "A"), track("A2", "A"), offLane, twoPoints, onePoint,
                      hidden};

    QVXSession copy = session;
    EXPECT_EQ(applyTrackExclusion(copy, excluding({"A", "M"})), (std::set<std::string>{"A"}));
    EXPECT_EQ(trackIDs(copy),
              (std::vector<std::string>{"M", "muteStatic", "twoPoints", "onePoint", "hidden"}));

    copy = session;
    TrackDataOptions muted;
    muted.skipMutedTracks = true;
    EXPECT_EQ(applyTrackExclusion(copy, muted), (std::set<std::string>{"muteStatic", "onePoint"}));
    EXPECT_EQ(trackIDs(copy), (std::vector<std::string>{"M", "A1", "A2", "twoPoints", "hidden"}));

    copy = session;
    TrackDataOptions hiddenToo;
    hiddenToo.skipHiddenTracks = true;
    EXPECT_EQ(applyTrackExclusion(copy, hiddenToo), (std::set<std::string>{"hidden"}));
}

TEST(QVXTrackExclusion, RepairsFoldersRoutingSendsGroupsAndBuses) {
    QVXSession session;
    QVXTrack folder = track("F");
    folder.childTrackIDs = {"C", "K"};
    QVXTrack child = track("C");
    child.childTrackIDs = {"D1", "D2"};
    child.ownedBusId = 10;
    QVXTrack d1 = track("D1");
    d1.outputBusId = 10;  // only C listens on bus 10
    d1.output = "Bus 10";
    d1.mainChannelCopy = QVXMainChannelCopy{};
    QVXTrack d2 = track("D2");
    d2.outputBusId = 20;  // nobody listens on bus 20
    d2.output = "Bus 20";
    d2.extraOutputs = {"Bus 10", "loose", "Bus 20"};
    d2.extraOutputBusIds = {10, std::nullopt, 20};
    QVXOutputEdge mainEdge("Bus 10");
    mainEdge.busId = 10;
    mainEdge.isMain = true;
    QVXOutputEdge otherEdge("Bus 20");
    otherEdge.busId = 20;
    d2.outputEdges = {mainEdge, otherEdge};
    QVXSend toBus;
    toBus.bus = "Bus 10";
    toBus.destinationBusId = 10;
    QVXSend toPluginWithBus;
    toPluginWithBus.destinationBusId = 20;
    toPluginWithBus.destinationPluginInput = QVXPluginInputEndpoint{};
    toPluginWithBus.destinationPluginInput->ownerTrackID = "C";
    QVXSend toPluginOnly;
    toPluginOnly.destinationPluginInput = toPluginWithBus.destinationPluginInput;
    d2.sends = {toBus, toPluginWithBus, toPluginOnly};
    QVXTrack keep = track("K");
    session.tracks = {folder, child, d1, d2, keep};

    QVXGroup byMembers("Mixed", {"Track C", "Track K"}, false, true);
    byMembers.members = {QVXGroupMembership("C"), QVXGroupMembership("K")};
    QVXGroup vcaKept("VCA", {}, false, true);
    vcaKept.members = {QVXGroupMembership("C")};
    vcaKept.vcaTrackID = "K";
    QVXGroup emptied("Gone", {}, false, true);
    emptied.members = {QVXGroupMembership("C")};
    QVXGroup byName("Names", {"Track C", "Track K"}, true, false);
    session.groups = {byMembers, vcaKept, emptied, byName};

    QVXBus physical = bus(30);
    physical.isPhysicalOutput = true;
    session.buses = {bus(10), bus(20), physical, bus(40)};
    QVXTrack user40 = track("U");
    user40.ownedBusId = 40;
    session.tracks.push_back(user40);
    QVXVideoClip video;
    video.trackID = "C";
    session.videoClips = {video};
    session.sourceReadIssues = {
        QVXSourceReadIssue("s", "", "", std::nullopt, std::nullopt, "C", std::nullopt),
        QVXSourceReadIssue("s", "", "", std::nullopt, std::nullopt, std::nullopt, "K")};

    EXPECT_EQ(applyTrackExclusion(session, excluding({"C"})), (std::set<std::string>{"C"}));
    EXPECT_EQ(trackIDs(session), (std::vector<std::string>{"F", "D1", "D2", "K", "U"}));
    EXPECT_EQ(session.tracks[0].childTrackIDs, (std::vector<std::string>{"D1", "D2", "K"}));

    const QVXTrack& cut = session.tracks[1];
    EXPECT_FALSE(cut.output);
    EXPECT_FALSE(cut.outputBusId);
    EXPECT_TRUE(cut.mainOutputDisconnected);
    EXPECT_FALSE(cut.mainChannelCopy);

    const QVXTrack& routed = session.tracks[2];
    // Its main edge went to the dead bus 10, which cuts the main output although bus 20
    // itself, without any listener, is never dead.
    EXPECT_TRUE(routed.mainOutputDisconnected);
    EXPECT_FALSE(routed.outputBusId);
    EXPECT_FALSE(routed.output);
    EXPECT_EQ(routed.extraOutputs, (std::vector<std::string>{"loose", "Bus 20"}));
    ASSERT_EQ(routed.outputEdges.size(), 1u);
    EXPECT_EQ(routed.outputEdges[0].busId, 20);
    ASSERT_EQ(routed.sends.size(), 1u);
    EXPECT_EQ(routed.sends[0].destinationBusId, 20);
    EXPECT_FALSE(routed.sends[0].destinationPluginInput);

    ASSERT_EQ(session.groups.size(), 3u);
    EXPECT_EQ(session.groups[0].tracks, (std::vector<std::string>{"Track K"}));
    EXPECT_EQ(session.groups[1].name, "VCA");
    EXPECT_TRUE(session.groups[1].members.empty());
    EXPECT_EQ(session.groups[2], byName);

    std::vector<std::int64_t> busIDs;
    for (const auto& b : session.buses)
        busIDs.push_back(*b.id);
    EXPECT_EQ(busIDs, (std::vector<std::int64_t>{20, 30, 40}));
    EXPECT_TRUE(session.videoClips.empty());
    ASSERT_EQ(session.sourceReadIssues.size(), 1u);
    EXPECT_EQ(session.sourceReadIssues[0].relatedTrackID, "K");
}

TEST(QVXTrackExclusion, FolderChildrenOfRemovedTracksEndOnCyclesAndAppearOnce) {
    QVXSession session;
    QVXTrack folder = track("F");
    folder.childTrackIDs = {"C", "K"};
    QVXTrack c = track("C");
    c.childTrackIDs = {"E", "K"};
    QVXTrack e = track("E");
    e.childTrackIDs = {"C", "D"};  // leads back to C, which is already expanded
    session.tracks = {folder, c, e, track("D"), track("K")};

    EXPECT_EQ(applyTrackExclusion(session, excluding({"C", "E"})),
              (std::set<std::string>{"C", "E"}));
    EXPECT_EQ(trackIDs(session), (std::vector<std::string>{"F", "D", "K"}));
    EXPECT_EQ(session.tracks[0].childTrackIDs, (std::vector<std::string>{"D", "K"}));
}

TEST(QVXTrackExclusion, PrunesWhatOnlyRemovedTracksPlayed) {
    auto makeSession = [] {
        QVXSession session;
        QVXTrack kept = track("A");
        QVXNestedClip keptClip;
        keptClip.sourcePoolID = "kept";
        kept.clips = {keptClip};
        QVXTrack gone = track("B");
        QVXNestedClip goneClip;
        goneClip.sourcePoolID = "gone";
        gone.clips = {goneClip};
        session.tracks = {kept, gone};
        QVXPoolFile keptFile;
        keptFile.id = "kept";
        keptFile.path = "/m/kept.wav";
        QVXPoolFile goneFile;
        goneFile.id = "gone";
        goneFile.path = "/m/gone.wav";
        session.poolFiles = {keptFile, goneFile};
        session.audioAbsPaths = {{"kept.wav", "/a/kept.wav"}, {"gone.wav", "/a/gone.wav"}};
        session.mediaPathOverrides = {{QVXMediaIdentity{"kept"}, "/c/kept.wav"},
                                      {QVXMediaIdentity{"gone"}, "/c/gone.wav"}};
        return session;
    };

    QVXSession session = makeSession();
    EXPECT_EQ(applyTrackExclusion(session, excluding({"B"})), (std::set<std::string>{"B"}));
    ASSERT_EQ(session.poolFiles.size(), 1u);
    EXPECT_EQ(session.poolFiles[0].path, "/m/kept.wav");
    // The exclusion also narrows the path maps to the files that stay.
    EXPECT_EQ(session.audioAbsPaths,
              (std::map<std::string, std::string>{{"kept.wav", "/a/kept.wav"}}));
    EXPECT_EQ(session.mediaPathOverrides,
              (QVXMediaPathOverrides{{QVXMediaIdentity{"kept"}, "/c/kept.wav"}}));

    // With unused pool items kept, nothing of the pool goes.
    session = makeSession();
    TrackDataOptions keepUnused = excluding({"B"});
    keepUnused.unusedPoolItems = true;
    applyTrackExclusion(session, keepUnused);
    EXPECT_EQ(session.poolFiles.size(), 2u);
    EXPECT_EQ(session.audioAbsPaths.size(), 2u);

    // Excluding an id no track has changes nothing, the pool included.
    session = makeSession();
    EXPECT_TRUE(applyTrackExclusion(session, excluding({"nobody"})).empty());
    EXPECT_EQ(session.poolFiles.size(), 2u);
}

}  // namespace
}  // namespace mavrelund
