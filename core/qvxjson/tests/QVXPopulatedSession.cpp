// Synthetic values, chosen only to differ from every default and to agree with each other
// where the model checks ask for it (references between records, ranges, digests as text).

#include "core/qvxjson/tests/QVXPopulatedSession.hpp"

#include "core/messages/QVXInsertReportOwner.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageAutomationLane.hpp"
#include "core/model/AudioFileInfo.hpp"

#include <limits>
#include <string>

namespace mavrelund::QVXPopulatedSession {
namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

const std::string digestA(64, 'a');
const std::string digestB(64, 'b');

}  // namespace

namespace {

QVXMIDISource fullMIDISource() {
    QVXMIDISource source;
    source.id = "midi-1";
    source.name = "Riff";
    source.lengthTick = 3840;
    source.lengthSamples = 192000;
    QVXMIDINote note;
    note.startTick = 10;
    note.pitch = 60;
    note.durTick = 480;
    note.velocity = 100;
    note.channel = 9;
    note.startSamples = 500;
    note.durationSamples = 24000;
    note.muted = true;
    QVXMIDINote second = note;
    second.startTick = 960;
    second.channel = 0;
    second.startSamples = 48000;
    second.muted = false;
    source.notes = {note, second};
    QVXMIDIController controller;
    controller.ctrlType = 1;
    controller.ctrlNum = 7;
    controller.channel = 3;
    controller.breakpoints = {{0, 64}, {480, 127}};
    controller.breakpointSamples = std::vector<std::int64_t>{0, 24000};
    source.controllers = {controller};
    source.sysex = {QVXMIDISysEx(20, Bytes{0xF0, 0x43, 0x10, 0xF7}, 1000)};
    source.provenance = {{"origin", "pool"}};
    return source;
}

QVXVideoClip fullVideoClip(const std::string& trackID) {
    QVXVideoClip clip;
    clip.trackID = trackID;
    clip.trackName = "Picture";
    clip.sourceFile = "picture.mov";
    clip.sourcePoolID = "pool-video";
    clip.timelineStartFrames = 24;
    clip.timelineStartSamples = 48000;
    clip.sourceInFrames = 12;
    clip.sourceInSamples = 24000;
    clip.durationFrames = 240;
    clip.durationSamples = 480000;
    clip.playlistName = "Main";
    clip.absolutePath = "/video/picture.mov";
    QVXVideoItemProperties properties;
    properties.loop = true;
    properties.fades = {fullFade()};
    properties.rppFadeInFields = std::vector<double>{1, 0.5};
    properties.rppFadeOutFields = std::vector<double>{};
    properties.rppFadeNewParameters = true;
    clip.itemProperties = properties;
    return clip;
}

QVXInsertParam fullParam() {
    QVXInsertParam param;
    param.index = 2;
    param.id = "gain";
    param.opaqueID = Bytes{1, 2, 3};
    param.name = "Gain";
    param.idIsRegistrationIndex = true;
    param.isContinuous = true;
    param.points = {{0, 5}, {480, 7}};
    param.lane = std::vector<QVXInsertParam::LanePoint>{{0, 0.5, 0}, {480, 0.25, 2}};
    // The physical values of the same knots.
    param.nativePhysicalLane = std::vector<QVXInsertParam::LanePoint>{{0, 1.5, 0}, {480, -3.5, 2}};
    param.curveUnreadable = true;
    param.automationActive = false;
    return param;
}

QVXSteinbergInsertSource fullSteinbergSource(const std::string& identifier) {
    using Source = QVXSteinbergInsertSource;
    Source source;
    source.instanceIdentifier = identifier + "-1";
    source.sourcePluginReceipt = "12345";
    source.componentState = {1, 2, 3};
    source.controllerState = {4, 5};
    source.activeField = 1;
    source.bypassParameterID = 4294967295u;
    Source::AutomationLane lane;
    lane.parameterID = 17;
    lane.timeDomain = Source::AutomationTimeDomain::seconds;
    lane.basisPrefix = {0, 0, 0, 0, 0, 0, 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    lane.points = {Source::AutomationPoint::fromBits(0x3FF0000000000000ull, 0x3F000000u),
                   Source::AutomationPoint::fromBits(0x4000000000000000ull, 0x3F800000u)};
    lane.active = false;
    Source::AutomationLane ticks = lane;
    ticks.parameterID = 18;
    ticks.timeDomain = Source::AutomationTimeDomain::ppq480;
    ticks.basisPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xE0, 0, 0, 0, 0, 0, 0, 0, 1};
    ticks.active = true;
    source.automation = {lane, ticks};
    return source;
}

// The model lets an insert carry only some facts together, so the facts are spread over
// three inserts: a Cubase/Nuendo one, a Pro Tools one with an observation and one whose
// Pro Tools identity did not match.
QVXInsert steinbergInsert() {
    const std::string identifier = "0123456789ABCDEF0123456789ABCDEF";
    QVXInsert insert(1);
    insert.name = "EQ";
    insert.format = "VST3";
    insert.identifier = identifier;
    insert.sourceInstanceID = identifier + "-1";
    QVXPluginSourceEndpoint endpoint;
    endpoint.api = "vst3";
    endpoint.nativeIdentity = identifier;
    endpoint.vendorIdentity = "Example";
    endpoint.version = {{1, 2, 3}, "1.2.3"};
    endpoint.layout = {"stereo", 2, 2, {1}, {2}};
    endpoint.evidence = {{"declaration", digestA}};
    insert.sourceEndpoint = endpoint;
    insert.rppVST3SourceObservation =
        QVXRPPVST3InsertSourceObservation{identifier, "sub", "1.0", digestA, digestB};
    insert.rppAUSourceObservation =
        QVXRPPAUInsertSourceObservation{"aufx", "eqal", "Exmp", digestA, digestB};
    insert.rppVST2SourceObservation =
        QVXRPPVST2InsertSourceObservation{1415071008u, digestA, digestB};
    insert.bypassed = true;
    insert.state = Bytes{1, 2, 3};
    insert.steinbergSource = fullSteinbergSource(identifier);
    QVXSteinbergInsertRouting routing;
    routing.previousOutput = {{1, {{0, 1, 1}}}, {2, {{1, 1, 2}}}};
    routing.input = {{1, {{0, 1, 1}}}, {2, {{1, 1, 2}}}};
    insert.steinbergRouting = routing;
    insert.steinbergBusTopology =
        QVXSteinbergBusTopology{{1, 2}, {1, 2}, std::vector<std::uint64_t>{3}, true};
    QVXInsertParam lane = fullParam();
    lane.points.clear();
    lane.curveUnreadable = false;
    QVXInsertParam raw = fullParam();
    raw.index = 3;
    raw.lane.reset();
    raw.nativePhysicalLane.reset();
    raw.curveUnreadable = false;
    QVXInsertParam unreadable = fullParam();
    unreadable.index = 4;
    unreadable.points.clear();
    unreadable.lane.reset();
    unreadable.nativePhysicalLane.reset();
    insert.params = {lane, raw, unreadable};
    insert.hostLine = "<VST \"EQ\">";
    insert.hostBody = "AAAA";
    insert.hostFXID = "{FX}";
    insert.presetName = "Preset";
    insert.wetUnreadable = true;
    insert.offline = true;
    const std::string declarations = R"([{"id":1,"name":"Gain"}])";
    insert.ptParameterDeclarations = Bytes(declarations.begin(), declarations.end());
    return insert;
}

QVXInsert proToolsInsert() {
    QVXInsert insert(1);
    insert.name = "EQ";
    insert.format = "AAX";
    insert.identifier = "aax.eq";
    QVXPTXInsertSourceObservation ptx;
    ptx.catalogShape = QVXPTXInsertSourceObservation::CatalogShape::modern09;
    ptx.displayName = "EQ";
    ptx.identity = {"Exmp", "EQ01", "ST01", "aax.id"};
    ptx.layout = {2, 2};
    ptx.evidence = {digestA, digestB};
    insert.ptxSourceObservation = ptx;
    insert.declaredInputChannels = 2;
    insert.declaredOutputChannels = 2;
    insert.makerCode = "Exmp";
    insert.productCode = "EQ01";
    insert.typeCode = "ST01";
    insert.state = Bytes{0, 1, 2};
    insert.wet = 0.5;
    insert.ptSlotBody = Bytes{7};
    insert.ptMultiMonoChannels = 2;
    insert.ptMultiMonoUnlinked = true;
    insert.ptMakerRecord = Bytes{8};
    insert.ptSettingsEntry = Bytes{9};
    return insert;
}

QVXInsert mismatchedInsert() {
    QVXInsert insert(2);
    insert.name = "Comp";
    insert.declaredInputChannels = 1;
    insert.declaredOutputChannels = 1;
    insert.ptxSourceObservationIssue = QVXPTXInsertSourceObservationIssue::manufacturerMismatch;
    return insert;
}

// Pro Tools knots on the left and right; a raw saturation balance alone.
QVXFlatPanSourceState flatPan(QVXFlatPanSourceState::Law law) {
    QVXFlatPanSourceState state;
    state.law = law;
    if (law == QVXFlatPanSourceState::Law::saturateRaw) {
        state.balance = std::vector<QVXFlatPanCurvePoint>{{0, -20, 0}, {10, 150.5, 2}};
    } else {
        state.left = std::vector<QVXFlatPanCurvePoint>{{5, -150, 0}};
        state.right = std::vector<QVXFlatPanCurvePoint>{{0, 1, 0}};
    }
    return state;
}

QVXInactiveAutomation inactive() {
    QVXInactiveAutomation automation;
    automation.lanes = {QVXAutomationLaneKind::pan, QVXAutomationLaneKind::volume};
    return automation;
}

QVXSurroundSourceOwner sourceOwner(QVXSurroundSourceOwner::Side side) {
    QVXSurroundSourceOwner owner;
    owner.side = side;
    for (std::int64_t index = 0; index < 14; ++index)
        owner.lanes.push_back({index, {{0, 5}, {10, -5}}});
    return owner;
}

// A track's panner carries its source processor; a send's panner may not.
QVXSurroundPan fullSurround(bool ofTrack) {
    QVXSurroundPan pan;
    if (ofTrack) {
        pan.sourceFXSlot = 3;
        QVXInsert carrier(3);
        carrier.name = "Panner";
        carrier.hostLine = "<JS panner>";
        carrier.hostBody = "BBBB";
        pan.sourceCarrier = carrier;
        pan.outputFormat = "5.1";
        pan.sourceProjectionSHA256 = digestA;
    }
    QVXSurroundSourceState state;
    state.destinationFormat = "5.1";
    state.owners = {sourceOwner(QVXSurroundSourceOwner::Side::left),
                    sourceOwner(QVXSurroundSourceOwner::Side::right)};
    pan.sourceState = state;
    pan.isStereo = true;
    QVXLinkedStereoControls linked;
    linked.projectionSHA256 = digestB;
    for (const QVXLinkedStereoControlAxis axis :
         {QVXLinkedStereoControlAxis::centerX, QVXLinkedStereoControlAxis::centerY,
          QVXLinkedStereoControlAxis::rotation, QVXLinkedStereoControlAxis::width}) {
        linked.controls[axis] = {0.5, true, {{5, 0.5}, {10, 0.25}}};
    }
    pan.linkedStereoControls = linked;
    pan.automationControls = {{QVXSurroundAxis::frontPan, {true, 0.25}},
                              {QVXSurroundAxis::lfeR, {false, std::nullopt}}};
    pan.panDepthDB = -3;
    const std::vector<QVXSurroundPan::LanePoint> points{{0, 10, 0}, {100, 50, 2}};
    for (QVXSurroundPan::Lane QVXSurroundPan::*lane : {&QVXSurroundPan::frontPan,
                                                       &QVXSurroundPan::rearPan,
                                                       &QVXSurroundPan::frontRear,
                                                       &QVXSurroundPan::divergenceFront,
                                                       &QVXSurroundPan::divergenceRear,
                                                       &QVXSurroundPan::divergenceFR,
                                                       &QVXSurroundPan::centerPercent,
                                                       &QVXSurroundPan::frontPanR,
                                                       &QVXSurroundPan::rearPanR,
                                                       &QVXSurroundPan::frontRearR,
                                                       &QVXSurroundPan::divergenceFrontR,
                                                       &QVXSurroundPan::divergenceRearR,
                                                       &QVXSurroundPan::divergenceFRR,
                                                       &QVXSurroundPan::centerPercentR,
                                                       &QVXSurroundPan::sidePercent,
                                                       &QVXSurroundPan::sidePercentR,
                                                       &QVXSurroundPan::size,
                                                       &QVXSurroundPan::sizeR,
                                                       &QVXSurroundPan::heightL,
                                                       &QVXSurroundPan::heightR}) {
        pan.*lane = points;
    }
    pan.lfe = std::vector<QVXSurroundPan::LFEPoint>{{0, minusInfinity, 0}, {100, -6, 1}};
    pan.lfeR = std::vector<QVXSurroundPan::LFEPoint>{};
    return pan;
}

QVXSend fullSend() {
    QVXSend send("FX");
    send.slot = 1;
    send.destinationBusId = 2;
    send.preFader = true;
    send.active = false;
    send.muted = true;
    send.mute = std::vector<QVXMutePoint>{{0, true}, {100, false}};
    send.volume = std::vector<QVXVolumePoint>{{0, -6, 0}, {100, minusInfinity, 1}};
    send.volumeStatic = minusInfinity;
    send.panStaticL = -10;
    send.panStaticR = 10;
    send.pan = std::vector<QVXPanPoint>{{0, -5, 0}, {100, 5, 1}};
    send.panR = std::vector<QVXPanPoint>{};
    send.inactiveAutomation = inactive();
    send.panBalance = true;
    send.surround = fullSurround(false);
    send.preFX = true;
    return send;
}

QVXTrackAlternatives fullAlternatives(const std::string& trackID) {
    QVXTrackAlternatives alternatives;
    alternatives.identities = {
        {"alt-1", "Version 1", QVXIdentityOrigin::synthesized, "token", "group"},
        {"alt-2", "Version 2", QVXIdentityOrigin::native, std::nullopt, std::nullopt}};
    alternatives.playback = QVXAlternativePlayback::laneSet({"alt-1", "alt-2"});
    alternatives.audio = {{"alt-1", {plainClip(100)}, QVXTimebaseMode::time}};
    alternatives.midi = {{"alt-2", {fullMIDIClip()}, QVXTimebaseMode::inherit}};
    alternatives.video = {{"alt-1", {fullVideoClip(trackID)}, QVXTimebaseMode::beatsPositionOnly}};
    return alternatives;
}

// A Cubase/Nuendo rack whose only occupied position is slot 1.
QVXSteinbergInsertRack rack() {
    std::vector<std::int64_t> states(16, 0);
    states[1] = 1;
    return QVXSteinbergInsertRack{"678", 1, 2, states};
}

QVXBus bus(std::int64_t id, std::string name) {
    QVXBus b;
    b.name = std::move(name);
    b.format = "stereo";
    b.id = id;
    b.channels = 2;
    return b;
}

}  // namespace

