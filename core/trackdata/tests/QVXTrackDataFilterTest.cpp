#include "core/model/QVXSession.hpp"
#include "core/model/TrackDataOptions.hpp"
#include "core/trackdata/QVXTrackDataFilter.hpp"
#include "core/trackdata/tests/FieldStates.hpp"
#include "platform/EnumRaw.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {
namespace {

// Field labels separated by spaces.
using Labels = std::string_view;

std::vector<std::string_view> split(Labels labels) {
    std::vector<std::string_view> result;
    while (!labels.empty()) {
        const auto end = labels.find(' ');
        result.push_back(labels.substr(0, end));
        if (end == Labels::npos)
            break;
        labels.remove_prefix(end + 1);
    }
    return result;
}

bool names(Labels labels, std::string_view label) {
    const auto all = split(labels);
    return std::find(all.begin(), all.end(), label) != all.end();
}

// What each kind of track data consists of: the fields, by record and label, that the filter
// resets to the record's default when the kind is switched off. This table is the expectation
// of the tests below; every field it does not name comes through a run unchanged.
struct Kind {
    std::string_view name;
    bool TrackDataOptions::*option = nullptr;
    Labels session = "";
    Labels bus = "";
    Labels track = "";
    // The inactive automation lanes, by raw name, that the kind takes from a track or a send;
    // a lane set left empty goes altogether.
    Labels trackLanes = "";
    Labels send = "";
    Labels sendLanes = "";
    // The fields of a track's further playlists and of the payloads of its alternatives.
    Labels clipHolder = "";
    Labels clip = "";
    Labels midiClip = "";
    Labels videoItem = "";
};

constexpr Kind kinds[] = {
    {.name = "clipsAndMedia",
     .option = &TrackDataOptions::clipsAndMedia,
     // The read issues of pool clips go with them; the populated session's one read issue
     // is one of a pool clip.
     .session = "poolFiles poolClips midiSources videoClips audioAbsPaths pathOverrides "
                "mediaPathOverrides poolReadFailures sourceReadIssues",
     .track = "clips midiClips",
     .clipHolder = "clips"},
    {.name = "clipGain",
     .option = &TrackDataOptions::clipGain,
     .clip = "gainDB gainBreakpoints exactGainBreakpoints"},
    {.name = "clipMute",
     .option = &TrackDataOptions::clipMute,
     .clip = "muted",
     .midiClip = "muted"},
    {.name = "fadeSettings",
     .option = &TrackDataOptions::fadeSettings,
     .clip = "fades rppFadeInFields rppFadeOutFields rppFadeNewParameters",
     .videoItem = "fades rppFadeInFields rppFadeOutFields rppFadeNewParameters"},
    {.name = "clipColors",
     .option = &TrackDataOptions::clipColors,
     .clip = "color colorIntent",
     .midiClip = "color"},
    {.name = "mainVolumeAutomation",
     .option = &TrackDataOptions::mainVolumeAutomation,
     .track = "volume volumeStatic midiVolume midiVolumeStatic midiLinkChannel",
     .trackLanes = "volume midiVolume"},
    {.name = "mainPanAutomation",
     .option = &TrackDataOptions::mainPanAutomation,
     .track = "pan panR panStaticL panStaticR panSourceState panStaticBesideLane surroundPan",
     .trackLanes = "pan panR"},
    {.name = "mainMuteAutomation",
     .option = &TrackDataOptions::mainMuteAutomation,
     .track = "mute muteStatic",
     .trackLanes = "mute"},
    {.name = "mainRoutingAssignments",
     .option = &TrackDataOptions::mainRoutingAssignments,
     .session = "buses hardwarePaths hasRoutingData",
     .track = "ownedBusId outputBusId output input inputBusId mainChannelCopy "
              "mainOutputDisconnected inputDisconnected extraOutputs extraOutputBusIds "
              "outputEdges",
     .send = "destinationBusId"},
    {.name = "sendRoutingAssignments",
     .option = &TrackDataOptions::sendRoutingAssignments,
     .track = "sends"},
    {.name = "sendVolumeAutomation",
     .option = &TrackDataOptions::sendVolumeAutomation,
     .send = "volume volumeStatic",
     .sendLanes = "volume"},
    {.name = "sendPanAutomation",
     .option = &TrackDataOptions::sendPanAutomation,
     .send = "pan panR panStaticL panStaticR panSourceState surround",
     .sendLanes = "pan panR"},
    {.name = "sendMuteAutomation",
     .option = &TrackDataOptions::sendMuteAutomation,
     .send = "mute",
     .sendLanes = "mute"},
    {.name = "trackColors", .option = &TrackDataOptions::trackColors, .track = "color colorIntent"},
    {.name = "trackNotes", .option = &TrackDataOptions::trackNotes, .track = "notes"},
    {.name = "soloState", .option = &TrackDataOptions::soloState, .track = "solo"},
    {.name = "soloSafe", .option = &TrackDataOptions::soloSafe, .track = "soloSafe"},
    {.name = "hardwareOutputBuses",
     .option = &TrackDataOptions::hardwareOutputBuses,
     .session = "hardwarePaths",
     .bus = "isPhysicalOutput hwPathIndex hwBindingName deviceSlots"},
    {.name = "playlists",
     .option = &TrackDataOptions::playlists,
     // The clips of the track's own list that name a playlist go, and every populated clip
     // names one.
     .track = "playlists midiPlaylists playlistOrder activePlaylistIndex clips"},
    {.name = "trackMarkers",
     .option = &TrackDataOptions::trackMarkers,
     .session = "markers markerLanes"},
    {.name = "tempoMapAndTimeSignature",
     .option = &TrackDataOptions::tempoMapAndTimeSignature,
     .session = "tempoMap meterMap tempoMapEnabled manualTempoBPM tempo"},
    {.name = "routingFolderNesting",
     .option = &TrackDataOptions::routingFolderNesting,
     .track = "childTrackIDs"},
};

// The records whose own fields no kind resets.
constexpr Labels Kind::*untouched = nullptr;

// One run of the filter: the kinds switched off in it.
struct Run {
    std::vector<const Kind*> off;

