// A session with every field the codec carries set away from its default travels through
// the document writer and reader and back without change.

#include "core/qvxjson/QVXJSONCodec.hpp"

#include "platform/FieldList.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

QVXFadeCurve fullCurve() {
    QVXFadeCurve curve;
    curve.startFraction = 0.1;
    curve.endTrimFraction = 0.2;
    curve.curveSlope = "slope";
    curve.shape = 3;
    curve.curvature = 0.75;
    curve.curvatureIsKnown = true;
    curve.rppFamily = 1.5;
    curve.geometry =
        QVXFadeGeometry{0.5, 480.5, "damped_spline", {{0, 0}, {240.5, 0.5}}, {0, 1, 0, 1}, 0.25};
    return curve;
}

QVXFade fullFade() {
    QVXFadeCurve unity;
    unity.unity = true;
    QVXFade fade;
    fade.sourceIndex = 4;
    fade.crossfadeSide = QVXCrossfadeSide::outgoing;
    fade.direction = "crossfade";
    fade.start = 100;
    fade.duration = 480;
    fade.curveSlope = "s_curve";
    fade.shape = 1.5;
    fade.curvature = -0.5;
    fade.curvatureIsKnown = true;
    fade.rppFamily = 2;
    fade.sourceTransitionCurves = QVXTransitionSourceCurves{
        {1.5, 0.25, std::vector<double>{1, 2}, true}, {2, -0.25, std::vector<double>{}, false}};
    fade.nativeCurveSlot = QVXCurveSlot{1, 2, -3, 4, -5};
    fade.crossfadeMid = 0.5;
    fade.crossfadeCurves = QVXCrossfadeCurves{"equal_power", fullCurve(), unity};
    fade.exactDurationSamples = 480.5;
    fade.steinbergCrossfadeFlags = 0xfedcba9876543210ull;
    fade.crossfadeForm = 2;
    fade.presetType = "preset";
    fade.region = "Region 1";
    return fade;
}

QVXStretchAlgorithm fullStretch() {
    return QVXStretchAlgorithm{QVXStretchAlgorithm::Character::rhythmic,
                               QVXStretchAlgorithm::Native{QVXAudioNativeFamily::steinberg,
                                                           "elastique",
                                                           {{"formant", 0.5}, {"mode", 2}},
                                                           {{"preset", "Pro"}}}};
}

QVXNestedClip plainClip(std::int64_t start) {
    QVXNestedClip clip;
    clip.start = start;
    clip.end = start + 100;
    clip.sourceFile = "b.wav";
    return clip;
}