QVXTrack fullTrack() {
    QVXTrack track("t1", "Dialog");
    // The project master is the routing mixer.
    track.kind = QVXTrackKind::Case::routingFolder;
    track.format = "5.1";
    track.stretchAlgorithm = fullStretch();
    track.isProjectMaster = true;
    track.mainOutputPool = QVXMainOutputPool{3, {"L", std::nullopt, "R"}};
    track.mainChannelCopy = QVXMainChannelCopy{1, 2, std::vector<std::int64_t>{0, 1}};
    track.ownedBusId = 3;
    track.output = "Main";
    track.outputBusId = 1;
    track.mainOutputDisconnected = true;
    track.extraOutputs = {"A", "B"};
    track.extraOutputBusIds = {4, std::nullopt};
    QVXOutputEdge edge("Main");
    edge.busId = 1;
    edge.isMain = true;
    edge.gain = 0.5;
    edge.pan = -0.25;
    edge.muted = true;
    edge.preFader = true;
    edge.preFX = true;
    edge.destinationStart = 2;
    edge.destinationWidth = 1;
    edge.sourceStart = 1;
    edge.sourceWidth = 1;
    edge.polarityInverted = true;
    track.outputEdges = {edge, QVXOutputEdge("Aux")};
    track.input = "In 1";
    track.inputBusId = 9;
    track.inputDisconnected = true;
    track.color = QVXColor{200, 100, 0};
    track.colorIntent = QVXTrackColorIntent::sourceDefault;
    track.active = false;
    track.hidden = true;
    track.solo = true;
    track.soloSafe = true;
    track.isTickBased = true;
    track.timebaseMode = QVXTimebaseMode::beatsPositionOnly;
    track.mutedTopPolicy = QVXMutedTopPolicy::veto;
    track.automationMode = QVXTrackAutomationMode::touchLatch;
    track.automationTrim = false;
    track.automationModeRaw = "TL";
    track.panLaw = QVXTrackPanLaw::depthDB(-4.5);
    track.volume = std::vector<QVXVolumePoint>{{0, -6.5, 0}, {100, minusInfinity, 1}};
    track.volumeStatic = minusInfinity;
    track.muteStatic = false;
    // Minus zero is written "-0"; it has to read back with its sign for the bytes to repeat.
    track.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 90.5}, {10, 100}, {20, -0.0}};
    track.midiVolumeStatic = QVXMIDIVolumeStatic{100, 0.5};
    track.midiLinkChannel = 2;
    track.panBalance = true;
    track.panStaticL = -30;
    track.panStaticR = 30;
    track.panStaticBesideLane = true;
    QVXSteinbergUnresolvedInsertOwner::PositionEvidence position;
    position.index = 2;
    position.state = 1;
    position.attributeWire = {0xff, 0x00, 0x10};
    track.steinbergUnresolvedInsertOwner = QVXSteinbergUnresolvedInsertOwner(
        QVXSteinbergUnresolvedInsertOwner::Reason::malformedPosition, {1, 2, 3, 4}, "receipt", 120,
        400, std::vector<QVXSteinbergUnresolvedInsertOwner::PositionEvidence>{position});
    track.midiChannel = 10;
    track.playlists = {
        QVXPlaylist{"Take 2", {plainClip(0), plainClip(500)}, QVXTimebaseMode::inherit},
        QVXPlaylist{"Empty", {}, std::nullopt}};
    track.activePlaylistIndex = 1;
    track.notes = "Notes";
    track.childTrackIDs = {"c1", "c2"};
    track.folderOpen = false;
    track.clips = {fullClip(), plainClip(9000)};
    track.midiClips = {fullMIDIClip(), QVXMIDIClip()};
    track.midiPlaylists = {QVXTrack::MIDIPlaylist{"M", {fullMIDIClip()}, QVXTimebaseMode::time}};
    track.playlistTimebase = {{"Take 2", QVXTimebaseMode::beatsPositionOnly}};
    track.typeRaw = "Audio";
    track.formatRaw = "Stereo";
    track.isTickBasedRaw = true;
    track.fromOrderedTracks = true;
    track.isRoutingFolder = true;
    track.playlistOrder = std::vector<std::string>{"Main", "Take 2"};
    track.mute = std::vector<QVXMutePoint>{{0, true}, {48000, false}};
    track.pan = std::vector<QVXPanPoint>{{0, 5, 0}, {10, -3, 2}};
    track.panR = std::vector<QVXPanPoint>{};
    track.panSourceState = flatPan(QVXFlatPanSourceState::Law::ptKnotClamp);
    track.inactiveAutomation = inactive();
    track.surroundPan = {fullSurround(true)};
    track.inserts = {proToolsInsert(), mismatchedInsert()};
    track.steinbergInsertRack = rack();
    // A side-chain send feeds a plug-in and no bus.
    QVXSend sideChain("");
    sideChain.destinationPluginInput =
        QVXPluginInputEndpoint{"t2", "0123456789ABCDEF0123456789ABCDEF-1", 1, 1};
    sideChain.panSourceState = flatPan(QVXFlatPanSourceState::Law::saturateRaw);
    track.sends = {fullSend(), sideChain};
    track.alternatives = fullAlternatives("t1");
    return track;
}

