// A session with every field the codec carries set away from its default travels through
// the document writer and reader and back without change.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/tests/QVXPopulatedSession.hpp"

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

using QVXPopulatedSession::fullClip;
using QVXPopulatedSession::fullCurve;
using QVXPopulatedSession::fullTrack;
using QVXPopulatedSession::plainClip;

// The shared clip, plus what the model checks refuse but a document still carries: a take
// whose clip has takes of its own.
QVXNestedClip roundTripClip() {
    QVXNestedClip clip = fullClip();
    // A Pro Tools pitch state keeps two original components.
    clip.pitchState->native = QVXPitchState::Native{QVXAudioNativeFamily::ptx, {1, -2}};
    QVXClipAlternatives& alternatives = *clip.alternatives;
    alternatives.takes[1].clip->alternatives = QVXClipAlternatives{{alternatives.takes[0]}, 0};
    return clip;
}

// The shared track, carrying the clip above.
QVXTrack roundTripTrack() {
    QVXTrack track = fullTrack();
    track.clips[0] = roundTripClip();
    return track;
}

// The shared session, carrying the track above.
QVXSession fullSession() {
    QVXSession session = QVXPopulatedSession::fullSession();
    session.tracks[0] = roundTripTrack();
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
    withFieldsOf<Record>([&](const auto&... field) {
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
    });
}

template <class Record>
void expectFieldsEqual(const Record& a, const Record& b) {
    withFieldsOf<Record>([&](const auto&... field) {
        (
            [&] {
                using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
                if constexpr (Comparable<Member>::value) {
                    EXPECT_TRUE(field.of(a) == field.of(b)) << "field changed: " << field.label;
                }
            }(),
            ...);
    });
}

// The session fields a document never writes: the unrepresented routing and the source's
// selection order stay with the reader, and `tempo` is an input that the tempo normalisation
// folds into the tempo map.
const std::vector<std::string_view> sessionFieldsNotCarried = {"unrepresentedRouting",
                                                               "selectionSourceTrackIDs", "tempo"};

TEST(QVXJSONCodecRoundTrip, TheFixtureSetsEveryCarriedField) {
    const QVXSession session = fullSession();
    expectPopulated(session, sessionFieldsNotCarried);
    expectPopulated(session.tracks[0], {"selectionOwnerID"});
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
          "sourceInsertReadDiagnostics",
          "buses",
          "hardwarePaths",
          "masterInserts",
          "masterSteinbergInsertRack",
          "poolFiles",
          "poolClips",
          "midiSources",
          "markers",
          "markerLanes",
          "groups",
          "groupGlobals",
          "videoClips",
          "videoFormat"}},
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
          "playlistOrder",
          "mute",
          "pan",
          "panR",
          "panSourceState",
          "inactiveAutomation",
          "surroundPan",
          "inserts",
          "steinbergInsertRack",
          "sends",
          "alternatives"}},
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
// data and the plug-in parameter declarations, which the codec carries as they are.
void addUnknownKeys(JSONValue& value) {
    if (JSONArray* array = value.getArray()) {
        for (JSONValue& element : *array)
            addUnknownKeys(element);
    } else if (JSONObject* object = value.getObject()) {
        static const std::vector<std::string_view> dataMaps = {"poolReadFailures",
                                                               "audioAbsPaths",
                                                               "pathOverrides",
                                                               "mediaPathOverrides",
                                                               "playlistTimebase",
                                                               "numbers",
                                                               "texts",
                                                               "provenance",
                                                               "slotControls",
                                                               "ptParameterDeclarations"};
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