QVXNestedClip fullClip() {
    QVXNestedClip clip;
    clip.name = "Clip";
    clip.sourceFile = "a.wav";
    clip.sourcePoolID = "pool-1";
    clip.assembly =
        QVXClipAssembly{"asm",
                        1,
                        3,
                        100,
                        900,
                        -3.5,
                        std::vector<QVXGainBreakpoint>{{0, -1, 0}, {10, minusInfinity, 2}}};
    clip.start = 1000;
    clip.end = 5000;
    clip.sourceIn = 250;
    clip.exactStartSamples = 1000.25;
    clip.exactEndSamples = 4999.75;
    clip.exactSourceInSamples = 250.5;
    clip.exactSourceDurationSamples = 3999.5;
    clip.syncOffsetSamples = 12;
    clip.exactSyncOffsetSamples = 12.5;
    clip.tickPosition = 960000;
    clip.timebaseMode = QVXTimebaseMode::beatsPositionOnly;
    clip.muted = true;
    clip.overlapMode = QVXAudioOverlapMode::laterReplace;
    clip.playbackPriority = 4;
    QVXAuthoredWindow window;
    window.start = 900;
    window.end = 5100;
    window.sourceIn = 150;
    window.layer = 2;
    window.owner = "owner";
    window.exactStartSamples = 900.5;
    window.exactEndSamples = 5100.5;
    window.exactSourceInSamples = 150.5;
    window.exactSourceDurationSamples = 4200.5;
    window.syncOffsetSamples = 3;
    window.exactSyncOffsetSamples = 3.5;
    window.tickPosition = 480;
    window.fades = std::vector<QVXFade>{fullFade()};
    clip.authoredWindow = window;
    clip.sourceEventID = "event-1";
    clip.rppFadeInFields = std::vector<double>{1, 0.01, 0};
    clip.rppFadeOutFields = std::vector<double>{};
    clip.rppFadeNewParameters = false;
    clip.rppPlayRateFields = std::vector<double>{-1, 0, 0.0025};
    clip.loop = true;
    clip.color = QVXColor{1, 2, 3};
    clip.colorIntent = QVXClipColorIntent::sourceDefault;
    clip.chanTargetLane = 1;
    clip.chanSourceStart = 2;
    clip.chanSourceCount = 2;
    clip.gainDB = minusInfinity;
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{0, -6.5, 0}, {100, minusInfinity, 1}};
    clip.exactGainBreakpoints = std::vector<QVXExactGainBreakpoint>{{0.5, -3, -1}};
    QVXFade fadeIn;
    fadeIn.direction = "fade_in";
    fadeIn.duration = 10;
    clip.fades = {fullFade(), fadeIn};
    clip.playlistName = "Main";
    clip.playRate = 0.5;
    clip.preservePitch = true;
    clip.sourceTimeCurve = QVXSourceTimeCurve{
        10, 10.5, true, {{0, 100, std::nullopt, std::nullopt}, {40, 180, 40.25, 180.5}}};
    clip.pitchSemis = -2.5;
    clip.stretchAlgorithm = fullStretch();
    clip.pitchState =
        QVXPitchState{true, QVXPitchState::Native{QVXAudioNativeFamily::ptx, {1, -2}}};
    clip.steinbergMusicalMode = true;
    clip.clipPan = -0.25;
    QVXTake take;
    take.id = "take-1";
    take.name = "Take 1";
    take.origin = QVXIdentityOrigin::synthesized;
    take.sourceToken = "token";
    take.sourceLane = 2;
    take.clip = plainClip(1000);
    QVXTake second;
    second.id = "take-2";
    second.clip = plainClip(2000);
    second.clip->alternatives = QVXClipAlternatives{{take}, 0};
    clip.alternatives = QVXClipAlternatives{{take, second}, 1};
    clip.sourceLane = 3;
    clip.compFreshness = 7;
    return clip;
}

QVXMIDIClip fullMIDIClip() {
    QVXMIDIClip clip;
    clip.sourceID = "midi-1";
    clip.name = "Riff";
    clip.positionTick = 960;
    clip.lengthTick = 3840;
    clip.sourceOffsetTick = 480;
    clip.sourceOffsetSamples = 24000;
    clip.positionSamples = 48000;
    clip.lengthSamples = 192000;
    clip.timebaseMode = QVXTimebaseMode::beatsPositionLengthRate;
    clip.muted = true;
    clip.color = QVXColor{9, 8, 7};
    clip.loop = true;
    clip.sourceLane = 1;
    return clip;
}

QVXTrack fullTrack() {
    QVXTrack track("t1", "Dialog");
    track.kind = QVXTrackKind::Case::instrument;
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
    track.timebaseMode = QVXTimebaseMode::time;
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
    return session;
}

bool listed(std::string_view label, const std::vector<std::string_view>& labels) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Whether values of T compare; containers compare when their elements do (their own
// operator== is declared for any element type).
template <class T>
struct Comparable : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
struct Comparable<std::vector<T>> : Comparable<T> {};
template <class T>
struct Comparable<std::optional<T>> : Comparable<T> {};
template <class K, class V>
struct Comparable<std::map<K, V>> : Comparable<V> {};

// Every field of `record` but those listed differs from the record's default, so that a
// field the codec dropped or defaulted shows in the round trip.
template <class Record>
void expectPopulated(const Record& record, const std::vector<std::string_view>& skipped = {}) {
    const Record defaults{};
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
                    if constexpr (Comparable<Member>::value) {
                        if (!listed(field.label, skipped)) {
                            EXPECT_FALSE(field.of(record) == field.of(defaults))
                                << "field left at its default: " << field.label;
                        }
                    }
                }(),
                ...);
        },
        fieldsOf<Record>());
}