QVXSession fullSession() {
    QVXSession session;
    session.sourceApp = "Pro Tools";
    session.sourceContainer = "ptx";
    session.sourceFormat = "PT 2023";
    session.rppDefaultPitchMode = std::vector<double>{9, 0.5};
    session.nextActivationGroupID = std::numeric_limits<std::uint64_t>::max();
    session.sampleRate = 96000;
    session.useProjectSampleRate = false;
    session.tempoChangesOnWholeSamples = true;
    session.bitDepth = 24;
    session.sampleEncoding = QVXSampleEncoding::floatingPoint;
    session.frameRate = QVXFrameRate{30000, 1001, true};
    session.unmappedFrameRateCode = 9;
    session.feetFramesRate = QVXFrameRate{24, 1, false};
    QVXSourceInsertReadDiagnostic diagnostic;
    diagnostic.track = "Dialog";
    diagnostic.trackID = "t1";
    diagnostic.slot = 2;
    diagnostic.plugin = "EQ";
    diagnostic.format = "AAX";
    diagnostic.source = "session.ptx";
    diagnostic.reason = QVXSourceInsertReadDiagnostic::Reason::rackUnreadable;
    diagnostic.detail = "detail";
    session.sourceInsertReadDiagnostics = {diagnostic};
    session.poolReadFailures = {{"wav", {"a.wav", "b.wav"}}, {"aif", {}}};
    session.sourceReadIssues = {QVXSourceReadIssue("Crossfade", "Clip", "dropped",
                                                   "source.sectionOmitted", "pc1", "t1", "t2"),
                                QVXSourceReadIssue("Section", "", "", std::nullopt, std::nullopt,
                                                   std::nullopt, std::nullopt)};
    session.panLaw = QVXSessionPanLaw::depthDB(-4.5);
    session.interleaved = true;
    session.lengthSeconds = 3600.5;
    session.mainTimeScale = 2;
    session.transportTimeScale = 1;
    session.transportFollowsRuler = true;
    session.additionalRulers = {
        QVXTimelineRuler{QVXTimelineRulerKind::timecode(), QVXColor{1, 2, 3}},
        QVXTimelineRuler{QVXTimelineRulerKind("custom"), std::nullopt}};
    session.secondaryRulerShowsParentTime = true;
    session.clipDefaultColorMode = QVXClipDefaultColorMode::trackColor;
    session.ptxClipColorCodingRaw = 3;
    session.ptxTrackColorCodingRaw = 255;
    session.projectTimebaseMode = QVXTimebaseMode::beatsPositionLengthRate;
    session.showComments = false;
    session.masterVolumeDb = -1.5;
    QVXTrack second("t2", "Music");
    second.kind = QVXTrackKind::unknown("Hologram");
    session.tracks = {fullTrack(), second};
    session.tempoMap = {{0, 120, true}, {960000, 90.5, false}};
    session.tempoMapEnabled = false;
    session.manualTempoBPM = 99.5;
    session.meterMap = {{0, 1, 4, 4}, {3840000, 2, 7, 8}};
    session.startTcSeconds = 3600;
    session.barDisplayOffset = -2;
    session.ptVersion = "2023.12";
    session.ptProduct = "Ultimate";
    session.ptPlatform = "Mac";
    session.originIsProTools = true;
    session.audioAbsPaths = {{"a.wav", "/audio/a.wav"}};
    session.hasRoutingData = true;
    session.mediaPathOverrides = {{QVXMediaIdentity{"pool-1"}, "/moved/a.wav"}};
    session.pathOverrides = {{"/old/b.wav", "/new/b.wav"}};

    QVXBus main = bus(1, "Main");
    main.color = QVXColor{4, 5, 6};
    main.isRouted = true;
    main.isPhysicalOutput = true;
    main.isDefaultMonitor = true;
    main.hwPathIndex = 0;
    main.hwBindingName = "Out 1-2";
    main.deviceSlots = {1, 2};
    QVXBus fx = bus(2, "FX");
    fx.parentBusId = 1;
    fx.parentChannels = std::vector<std::int64_t>{0, 1};
    session.buses = {main, fx, bus(3, "Dialog Bus"), bus(4, "A"), bus(9, "In 1")};
    session.masterInserts = {steinbergInsert()};
    session.masterSteinbergInsertRack = rack();

    QVXPoolFile file;
    file.id = "pool-1";
    file.path = "/audio/a.wav";
    file.originalPath = "/old/a.wav";
    file.name = "a.wav";
    file.retainedName = "a";
    file.regions = {{"Region 1", 10, 48000, 0.5}};
    file.originSeconds = 1.5;
    file.durationFrames = 96000;
    file.durationSamples = 96000;
    file.fileFrameCountHint = 96000;
    file.channelMeaning = QVXAudioChannelMeaning::independentInputs;
    file.speakerMaskHint = 3;
    file.channelNamesHint = std::vector<std::string>{"L", "R"};
    file.channelsHint = 2;
    file.channelsHintIsEstimated = true;
    file.sampleRateHint = 96000;
    file.bitDepthHint = 24;
    file.declaredKind = QVXMediaKind::audio;
    file.declaredAvailability = QVXMediaAvailability::online;
    QVXPoolFile video;
    video.id = "pool-video";
    video.path = "/video/picture.mov";
    video.declaredKind = QVXMediaKind::video;
    session.poolFiles = {file, video};
    // A MIDI pool clip holds no audio source of its own.
    QVXNestedClip midiPlacement;
    midiPlacement.end = 100;
    session.poolClips = {
        QVXPoolClip("pc1", "Pool clip", midiPlacement, fullMIDIClip(), {{"origin", "pool"}})};
    session.midiSources = {fullMIDISource()};

    QVXMarker marker;
    marker.name = "Scene 1";
    marker.comments = "note";
    marker.dialogue = "Hello";
    marker.character = "Ann";
    marker.adrRequired = false;
    marker.position = 48000;
    marker.color = QVXColor{7, 8, 9};
    marker.number = 3;
    marker.tickPosition = 960;
    marker.endTickPosition = 1920;
    marker.kind = "range";
    marker.end = 96000;
    session.markers = {marker};
    session.markerLanes = {QVXMarkerLane{"ADR", true, {marker}}};

    QVXGroup group("Dialog", {"t1", "t2"}, true, true);
    group.id = "g1";
    group.color = QVXColor{10, 11, 12};
    group.editEnabled = false;
    group.mixEnabled = false;
    group.followsGlobalAttributes = true;
    group.controls = {QVXGroupControl::volume, QVXGroupControl::mute};
    group.slotControls = {{QVXGroupSlotControl::sendLevel, {1, 3}}};
    QVXGroupMembership member("t1");
    member.lead = {QVXGroupControl::volume};
    member.follow = {QVXGroupControl::mute};
    member.reversed = {QVXGroupControl::pan};
    member.noLeadWhenFollowing = true;
    member.vcaFollowIsPreFX = true;
    group.members = {member};
    group.vcaTrackID = "t2";
    session.groups = {group};
    session.groupGlobals =
        QVXGroupGlobals({QVXGroupControl::solo}, {{QVXGroupSlotControl::insertBypass, {2}}});
    session.hardwarePaths = {QVXHardwarePath{
        "Out 1-2",
        {1, 2},
        std::vector<QVXHardwarePort>{{QVXHardwarePort::State::connected, "dev", "Out 1"},
                                     {QVXHardwarePort::State::connected, "dev", "Out 2"}}}};
    session.videoClips = {fullVideoClip("t1")};
    session.videoFormat = QVXVideoFormat{1920, 1080, 24000, 1001, "prores", Bytes{1, 2, 3}};
    return session;
}

