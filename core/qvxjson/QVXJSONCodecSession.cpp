// The session object: its own keys, the timeline (tempo and meter maps, frame rates,
// rulers), the section keys with their element-wise decoding for the streaming reader, and
// the read diagnostics.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

#include <limits>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;
namespace K = SessionKeys;

constexpr std::string_view sessionKeyNames[] = {MAVRELUND_QVX_SESSION_KEYS(MAVRELUND_QVX_KEY_TEXT)};

// clang-format off
#define MAVRELUND_QVX_ISSUE_KEYS(X) \
    X(section) X(subject) X(detail) X(problem) X(poolClipID) X(ownerTrackID) X(relatedTrackID)
#define MAVRELUND_QVX_DIAGNOSTIC_KEYS(X) \
    X(reason) X(source) X(track) X(trackID) X(slot) X(plugin) X(format) X(detail)
// clang-format on

namespace IssueKeys {
enum : std::size_t { MAVRELUND_QVX_ISSUE_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_ISSUE_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace IssueKeys
namespace DiagnosticKeys {
enum : std::size_t { MAVRELUND_QVX_DIAGNOSTIC_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_DIAGNOSTIC_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace DiagnosticKeys

JSONObject encodeFrameRate(const QVXFrameRate& rate, bool withDrop) {
    JSONObject object;
    put(object, "num", toJSON(rate.num));
    put(object, "den", toJSON(rate.den));
    if (withDrop)
        putIfTrue(object, "drop", rate.drop);
    return object;
}

// Both "num" and "den" are required; "drop" is read only where it is written.
std::optional<QVXFrameRate> decodeFrameRate(const JSONValue* value, bool withDrop) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const std::optional<std::int64_t> num = toInt64(object->find("num"));
    const std::optional<std::int64_t> den = toInt64(object->find("den"));
    if (!num || !den)
        return std::nullopt;
    return QVXFrameRate{*num, *den, withDrop && readBool(object->find("drop"), false)};
}

JSONObject encodeTempoPoint(const QVXTempoPoint& point) {
    JSONObject object;
    put(object, "tick", toJSON(point.tick));
    put(object, "bpm", toJSON(point.bpm));
    putIfTrue(object, "linear", point.linear);
    return object;
}

JSONObject encodeMeterPoint(const QVXMeterPoint& point) {
    JSONObject object;
    put(object, "tick", toJSON(point.tick));
    put(object, "bar", toJSON(point.bar));
    put(object, "num", toJSON(point.num));
    put(object, "denom", toJSON(point.denom));
    return object;
}

JSONObject encodeRuler(const QVXTimelineRuler& ruler) {
    JSONObject object;
    put(object, "kind", toJSON(ruler.kind.rawValue));
    putIf(object, "color", ruler.color);
    return object;
}

QVXTimelineRuler decodeRuler(const JSONObject& object) {
    QVXTimelineRuler ruler;
    ruler.kind = QVXTimelineRulerKind(readStringOr(object.find("kind"), "unknown"));
    ruler.color = readColor(object.find("color"));
    return ruler;
}

// An 8-bit code: a number in 0...255.
std::optional<std::uint8_t> readCode(const JSONValue* value) {
    const std::optional<std::int64_t> code = toInt64(value);
    if (!code || *code < 0 || *code > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(*code);
}

JSONObject encodeStringMap(const std::map<std::string, std::string>& entries) {
    JSONObject object;
    for (const auto& [key, value] : entries)
        put(object, key, toJSON(value));
    return object;
}

std::map<std::string, std::vector<std::string>> decodePoolReadFailures(const JSONValue* value) {
    std::map<std::string, std::vector<std::string>> failures;
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return failures;
    for (const JSONObject::Member& member : *object) {
        std::optional<std::vector<std::string>> names = readStringList(&member.second);
        if (!names)
            return {};
        failures.emplace(member.first, std::move(*names));
    }
    return failures;
}

void encodeOwnKeys(const QVXSession& session, JSONObject& object) {
    putIf(object, "sourceApp", session.sourceApp);
    putIf(object, "sourceContainer", session.sourceContainer);
    putIf(object, "sourceFormat", session.sourceFormat);
    putIf(object, "ptVersion", session.ptVersion);
    putIf(object, "ptProduct", session.ptProduct);
    putIf(object, "ptPlatform", session.ptPlatform);
    putIfTrue(object, "originIsProTools", session.originIsProTools);
    putIf(object, "nextActivationGroupID", session.nextActivationGroupID);
    putIf(object, "rppDefaultPitchMode", session.rppDefaultPitchMode);

    put(object, "sampleRate", toJSON(session.sampleRate));
    putIf(object, "useProjectSampleRate", session.useProjectSampleRate);
    putIf(object, "bitDepth", session.bitDepth);
    putIf(object, "sampleEncoding", session.sampleEncoding);
    putIfTrue(object, "interleaved", session.interleaved);
    if (session.panLaw) {
        if (session.panLaw->kind == QVXSessionPanLaw::Kind::equalPower) {
            put(object, "panLaw", JSONObject{{"mode", "equalPower"}});
        } else {
            put(object, "panDepthDB", toJSON(session.panLaw->depth));
        }
    }
    putIf(object, "masterVolumeDb", session.masterVolumeDb);
    putIfTrue(object, "hasRoutingData", session.hasRoutingData);

    putIf(object, "clipDefaultColorMode", session.clipDefaultColorMode);
    if (session.ptxClipColorCodingRaw) {
        put(object, "ptxClipColorCodingRaw",
            toJSON(static_cast<std::int64_t>(*session.ptxClipColorCodingRaw)));
    }
    if (session.ptxTrackColorCodingRaw) {
        put(object, "ptxTrackColorCodingRaw",
            toJSON(static_cast<std::int64_t>(*session.ptxTrackColorCodingRaw)));
    }
    if (!session.showComments)
        put(object, "showComments", JSONValue(false));

    if (!session.poolReadFailures.empty()) {
        JSONObject failures;
        for (const auto& [kind, names] : session.poolReadFailures)
            put(failures, kind, toJSON(names));
        put(object, "poolReadFailures", std::move(failures));
    }
    if (!session.audioAbsPaths.empty())
        put(object, "audioAbsPaths", encodeStringMap(session.audioAbsPaths));
    if (!session.pathOverrides.empty()) {
        JSONObject overrides;
        for (const auto& [key, location] : session.pathOverrides)
            put(overrides, key, JSONValue(location.string()));
        put(object, "pathOverrides", std::move(overrides));
    }
    if (!session.mediaPathOverrides.empty()) {
        JSONObject overrides;
        for (const auto& [identity, location] : session.mediaPathOverrides)
            put(overrides, identity.rawValue, JSONValue(location.string()));
        put(object, "mediaPathOverrides", std::move(overrides));
    }
}

void encodeTimeline(const QVXSession& session, JSONObject& object) {
    putIf(object, "lengthSeconds", session.lengthSeconds);
    if (session.frameRate)
        put(object, "frameRate", encodeFrameRate(*session.frameRate, true));
    if (session.feetFramesRate)
        put(object, "feetFramesRate", encodeFrameRate(*session.feetFramesRate, false));
    putIf(object, "unmappedFrameRateCode", session.unmappedFrameRateCode);
    putIf(object, "tempoChangesOnWholeSamples", session.tempoChangesOnWholeSamples);
    putIf(object, "projectTimebaseMode", session.projectTimebaseMode);
    putIf(object, "mainTimeScale", session.mainTimeScale);
    putIf(object, "transportTimeScale", session.transportTimeScale);
    putIfTrue(object, "transportFollowsRuler", session.transportFollowsRuler);
    putArray(object, "additionalRulers", session.additionalRulers, encodeRuler);
    putIfTrue(object, "secondaryRulerShowsParentTime", session.secondaryRulerShowsParentTime);
    putArray(object, "tempoMap", session.tempoMap, encodeTempoPoint);
    putIf(object, "tempoMapEnabled", session.tempoMapEnabled);
    putIf(object, "manualTempoBPM", session.manualTempoBPM);
    // `tempo` is input only: the tempo normalisation folds it into the map before writing.
    putArray(object, "meterMap", session.meterMap, encodeMeterPoint);
    putIf(object, "startTcSeconds", session.startTcSeconds);
    if (session.barDisplayOffset && *session.barDisplayOffset != 0)
        put(object, "barDisplayOffset", toJSON(*session.barDisplayOffset));
}

void decodeOwnKeys(const SessionMembers& m, QVXSession& session) {
    session.sourceApp = readOptionalString(m[K::sourceApp]);
    session.sourceContainer = readOptionalString(m[K::sourceContainer]);
    session.sourceFormat = readOptionalString(m[K::sourceFormat]);
    session.ptVersion = readOptionalString(m[K::ptVersion]);
    session.ptProduct = readOptionalString(m[K::ptProduct]);
    session.ptPlatform = readOptionalString(m[K::ptPlatform]);
    session.originIsProTools = readBool(m[K::originIsProTools], false);
    session.nextActivationGroupID = toUnsignedExact(m[K::nextActivationGroupID]);
    session.rppDefaultPitchMode = readNumberList(m[K::rppDefaultPitchMode]);

    session.sampleRate = readInt64(m[K::sampleRate]).value_or(48000);
    session.useProjectSampleRate = readStrictBool(m[K::useProjectSampleRate]);
    session.bitDepth = readInt64(m[K::bitDepth]);
    session.sampleEncoding = readRaw<QVXSampleEncoding>(m[K::sampleEncoding]);
    session.interleaved = readBool(m[K::interleaved], false);
    // "panLaw" {"mode": "equalPower"} wins over "panDepthDB"; any other "panLaw" counts as
    // none.
    const JSONValue* panLaw = m[K::panLaw];
    const std::string* mode = panLaw != nullptr ? readString(panLaw->find("mode")) : nullptr;
    if (mode != nullptr && *mode == "equalPower") {
        session.panLaw = QVXSessionPanLaw::equalPower();
    } else if (const std::optional<double> depth = readDouble(m[K::panDepthDB])) {
        session.panLaw = QVXSessionPanLaw::depthDB(*depth);
    }
    session.masterVolumeDb = readDouble(m[K::masterVolumeDb]);
    session.hasRoutingData = readBool(m[K::hasRoutingData], false);

    session.clipDefaultColorMode = readRaw<QVXClipDefaultColorMode>(m[K::clipDefaultColorMode]);
    session.ptxClipColorCodingRaw = readCode(m[K::ptxClipColorCodingRaw]);
    session.ptxTrackColorCodingRaw = readCode(m[K::ptxTrackColorCodingRaw]);
    session.showComments = readBool(m[K::showComments], true);

    session.poolReadFailures = decodePoolReadFailures(m[K::poolReadFailures]);
    if (auto paths = readStringMap(m[K::audioAbsPaths]))
        session.audioAbsPaths = std::move(*paths);
    if (auto overrides = readStringMap(m[K::pathOverrides])) {
        for (auto& [key, path] : *overrides)
            session.pathOverrides.emplace(key, std::filesystem::path(std::move(path)));
    }
    if (auto overrides = readStringMap(m[K::mediaPathOverrides])) {
        for (auto& [identity, path] : *overrides) {
            if (identity.empty() || path.empty())
                continue;
            session.mediaPathOverrides.emplace(QVXMediaIdentity{identity},
                                               std::filesystem::path(std::move(path)));
        }
    }
}

template <class Element, class Decode>
void decodeArray(const JSONValue* value, std::vector<Element>& into, Decode decode) {
    const std::span<const JSONValue> elements = readObjectArray(value);
    into.reserve(into.size() + elements.size());
    for (const JSONValue& element : elements)
        into.push_back(decode(*element.getObject()));
}

void decodeTimeline(const SessionMembers& m, QVXSession& session) {
    session.lengthSeconds = readDouble(m[K::lengthSeconds]);
    session.frameRate = decodeFrameRate(m[K::frameRate], true);
    session.feetFramesRate = decodeFrameRate(m[K::feetFramesRate], false);
    session.unmappedFrameRateCode = readInt64(m[K::unmappedFrameRateCode]);
    session.tempoChangesOnWholeSamples = readStrictBool(m[K::tempoChangesOnWholeSamples]);
    session.projectTimebaseMode = readRaw<QVXTimebaseMode>(m[K::projectTimebaseMode]);
    session.mainTimeScale = readInt64(m[K::mainTimeScale]);
    session.transportTimeScale = readInt64(m[K::transportTimeScale]);
    session.transportFollowsRuler = readBool(m[K::transportFollowsRuler], false);
    decodeArray(m[K::additionalRulers], session.additionalRulers, decodeRuler);
    session.secondaryRulerShowsParentTime = readBool(m[K::secondaryRulerShowsParentTime], false);
    decodeArray(m[K::tempoMap], session.tempoMap, decodeTempoPoint);
    session.tempoMapEnabled = readStrictBool(m[K::tempoMapEnabled]);
    session.manualTempoBPM = readDouble(m[K::manualTempoBPM]);
    session.tempo = readDouble(m[K::tempo]);
    decodeArray(m[K::meterMap], session.meterMap, decodeMeterPoint);
    session.startTcSeconds = readDouble(m[K::startTcSeconds]);
    session.barDisplayOffset = readInt64(m[K::barDisplayOffset]);
}

void encodeDiagnostics(const QVXSession& session, JSONObject& object) {
    putArray(object, "sourceReadIssues", session.sourceReadIssues, encodeSourceReadIssue);
    putArray(object, "sourceInsertReadDiagnostics", session.sourceInsertReadDiagnostics,
             encodeSourceInsertReadDiagnostic);
}

void decodeDiagnostics(const SessionMembers& m, QVXSession& session) {
    decodeArray(m[K::sourceReadIssues], session.sourceReadIssues, decodeSourceReadIssue);
    for (const JSONValue& element : readObjectArray(m[K::sourceInsertReadDiagnostics])) {
        if (auto diagnostic = decodeSourceInsertReadDiagnostic(*element.getObject()))
            session.sourceInsertReadDiagnostics.push_back(std::move(*diagnostic));
    }
}

}  // namespace

// ---- Timeline elements ---------------------------------------------------------------------

QVXTempoPoint decodeTempoPoint(const JSONObject& object) {
    QVXTempoPoint point;
    point.tick = toInt64(object.find("tick")).value_or(0);
    point.bpm = toDouble(object.find("bpm")).value_or(120.0);
    point.linear = detail::readBool(object.find("linear"), false);
    return point;
}

QVXMeterPoint decodeMeterPoint(const JSONObject& object) {
    QVXMeterPoint point;
    point.tick = toInt64(object.find("tick")).value_or(0);
    point.bar = toInt64(object.find("bar")).value_or(1);
    point.num = toInt64(object.find("num")).value_or(4);
    point.denom = toInt64(object.find("denom")).value_or(4);
    return point;
}

// ---- Read diagnostics ----------------------------------------------------------------------

JSONObject encodeSourceReadIssue(const QVXSourceReadIssue& issue) {
    JSONObject object;
    put(object, "section", toJSON(issue.section));
    put(object, "subject", toJSON(issue.subject));
    put(object, "detail", toJSON(issue.detail));
    putIf(object, "problem", issue.problem);
    putIf(object, "poolClipID", issue.poolClipID);
    putIf(object, "ownerTrackID", issue.ownerTrackID);
    putIf(object, "relatedTrackID", issue.relatedTrackID);
    return object;
}

QVXSourceReadIssue decodeSourceReadIssue(const JSONObject& object) {
    static const KeyTable table(IssueKeys::names);
    const Members<IssueKeys::count> m(object, table);
    return QVXSourceReadIssue(
        readStringOr(m[IssueKeys::section], ""), readStringOr(m[IssueKeys::subject], ""),
        readStringOr(m[IssueKeys::detail], ""), readOptionalString(m[IssueKeys::problem]),
        readOptionalString(m[IssueKeys::poolClipID]),
        readOptionalString(m[IssueKeys::ownerTrackID]),
        readOptionalString(m[IssueKeys::relatedTrackID]));
}

JSONObject encodeSourceInsertReadDiagnostic(const QVXSourceInsertReadDiagnostic& diagnostic) {
    JSONObject object;
    put(object, "reason", toJSON(diagnostic.reason));
    put(object, "source", toJSON(diagnostic.source));
    putIf(object, "track", diagnostic.track);
    putIf(object, "trackID", diagnostic.trackID);
    putIf(object, "slot", diagnostic.slot);
    if (!diagnostic.plugin.empty())
        put(object, "plugin", toJSON(diagnostic.plugin));
    if (!diagnostic.format.empty())
        put(object, "format", toJSON(diagnostic.format));
    if (!diagnostic.detail.empty())
        put(object, "detail", toJSON(diagnostic.detail));
    return object;
}

std::optional<QVXSourceInsertReadDiagnostic> decodeSourceInsertReadDiagnostic(
    const JSONObject& object) {
    static const KeyTable table(DiagnosticKeys::names);
    const Members<DiagnosticKeys::count> m(object, table);
    const auto reason = readRaw<QVXSourceInsertReadDiagnostic::Reason>(m[DiagnosticKeys::reason]);
    if (!reason)
        return std::nullopt;
    QVXSourceInsertReadDiagnostic diagnostic;
    diagnostic.reason = *reason;
    diagnostic.track = readOptionalString(m[DiagnosticKeys::track]);
    diagnostic.trackID = readOptionalString(m[DiagnosticKeys::trackID]);
    diagnostic.slot = readInt64(m[DiagnosticKeys::slot]);
    diagnostic.plugin = readStringOr(m[DiagnosticKeys::plugin], "");
    diagnostic.format = readStringOr(m[DiagnosticKeys::format], "");
    diagnostic.source = readStringOr(m[DiagnosticKeys::source], "");
    diagnostic.detail = readStringOr(m[DiagnosticKeys::detail], "");
    return diagnostic;
}

// ---- The session object --------------------------------------------------------------------

namespace detail {

const KeyTable& sessionKeyTable() {
    static const KeyTable table(sessionKeyNames);
    return table;
}

JSONObject encodeSession(const QVXSession& session, Context& context) {
    JSONObject object;
    encodeOwnKeys(session, object);
    encodeTimeline(session, object);
    putArray(object, "tracks", session.tracks,
             [&](const QVXTrack& track) { return encodeTrack(track, context); });
    encodeDiagnostics(session, object);
    encodeSessionInserts(session, object, context);
    encodeSessionBuses(session, object, context);
    encodeSessionPool(session, object, context);
    encodeSessionMIDI(session, object, context);
    encodeSessionMarkers(session, object, context);
    encodeSessionGroups(session, object, context);
    encodeSessionVideo(session, object, context);
    return object;
}

QVXSession decodeSession(const JSONObject& object, Context& context) {
    const SessionMembers m(object, sessionKeyTable());
    QVXSession session;
    decodeOwnKeys(m, session);
    decodeTimeline(m, session);
    const std::span<const JSONValue> tracks = readObjectArray(m[K::tracks]);
    session.tracks.resize(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        decodeTrack(*tracks[i].getObject(), session.tracks[i], context);
    decodeDiagnostics(m, session);
    decodeSessionInserts(m, session, context);
    decodeSessionBuses(m, session, context);
    decodeSessionPool(m, session, context);
    decodeSessionMIDI(m, session, context);
    decodeSessionMarkers(m, session, context);
    decodeSessionGroups(m, session, context);
    decodeSessionVideo(m, session, context);
    return session;
}

void appendSessionElement(std::string_view section, const JSONValue& element, QVXSession& session,
                          Context& context) {
    const JSONObject* object = element.getObject();
    if (object == nullptr)
        return;
    const int key = sessionKeyTable().find(section);
    switch (key) {
        case K::tracks:
            decodeTrack(*object, session.tracks.emplace_back(), context);
            break;
        case K::tempoMap:
            session.tempoMap.push_back(decodeTempoPoint(*object));
            break;
        case K::meterMap:
            session.meterMap.push_back(decodeMeterPoint(*object));
            break;
        case K::additionalRulers:
            session.additionalRulers.push_back(decodeRuler(*object));
            break;
        case K::buses:
            appendBus(*object, session, context);
            break;
        case K::hardwarePaths:
            appendHardwarePath(*object, session, context);
            break;
        case K::poolFiles:
            appendPoolFile(*object, session, context);
            break;
        case K::poolClips:
            appendPoolClip(*object, session, context);
            break;
        case K::midiSources:
            appendMIDISource(*object, session, context);
            break;
        case K::markers:
            appendMarker(*object, session, context);
            break;
        case K::markerLanes:
            appendMarkerLane(*object, session, context);
            break;
        case K::groups:
            appendGroup(*object, session, context);
            break;
        case K::videoClips:
            appendVideoClip(*object, session, context);
            break;
        default:
            // Not a streamed section: "masterInserts" and the like stay in the object that
            // decodeSession reads.
            break;
    }
}

}  // namespace detail

JSONObject encodeSession(const QVXSession& session) {
    Context context;
    return encodeSession(session, context);
}

QVXSession decodeSession(const JSONObject& object) {
    Context context;
    return decodeSession(object, context);
}

void appendSessionElement(std::string_view section, const JSONValue& element, QVXSession& session) {
    Context context;
    appendSessionElement(section, element, session, context);
}

}  // namespace mavrelund::QVXJSONCodec
