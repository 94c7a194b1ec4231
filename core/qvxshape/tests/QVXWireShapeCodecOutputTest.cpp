// Documents the codec writes must pass the checker, at every version the writer chooses.

#include "core/qvxjson/QVXSerialization.hpp"
#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

#include <cstdlib>
#include <fstream>
#include <limits>

namespace mavrelund {
namespace {

using namespace wireshapetest;

struct WrittenCase {
    const char* name;
    QVXSession session;
    std::int64_t version;
};

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

QVXSession timelineSession() {
    QVXSession session;
    session.sampleRate = 48000;
    session.bitDepth = 24;
    session.frameRate = QVXFrameRate{30000, 1001, true};
    session.tempoMap = {{0, 120, false}, {960, 90.5, true}};
    session.meterMap = {{0, 1, 4, 4}, {3840, 2, 7, 8}};
    QVXMarker marker;
    marker.name = "Scene";
    marker.position = 48000;
    marker.kind = "marker";
    marker.number = 1;
    marker.color = QVXColor{1, 2, 3};
    QVXMarker range = marker;
    range.kind = "range";
    range.end = 96000;
    session.markers = {marker, range};
    session.startTcSeconds = 3600;
    session.masterVolumeDb = -1.5;
    return session;
}

QVXSession groupSession() {
    QVXSession session = timelineSession();
    QVXGroup group("Dialog", {"a", "b"}, true, false);
    group.color = QVXColor{9, 9, 9};
    group.controls = {QVXGroupControl::volume, QVXGroupControl::mute};
    session.groups = {group};
    return session;
}

QVXSession busSession() {
    QVXSession session = groupSession();
    QVXBus bus;
    bus.name = "Main";
    bus.format = "stereo";
    bus.id = 1;
    bus.channels = 2;
    session.buses = {bus};
    return session;
}

QVXFade fade() {
    QVXFade fade;
    fade.direction = "fade_in";
    fade.duration = 480;
    fade.shape = 1.5;
    fade.exactDurationSamples = 480.5;
    return fade;
}

QVXNestedClip clip(std::int64_t start) {
    QVXNestedClip clip;
    clip.name = "Clip";
    clip.sourceFile = "a.wav";
    clip.start = start;
    clip.end = start + 4000;
    clip.sourceIn = 250;
    clip.exactSourceDurationSamples = 3999.5;
    clip.overlapMode = QVXAudioOverlapMode::laterReplace;
    clip.gainDB = minusInfinity;
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{0, -6.5, 0}, {100, minusInfinity, 1}};
    clip.fades = {fade()};
    clip.playRate = 0.5;
    clip.sourceTimeCurve = QVXSourceTimeCurve{
        10, 10.5, true, {{0, 100, std::nullopt, std::nullopt}, {40, 180, 40.25, 180.5}}};
    clip.stretchAlgorithm = QVXStretchAlgorithm{
        QVXStretchAlgorithm::Character::rhythmic,
        QVXStretchAlgorithm::Native{
            QVXAudioNativeFamily::steinberg, "elastique", {{"formant", 0.5}}, {{"preset", "Pro"}}}};
    clip.pitchState =
        QVXPitchState{true, QVXPitchState::Native{QVXAudioNativeFamily::ptx, {1, -2}}};
    clip.clipPan = -0.25;
    clip.color = QVXColor{1, 2, 3};
    return clip;
}

QVXTrack track(std::string id) {
    QVXTrack track(id, "Track " + id);
    track.clips = {clip(0), clip(10000)};
    track.color = QVXColor{200, 100, 0};
    track.timebaseMode = QVXTimebaseMode::time;
    track.automationMode = QVXTrackAutomationMode::touchLatch;
    track.panLaw = QVXTrackPanLaw::depthDB(-4.5);
    track.volume = std::vector<QVXVolumePoint>{{0, -6.5, 0}, {100, minusInfinity, 1}};
    track.volumeStatic = minusInfinity;
    track.midiVolume = std::vector<QVXMIDIVolumePoint>{{0, 90.5}, {10, 100}};
    track.midiVolumeStatic = QVXMIDIVolumeStatic{100, 0.5};
    track.panStaticL = -30;
    track.panStaticR = 30;
    track.midiChannel = 10;
    track.playlists = {QVXPlaylist{"Take 2", {clip(0)}, QVXTimebaseMode::inherit}};
    track.activePlaylistIndex = 0;
    QVXSend send("Main");
    send.destinationBusId = 1;
    send.slot = 2;
    send.volume = std::vector<QVXVolumePoint>{{0, 0, 0}};
    send.pan = std::vector<QVXPanPoint>{};
    send.panStaticL = 10;
    track.sends = {send};
    QVXInsert insert;
    insert.slot = 1;
    insert.name = "EQ";
    insert.format = "VST3";
    insert.state = Bytes{1, 2, 3};
    insert.sourceInstanceID = "instance";
    insert.declaredInputChannels = 2;
    insert.declaredOutputChannels = 2;
    track.inserts = {insert};
    return track;
}

QVXSession trackSession() {
    QVXSession session = busSession();
    session.tracks = {track("t1"), track("t2")};
    session.tracks[0].childTrackIDs = {"t2"};
    return session;
}

QVXSession mediaSession() {
    QVXSession session = trackSession();
    QVXMIDISource source;
    source.id = "m1";
    source.name = "Riff";
    source.lengthTick = 3840;
    QVXMIDINote note;
    note.startTick = 0;
    note.pitch = 60;
    note.durTick = 480;
    note.velocity = 100;
    note.channel = 1;
    note.startSamples = 0;
    note.durationSamples = 24000;
    note.muted = true;
    source.notes = {note};
    QVXMIDIController controller;
    controller.ctrlType = 1;
    controller.ctrlNum = 0;
    controller.breakpoints = {{0, -8192}, {480, 8191}};
    controller.breakpointSamples = std::vector<std::int64_t>{0, 24000};
    source.controllers = {controller};
    source.sysex = {QVXMIDISysEx(0, Bytes{0xF0, 0x7E, 0xF7}, 0)};
    source.provenance = {{"origin", "test"}};
    session.midiSources = {source};
    QVXMIDIClip midiClip;
    midiClip.sourceID = "m1";
    midiClip.name = "Riff";
    midiClip.positionTick = 960;
    midiClip.lengthTick = 3840;
    midiClip.color = QVXColor{9, 8, 7};
    midiClip.sourceLane = 1;
    session.tracks[1].midiClips = {midiClip};
    session.tracks[1].midiPlaylists = {
        QVXTrack::MIDIPlaylist{"M", {midiClip}, QVXTimebaseMode::time}};
    QVXPoolFile file;
    file.id = "pool-1";
    file.path = "a.wav";
    file.durationSamples = 48000;
    file.channelsHint = 2;
    file.sampleRateHint = 48000;
    file.channelMeaning = QVXAudioChannelMeaning::speakerLayout;
    file.speakerMaskHint = 3;
    file.channelNamesHint = std::vector<std::string>{"L", "R"};
    file.declaredKind = QVXMediaKind::audio;
    file.declaredAvailability = QVXMediaAvailability::online;
    QVXPoolFile movie;
    movie.id = "pool-2";
    movie.path = "a.mov";
    movie.declaredKind = QVXMediaKind::video;
    session.poolFiles = {file, movie};
    QVXNestedClip midiWindow;
    midiWindow.end = 3840;
    session.poolClips = {QVXPoolClip("pc1", "Clip", clip(0), std::nullopt, {{"origin", "test"}}),
                         QVXPoolClip("pc2", "Riff", midiWindow, midiClip)};
    QVXVideoClip video;
    video.trackID = "t1";
    video.trackName = "Track t1";
    video.sourceFile = "a.mov";
    video.sourcePoolID = "pool-2";
    video.durationFrames = 24;
    video.durationSamples = 48000;
    session.videoClips = {video};
    QVXMarkerLane lane;
    lane.name = "Lane";
    QVXMarker marker;
    marker.name = "Cue";
    marker.kind = "marker";
    lane.markers = {marker};
    session.markerLanes = {lane};
    session.sourceReadIssues = {
        QVXSourceReadIssue("Section", "Clip", "dropped", "source.omitted", "pc1", "t1", "t2")};
    QVXGroupMembership member;
    member.trackID = "t1";
    member.lead = {QVXGroupControl::volume};
    session.groups[0].members = {member};
    session.groups[0].id = "g1";
    return session;
}

QVXInsert pluginInsert(std::int64_t slot) {
    QVXInsert insert;
    insert.slot = slot;
    insert.name = "Comp";
    insert.format = "AAX";
    insert.sourceInstanceID = "comp-" + std::to_string(slot);
    insert.ptSlotBody = Bytes{0, 1, 2, 3};
    insert.ptMakerRecord = Bytes{4};
    insert.ptSettingsEntry = Bytes{};
    insert.wet = 0.5;
    insert.ptMultiMonoChannels = 2;
    insert.ptMultiMonoUnlinked = true;
    QVXPluginSourceEndpoint endpoint;
    endpoint.api = "aax";
    endpoint.nativeIdentity = "n";
    endpoint.vendorIdentity = "v";
    endpoint.version = {{1, 2, 3}, "1.2.3"};
    endpoint.layout = {"stereo", 2, 2, {}, {1}};
    endpoint.evidence = {{"catalog", std::string(64, 'b')}};
    insert.sourceEndpoint = endpoint;
    QVXPTXInsertSourceObservation observation;
    observation.catalogShape = QVXPTXInsertSourceObservation::CatalogShape::modern09;
    observation.displayName = "Comp";
    observation.identity = {"Mkr1", "Prd1", "Cfg1", std::nullopt};
    insert.makerCode = "Mkr1";
    insert.productCode = "Prd1";
    insert.typeCode = "Cfg1";
    insert.declaredInputChannels = 2;
    insert.declaredOutputChannels = 2;
    observation.layout = {2, 2};
    observation.evidence = {std::string(64, 'c'), std::string(64, 'd')};
    insert.ptxSourceObservation = observation;
    insert.params = {
        QVXInsertParam(0, "gain", "Gain", Bytes{7, 7}, true, {{0, 1}, {480, 0}}, std::nullopt),
        QVXInsertParam(1, "mix", "Mix", std::nullopt, true, {},
                       std::vector<QVXInsertParam::LanePoint>{{0, 0.25, 0}, {960, 1, 2}})};
    return insert;
}

QVXSession pluginSession() {
    QVXSession session = trackSession();
    session.masterInserts = {pluginInsert(0)};
    QVXTrack& first = session.tracks[0];
    first.inserts.push_back(pluginInsert(2));
    session.tracks[1].panSourceState = QVXFlatPanSourceState{
        QVXFlatPanSourceState::Law::ptKnotClamp, std::vector<QVXFlatPanCurvePoint>{{0, 120, 0}},
        std::nullopt, std::nullopt};
    session.tracks[1].inactiveAutomation = QVXInactiveAutomation{{QVXAutomationLaneKind::volume}};
    QVXSurroundPan pan;
    pan.sourceFXSlot = 20;
    pan.outputFormat = "5.1";
    pan.sourceCarrier = pluginInsert(20);
    pan.sourceCarrier->state = Bytes{9, 9, 9};
    pan.sourceCarrier->hostLine = "<VST \"VST: Pan\">";
    pan.sourceCarrier->hostBody = "AAAA";
    first.surroundPan = {pan};

    QVXTrack& second = session.tracks[1];
    QVXSend sidechain("");
    sidechain.destinationPluginInput = QVXPluginInputEndpoint{"t1", "instance", 1, 0};
    second.sends.push_back(sidechain);
    QVXInsert steinberg;
    steinberg.slot = 0;
    steinberg.name = "EQ";
    steinberg.format = "VST3";
    steinberg.identifier = std::string(32, 'A');
    steinberg.state = Bytes{1, 2};
    QVXSteinbergInsertSource source;
    source.instanceIdentifier = std::string(32, 'A') + "-1";
    source.componentState = Bytes{1, 2};
    source.controllerState = Bytes{3};
    source.activeField = 1;
    source.bypassParameterID = 12;
    source.automation = {QVXSteinbergInsertSource::AutomationLane(
        7, QVXSteinbergInsertSource::AutomationTimeDomain::seconds,
        {QVXSteinbergInsertSource::AutomationPoint::fromPositionValue(0.5, 1.0)},
        Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, true)};
    steinberg.steinbergSource = source;
    steinberg.steinbergRouting = QVXSteinbergInsertRouting{{{1, {{0, 0, 1}}}}, {{1, {{0, 0, 1}}}}};
    second.inserts = {steinberg};
    std::vector<std::int64_t> states(16, 0);
    states[0] = 1;
    second.steinbergInsertRack = QVXSteinbergInsertRack{"42", 0, 1, states};
    return session;
}

QVXSurroundPan panner() {
    QVXSurroundPan pan;
    pan.sourceFXSlot = 3;
    pan.outputFormat = "5.1";
    pan.panDepthDB = -3;
    pan.frontPan = std::vector<QVXSurroundPan::LanePoint>{{0, -100, 0}, {10, 100, 1}};
    pan.size = std::vector<QVXSurroundPan::LanePoint>{{0, 50, 0}};
    pan.lfe = std::vector<QVXSurroundPan::LFEPoint>{{0, minusInfinity, 0}};
    return pan;
}

QVXSession linkedStereoSession() {
    QVXSession session = trackSession();
    QVXSurroundPan pan = panner();
    QVXLinkedStereoControls linked;
    linked.projectionSHA256 = std::string(64, 'a');
    pan.isStereo = true;
    for (QVXLinkedStereoControlAxis axis : allCases<QVXLinkedStereoControlAxis>())
        linked.controls[axis] = QVXLinkedStereoControlLane{0.5, true, {{0, 0.25}}};
    pan.linkedStereoControls = linked;
    session.tracks[0].surroundPan = {pan};
    return session;
}

QVXSession automationControlSession() {
    QVXSession session = linkedStereoSession();
    QVXSurroundPan pan = panner();
    // Source facts belong to track panners only.
    pan.sourceFXSlot.reset();
    pan.outputFormat.reset();
    pan.automationControls[QVXSurroundAxis::frontPan] = QVXSurroundAutomationControl{true, 0.5};
    session.tracks[1].sends[0].surround = pan;
    return session;
}

std::vector<WrittenCase> writtenCases() {
    return {
        {"empty session", QVXSession(), 3},
        {"timeline", timelineSession(), 3},
        {"qualified groups", groupSession(), 7},
        {"canonical buses", busSession(), 8},
        {"tracks", trackSession(), 11},
        {"MIDI, pool, video and markers", mediaSession(), 11},
        {"plug-ins", pluginSession(), 11},
        {"linked stereo controls", linkedStereoSession(), 12},
        {"surround automation controls", automationControlSession(), 13},
    };
}

TEST(QVXWireShapeCodecOutputTest, CodecDocumentsPass) {
    const std::vector<WrittenCase> cases = writtenCases();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const WrittenCase& item = cases[index];
        SCOPED_TRACE(item.name);
        Bytes bytes;
        try {
            bytes = QVXSerialization::encode(item.session);
        } catch (const std::exception& error) {
            FAIL() << "encode failed: " << error.what();
        }
        const JSONValue document = JSONReader::parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const JSONObject& root = *document.getObject();
        const std::int64_t version = *root.find("qvx")->getNumber()->asInt64();
        EXPECT_EQ(version, item.version);
        expectOutcome(
            [&] {
                QVXWireShape::checkWireShape(*root.find("session")->getObject(), version, true);
            },
            ok());
        expectOutcome([&] { QVXSerialization::decode(bytes); }, ok());
        // The fuzz target's seed corpus is made of these documents.
        if (const char* seedDir = std::getenv("MAVRELUND_QVX_SEED_DIR")) {
            std::ofstream seed(std::string(seedDir) + "/" + std::to_string(version) + "-" +
                                   std::to_string(index) + ".qvx",
                               std::ios::binary);
            seed.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }
}

}  // namespace
}  // namespace mavrelund