namespace {

// The carried clip plus the working annotations of writers, which the QVX form does not
// carry. A colour intent stands in for an explicit colour, never beside one.
QVXNestedClip populatedClip() {
    QVXNestedClip clip = fullClip();
    clip.colorIntent.reset();
    clip.materialMembers = {plainClip(1000)};
    clip.materialAssembly = QVXClipAssembly{"material", 0, 2, 0, 100, -1, std::nullopt};
    clip.silencedByOverlap = true;
    clip.placementOmitted = true;
    clip.targetLaneOrdinal = 2;
    clip.layeredByPriority = true;
    clip.ptxRowPlan = QVXPTXRowPlan{1, 2, 3, 4, {{5, 6, 7}}, 8};
    clip.sourceRowLayer = 1;
    clip.sourceRowOrdinal = 2;
    clip.sourceRowCoversNext = true;
    clip.sourceRowLink = 3;
    clip.playbackSpan = QVXNestedClip::PlaybackSpan{1000, 5000};
    clip.playbackFades = QVXNestedClip::PlaybackFades{10, 20};
    clip.playbackMediaStart = 250;
    clip.playbackMediaEnd = 4250;
    QVXPreparedWarpMap warp;
    warp.positionIsTicks = true;
    warp.sourceStartFrame = 1;
    warp.anchor = 2;
    warp.points = {{3, 4}};
    warp.sourceIn = 5;
    warp.sourceDuration = 6;
    warp.start = 7;
    warp.end = 8;
    warp.keepsPitch = true;
    warp.syncAnchor = 9;
    warp.syncSource = 10;
    warp.trackAlgorithm = "algorithm";
    warp.pitch = QVXPreparedWarpMap::Pitch{1, 0.5F};
    clip.preparedWarpMap = warp;
    return clip;
}

// The parameters' report lanes, which the QVX form does not carry.
QVXInsert withReportLanes(QVXInsert insert) {
    for (QVXInsertParam& param : insert.params)
        param.reportLane = UserMessageAutomationLane{"Gain", 1};
    return insert;
}

// The declared Pro Tools formats and key input, which the QVX form does not carry.
QVXInsert withPTXDeclarations(QVXInsert insert) {
    insert.ptxDeclaredInputFormat = "stereo";
    insert.ptxDeclaredOutputFormat = "stereo";
    insert.ptxKeyInputBus = "Key";
    return insert;
}

// The carried track plus the fields the QVX form does not carry. The model checks keep
// apart what the carried track sets together: the disconnections and the unresolved insert
// owner sit on a track of their own, flat source knots and a surround panner exclude each
// other, a Cubase/Nuendo rack goes with Cubase/Nuendo inserts, and the children and MIDI
// clips have to resolve.
QVXTrack populatedTrack() {
    QVXTrack track = fullTrack();
    track.mainOutputDisconnected = false;
    track.inputDisconnected = false;
    track.outputEdges[0].isMain = false;
    track.steinbergUnresolvedInsertOwner = std::nullopt;
    track.panSourceState = std::nullopt;
    track.steinbergInsertRack = std::nullopt;
    track.childTrackIDs = {"t2"};
    track.midiClips = {fullMIDIClip()};
    track.selectionOwnerID = "t1";
    track.inserts[0] = withPTXDeclarations(track.inserts[0]);
    QVXNestedClip tinted = plainClip(9000);
    // A colour intent stands in for an explicit colour, never beside one.
    tinted.colorIntent = QVXClipColorIntent::sourceDefault;
    track.clips = {populatedClip(), tinted};
    return track;
}

QVXTrack unresolvedOwnerTrack() {
    QVXTrack track("t3", "Strings");
    track.mainOutputDisconnected = true;
    track.inputDisconnected = true;
    std::vector<QVXSteinbergUnresolvedInsertOwner::PositionEvidence> roster(16);
    for (std::size_t k = 0; k < roster.size(); ++k) {
        roster[k].index = static_cast<std::int64_t>(k);
        roster[k].state = k == 1 ? 1 : 0;
        roster[k].attributeWire = {0xff, 0x00, static_cast<std::uint8_t>(k)};
    }
    track.steinbergUnresolvedInsertOwner = QVXSteinbergUnresolvedInsertOwner(
        QVXSteinbergUnresolvedInsertOwner::Reason::malformedPosition, {1, 2, 3, 4}, "123", 120, 400,
        roster);
    return track;
}

}  // namespace

