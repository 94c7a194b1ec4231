#include "core/model/QVXSession.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/trackdata/QVXTrackDataFilter.hpp"
#include "platform/FieldList.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace mavrelund {
namespace {

// The session has no equality of its own (pool files have none): the labels of the fields
// in which two sessions differ, pool files compared by what the filter touches.
std::vector<std::string> differingFields(const QVXSession& a, const QVXSession& b) {
    std::vector<std::string> labels;
    forEachFieldDescriptor<QVXSession>([&](const auto& field) {
        using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
        bool equal = true;
        if constexpr (std::is_same_v<Member, std::vector<QVXPoolFile>>) {
            const auto& x = field.of(a);
            const auto& y = field.of(b);
            equal = x.size() == y.size();
            for (std::size_t i = 0; equal && i < x.size(); ++i)
                equal = x[i].id == y[i].id && x[i].path == y[i].path && x[i].name == y[i].name &&
                        x[i].retainedName == y[i].retainedName;
        } else {
            equal = field.of(a) == field.of(b);
        }
        if (!equal)
            labels.emplace_back(field.label);
    });
    return labels;
}

QVXFade fade(std::string direction) {
    QVXFade result;
    result.direction = std::move(direction);
    result.duration = 480;
    return result;
}

// A clip carrying every kind of clip data the switches govern.
QVXNestedClip decorated(std::string poolID) {
    QVXNestedClip clip;
    clip.sourcePoolID = std::move(poolID);
    clip.gainDB = -6;
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{QVXGainBreakpoint{}};
    clip.exactGainBreakpoints = std::vector<QVXExactGainBreakpoint>{QVXExactGainBreakpoint{}};
    clip.muted = true;
    clip.fades = {fade("fade_in")};
    clip.rppFadeInFields = std::vector<double>{1, 2};
    clip.rppFadeOutFields = std::vector<double>{3};
    clip.rppFadeNewParameters = true;
    clip.color = QVXColor{1, 2, 3};
    return clip;
}

// A clip group two levels deep with a take: every depth must be reached.
QVXNestedClip group(std::string poolID) {
    QVXNestedClip inner = decorated(poolID + "-inner");
    inner.color.reset();
    inner.colorIntent = QVXClipColorIntent::sourceDefault;
    QVXNestedClip member = decorated(poolID + "-member");
    member.materialMembers = {inner};
    QVXNestedClip top = decorated(poolID);
    top.materialMembers = {member};
    QVXTake take;
    take.id = "take";
    take.clip = decorated(poolID + "-take");
    top.alternatives = QVXClipAlternatives{{take}, 0};
    return top;
}

QVXMIDIClip midiClip(std::string source) {
    QVXMIDIClip clip;
    clip.sourceID = std::move(source);
    clip.muted = true;
    clip.color = QVXColor{9, 9, 9};
    return clip;
}

QVXVideoClip videoClip(std::string track) {
    QVXVideoClip clip;
    clip.trackID = std::move(track);
    clip.sourceFile = "picture.mov";
    clip.sourcePoolID = "video";
    QVXVideoItemProperties properties;
    properties.fades = {fade("fade_out")};
    properties.rppFadeInFields = std::vector<double>{1};
    properties.rppFadeOutFields = std::vector<double>{2};
    properties.rppFadeNewParameters = false;
    clip.itemProperties = properties;
    return clip;
}

QVXSend decoratedSend() {
    QVXSend send("Reverb");
    send.slot = 2;
    send.destinationBusId = 10;
    send.preFader = true;
    send.muted = true;
    send.mute = std::vector<QVXMutePoint>{QVXMutePoint{}};
    send.volume = std::vector<QVXVolumePoint>{QVXVolumePoint{}};
    send.volumeStatic = -3;
    send.panStaticL = -20;
    send.panStaticR = 20;
    send.pan = std::vector<QVXPanPoint>{QVXPanPoint{}};
    send.panR = std::vector<QVXPanPoint>{QVXPanPoint{}};
    send.panSourceState = QVXFlatPanSourceState{};
    send.inactiveAutomation = QVXInactiveAutomation{
        {QVXAutomationLaneKind::volume, QVXAutomationLaneKind::pan, QVXAutomationLaneKind::mute}};
    send.surround = QVXSurroundPan{};
    return send;
}

QVXTrack decoratedTrack() {
    QVXTrack track("T1", "Dialogue");
    track.mainChannelCopy = QVXMainChannelCopy{};
    track.ownedBusId = 11;
    track.output = "Main";
    track.outputBusId = 10;
    track.mainOutputDisconnected = true;
    track.extraOutputs = {"Stem"};
    track.extraOutputBusIds = {12};
    track.outputEdges = {QVXOutputEdge{}};
    track.input = "In 1";
    track.inputBusId = 13;
    track.inputDisconnected = true;
    track.color = QVXColor{4, 5, 6};
    track.colorIntent = QVXTrackColorIntent::sourceDefault;
    track.solo = true;
    track.soloSafe = true;
    track.volume = std::vector<QVXVolumePoint>{QVXVolumePoint{}};
    track.volumeStatic = -1;
    track.muteStatic = true;
    track.mute = std::vector<QVXMutePoint>{QVXMutePoint{}};
    track.midiVolume = std::vector<QVXMIDIVolumePoint>{QVXMIDIVolumePoint{}};
    track.midiVolumeStatic = QVXMIDIVolumeStatic{};
    track.midiLinkChannel = 3;
    track.pan = std::vector<QVXPanPoint>{QVXPanPoint{}};
    track.panR = std::vector<QVXPanPoint>{QVXPanPoint{}};
    track.panSourceState = QVXFlatPanSourceState{};
    track.panBalance = true;
    track.panStaticL = -10;
    track.panStaticR = 10;
    track.panStaticBesideLane = true;
    track.inactiveAutomation = QVXInactiveAutomation{
        {QVXAutomationLaneKind::volume, QVXAutomationLaneKind::pan, QVXAutomationLaneKind::panR,
         QVXAutomationLaneKind::mute, QVXAutomationLaneKind::midiVolume}};
    track.surroundPan = {QVXSurroundPan{}};
    QVXSend emptyLanes("Delay");
    emptyLanes.inactiveAutomation = QVXInactiveAutomation{};
    track.sends = {decoratedSend(), emptyLanes};
    QVXNestedClip inPlaylist = decorated("p1");
    inPlaylist.playlistName = "";
    track.clips = {group("a"), inPlaylist, decorated("b")};
    track.playlists = {QVXPlaylist{"Alt", {decorated("c")}, std::nullopt}};
    track.activePlaylistIndex = 0;
    track.playlistOrder = std::vector<std::string>{"Alt"};
    track.notes = "note";
    track.childTrackIDs = {"T2"};
    track.midiClips = {midiClip("m1")};
    track.midiPlaylists = {QVXTrack::MIDIPlaylist{"MAlt", {midiClip("m2")}, std::nullopt}};
    QVXTrackAlternatives alternatives;
    alternatives.identities = {QVXAlternativeIdentity{}};
    alternatives.identities[0].id = "v1";
    alternatives.audio = {{"v1", {group("d")}, std::nullopt}};
    alternatives.midi = {{"v1", {midiClip("m3")}, std::nullopt}};
    alternatives.video = {{"v1", {videoClip("T1")}, std::nullopt}};
    track.alternatives = alternatives;
    return track;
}

QVXSession fixture() {
    QVXSession session;
    QVXTrack child("T2", "Child");
    session.tracks = {decoratedTrack(), child};
    QVXBus main;
    main.name = "Main";
    main.id = 10;
    main.isPhysicalOutput = true;
    main.hwPathIndex = 0;
    main.hwBindingName = "Out 1-2";
    main.deviceSlots = {1, 2};
    QVXBus reverb;
    reverb.name = "Reverb";
    reverb.id = 12;
    session.buses = {main, reverb};
    session.hardwarePaths = {QVXHardwarePath{}};
    session.hasRoutingData = true;
    QVXMarker marker;
    marker.name = "Scene";
    session.markers = {marker};
    session.markerLanes = {QVXMarkerLane{}};
    session.tempoMap = {QVXTempoPoint{}};
    session.meterMap = {QVXMeterPoint{}};
    session.tempoMapEnabled = true;
    session.manualTempoBPM = 90;
    session.tempo = 100;
    QVXPoolFile file;
    file.id = "a";
    file.path = "/media/a.wav";
    file.retainedName = "a (pool)";
    session.poolFiles = {file};
    QVXMIDIClip pooledMIDI = midiClip("m9");
    session.poolClips = {QVXPoolClip("pc1", "Pooled", group("e")),
                         QVXPoolClip("pc2", "Pooled MIDI", QVXNestedClip{}, pooledMIDI)};
    session.midiSources = {QVXMIDISource{}};
    session.midiSources[0].id = "m1";
    session.videoClips = {videoClip("T1")};
    session.audioAbsPaths = {{"a.wav", "/media/a.wav"}};
    session.pathOverrides = {{"a.wav", "/moved/a.wav"}};
    session.mediaPathOverrides = {{QVXMediaIdentity{"a"}, "/moved/a.wav"}};
    session.poolReadFailures = {{"rpp", {"lost.wav"}}};
    QVXSourceReadIssue kept;
    kept.section = "General";
    QVXSourceReadIssue ofPoolClip;
    ofPoolClip.section = "Pool";
    ofPoolClip.poolClipID = "pc1";
    QVXSourceReadIssue ofMissingPoolClip;
    ofMissingPoolClip.section = "Pool";
    ofMissingPoolClip.poolClipID = "gone";
    session.sourceReadIssues = {kept, ofPoolClip, ofMissingPoolClip};
    return session;
}

// Every switch on; unused pool items kept so that the pool is left alone.
TrackDataOptions allOn() {
    TrackDataOptions options;
    options.unusedPoolItems = true;
    return options;
}

// The test's own walk over every audio clip of the session, recursive on purpose.
void eachClipIn(QVXNestedClip& clip, const std::function<void(QVXNestedClip&)>& body) {
    body(clip);
    for (auto& member : clip.materialMembers)
        eachClipIn(member, body);
    if (clip.alternatives)
        for (auto& take : clip.alternatives->takes)
            eachClipIn(take.clip.get(), body);
}

void eachAudioClip(QVXSession& session, const std::function<void(QVXNestedClip&)>& body) {
    for (auto& track : session.tracks) {
        for (auto& clip : track.clips)
            eachClipIn(clip, body);
        for (auto& playlist : track.playlists)
            for (auto& clip : playlist.clips)
                eachClipIn(clip, body);
        if (track.alternatives)
            for (auto& payload : track.alternatives->audio)
                for (auto& clip : payload.clips)
                    eachClipIn(clip, body);
    }
    for (auto& poolClip : session.poolClips)
        eachClipIn(poolClip.clip, body);
}

void eachMIDIClip(QVXSession& session, const std::function<void(QVXMIDIClip&)>& body) {
    for (auto& track : session.tracks) {
        for (auto& clip : track.midiClips)
            body(clip);
        for (auto& playlist : track.midiPlaylists)
            for (auto& clip : playlist.clips)
                body(clip);
        if (track.alternatives)
            for (auto& payload : track.alternatives->midi)
                for (auto& clip : payload.clips)
                    body(clip);
    }
    for (auto& poolClip : session.poolClips)
        if (poolClip.midi)
            body(*poolClip.midi);
}

void eachVideoClip(QVXSession& session, const std::function<void(QVXVideoClip&)>& body) {
    for (auto& clip : session.videoClips)
        body(clip);
    for (auto& track : session.tracks)
        if (track.alternatives)
            for (auto& payload : track.alternatives->video)
                for (auto& clip : payload.clips)
                    body(clip);
}

QVXTrack& first(QVXSession& session) {
    return session.tracks[0];
}

TEST(QVXTrackDataFilter, EachSwitchRemovesExactlyItsData) {
    struct Case {
        const char* name;
        std::function<void(TrackDataOptions&)> switchOff;
        std::function<void(QVXSession&)> expect;
    };
    const std::vector<Case> cases = {
        {"all on", [](TrackDataOptions&) {}, [](QVXSession&) {}},
        {"clipGain", [](TrackDataOptions& o) { o.clipGain = false; },
         [](QVXSession& s) {
             eachAudioClip(s, [](QVXNestedClip& c) {
                 c.gainDB.reset();
                 c.gainBreakpoints.reset();
                 c.exactGainBreakpoints.reset();
             });
         }},
        {"clipMute", [](TrackDataOptions& o) { o.clipMute = false; },
         [](QVXSession& s) {
             eachAudioClip(s, [](QVXNestedClip& c) { c.muted = false; });
             eachMIDIClip(s, [](QVXMIDIClip& c) { c.muted = false; });
         }},
        {"fadeSettings", [](TrackDataOptions& o) { o.fadeSettings = false; },
         [](QVXSession& s) {
             eachAudioClip(s, [](QVXNestedClip& c) {
                 c.fades.clear();
                 c.rppFadeInFields.reset();
                 c.rppFadeOutFields.reset();
                 c.rppFadeNewParameters.reset();
             });
             eachVideoClip(s, [](QVXVideoClip& c) {
                 c.itemProperties->fades.clear();
                 c.itemProperties->rppFadeInFields.reset();
                 c.itemProperties->rppFadeOutFields.reset();
                 c.itemProperties->rppFadeNewParameters.reset();
             });
         }},
        {"clipColors", [](TrackDataOptions& o) { o.clipColors = false; },
         [](QVXSession& s) {
             eachAudioClip(s, [](QVXNestedClip& c) {
                 c.color.reset();
                 c.colorIntent.reset();
             });
             eachMIDIClip(s, [](QVXMIDIClip& c) { c.color.reset(); });
         }},
        {"mainVolumeAutomation", [](TrackDataOptions& o) { o.mainVolumeAutomation = false; },
         [](QVXSession& s) {
             auto& t = first(s);
             t.volume.reset();
             t.volumeStatic.reset();
             t.midiVolume.reset();
             t.midiVolumeStatic.reset();
             t.midiLinkChannel.reset();
             t.inactiveAutomation->lanes = {QVXAutomationLaneKind::pan, QVXAutomationLaneKind::panR,
                                            QVXAutomationLaneKind::mute};
         }},
        {"mainPanAutomation", [](TrackDataOptions& o) { o.mainPanAutomation = false; },
         [](QVXSession& s) {
             auto& t = first(s);
             t.pan.reset();
             t.panR.reset();
             t.panStaticL.reset();
             t.panStaticR.reset();
             t.panSourceState.reset();
             t.panStaticBesideLane = false;
             t.surroundPan.clear();
             t.inactiveAutomation->lanes = {QVXAutomationLaneKind::volume,
                                            QVXAutomationLaneKind::mute,
                                            QVXAutomationLaneKind::midiVolume};
         }},
        {"mainMuteAutomation", [](TrackDataOptions& o) { o.mainMuteAutomation = false; },
         [](QVXSession& s) {
             auto& t = first(s);
             t.mute.reset();
             t.muteStatic.reset();
             t.inactiveAutomation->lanes.erase(QVXAutomationLaneKind::mute);
         }},
        {"all main automation",
         [](TrackDataOptions& o) {
             o.mainVolumeAutomation = false;
             o.mainPanAutomation = false;
             o.mainMuteAutomation = false;
         },
         [](QVXSession& s) {
             auto& t = first(s);
             t.volume.reset();
             t.volumeStatic.reset();
             t.midiVolume.reset();
             t.midiVolumeStatic.reset();
             t.midiLinkChannel.reset();
             t.pan.reset();
             t.panR.reset();
             t.panStaticL.reset();
             t.panStaticR.reset();
             t.panSourceState.reset();
             t.panStaticBesideLane = false;
             t.surroundPan.clear();
             t.mute.reset();
             t.muteStatic.reset();
             t.inactiveAutomation.reset();
         }},
        {"mainRoutingAssignments", [](TrackDataOptions& o) { o.mainRoutingAssignments = false; },
         [](QVXSession& s) {
             auto& t = first(s);
             t.ownedBusId.reset();
             t.outputBusId.reset();
             t.output.reset();
             t.input.reset();
             t.inputBusId.reset();
             t.mainChannelCopy.reset();
             t.mainOutputDisconnected = false;
             t.inputDisconnected = false;
             t.extraOutputs.clear();
             t.extraOutputBusIds.clear();
             t.outputEdges.clear();
             t.sends[0].destinationBusId.reset();
             s.buses.clear();
             s.hardwarePaths.clear();
             s.hasRoutingData = false;
         }},
        {"sendRoutingAssignments", [](TrackDataOptions& o) { o.sendRoutingAssignments = false; },
         [](QVXSession& s) { first(s).sends.clear(); }},
        {"sendVolumeAutomation", [](TrackDataOptions& o) { o.sendVolumeAutomation = false; },
         [](QVXSession& s) {
             auto& send = first(s).sends[0];
             send.volume.reset();
             send.volumeStatic.reset();
             send.inactiveAutomation->lanes.erase(QVXAutomationLaneKind::volume);
         }},
        {"sendPanAutomation", [](TrackDataOptions& o) { o.sendPanAutomation = false; },
         [](QVXSession& s) {
             auto& send = first(s).sends[0];
             send.pan.reset();
             send.panR.reset();
             send.panStaticL.reset();
             send.panStaticR.reset();
             send.panSourceState.reset();
             send.surround.reset();
             send.inactiveAutomation->lanes.erase(QVXAutomationLaneKind::pan);
         }},
        {"send automation",
         [](TrackDataOptions& o) {
             o.sendVolumeAutomation = false;
             o.sendPanAutomation = false;
             o.sendMuteAutomation = false;
         },
         [](QVXSession& s) {
             auto& send = first(s).sends[0];
             send.volume.reset();
             send.volumeStatic.reset();
             send.pan.reset();
             send.panR.reset();
             send.panStaticL.reset();
             send.panStaticR.reset();
             send.panSourceState.reset();
             send.surround.reset();
             send.mute.reset();
             send.inactiveAutomation.reset();
         }},
        {"trackColors", [](TrackDataOptions& o) { o.trackColors = false; },
         [](QVXSession& s) {
             first(s).color.reset();
             first(s).colorIntent.reset();
         }},
        {"trackNotes", [](TrackDataOptions& o) { o.trackNotes = false; },
         [](QVXSession& s) { first(s).notes.clear(); }},
        {"soloState", [](TrackDataOptions& o) { o.soloState = false; },
         [](QVXSession& s) { first(s).solo = false; }},
        {"soloSafe", [](TrackDataOptions& o) { o.soloSafe = false; },
         [](QVXSession& s) { first(s).soloSafe = false; }},
        {"hardwareOutputBuses", [](TrackDataOptions& o) { o.hardwareOutputBuses = false; },
         [](QVXSession& s) {
             s.buses[0].isPhysicalOutput = false;
             s.buses[0].hwPathIndex.reset();
             s.buses[0].hwBindingName.reset();
             s.buses[0].deviceSlots.clear();
             s.hardwarePaths.clear();
         }},
        {"playlists", [](TrackDataOptions& o) { o.playlists = false; },
         [](QVXSession& s) {
             auto& t = first(s);
             t.clips.erase(t.clips.begin() + 1);  // its playlist name is empty, yet present
             t.playlists.clear();
             t.midiPlaylists.clear();
             t.playlistOrder.reset();
             t.activePlaylistIndex.reset();
         }},
        {"clipsAndMedia", [](TrackDataOptions& o) { o.clipsAndMedia = false; },
         [](QVXSession& s) {
             auto& t = first(s);
             t.clips.clear();
             t.midiClips.clear();
             t.playlists[0].clips.clear();
             t.midiPlaylists[0].clips.clear();
             t.alternatives->audio[0].clips.clear();
             t.alternatives->midi[0].clips.clear();
             t.alternatives->video[0].clips.clear();
             s.poolFiles.clear();
             s.poolClips.clear();
             s.midiSources.clear();
             s.videoClips.clear();
             s.audioAbsPaths.clear();
             s.pathOverrides.clear();
             s.mediaPathOverrides.clear();
             s.poolReadFailures.clear();
             s.sourceReadIssues = {s.sourceReadIssues[0]};
         }},
        {"clipsAndMedia and fadeSettings",
         [](TrackDataOptions& o) {
             o.clipsAndMedia = false;
             o.fadeSettings = false;
         },
         [](QVXSession& s) {
             auto& t = first(s);
             t.clips.clear();
             t.midiClips.clear();
             t.playlists[0].clips.clear();
             t.midiPlaylists[0].clips.clear();
             t.alternatives->audio[0].clips.clear();
             t.alternatives->midi[0].clips.clear();
             t.alternatives->video[0].clips.clear();
             s.poolFiles.clear();
             s.poolClips.clear();
             s.midiSources.clear();
             s.videoClips.clear();
             s.audioAbsPaths.clear();
             s.pathOverrides.clear();
             s.mediaPathOverrides.clear();
             s.poolReadFailures.clear();
             s.sourceReadIssues = {s.sourceReadIssues[0]};
         }},
        {"trackMarkers", [](TrackDataOptions& o) { o.trackMarkers = false; },
         [](QVXSession& s) {
             s.markers.clear();
             s.markerLanes.clear();
         }},
        {"tempoMapAndTimeSignature",
         [](TrackDataOptions& o) { o.tempoMapAndTimeSignature = false; },
         [](QVXSession& s) {
             s.tempoMap.clear();
             s.meterMap.clear();
             s.tempoMapEnabled.reset();
             s.manualTempoBPM.reset();
             s.tempo.reset();
         }},
        {"routingFolderNesting", [](TrackDataOptions& o) { o.routingFolderNesting = false; },
         [](QVXSession& s) { first(s).childTrackIDs.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackDataOptions options = allOn();
        c.switchOff(options);
        QVXSession session = fixture();
        EXPECT_TRUE(applyTrackData(session, options).empty());

        QVXSession expected = fixture();
        c.expect(expected);
        // What every run does, every switch on or not: a send's empty inactive lane set
        // goes, and so does the read issue of a pool clip the session never held.
        if (expected.tracks[0].sends.size() > 1)
            expected.tracks[0].sends[1].inactiveAutomation.reset();
        if (expected.sourceReadIssues.size() == 3)
            expected.sourceReadIssues.pop_back();
        EXPECT_EQ(differingFields(session, expected), std::vector<std::string>{});
        EXPECT_EQ(session.tracks, expected.tracks);
    }
}

TEST(QVXTrackDataFilter, ExcludedTracksGoFirstAndAreReported) {
    QVXSession session = fixture();
    TrackDataOptions options = allOn();
    options.excludedTrackIDs = {TextKey("T2")};
    options.trackNotes = false;
    EXPECT_EQ(applyTrackData(session, options), (std::set<std::string>{"T2"}));
    ASSERT_EQ(session.tracks.size(), 1u);
    EXPECT_EQ(session.tracks[0].id, "T1");
    EXPECT_TRUE(session.tracks[0].notes.empty());
    // The removed child leaves the folder list with its track.
    EXPECT_TRUE(session.tracks[0].childTrackIDs.empty());
}

TEST(QVXTrackDataFilter, SessionWithoutTracksStillLosesSessionData) {
    QVXSession session;
    QVXMarker marker;
    marker.name = "Start";
    session.markers = {marker};
    session.tempo = 120;
    TrackDataOptions options;
    options.trackMarkers = false;
    options.tempoMapAndTimeSignature = false;
    EXPECT_TRUE(applyTrackData(session, options).empty());
    EXPECT_TRUE(session.markers.empty());
    EXPECT_FALSE(session.tempo.has_value());
}

TEST(QVXTrackDataFilter, ClipRulesReachEveryDepthAndKeepTheTreeShape) {
    QVXNestedClip clip = group("g");
    TrackDataOptions options;
    options.clipGain = false;
    options.clipColors = false;
    applyTrackData(clip, options);

    std::vector<std::string> visited;
    eachClipIn(clip, [&](QVXNestedClip& c) {
        visited.push_back(*c.sourcePoolID);
        EXPECT_FALSE(c.gainDB.has_value());
        EXPECT_FALSE(c.gainBreakpoints.has_value());
        EXPECT_FALSE(c.exactGainBreakpoints.has_value());
        EXPECT_FALSE(c.color.has_value());
        EXPECT_FALSE(c.colorIntent.has_value());
        // Switches left on leave their data alone.
        EXPECT_TRUE(c.muted);
        EXPECT_EQ(c.fades.size(), 1u);
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"g", "g-member", "g-inner", "g-take"}));
    ASSERT_TRUE(clip.alternatives.has_value());
    EXPECT_EQ(clip.alternatives->activeTakeIndex, 0);
}

TEST(QVXTrackDataFilter, VideoFadesOnlyWithItemProperties) {
    QVXVideoClip bare = videoClip("T1");
    bare.itemProperties.reset();
    TrackDataOptions options;
    options.fadeSettings = false;
    applyTrackData(bare, options);
    EXPECT_FALSE(bare.itemProperties.has_value());

    QVXVideoClip looped = videoClip("T1");
    looped.itemProperties->loop = true;
    applyTrackData(looped, options);
    ASSERT_TRUE(looped.itemProperties.has_value());
    EXPECT_TRUE(looped.itemProperties->loop);
    EXPECT_TRUE(looped.itemProperties->fades.empty());
    EXPECT_FALSE(looped.itemProperties->rppFadeNewParameters.has_value());
}

}  // namespace
}  // namespace mavrelund