template <class Record>
void expectFieldsEqual(const Record& a, const Record& b) {
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
                    if constexpr (Comparable<Member>::value) {
                        EXPECT_TRUE(field.of(a) == field.of(b)) << "field changed: " << field.label;
                    }
                }(),
                ...);
        },
        fieldsOf<Record>());
}

// Fields whose objects belong to object families the codec does not carry yet, and the
// ones a document never carries.
const std::vector<std::string_view> sessionFieldsNotCarried = {"unrepresentedRouting",
                                                               "selectionSourceTrackIDs",
                                                               "tempo",
                                                               "buses",
                                                               "masterInserts",
                                                               "masterSteinbergInsertRack",
                                                               "poolFiles",
                                                               "poolClips",
                                                               "midiSources",
                                                               "markerLanes",
                                                               "markers",
                                                               "groups",
                                                               "groupGlobals",
                                                               "hardwarePaths",
                                                               "videoClips",
                                                               "videoFormat"};

TEST(QVXJSONCodecRoundTrip, TheFixtureSetsEveryCarriedField) {
    const QVXSession session = fullSession();
    expectPopulated(session, sessionFieldsNotCarried);
    expectPopulated(session.tracks[0], {"selectionOwnerID", "mute", "pan", "panR", "panSourceState",
                                        "inactiveAutomation", "surroundPan", "inserts",
                                        "steinbergInsertRack", "sends", "alternatives"});
    const QVXNestedClip& clip = session.tracks[0].clips[0];
    expectPopulated(clip,
                    {"materialMembers", "materialAssembly", "silencedByOverlap", "placementOmitted",
                     "targetLaneOrdinal", "layeredByPriority", "ptxRowPlan", "sourceRowLayer",
                     "sourceRowOrdinal", "sourceRowCoversNext", "sourceRowLink", "playbackSpan",
                     "playbackFades", "playbackMediaStart", "playbackMediaEnd", "preparedWarpMap"});
    expectPopulated(clip.fades[0]);
    expectPopulated(fullCurve(), {"unity"});
    expectPopulated(*fullCurve().geometry);
    expectPopulated(clip.fades[0].sourceTransitionCurves->outgoing);
    expectPopulated(*clip.assembly);
    expectPopulated(*clip.authoredWindow);
    expectPopulated(clip.alternatives->takes[0]);
    expectPopulated(*clip.alternatives);
    expectPopulated(*clip.stretchAlgorithm);
    expectPopulated(*clip.stretchAlgorithm->native);
    expectPopulated(*clip.pitchState);
    expectPopulated(*clip.sourceTimeCurve);
    expectPopulated(clip.sourceTimeCurve->points[1]);
    expectPopulated(session.tracks[0].outputEdges[0]);
    expectPopulated(session.tracks[0].playlists[0]);
    expectPopulated(session.tracks[0].midiPlaylists[0]);
    expectPopulated(session.tracks[0].midiClips[0]);
    expectPopulated(*session.tracks[0].mainOutputPool);
    expectPopulated(*session.tracks[0].mainChannelCopy);
    expectPopulated(*session.tracks[0].midiVolumeStatic);
    expectPopulated(*session.tracks[0].steinbergUnresolvedInsertOwner);
    expectPopulated(session.tracks[0].steinbergUnresolvedInsertOwner->positionRoster->front());
    expectPopulated(session.sourceReadIssues[0], {"presentation", "insertContentOwner"});
    expectPopulated(session.sourceInsertReadDiagnostics[0]);
    expectPopulated(session.meterMap[1]);
    expectPopulated(session.additionalRulers[0]);
}