QVXSession make() {
    QVXSession session = fullSession();
    session.unrepresentedRouting = {"Side-chain from Bus 9"};
    QVXSourceReadIssue issue("Crossfade", "Clip", "dropped", "source.sectionOmitted", "pc1", "t1",
                             "t2");
    UserMessage presentation;
    presentation.subject = "Clip";
    issue.presentation = presentation;
    issue.insertContentOwner = QVXInsertReportOwner{"t1", 1, "instance-1", "ABCDEF"};
    session.sourceReadIssues = {issue};
    session.masterInserts[0] = withReportLanes(session.masterInserts[0]);
    session.poolFiles[0].isOurOwnFile = true;
    AudioFileInfo info;
    info.filename = "a.wav";
    session.poolFiles[0].cachedAudioInfo = info;

    QVXTrack second("t2", "Music");
    second.kind = QVXTrackKind::unknown("Hologram");
    second.inserts = {withReportLanes(steinbergInsert())};
    second.steinbergInsertRack = rack();
    second.panSourceState = flatPan(QVXFlatPanSourceState::Law::ptKnotClamp);
    QVXOutputEdge mainEdge("Main");
    mainEdge.busId = 1;
    mainEdge.isMain = true;
    second.outputEdges = {mainEdge};
    session.tracks = {populatedTrack(), second, unresolvedOwnerTrack()};
    session.selectionSourceTrackIDs = std::vector<std::string>{"t1"};

    session.tempo = 99.5;
    return session;
}

}  // namespace mavrelund::QVXPopulatedSession