    // Whether a kind of the run resets the field `label` of a record.
    bool resets(Labels Kind::*record, std::string_view label) const {
        return std::any_of(off.begin(), off.end(),
                           [&](const Kind* kind) { return names(kind->*record, label); });
    }
};

// Every switch on; unused pool items kept so that the pool is left alone.
TrackDataOptions allOn() {
    TrackDataOptions options;
    options.unusedPoolItems = true;
    return options;
}

// The labels of the fields a run left wrong: a field the run resets must hold its default,
// a field in `walked` holds records that the caller checks one by one (unless it is reset),
// and every other field must still hold its populated value.
std::vector<std::string> wrongFields(const std::vector<FieldState>& states, const Run& run,
                                     Labels Kind::*record, Labels walked = "") {
    std::vector<std::string> wrong;
    for (const auto& state : states) {
        const bool right = record && run.resets(record, state.label) ? state.atDefault
                           : names(walked, state.label)              ? true
                                                                     : state.kept;
        if (!right)
            wrong.emplace_back(state.label);
    }
    return wrong;
}

// The labels of the fields a record holds at their defaults.
std::vector<std::string> unsetFields(const std::vector<FieldState>& states) {
    std::vector<std::string> unset;
    for (const auto& state : states)
        if (state.atDefault)
            unset.emplace_back(state.label);
    return unset;
}

const std::vector<std::string> none;

// Populated records: every field away from its default, so that a field a run resets and a
// field it keeps can be told apart.

// A clip in every field but its members and takes.
QVXNestedClip clipFields() {
    QVXNestedClip c;
    c.name = "clip";
    c.sourceFile = "a.wav";
    c.sourcePoolID = "a";
    c.assembly.emplace();
    c.materialAssembly.emplace();
    c.start = 100;
    c.end = 200;
    c.sourceIn = 10;
    c.exactStartSamples = 100;
    c.exactEndSamples = 200;
    c.exactSourceInSamples = 10;
    c.exactSourceDurationSamples = 100;
    c.syncOffsetSamples = 1;
    c.exactSyncOffsetSamples = 1;
    c.tickPosition = 960;
    c.timebaseMode = QVXTimebaseMode::time;
    c.muted = true;
    c.overlapMode = QVXAudioOverlapMode::alwaysMix;
    c.playbackPriority = 1;
    c.authoredWindow.emplace();
    c.sourceEventID = "event";
    c.rppFadeInFields = std::vector<double>{1, 2};
    c.rppFadeOutFields = std::vector<double>{3};
    c.rppFadeNewParameters = true;
    c.rppPlayRateFields = std::vector<double>{1, 0, 0.0025};
    c.silencedByOverlap = true;
    c.placementOmitted = true;
    c.targetLaneOrdinal = 1;
    c.layeredByPriority = true;
    c.ptxRowPlan.emplace();
    c.sourceRowLayer = 1;
    c.sourceRowOrdinal = 1;
    c.sourceRowCoversNext = true;
    c.sourceRowLink = 1;
    c.playbackSpan = QVXNestedClip::PlaybackSpan{};
    c.playbackFades = QVXNestedClip::PlaybackFades{};
    c.playbackMediaStart = 0;
    c.playbackMediaEnd = 1;
    c.loop = true;
    c.color = QVXColor{1, 2, 3};
    c.colorIntent = QVXClipColorIntent::sourceDefault;
    c.chanTargetLane = 1;
    c.chanSourceStart = 1;
    c.chanSourceCount = 1;
    c.gainDB = -6;
    c.gainBreakpoints = std::vector<QVXGainBreakpoint>{QVXGainBreakpoint{}};
    c.exactGainBreakpoints = std::vector<QVXExactGainBreakpoint>{QVXExactGainBreakpoint{}};
    c.fades.emplace_back();
    c.playlistName = "Alt";
    c.playRate = 2;
    c.preservePitch = true;
    c.sourceTimeCurve.emplace();
    c.preparedWarpMap.emplace();
    c.pitchSemis = 1;
    c.stretchAlgorithm.emplace();
    c.pitchState.emplace();
    c.steinbergMusicalMode = true;
    c.clipPan = 0.5;
    c.sourceLane = 1;
    c.compFreshness = 1;
    return c;
}

// A clip group two levels deep with two takes: a run must reach every depth.
QVXNestedClip populatedClip() {
    QVXNestedClip member = clipFields();
    member.materialMembers = {clipFields()};
    QVXTake take;
    take.id = "take";
    take.name = "Take";
    take.origin = QVXIdentityOrigin::synthesized;
    take.sourceToken = "token";
    take.sourceLane = 1;
    take.clip = clipFields();
    QVXNestedClip top = clipFields();
    top.materialMembers = {member};
    top.alternatives = QVXClipAlternatives{{take, take}, 1};
    return top;
}

QVXMIDIClip populatedMIDIClip() {
    QVXMIDIClip c;
    c.sourceID = "m1";
    c.name = "MIDI";
    c.positionTick = 960;
    c.lengthTick = 960;
    c.sourceOffsetTick = 10;
    c.sourceOffsetSamples = 10;
    c.positionSamples = 100;
    c.lengthSamples = 100;
    c.timebaseMode = QVXTimebaseMode::time;
    c.muted = true;
    c.color = QVXColor{9, 9, 9};
    c.loop = true;
    c.sourceLane = 1;
    return c;
}

QVXVideoItemProperties populatedVideoItem() {
    QVXVideoItemProperties p;
    p.loop = true;
    p.fades.emplace_back();
    p.rppFadeInFields = std::vector<double>{1};
    p.rppFadeOutFields = std::vector<double>{2};
    p.rppFadeNewParameters = false;
    return p;
}

QVXVideoClip populatedVideoClip() {
    QVXVideoClip c;
    c.trackID = "T1";
    c.trackName = "Dialogue";
    c.sourceFile = "picture.mov";
    c.sourcePoolID = "video";
    c.timelineStartFrames = 1;
    c.timelineStartSamples = 2000;
    c.sourceInFrames = 1;
    c.sourceInSamples = 2000;
    c.durationFrames = 10;
    c.durationSamples = 20000;
    c.playlistName = "Alt";
    c.absolutePath = "/media/picture.mov";
    c.itemProperties = populatedVideoItem();
    return c;
}

QVXSend populatedSend() {
    using Lane = QVXAutomationLaneKind;
    QVXSend s("Reverb");
    s.slot = 2;
    s.destinationBusId = 12;
    s.destinationPluginInput.emplace();
    s.preFader = true;
    s.active = false;
    s.muted = true;
    s.mute = std::vector<QVXMutePoint>{QVXMutePoint{}};
    s.volume = std::vector<QVXVolumePoint>{QVXVolumePoint{}};
    s.volumeStatic = -3;
    s.panStaticL = -20;
    s.panStaticR = 20;
    s.pan = std::vector<QVXPanPoint>{QVXPanPoint{}};
    s.panR = std::vector<QVXPanPoint>{QVXPanPoint{}};
    s.panSourceState.emplace();
    s.inactiveAutomation = QVXInactiveAutomation{{Lane::volume, Lane::pan, Lane::panR, Lane::mute}};
    s.panBalance = true;
    s.surround.emplace();
    s.preFX = true;
    return s;
}

QVXTrackAlternatives populatedAlternatives() {
    QVXTrackAlternatives a;
    a.identities.emplace_back();
    a.identities[0].id = "v1";
    a.playback = QVXAlternativePlayback::laneSet({"v1"});
    a.audio = {{"v1", {populatedClip()}, QVXTimebaseMode::time}};
    a.midi = {{"v1", {populatedMIDIClip()}, QVXTimebaseMode::time}};
    a.video = {{"v1", {populatedVideoClip()}, QVXTimebaseMode::time}};
    return a;
}

QVXTrack populatedTrack() {
    using Lane = QVXAutomationLaneKind;
    QVXTrack t("T1", "Dialogue");
    t.selectionOwnerID = "T1";
    t.kind = QVXTrackKind::Case::aux;
    t.format = "stereo";
    t.stretchAlgorithm.emplace();
    t.isProjectMaster = true;
    t.mainOutputPool.emplace();
    t.mainChannelCopy.emplace();
    t.ownedBusId = 11;
    t.output = "Main";
    t.outputBusId = 10;
    t.mainOutputDisconnected = true;
    t.extraOutputs = {"Stem"};
    t.extraOutputBusIds = {12};
    t.outputEdges.emplace_back();
    t.input = "In 1";
    t.inputBusId = 13;
    t.inputDisconnected = true;
    t.color = QVXColor{4, 5, 6};
    t.colorIntent = QVXTrackColorIntent::sourceDefault;
    t.active = false;
    t.hidden = true;
    t.solo = true;
    t.soloSafe = true;
    t.isTickBased = true;
    t.timebaseMode = QVXTimebaseMode::time;
    t.mutedTopPolicy = QVXMutedTopPolicy::veto;
    t.automationMode = QVXTrackAutomationMode::touch;
    t.automationTrim = true;
    t.automationModeRaw = "touch";
    t.panLaw = QVXTrackPanLaw::depthDB(-3);
    t.volume = std::vector<QVXVolumePoint>{QVXVolumePoint{}};
    t.volumeStatic = -1;
    t.muteStatic = true;
    t.mute = std::vector<QVXMutePoint>{QVXMutePoint{}};
    t.midiVolume = std::vector<QVXMIDIVolumePoint>{QVXMIDIVolumePoint{}};
    t.midiVolumeStatic.emplace();
    t.midiLinkChannel = 3;
    t.pan = std::vector<QVXPanPoint>{QVXPanPoint{}};
    t.panR = std::vector<QVXPanPoint>{QVXPanPoint{}};
    t.panSourceState.emplace();
    t.panBalance = true;
    t.panStaticL = -10;
    t.panStaticR = 10;
    t.panStaticBesideLane = true;
    t.inactiveAutomation =
        QVXInactiveAutomation{{Lane::volume, Lane::pan, Lane::panR, Lane::mute, Lane::midiVolume}};
    t.surroundPan.emplace_back();
    t.inserts.emplace_back();
    t.steinbergInsertRack.emplace();
    t.steinbergUnresolvedInsertOwner.emplace();
    t.sends = {populatedSend()};
    t.midiChannel = 1;
    t.playlists = {QVXPlaylist{"Alt", {populatedClip()}, QVXTimebaseMode::time}};
    t.activePlaylistIndex = 1;
    t.notes = "note";
    t.childTrackIDs = {"T2"};
    t.folderOpen = true;
    t.clips = {populatedClip()};
    t.midiClips = {populatedMIDIClip()};
    t.midiPlaylists = {
        QVXTrack::MIDIPlaylist{"MAlt", {populatedMIDIClip()}, QVXTimebaseMode::time}};
    t.playlistTimebase = {{"Alt", QVXTimebaseMode::time}};
    t.typeRaw = "Aux";
    t.formatRaw = "Stereo";
    t.isTickBasedRaw = true;
    t.fromOrderedTracks = true;
    t.isRoutingFolder = true;
    t.playlistOrder = std::vector<std::string>{"Main", "Alt"};
    t.alternatives = populatedAlternatives();
    return t;
}

QVXBus populatedBus() {
    QVXBus b;
    b.name = "Main";
    b.format = "stereo";
    b.color = QVXColor{7, 8, 9};
    b.id = 10;
    b.parentBusId = 1;
    b.parentChannels = std::vector<std::int64_t>{0, 1};
    b.isRouted = true;
    b.channels = 2;
    b.isPhysicalOutput = true;
    b.isDefaultMonitor = true;
    b.hwPathIndex = 0;
    b.hwBindingName = "Out 1-2";
    b.deviceSlots = {1, 2};
    return b;
}

QVXPoolClip populatedPoolClip() {
    return QVXPoolClip("pc1", "Pooled", populatedClip(), populatedMIDIClip(),
                       {{"rppProjectBayID", "1"}});
}

// The populated track and a plain child track, with the session's own fields populated too.
QVXSession populatedSession() {
    QVXSession s;
    s.sourceApp = "app";
    s.sourceContainer = "rpp";
    s.sourceFormat = "rpp";
    s.rppDefaultPitchMode = std::vector<double>{1};
    s.nextActivationGroupID = 1;
    s.sampleRate = 44100;
    s.useProjectSampleRate = true;
    s.tempoChangesOnWholeSamples = true;
    s.bitDepth = 24;
    s.sampleEncoding = QVXSampleEncoding::floatingPoint;
    s.frameRate.emplace();
    s.unmappedFrameRateCode = 99;
    s.feetFramesRate.emplace();
    s.unrepresentedRouting = {"sidechain"};
    s.sourceInsertReadDiagnostics.emplace_back();
    s.poolReadFailures = {{"rpp", {"lost.wav"}}};
    QVXSourceReadIssue ofPoolClip;
    ofPoolClip.section = "Pool";
    ofPoolClip.poolClipID = "pc1";
    s.sourceReadIssues = {ofPoolClip};
    s.panLaw.emplace();
    s.interleaved = true;
    s.lengthSeconds = 60;
    s.mainTimeScale = 1;
    s.transportTimeScale = 1;
    s.transportFollowsRuler = true;
    s.additionalRulers.emplace_back();
    s.secondaryRulerShowsParentTime = true;
    s.clipDefaultColorMode = QVXClipDefaultColorMode::trackColor;
    s.ptxClipColorCodingRaw = 1;
    s.ptxTrackColorCodingRaw = 1;
    s.projectTimebaseMode = QVXTimebaseMode::time;
    s.showComments = false;
    s.buses = {populatedBus()};
    s.masterInserts.emplace_back();
    s.masterSteinbergInsertRack.emplace();
    s.masterVolumeDb = -1;
    QVXPoolFile file;
    file.id = "a";
    file.path = "/media/a.wav";
    file.retainedName = "a (pool)";
    s.poolFiles = {file};
    s.poolClips = {populatedPoolClip()};
    s.midiSources.emplace_back();
    s.midiSources[0].id = "m1";
    s.tracks = {populatedTrack(), QVXTrack("T2", "Child")};
    s.selectionSourceTrackIDs = std::vector<std::string>{"T1", "T2"};
    s.tempoMap.emplace_back();
    s.tempoMapEnabled = true;
    s.manualTempoBPM = 90;
    s.meterMap.emplace_back();
    s.markerLanes.emplace_back();
    s.markers.emplace_back();
    s.markers[0].name = "Scene";
    s.groups.emplace_back();
    s.groupGlobals.emplace();
    s.tempo = 100;
    s.startTcSeconds = 3600;
    s.barDisplayOffset = 1;
    s.ptVersion = "1";
    s.ptProduct = "product";
    s.ptPlatform = "platform";
    s.originIsProTools = true;
    s.audioAbsPaths = {{"a.wav", "/media/a.wav"}};
    s.hardwarePaths.emplace_back();
    s.hasRoutingData = true;
    s.videoClips = {populatedVideoClip()};
    s.videoFormat.emplace();
    s.mediaPathOverrides = {{QVXMediaIdentity{"a"}, "/moved/a.wav"}};
    s.pathOverrides = {{"a.wav", "/moved/a.wav"}};
    return s;
}

// What a run leaves of populated records, record by record down the session's tree: each
// record's fields by label against the run's kinds, then the records its walked fields hold.

std::optional<QVXInactiveAutomation> withoutLanes(std::optional<QVXInactiveAutomation> inactive,
                                                  const Run& run, Labels Kind::*lanes) {
    if (!inactive)
        return inactive;
    std::erase_if(inactive->lanes,
                  [&](QVXAutomationLaneKind lane) { return run.resets(lanes, toRaw(lane)); });
    if (inactive->lanes.empty())
        inactive.reset();
    return inactive;
}

void expectRecord(const QVXNestedClip& populated, const QVXNestedClip& actual, const Run& run) {
    EXPECT_EQ(wrongFields(fieldStates(populated, actual), run, &Kind::clip,
                          "materialMembers alternatives"),
              none)
        << "clip";
    ASSERT_EQ(actual.materialMembers.size(), populated.materialMembers.size());
    for (std::size_t i = 0; i < populated.materialMembers.size(); ++i)
        expectRecord(populated.materialMembers[i], actual.materialMembers[i], run);
    ASSERT_EQ(actual.alternatives.has_value(), populated.alternatives.has_value());
    if (!populated.alternatives)
        return;
    EXPECT_EQ(actual.alternatives->activeTakeIndex, populated.alternatives->activeTakeIndex);
    const auto& takes = populated.alternatives->takes;
    ASSERT_EQ(actual.alternatives->takes.size(), takes.size());
    for (std::size_t i = 0; i < takes.size(); ++i) {
        const QVXTake& take = actual.alternatives->takes[i];
        EXPECT_EQ(wrongFields(fieldStates(takes[i], take), run, untouched, "clip"), none) << "take";
        expectRecord(takes[i].clip.get(), take.clip.get(), run);
    }
}

void expectRecord(const QVXMIDIClip& populated, const QVXMIDIClip& actual, const Run& run) {
    EXPECT_EQ(wrongFields(fieldStates(populated, actual), run, &Kind::midiClip), none)
        << "MIDI clip";
}

void expectRecord(const QVXVideoClip& populated, const QVXVideoClip& actual, const Run& run) {
    EXPECT_EQ(wrongFields(fieldStates(populated, actual), run, untouched, "itemProperties"), none)
        << "video clip";
    ASSERT_TRUE(actual.itemProperties.has_value());
    EXPECT_EQ(wrongFields(fieldStates(*populated.itemProperties, *actual.itemProperties), run,
                          &Kind::videoItem),
              none)
        << "video item properties";
}

template <class Clip>
void expectClips(const std::vector<Clip>& populated, const std::vector<Clip>& actual,
                 const Run& run) {
    ASSERT_EQ(actual.size(), populated.size());
    for (std::size_t i = 0; i < populated.size(); ++i)
        expectRecord(populated[i], actual[i], run);
}

// Playlists and alternative payloads: a name, a list of clips and a timebase.
template <class Holder>
void expectClipHolders(const std::vector<Holder>& populated, const std::vector<Holder>& actual,
                       const Run& run) {
    ASSERT_EQ(actual.size(), populated.size());
    for (std::size_t i = 0; i < populated.size(); ++i) {
        EXPECT_EQ(
            wrongFields(fieldStates(populated[i], actual[i]), run, &Kind::clipHolder, "clips"),
            none)
            << "clip holder";
        if (!run.resets(&Kind::clipHolder, "clips"))
            expectClips(populated[i].clips, actual[i].clips, run);
    }
}

void expectSend(const QVXSend& populated, const QVXSend& actual, const Run& run) {
    EXPECT_EQ(wrongFields(fieldStates(populated, actual), run, &Kind::send, "inactiveAutomation"),
              none)
        << "send";
    EXPECT_EQ(actual.inactiveAutomation,
              withoutLanes(populated.inactiveAutomation, run, &Kind::sendLanes));
}

void expectTrack(const QVXTrack& populated, const QVXTrack& actual, const Run& run) {
    SCOPED_TRACE("track " + populated.id);
    EXPECT_EQ(wrongFields(fieldStates(populated, actual), run, &Kind::track,
                          "inactiveAutomation sends clips midiClips playlists midiPlaylists "
                          "alternatives"),
              none)
        << "track";
    EXPECT_EQ(actual.inactiveAutomation,
              withoutLanes(populated.inactiveAutomation, run, &Kind::trackLanes));
    auto walks = [&](std::string_view label) { return !run.resets(&Kind::track, label); };
    if (walks("sends")) {
        ASSERT_EQ(actual.sends.size(), populated.sends.size());
        for (std::size_t i = 0; i < populated.sends.size(); ++i)
            expectSend(populated.sends[i], actual.sends[i], run);
    }
    if (walks("clips"))
        expectClips(populated.clips, actual.clips, run);
    if (walks("midiClips"))
        expectClips(populated.midiClips, actual.midiClips, run);
    if (walks("playlists"))
        expectClipHolders(populated.playlists, actual.playlists, run);
    if (walks("midiPlaylists"))
        expectClipHolders(populated.midiPlaylists, actual.midiPlaylists, run);
    ASSERT_EQ(actual.alternatives.has_value(), populated.alternatives.has_value());
    if (!populated.alternatives)
        return;
    const auto& p = *populated.alternatives;
    const auto& a = *actual.alternatives;
    EXPECT_EQ(wrongFields(fieldStates(p, a), run, untouched, "audio midi video"), none)
        << "alternatives";
    expectClipHolders(p.audio, a.audio, run);
    expectClipHolders(p.midi, a.midi, run);
    expectClipHolders(p.video, a.video, run);
}

void expectSession(const QVXSession& populated, const QVXSession& actual, const Run& run) {
    EXPECT_EQ(wrongFields(fieldStates(populated, actual), run, &Kind::session,
                          "tracks buses poolClips videoClips"),
              none)
        << "session";
    auto walks = [&](std::string_view label) { return !run.resets(&Kind::session, label); };
    ASSERT_EQ(actual.tracks.size(), populated.tracks.size());
    for (std::size_t i = 0; i < populated.tracks.size(); ++i)
        expectTrack(populated.tracks[i], actual.tracks[i], run);
    if (walks("buses")) {
        ASSERT_EQ(actual.buses.size(), populated.buses.size());
        for (std::size_t i = 0; i < populated.buses.size(); ++i)
            EXPECT_EQ(
                wrongFields(fieldStates(populated.buses[i], actual.buses[i]), run, &Kind::bus),
                none)
                << "bus";
    }
    if (walks("poolClips")) {
        ASSERT_EQ(actual.poolClips.size(), populated.poolClips.size());
        for (std::size_t i = 0; i < populated.poolClips.size(); ++i) {
            const QVXPoolClip& p = populated.poolClips[i];
            const QVXPoolClip& a = actual.poolClips[i];
            EXPECT_EQ(wrongFields(fieldStates(p, a), run, untouched, "clip midi"), none)
                << "pool clip";
            expectRecord(p.clip, a.clip, run);
            ASSERT_TRUE(a.midi.has_value());
            expectRecord(*p.midi, *a.midi, run);
        }
    }
    if (walks("videoClips"))
        expectClips(populated.videoClips, actual.videoClips, run);
}

// The runs: every switch on, each kind off alone, and the three automation kinds of tracks
// and of sends off together (their inactive lane sets then go altogether).
std::vector<Run> runs() {
    auto kind = [](std::string_view name) {
        return &*std::find_if(std::begin(kinds), std::end(kinds),
                              [&](const Kind& k) { return k.name == name; });
    };
    std::vector<Run> result = {Run{}};
    for (const auto& k : kinds)
        result.push_back(Run{{&k}});
    result.push_back(
        Run{{kind("mainVolumeAutomation"), kind("mainPanAutomation"), kind("mainMuteAutomation")}});
    result.push_back(
        Run{{kind("sendVolumeAutomation"), kind("sendPanAutomation"), kind("sendMuteAutomation")}});
    return result;
}

TEST(QVXTrackDataFilter, EachSwitchResetsExactlyTheFieldsOfItsKind) {
    for (const auto& run : runs()) {
        std::string name = run.off.empty() ? "all on" : "";
        TrackDataOptions options = allOn();
        for (const Kind* kind : run.off) {
            options.*kind->option = false;
            name += std::string(name.empty() ? "" : " + ") + std::string(kind->name);
        }
        SCOPED_TRACE(name);

        QVXSession session = populatedSession();
        EXPECT_TRUE(applyTrackData(session, options).empty());
        expectSession(populatedSession(), session, run);

        // The clip halves on their own.
        QVXNestedClip clip = populatedClip();
        applyTrackData(clip, options);
        expectRecord(populatedClip(), clip, run);
        QVXMIDIClip midiClip = populatedMIDIClip();
        applyTrackData(midiClip, options);
        expectRecord(populatedMIDIClip(), midiClip, run);
        QVXVideoClip videoClip = populatedVideoClip();
        applyTrackData(videoClip, options);
        expectRecord(populatedVideoClip(), videoClip, run);
    }
}

// The test above tells a kept field from a reset one only where the populated record holds it
// away from its default, and it reads the table's labels as field labels.
TEST(QVXTrackDataFilter, ThePopulatedRecordsSetEveryFieldTheTableNames) {
    const QVXSession session = populatedSession();
    const QVXTrack& track = session.tracks[0];
    const QVXNestedClip& clip = track.clips[0];
    const QVXTake& take = clip.alternatives->takes[0];
    const QVXVideoClip& videoClip = session.videoClips[0];
    const QVXTrackAlternatives& alternatives = *track.alternatives;
    const struct Record {
        const char* name;
        std::vector<FieldState> states;
        Labels Kind::*labels;
    } records[] = {
        {"session", fieldStates(session, session), &Kind::session},
        {"bus", fieldStates(session.buses[0], session.buses[0]), &Kind::bus},
        {"track", fieldStates(track, track), &Kind::track},
        {"send", fieldStates(track.sends[0], track.sends[0]), &Kind::send},
        {"playlist", fieldStates(track.playlists[0], track.playlists[0]), &Kind::clipHolder},
        {"MIDI playlist", fieldStates(track.midiPlaylists[0], track.midiPlaylists[0]),
         &Kind::clipHolder},
        {"alternatives", fieldStates(alternatives, alternatives), untouched},
        {"audio payload", fieldStates(alternatives.audio[0], alternatives.audio[0]),
         &Kind::clipHolder},
        {"MIDI payload", fieldStates(alternatives.midi[0], alternatives.midi[0]),
         &Kind::clipHolder},
        {"video payload", fieldStates(alternatives.video[0], alternatives.video[0]),
         &Kind::clipHolder},
        {"pool clip", fieldStates(session.poolClips[0], session.poolClips[0]), untouched},
        {"clip", fieldStates(clip, clip), &Kind::clip},
        {"take", fieldStates(take, take), untouched},
        {"MIDI clip", fieldStates(track.midiClips[0], track.midiClips[0]), &Kind::midiClip},
        {"video clip", fieldStates(videoClip, videoClip), untouched},
        {"video item properties", fieldStates(*videoClip.itemProperties, *videoClip.itemProperties),
         &Kind::videoItem},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        EXPECT_EQ(unsetFields(record.states), none);
        if (!record.labels)
            continue;
        for (const auto& kind : kinds)
            for (const auto label : split(kind.*record.labels))
                EXPECT_TRUE(std::any_of(record.states.begin(), record.states.end(),
                                        [&](const FieldState& s) { return s.label == label; }))
                    << kind.name << " names " << label;
    }
}

TEST(QVXTrackDataFilter, EveryRunDropsEmptyLaneSetsAndIssuesOfPoolClipsItNeverHeld) {
    for (const bool clipsAndMedia : {true, false}) {
        SCOPED_TRACE(clipsAndMedia ? "clips and media on" : "clips and media off");
        QVXSession session;
        QVXTrack track("T1", "Dialogue");
        track.inactiveAutomation = QVXInactiveAutomation{};
        QVXSend send("Delay");
        send.inactiveAutomation = QVXInactiveAutomation{};
        track.sends = {send};
        session.tracks = {track};
        QVXSourceReadIssue kept;
        kept.section = "General";
        QVXSourceReadIssue ofMissingPoolClip;
        ofMissingPoolClip.section = "Pool";
        ofMissingPoolClip.poolClipID = "gone";
        session.sourceReadIssues = {kept, ofMissingPoolClip};
        TrackDataOptions options = allOn();
        options.clipsAndMedia = clipsAndMedia;

        EXPECT_TRUE(applyTrackData(session, options).empty());
        EXPECT_FALSE(session.tracks[0].inactiveAutomation.has_value());
        EXPECT_FALSE(session.tracks[0].sends[0].inactiveAutomation.has_value());
        ASSERT_EQ(session.sourceReadIssues.size(), 1u);
        EXPECT_EQ(session.sourceReadIssues[0].section, "General");
    }
}

TEST(QVXTrackDataFilter, WithoutPlaylistsOnlyTheClipsThatNameNoPlaylistStay) {
    QVXNestedClip own;
    own.sourcePoolID = "own";
    QVXNestedClip emptyName;
    emptyName.playlistName = "";
    QVXNestedClip named;
    named.playlistName = "Alt";
    QVXTrack track("T1", "Dialogue");
    track.clips = {own, emptyName, named};
    QVXSession session;
    session.tracks = {track};
    TrackDataOptions options = allOn();
    options.playlists = false;
    applyTrackData(session, options);
    EXPECT_EQ(session.tracks[0].clips, std::vector<QVXNestedClip>{own});
}

TEST(QVXTrackDataFilter, ExcludedTracksGoFirstAndAreReported) {
    QVXSession session = populatedSession();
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

// The test's own walk over a clip tree, recursive on purpose.
void eachClipIn(QVXNestedClip& clip, const std::function<void(QVXNestedClip&)>& body) {
    body(clip);
    for (auto& member : clip.materialMembers)
        eachClipIn(member, body);
    if (clip.alternatives)
        for (auto& take : clip.alternatives->takes)
            eachClipIn(take.clip.get(), body);
}

TEST(QVXTrackDataFilter, ClipTreesKeepTheirShape) {
    QVXNestedClip clip = populatedClip();
    int number = 0;
    eachClipIn(clip, [&](QVXNestedClip& c) { c.sourcePoolID = std::to_string(number++); });
    TrackDataOptions options;
    options.clipGain = false;
    options.clipColors = false;
    applyTrackData(clip, options);

    std::vector<std::string> visited;
    eachClipIn(clip, [&](QVXNestedClip& c) { visited.push_back(*c.sourcePoolID); });
    EXPECT_EQ(visited, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    ASSERT_TRUE(clip.alternatives.has_value());
    EXPECT_EQ(clip.alternatives->activeTakeIndex, 1);
}

TEST(QVXTrackDataFilter, VideoFadesOnlyWithItemProperties) {
    QVXVideoClip bare = populatedVideoClip();
    bare.itemProperties.reset();
    TrackDataOptions options;
    options.fadeSettings = false;
    applyTrackData(bare, options);
    EXPECT_FALSE(bare.itemProperties.has_value());

    QVXVideoClip looped = populatedVideoClip();
    applyTrackData(looped, options);
    ASSERT_TRUE(looped.itemProperties.has_value());
    EXPECT_TRUE(looped.itemProperties->loop);
    EXPECT_TRUE(looped.itemProperties->fades.empty());
    EXPECT_FALSE(looped.itemProperties->rppFadeNewParameters.has_value());
}

}  // namespace
}  // namespace mavrelund