TEST(QVXJSONCodecRoundTrip, EveryCarriedFieldSurvivesByteIdentically) {
    const QVXSession session = fullSession();
    for (const bool pretty : {false, true}) {
        SCOPED_TRACE(pretty ? "pretty" : "compact");
        const JSONWriteOptions options{.pretty = pretty};
        const std::string first = JSONWriter::write(Codec::encodeSession(session), options);
        const QVXSession decoded = Codec::decodeSession(*JSONReader::parse(first).getObject());
        const std::string second = JSONWriter::write(Codec::encodeSession(decoded), options);
        EXPECT_EQ(first, second);
        expectFieldsEqual(session, decoded);
        EXPECT_EQ(decoded.tracks, session.tracks);
    }
}

// The keys of an encoded object, sorted.
std::vector<std::string> keysOf(const JSONValue* value) {
    std::vector<std::string> keys;
    if (value == nullptr || !value->isObject())
        return {"(not an object)"};
    for (const JSONObject::Member& member : *value->getObject())
        keys.push_back(member.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Element `index` of the array under `key`.
const JSONValue* elementOf(const JSONValue* value, std::string_view key, std::size_t index = 0) {
    const JSONValue* array = value != nullptr ? value->find(key) : nullptr;
    if (array == nullptr || !array->isArray() || array->getArray()->size() <= index)
        return nullptr;
    return &(*array->getArray())[index];
}

const JSONValue* memberOf(const JSONValue* value, std::string_view key) {
    return value != nullptr ? value->find(key) : nullptr;
}

TEST(QVXJSONCodecRoundTrip, FullyPopulatedObjectsWriteExactlyTheirKeys) {
    // A misspelt key survives a round trip through the codec alone; the key lists of the
    // document format catch it.
    const JSONValue session(Codec::encodeSession(fullSession()));
    const JSONValue* track = elementOf(&session, "tracks");
    const JSONValue* clip = elementOf(track, "clips");
    const JSONValue* fade = elementOf(clip, "fades");
    const JSONValue* curves = memberOf(fade, "crossfadeCurves");
    const JSONValue* curve = memberOf(curves, "outgoing");
    const JSONValue* geometry = memberOf(curve, "geometry");
    const JSONValue* sourceCurves = memberOf(fade, "sourceTransitionCurves");
    const JSONValue* alternatives = memberOf(clip, "alternatives");
    const JSONValue* stretch = memberOf(clip, "stretchAlgorithm");
    const JSONValue* pitch = memberOf(clip, "pitchState");
    const JSONValue* timeCurve = memberOf(clip, "sourceTimeCurve");
    const JSONValue* owner = memberOf(track, "steinbergUnresolvedInsertOwner");

    struct Case {
        const char* name;
        const JSONValue* object;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"session",
         &session,
         {"sourceApp",
          "sourceContainer",
          "sourceFormat",
          "ptVersion",
          "ptProduct",
          "ptPlatform",
          "originIsProTools",
          "nextActivationGroupID",
          "rppDefaultPitchMode",
          "sampleRate",
          "useProjectSampleRate",
          "bitDepth",
          "sampleEncoding",
          "interleaved",
          "panDepthDB",
          "masterVolumeDb",
          "hasRoutingData",
          "clipDefaultColorMode",
          "ptxClipColorCodingRaw",
          "ptxTrackColorCodingRaw",
          "showComments",
          "lengthSeconds",
          "frameRate",
          "feetFramesRate",
          "unmappedFrameRateCode",
          "tempoChangesOnWholeSamples",
          "projectTimebaseMode",
          "mainTimeScale",
          "transportTimeScale",
          "transportFollowsRuler",
          "additionalRulers",
          "secondaryRulerShowsParentTime",
          "tempoMap",
          "tempoMapEnabled",
          "manualTempoBPM",
          "meterMap",
          "startTcSeconds",
          "barDisplayOffset",
          "poolReadFailures",
          "audioAbsPaths",
          "pathOverrides",
          "mediaPathOverrides",
          "tracks",
          "sourceReadIssues",
          "sourceInsertReadDiagnostics"}},
        {"frame rate", memberOf(&session, "frameRate"), {"num", "den", "drop"}},
        {"feet and frames rate", memberOf(&session, "feetFramesRate"), {"num", "den"}},
        {"tempo point", elementOf(&session, "tempoMap"), {"tick", "bpm", "linear"}},
        {"meter point", elementOf(&session, "meterMap"), {"tick", "bar", "num", "denom"}},
        {"ruler", elementOf(&session, "additionalRulers"), {"kind", "color"}},
        {"track",
         track,
         {"id",
          "name",
          "kind",
          "format",
          "stretchAlgorithm",
          "isProjectMaster",
          "mainOutputPool",
          "mainChannelCopy",
          "ownedBusId",
          "output",
          "outputBusId",
          "mainOutputDisconnected",
          "extraOutputs",
          "extraOutputBusIds",
          "outputEdges",
          "input",
          "inputBusId",
          "inputDisconnected",
          "color",
          "colorIntent",
          "active",
          "hidden",
          "solo",
          "soloSafe",
          "isTickBased",
          "timebaseMode",
          "mutedTopPolicy",
          "automationMode",
          "automationTrim",
          "automationModeRaw",
          "panLaw",
          "volume",
          "volumeStatic",
          "muteStatic",
          "midiVolume",
          "midiVolumeStatic",
          "midiLinkChannel",
          "panBalance",
          "panStaticL",
          "panStaticR",
          "panStaticBesideLane",
          "steinbergUnresolvedInsertOwner",
          "midiChannel",
          "playlists",
          "activePlaylistIndex",
          "notes",
          "childTrackIDs",
          "folderOpen",
          "clips",
          "midiClips",
          "midiPlaylists",
          "playlistTimebase",
          "typeRaw",
          "formatRaw",
          "isTickBasedRaw",
          "fromOrderedTracks",
          "isRoutingFolder",
          "playlistOrder"}},
        {"main output pool", memberOf(track, "mainOutputPool"), {"channels", "roles"}},
        {"main channel copy",
         memberOf(track, "mainChannelCopy"),
         {"sourceStart", "sourceWidth", "destinationChannels"}},
        {"track pan law", memberOf(track, "panLaw"), {"mode", "depthDB"}},
        {"static MIDI volume", memberOf(track, "midiVolumeStatic"), {"value", "steinbergAnchor"}},
        {"unresolved insert owner",
         owner,
         {"reason", "attributeWire", "sourceOwnerReceipt", "ownerContentOffset",
          "attributeWireOffset", "positionRoster"}},
        {"position entry", elementOf(owner, "positionRoster"), {"index", "attributeWire", "state"}},
        {"output edge",
         elementOf(track, "outputEdges"),
         {"bus", "busId", "isMain", "gain", "pan", "muted", "preFader", "preFX", "sourceStart",
          "sourceWidth", "destinationStart", "destinationWidth", "polarityInverted"}},
        {"playlist", elementOf(track, "playlists"), {"name", "clips", "timebaseMode"}},
        {"MIDI playlist", elementOf(track, "midiPlaylists"), {"name", "clips", "timebaseMode"}},
        {"clip",
         clip,
         {"name",
          "sourceFile",
          "sourcePoolID",
          "sourceEventID",
          "playlistName",
          "start",
          "end",
          "sourceIn",
          "exactStartSamples",
          "exactEndSamples",
          "exactSourceInSamples",
          "exactSourceDurationSamples",
          "syncOffsetSamples",
          "exactSyncOffsetSamples",
          "tickPosition",
          "timebaseMode",
          "muted",
          "loop",
          "overlapMode",
          "playbackPriority",
          "color",
          "colorIntent",
          "chanTargetLane",
          "chanSourceStart",
          "chanSourceCount",
          "gainDB",
          "gainBreakpoints",
          "exactGainBreakpoints",
          "fades",
          "playRate",
          "preservePitch",
          "pitchSemis",
          "sourceTimeCurve",
          "stretchAlgorithm",
          "pitchState",
          "steinbergMusicalMode",
          "clipPan",
          "assembly",
          "authoredWindow",
          "alternatives",
          "sourceLane",
          "compFreshness",
          "rppFadeInFields",
          "rppFadeOutFields",
          "rppFadeNewParameters",
          "rppPlayRateFields"}},
        {"assembly",
         memberOf(clip, "assembly"),
         {"id", "memberIndex", "memberCount", "start", "end", "gainDB", "gainBreakpoints"}},
        {"authored window",
         memberOf(clip, "authoredWindow"),
         {"start", "end", "sourceIn", "layer", "owner", "exactStartSamples", "exactEndSamples",
          "exactSourceInSamples", "exactSourceDurationSamples", "syncOffsetSamples",
          "exactSyncOffsetSamples", "tickPosition", "fades"}},
        {"alternatives", alternatives, {"activeTakeIndex", "takes"}},
        {"take",
         elementOf(alternatives, "takes"),
         {"id", "name", "origin", "sourceToken", "sourceLane", "clip"}},
        {"stretch algorithm", stretch, {"character", "native"}},
        {"stretch native part",
         memberOf(stretch, "native"),
         {"family", "identifier", "numbers", "texts"}},
        {"pitch state", pitch, {"active", "native"}},
        {"pitch native part", memberOf(pitch, "native"), {"family", "values"}},
        {"source time curve",
         timeCurve,
         {"sourceStartFrame", "exactSourceStartFrame", "positionIsTicks", "points"}},
        {"source time point",
         elementOf(timeCurve, "points", 1),
         {"sourceFrameOffset", "position", "exactSourceFrameOffset", "exactPosition"}},
        {"fade",
         fade,
         {"direction", "start", "duration", "sourceIndex", "crossfadeSide", "curveSlope", "shape",
          "curvature", "rppFamily", "nativeCurveSlot", "sourceTransitionCurves", "crossfadeMid",
          "crossfadeCurves", "exactDurationSamples", "steinbergCrossfadeFlags", "crossfadeForm",
          "presetType", "region"}},
        {"crossfade curves", curves, {"linkMode", "outgoing", "incoming"}},
        {"fade curve",
         curve,
         {"startFraction", "endTrimFraction", "shape", "curvature", "curvatureIsKnown",
          "curveSlope", "rppFamily", "geometry"}},
        {"unity curve", memberOf(curves, "incoming"), {"unity"}},
        {"geometry",
         geometry,
         {"startSamples", "endSamples", "interpolation", "points", "frame", "overlapFraction"}},
        {"geometry point", elementOf(geometry, "points"), {"positionSamples", "value"}},
        {"transition source curves", sourceCurves, {"outgoing", "incoming"}},
        {"source curve",
         memberOf(sourceCurves, "outgoing"),
         {"family", "curvature", "rawFields", "newParameters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysOf(c.object), sorted(c.keys));
    }
}

TEST(QVXJSONCodecRoundTrip, ElementWiseDecodingOfAFullSessionMatchesTheWholeObject) {
    // The streaming reader takes these sections out of the session object and hands their
    // elements over one at a time, in document order.
    const JSONObject whole = Codec::encodeSession(fullSession());
    const QVXSession expected = Codec::decodeSession(whole);
    const char* streamed[] = {"buses",       "poolFiles",        "poolClips", "midiSources",
                              "tracks",      "tempoMap",         "meterMap",  "markers",
                              "markerLanes", "additionalRulers", "groups",    "hardwarePaths",
                              "videoClips"};
    JSONObject rest = whole;
    for (const char* section : streamed)
        rest.erase(section);
    QVXSession session = Codec::decodeSession(rest);
    for (const JSONObject::Member& member : whole) {
        if (std::find_if(std::begin(streamed), std::end(streamed), [&](const char* section) {
                return member.first == section;
            }) == std::end(streamed)) {
            continue;
        }
        for (const JSONValue& element : *member.second.getArray())
            Codec::appendSessionElement(member.first, element, session);
    }
    expectFieldsEqual(expected, session);
    EXPECT_EQ(session.tracks, expected.tracks);
    EXPECT_EQ(JSONWriter::write(Codec::encodeSession(session)), JSONWriter::write(whole));
}

// Adds a member of an unknown key to every object of the tree but the maps whose keys are
// data.
void addUnknownKeys(JSONValue& value) {
    if (JSONArray* array = value.getArray()) {
        for (JSONValue& element : *array)
            addUnknownKeys(element);
    } else if (JSONObject* object = value.getObject()) {
        static const std::vector<std::string_view> dataMaps = {
            "poolReadFailures", "audioAbsPaths", "pathOverrides", "mediaPathOverrides",
            "playlistTimebase", "numbers",       "texts"};
        JSONObject rewritten;
        for (const JSONObject::Member& member : *object) {
            JSONValue child = member.second;
            if (!listed(member.first, dataMaps))
                addUnknownKeys(child);
            rewritten.set(member.first, std::move(child));
        }
        rewritten.set("zzFutureKey", JSONObject{{"nested", JSONArray{1, "two", nullptr}}});
        *object = std::move(rewritten);
    }
}

TEST(QVXJSONCodecRoundTrip, UnknownKeysAnywhereAreIgnored) {
    const JSONValue whole(Codec::encodeSession(fullSession()));
    JSONValue withUnknown = whole;
    addUnknownKeys(withUnknown);
    ASSERT_NE(withUnknown, whole);
    const QVXSession expected = Codec::decodeSession(*whole.getObject());
    const QVXSession decoded = Codec::decodeSession(*withUnknown.getObject());
    expectFieldsEqual(expected, decoded);
    EXPECT_EQ(decoded.tracks, expected.tracks);
    EXPECT_EQ(JSONWriter::write(Codec::encodeSession(decoded)), JSONWriter::write(whole));
}

TEST(QVXJSONCodecRoundTrip, FieldsSettleAfterOneRound) {
    // Values a document does not keep as they are drop on the first decode and stay dropped.
    QVXSession session;
    QVXTrack track("t", "T");
    track.selectionOwnerID = "owner";
    QVXNestedClip clip = plainClip(0);
    QVXFade fade;
    fade.direction = "fade_out";
    fade.duration = 480;
    fade.exactDurationSamples = 480.0;
    QVXFadeCurve notUnity = fullCurve();
    notUnity.unity = false;
    fade.crossfadeCurves = QVXCrossfadeCurves{"none", notUnity, notUnity};
    clip.fades = {fade};
    clip.materialMembers = {plainClip(1)};
    track.clips = {clip};
    session.tracks = {track};
    session.barDisplayOffset = 0;

    const auto roundTrip = [](const QVXSession& from) {
        return Codec::decodeSession(
            *JSONReader::parse(JSONWriter::write(Codec::encodeSession(from))).getObject());
    };
    const QVXSession once = roundTrip(session);
    const QVXSession twice = roundTrip(once);
    EXPECT_EQ(JSONWriter::write(Codec::encodeSession(once)),
              JSONWriter::write(Codec::encodeSession(twice)));
    EXPECT_EQ(once.tracks, twice.tracks);
    const QVXFade& back = once.tracks[0].clips[0].fades[0];
    EXPECT_FALSE(back.exactDurationSamples.has_value());
    EXPECT_FALSE(back.crossfadeCurves->outgoing.unity.has_value());
    EXPECT_FALSE(once.tracks[0].selectionOwnerID.has_value());
    EXPECT_TRUE(once.tracks[0].clips[0].materialMembers.empty());
    EXPECT_FALSE(once.barDisplayOffset.has_value());
}

}  // namespace
}  // namespace mavrelund
