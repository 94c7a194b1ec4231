// Clips: the audio clip object with its assembly and authored window, its takes, the gain
// breakpoint arrays, and the stretch, pitch and source time objects.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_CLIP_KEYS(X) \
    X(name) X(sourceFile) X(sourcePoolID) X(sourceEventID) X(playlistName) X(start) X(end) \
    X(sourceIn) X(exactStartSamples) X(exactEndSamples) X(exactSourceInSamples) \
    X(exactSourceDurationSamples) X(syncOffsetSamples) X(exactSyncOffsetSamples) \
    X(tickPosition) X(timebaseMode) X(muted) X(loop) X(overlapMode) X(playbackPriority) \
    X(color) X(colorIntent) X(chanTargetLane) X(chanSourceStart) X(chanSourceCount) X(gainDB) \
    X(gainBreakpoints) X(exactGainBreakpoints) X(fades) X(playRate) X(preservePitch) \
    X(pitchSemis) X(sourceTimeCurve) X(stretchAlgorithm) X(pitchState) \
    X(steinbergMusicalMode) X(clipPan) X(assembly) X(authoredWindow) X(alternatives) \
    X(sourceLane) X(compFreshness) X(rppFadeInFields) X(rppFadeOutFields) \
    X(rppFadeNewParameters) X(rppPlayRateFields)
#define MAVRELUND_QVX_ASSEMBLY_KEYS(X) \
    X(id) X(memberIndex) X(memberCount) X(start) X(end) X(gainDB) X(gainBreakpoints)
#define MAVRELUND_QVX_WINDOW_KEYS(X) \
    X(start) X(end) X(sourceIn) X(layer) X(owner) X(exactStartSamples) X(exactEndSamples) \
    X(exactSourceInSamples) X(exactSourceDurationSamples) X(syncOffsetSamples) \
    X(exactSyncOffsetSamples) X(tickPosition) X(fades)
#define MAVRELUND_QVX_ALTERNATIVES_KEYS(X) X(activeTakeIndex) X(takes)
#define MAVRELUND_QVX_TAKE_KEYS(X) X(id) X(name) X(origin) X(sourceToken) X(sourceLane) X(clip)
#define MAVRELUND_QVX_STRETCH_KEYS(X) X(character) X(native)
#define MAVRELUND_QVX_PITCH_KEYS(X) X(active) X(native)
#define MAVRELUND_QVX_NATIVE_KEYS(X) X(family) X(identifier) X(numbers) X(texts) X(values)
// clang-format on

#define MAVRELUND_QVX_KEY_SET(Space, LIST)                               \
    namespace Space {                                                    \
    enum : std::size_t { LIST(MAVRELUND_QVX_KEY_ENUM) count };           \
    constexpr std::string_view names[] = {LIST(MAVRELUND_QVX_KEY_TEXT)}; \
    const KeyTable& table() {                                            \
        static const KeyTable keys(names);                               \
        return keys;                                                     \
    }                                                                    \
    }

MAVRELUND_QVX_KEY_SET(ClipKeys, MAVRELUND_QVX_CLIP_KEYS)
MAVRELUND_QVX_KEY_SET(AssemblyKeys, MAVRELUND_QVX_ASSEMBLY_KEYS)
MAVRELUND_QVX_KEY_SET(WindowKeys, MAVRELUND_QVX_WINDOW_KEYS)
MAVRELUND_QVX_KEY_SET(AlternativesKeys, MAVRELUND_QVX_ALTERNATIVES_KEYS)
MAVRELUND_QVX_KEY_SET(TakeKeys, MAVRELUND_QVX_TAKE_KEYS)
MAVRELUND_QVX_KEY_SET(StretchKeys, MAVRELUND_QVX_STRETCH_KEYS)
MAVRELUND_QVX_KEY_SET(PitchKeys, MAVRELUND_QVX_PITCH_KEYS)
MAVRELUND_QVX_KEY_SET(NativeKeys, MAVRELUND_QVX_NATIVE_KEYS)

JSONValue encodeFades(const std::vector<QVXFade>& fades) {
    JSONArray array;
    array.reserve(fades.size());
    for (const QVXFade& fade : fades)
        array.emplace_back(encodeFade(fade));
    return array;
}

std::vector<QVXFade> decodeFades(std::span<const JSONValue> elements) {
    std::vector<QVXFade> fades(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        detail::decodeFade(*elements[i].getObject(), fades[i]);
    return fades;
}

JSONObject encodeAssembly(const QVXClipAssembly& assembly) {
    JSONObject object;
    put(object, "id", toJSON(assembly.id));
    put(object, "memberIndex", toJSON(assembly.memberIndex));
    put(object, "memberCount", toJSON(assembly.memberCount));
    put(object, "start", toJSON(assembly.start));
    put(object, "end", toJSON(assembly.end));
    put(object, "gainDB", gainToJSON(assembly.gainDB));
    if (assembly.gainBreakpoints)
        put(object, "gainBreakpoints", encodeBreakpoints(*assembly.gainBreakpoints));
    return object;
}

QVXClipAssembly decodeAssembly(const JSONObject& object) {
    const Members<AssemblyKeys::count> members(object, AssemblyKeys::table());
    QVXClipAssembly assembly;
    assembly.id = readStringOr(members[AssemblyKeys::id], "");
    assembly.memberIndex = readInt64(members[AssemblyKeys::memberIndex]).value_or(0);
    assembly.memberCount = readInt64(members[AssemblyKeys::memberCount]).value_or(0);
    assembly.start = readInt64(members[AssemblyKeys::start]).value_or(0);
    assembly.end = readInt64(members[AssemblyKeys::end]).value_or(0);
    assembly.gainDB = readGain(members[AssemblyKeys::gainDB]).value_or(0);
    assembly.gainBreakpoints =
        readBreakpoints<QVXGainBreakpoint>(members[AssemblyKeys::gainBreakpoints]);
    return assembly;
}

JSONObject encodeAuthoredWindow(const QVXAuthoredWindow& window) {
    JSONObject object;
    put(object, "start", toJSON(window.start));
    put(object, "end", toJSON(window.end));
    put(object, "sourceIn", toJSON(window.sourceIn));
    put(object, "layer", toJSON(window.layer));
    putIf(object, "owner", window.owner);
    putIf(object, "exactStartSamples", window.exactStartSamples);
    putIf(object, "exactEndSamples", window.exactEndSamples);
    putIf(object, "exactSourceInSamples", window.exactSourceInSamples);
    putIf(object, "exactSourceDurationSamples", window.exactSourceDurationSamples);
    putIf(object, "syncOffsetSamples", window.syncOffsetSamples);
    putIf(object, "exactSyncOffsetSamples", window.exactSyncOffsetSamples);
    putIf(object, "tickPosition", window.tickPosition);
    if (window.fades)
        put(object, "fades", encodeFades(*window.fades));
    return object;
}

// None unless the four placement integers are all there.
std::optional<QVXAuthoredWindow> decodeAuthoredWindow(const JSONObject& object) {
    const Members<WindowKeys::count> members(object, WindowKeys::table());
    const auto start = readInt64(members[WindowKeys::start]);
    const auto end = readInt64(members[WindowKeys::end]);
    const auto sourceIn = readInt64(members[WindowKeys::sourceIn]);
    const auto layer = readInt64(members[WindowKeys::layer]);
    if (!start || !end || !sourceIn || !layer)
        return std::nullopt;
    QVXAuthoredWindow window;
    window.start = *start;
    window.end = *end;
    window.sourceIn = *sourceIn;
    window.layer = *layer;
    window.owner = readOptionalString(members[WindowKeys::owner]);
    window.exactStartSamples = readDouble(members[WindowKeys::exactStartSamples]);
    window.exactEndSamples = readDouble(members[WindowKeys::exactEndSamples]);
    window.exactSourceInSamples = readDouble(members[WindowKeys::exactSourceInSamples]);
    window.exactSourceDurationSamples = readDouble(members[WindowKeys::exactSourceDurationSamples]);
    window.syncOffsetSamples = readInt64(members[WindowKeys::syncOffsetSamples]);
    window.exactSyncOffsetSamples = readDouble(members[WindowKeys::exactSyncOffsetSamples]);
    window.tickPosition = readInt64(members[WindowKeys::tickPosition]);
    // Unlike the clip's own list, this one is optional: [] is kept apart from no key.
    if (const JSONValue* fades = members[WindowKeys::fades]; fades && fades->isArray()) {
        const std::span<const JSONValue> elements = readObjectArray(fades);
        if (elements.size() == fades->getArray()->size())
            window.fades = decodeFades(elements);
    }
    return window;
}

JSONObject encodeTake(const QVXTake& take, Context& context) {
    JSONObject object;
    put(object, "id", toJSON(take.id));
    put(object, "origin", toJSON(take.origin));
    if (context.clipDepth + 1 >= maxClipNesting) {
        context.nestingExceeded = true;
        put(object, "clip", encodeClip(QVXNestedClip(), context));
    } else {
        ++context.clipDepth;
        put(object, "clip", encodeClip(*take.clip, context));
        --context.clipDepth;
    }
    putIf(object, "name", take.name);
    putIf(object, "sourceToken", take.sourceToken);
    putIf(object, "sourceLane", take.sourceLane);
    return object;
}

QVXTake decodeTake(const JSONObject& object, Context& context) {
    const Members<TakeKeys::count> members(object, TakeKeys::table());
    QVXTake take;
    take.id = readStringOr(members[TakeKeys::id], "");
    take.name = readOptionalString(members[TakeKeys::name]);
    const std::string* origin = readString(members[TakeKeys::origin]);
    take.origin = origin != nullptr && *origin == "native" ? QVXIdentityOrigin::native
                                                           : QVXIdentityOrigin::synthesized;
    take.sourceToken = readOptionalString(members[TakeKeys::sourceToken]);
    take.sourceLane = readInt64(members[TakeKeys::sourceLane]);
    const JSONValue* clip = members[TakeKeys::clip];
    if (clip != nullptr && clip->isObject()) {
        if (context.clipDepth + 1 >= maxClipNesting) {
            context.nestingExceeded = true;
        } else {
            ++context.clipDepth;
            decodeClip(*clip->getObject(), *take.clip, context);
            --context.clipDepth;
        }
    }
    return take;
}

JSONObject encodeClipAlternatives(const QVXClipAlternatives& alternatives, Context& context) {
    JSONObject object;
    put(object, "activeTakeIndex", toJSON(alternatives.activeTakeIndex));
    JSONArray takes;
    takes.reserve(alternatives.takes.size());
    for (const QVXTake& take : alternatives.takes)
        takes.emplace_back(encodeTake(take, context));
    put(object, "takes", std::move(takes));
    return object;
}

QVXClipAlternatives decodeClipAlternatives(const JSONObject& object, Context& context) {
    const Members<AlternativesKeys::count> members(object, AlternativesKeys::table());
    QVXClipAlternatives alternatives;
    alternatives.activeTakeIndex =
        readInt64(members[AlternativesKeys::activeTakeIndex]).value_or(0);
    const std::span<const JSONValue> takes = readObjectArray(members[AlternativesKeys::takes]);
    alternatives.takes.reserve(takes.size());
    for (const JSONValue& take : takes)
        alternatives.takes.push_back(decodeTake(*take.getObject(), context));
    return alternatives;
}

// The native family of a stretch algorithm or pitch state; none when the native object is
// empty or names no known family.
std::optional<QVXAudioNativeFamily> nativeFamily(const Members<NativeKeys::count>& members) {
    return readRaw<QVXAudioNativeFamily>(members[NativeKeys::family]);
}

}  // namespace

// ---- Gain breakpoint arrays ----------------------------------------------------------------

std::optional<JSONValue> encodeGainBreakpoints(
    const std::optional<std::vector<QVXGainBreakpoint>>& points) {
    if (!points)
        return std::nullopt;
    return encodeBreakpoints(*points);
}

std::optional<JSONValue> encodeExactGainBreakpoints(
    const std::optional<std::vector<QVXExactGainBreakpoint>>& points) {
    if (!points)
        return std::nullopt;
    return encodeBreakpoints(*points);
}

std::optional<std::vector<QVXGainBreakpoint>> readGainBreakpoints(const JSONObject& object,
                                                                  std::string_view key) {
    return readBreakpoints<QVXGainBreakpoint>(object.find(key));
}

std::optional<std::vector<QVXExactGainBreakpoint>> readExactGainBreakpoints(
    const JSONObject& object) {
    return readBreakpoints<QVXExactGainBreakpoint>(object.find("exactGainBreakpoints"));
}

std::optional<QVXGainBreakpoint> parseGainBreakpoint(const JSONArray& item) {
    return parseBreakpoint<QVXGainBreakpoint>(item);
}

std::optional<QVXExactGainBreakpoint> parseExactGainBreakpoint(const JSONArray& item) {
    return parseBreakpoint<QVXExactGainBreakpoint>(item);
}

// ---- Stretch, pitch and source time --------------------------------------------------------

JSONObject encodeStretchAlgorithm(const QVXStretchAlgorithm& algorithm) {
    JSONObject object;
    put(object, "character", toJSON(algorithm.character));
    if (algorithm.native) {
        JSONObject native;
        put(native, "family", toJSON(algorithm.native->family));
        put(native, "identifier", toJSON(algorithm.native->identifier));
        JSONObject numbers;
        for (const auto& [key, value] : algorithm.native->numbers)
            put(numbers, key, toJSON(value));
        put(native, "numbers", std::move(numbers));
        JSONObject texts;
        for (const auto& [key, value] : algorithm.native->texts)
            put(texts, key, toJSON(value));
        put(native, "texts", std::move(texts));
        put(object, "native", std::move(native));
    }
    return object;
}

std::map<std::string, double> readStretchNumbers(const JSONObject& numbers) {
    std::map<std::string, double> result;
    for (const JSONObject::Member& member : numbers) {
        const std::optional<double> value = toDouble(&member.second);
        if (!value)
            return {};
        result.emplace(member.first, *value);
    }
    return result;
}

std::optional<QVXStretchAlgorithm> decodeStretchAlgorithm(const JSONObject& object) {
    const Members<StretchKeys::count> members(object, StretchKeys::table());
    const auto character = readRaw<QVXStretchAlgorithm::Character>(members[StretchKeys::character]);
    if (!character)
        return std::nullopt;
    QVXStretchAlgorithm algorithm;
    algorithm.character = *character;
    const JSONValue* nativeValue = members[StretchKeys::native];
    if (nativeValue == nullptr || !nativeValue->isObject())
        return algorithm;
    const Members<NativeKeys::count> native(*nativeValue->getObject(), NativeKeys::table());
    const std::optional<QVXAudioNativeFamily> family = nativeFamily(native);
    if (!family)
        return std::nullopt;
    QVXStretchAlgorithm::Native part;
    part.family = *family;
    part.identifier = readStringOr(native[NativeKeys::identifier], "");
    if (const JSONValue* numbers = native[NativeKeys::numbers]; numbers && numbers->isObject())
        part.numbers = readStretchNumbers(*numbers->getObject());
    if (auto texts = readStringMap(native[NativeKeys::texts]))
        part.texts = std::move(*texts);
    algorithm.native = std::move(part);
    return algorithm;
}

JSONObject encodePitchState(const QVXPitchState& state) {
    JSONObject object;
    put(object, "active", toJSON(state.active));
    if (state.native) {
        JSONObject native;
        put(native, "family", toJSON(state.native->family));
        put(native, "values", toJSON(state.native->values));
        put(object, "native", std::move(native));
    }
    return object;
}

std::optional<QVXPitchState> decodePitchState(const JSONObject& object) {
    const Members<PitchKeys::count> members(object, PitchKeys::table());
    const std::optional<bool> active = readStrictBool(members[PitchKeys::active]);
    if (!active)
        return std::nullopt;
    QVXPitchState state;
    state.active = *active;
    const JSONValue* nativeValue = members[PitchKeys::native];
    if (nativeValue == nullptr || !nativeValue->isObject())
        return state;
    const Members<NativeKeys::count> native(*nativeValue->getObject(), NativeKeys::table());
    const std::optional<QVXAudioNativeFamily> family = nativeFamily(native);
    if (!family)
        return std::nullopt;
    QVXPitchState::Native part;
    part.family = *family;
    part.values = readNumberList(native[NativeKeys::values]).value_or(std::vector<double>{});
    state.native = std::move(part);
    return state;
}

JSONObject encodeSourceTimeCurve(const QVXSourceTimeCurve& curve) {
    Context context;
    return encodeFields(curve, context);
}

QVXSourceTimeCurve decodeSourceTimeCurve(const JSONObject& object) {
    Context context;
    return decodeFields<QVXSourceTimeCurve>(object, context);
}

// ---- The clip object -----------------------------------------------------------------------

namespace detail {

JSONObject encodeClip(const QVXNestedClip& clip, Context& context) {
    JSONObject object;
    object.reserve(16);
    put(object, "start", toJSON(clip.start));
    put(object, "end", toJSON(clip.end));
    putIf(object, "name", clip.name);
    putIf(object, "sourceFile", clip.sourceFile);
    putIf(object, "sourcePoolID", clip.sourcePoolID);
    putIf(object, "sourceEventID", clip.sourceEventID);
    putIf(object, "playlistName", clip.playlistName);
    if (clip.sourceIn != 0)
        put(object, "sourceIn", toJSON(clip.sourceIn));
    putIf(object, "exactStartSamples", clip.exactStartSamples);
    putIf(object, "exactEndSamples", clip.exactEndSamples);
    putIf(object, "exactSourceInSamples", clip.exactSourceInSamples);
    putIf(object, "exactSourceDurationSamples", clip.exactSourceDurationSamples);
    putIf(object, "syncOffsetSamples", clip.syncOffsetSamples);
    putIf(object, "exactSyncOffsetSamples", clip.exactSyncOffsetSamples);
    putIf(object, "tickPosition", clip.tickPosition);
    putIf(object, "timebaseMode", clip.timebaseMode);
    putIfTrue(object, "muted", clip.muted);
    putIfTrue(object, "loop", clip.loop);
    putIf(object, "overlapMode", clip.overlapMode);
    putIf(object, "playbackPriority", clip.playbackPriority);
    putIf(object, "color", clip.color);
    putIf(object, "colorIntent", clip.colorIntent);
    putIf(object, "chanTargetLane", clip.chanTargetLane);
    putIf(object, "chanSourceStart", clip.chanSourceStart);
    putIf(object, "chanSourceCount", clip.chanSourceCount);
    if (clip.gainDB)
        put(object, "gainDB", gainToJSON(*clip.gainDB));
    if (clip.gainBreakpoints)
        put(object, "gainBreakpoints", encodeBreakpoints(*clip.gainBreakpoints));
    if (clip.exactGainBreakpoints)
        put(object, "exactGainBreakpoints", encodeBreakpoints(*clip.exactGainBreakpoints));
    if (!clip.fades.empty())
        put(object, "fades", encodeFades(clip.fades));
    if (clip.playRate != 1.0)
        put(object, "playRate", toJSON(clip.playRate));
    putIfTrue(object, "preservePitch", clip.preservePitch);
    if (clip.pitchSemis != 0)  // a NaN counts as different
        put(object, "pitchSemis", toJSON(clip.pitchSemis));
    if (clip.sourceTimeCurve)
        put(object, "sourceTimeCurve", encodeFields(*clip.sourceTimeCurve, context));
    if (clip.stretchAlgorithm)
        put(object, "stretchAlgorithm", encodeStretchAlgorithm(*clip.stretchAlgorithm));
    if (clip.pitchState)
        put(object, "pitchState", encodePitchState(*clip.pitchState));
    putIf(object, "steinbergMusicalMode", clip.steinbergMusicalMode);
    if (clip.clipPan != 0)
        put(object, "clipPan", toJSON(clip.clipPan));
    if (clip.assembly)
        put(object, "assembly", encodeAssembly(*clip.assembly));
    if (clip.authoredWindow)
        put(object, "authoredWindow", encodeAuthoredWindow(*clip.authoredWindow));
    if (clip.alternatives)
        put(object, "alternatives", encodeClipAlternatives(*clip.alternatives, context));
    putIf(object, "sourceLane", clip.sourceLane);
    putIf(object, "compFreshness", clip.compFreshness);
    putIf(object, "rppFadeInFields", clip.rppFadeInFields);
    putIf(object, "rppFadeOutFields", clip.rppFadeOutFields);
    putIf(object, "rppFadeNewParameters", clip.rppFadeNewParameters);
    putIf(object, "rppPlayRateFields", clip.rppPlayRateFields);
    return object;
}

void decodeClip(const JSONObject& object, QVXNestedClip& clip, Context& context) {
    const Members<ClipKeys::count> members(object, ClipKeys::table());
    clip.name = readOptionalString(members[ClipKeys::name]);
    clip.sourceFile = readOptionalString(members[ClipKeys::sourceFile]);
    clip.sourcePoolID = readOptionalString(members[ClipKeys::sourcePoolID]);
    clip.sourceEventID = readOptionalString(members[ClipKeys::sourceEventID]);
    clip.playlistName = readOptionalString(members[ClipKeys::playlistName]);
    clip.start = readInt64(members[ClipKeys::start]).value_or(0);
    clip.end = readInt64(members[ClipKeys::end]).value_or(0);
    clip.sourceIn = readInt64(members[ClipKeys::sourceIn]).value_or(0);
    clip.exactStartSamples = readDouble(members[ClipKeys::exactStartSamples]);
    clip.exactEndSamples = readDouble(members[ClipKeys::exactEndSamples]);
    clip.exactSourceInSamples = readDouble(members[ClipKeys::exactSourceInSamples]);
    clip.exactSourceDurationSamples = readDouble(members[ClipKeys::exactSourceDurationSamples]);
    clip.syncOffsetSamples = readInt64(members[ClipKeys::syncOffsetSamples]);
    clip.exactSyncOffsetSamples = readDouble(members[ClipKeys::exactSyncOffsetSamples]);
    clip.tickPosition = readInt64(members[ClipKeys::tickPosition]);
    clip.timebaseMode = readRaw<QVXTimebaseMode>(members[ClipKeys::timebaseMode]);
    clip.muted = readBool(members[ClipKeys::muted], false);
    clip.loop = readBool(members[ClipKeys::loop], false);
    clip.overlapMode = readRaw<QVXAudioOverlapMode>(members[ClipKeys::overlapMode]);
    clip.playbackPriority = readInt64(members[ClipKeys::playbackPriority]);
    clip.color = readColor(members[ClipKeys::color]);
    clip.colorIntent = readRaw<QVXClipColorIntent>(members[ClipKeys::colorIntent]);
    clip.chanTargetLane = readInt64(members[ClipKeys::chanTargetLane]);
    clip.chanSourceStart = readInt64(members[ClipKeys::chanSourceStart]);
    clip.chanSourceCount = readInt64(members[ClipKeys::chanSourceCount]);
    clip.gainDB = readGain(members[ClipKeys::gainDB]);
    clip.gainBreakpoints = readBreakpoints<QVXGainBreakpoint>(members[ClipKeys::gainBreakpoints]);
    clip.exactGainBreakpoints =
        readBreakpoints<QVXExactGainBreakpoint>(members[ClipKeys::exactGainBreakpoints]);
    clip.fades = decodeFades(readObjectArray(members[ClipKeys::fades]));
    clip.playRate = readDouble(members[ClipKeys::playRate]).value_or(1.0);
    clip.preservePitch = readBool(members[ClipKeys::preservePitch], false);
    clip.pitchSemis = readDouble(members[ClipKeys::pitchSemis]).value_or(0);
    if (const JSONValue* curve = members[ClipKeys::sourceTimeCurve]; curve && curve->isObject())
        clip.sourceTimeCurve = decodeFields<QVXSourceTimeCurve>(*curve->getObject(), context);
    if (const JSONValue* stretch = members[ClipKeys::stretchAlgorithm];
        stretch && stretch->isObject()) {
        clip.stretchAlgorithm = decodeStretchAlgorithm(*stretch->getObject());
    }
    if (const JSONValue* pitch = members[ClipKeys::pitchState]; pitch && pitch->isObject())
        clip.pitchState = decodePitchState(*pitch->getObject());
    clip.steinbergMusicalMode = readStrictBool(members[ClipKeys::steinbergMusicalMode]);
    clip.clipPan = readDouble(members[ClipKeys::clipPan]).value_or(0);
    if (const JSONValue* assembly = members[ClipKeys::assembly]; assembly && assembly->isObject())
        clip.assembly = decodeAssembly(*assembly->getObject());
    if (const JSONValue* window = members[ClipKeys::authoredWindow]; window && window->isObject())
        clip.authoredWindow = decodeAuthoredWindow(*window->getObject());
    if (const JSONValue* alternatives = members[ClipKeys::alternatives];
        alternatives && alternatives->isObject()) {
        clip.alternatives = decodeClipAlternatives(*alternatives->getObject(), context);
    }
    clip.sourceLane = readInt64(members[ClipKeys::sourceLane]);
    clip.compFreshness = readInt64(members[ClipKeys::compFreshness]);
    clip.rppFadeInFields = readNumberList(members[ClipKeys::rppFadeInFields]);
    clip.rppFadeOutFields = readNumberList(members[ClipKeys::rppFadeOutFields]);
    clip.rppFadeNewParameters = readStrictBool(members[ClipKeys::rppFadeNewParameters]);
    clip.rppPlayRateFields = readNumberList(members[ClipKeys::rppPlayRateFields]);
}

JSONObject encodeRecord(const QVXNestedClip& clip, Context& context) {
    return encodeClip(clip, context);
}

void decodeRecord(const JSONObject& object, QVXNestedClip& clip, Context& context) {
    decodeClip(object, clip, context);
}

}  // namespace detail

JSONObject encodeNestedClip(const QVXNestedClip& clip) {
    Context context;
    return encodeClip(clip, context);
}

QVXNestedClip decodeNestedClip(const JSONObject& object) {
    Context context;
    QVXNestedClip clip;
    decodeClip(object, clip, context);
    return clip;
}

JSONObject encodeClipAlternatives(const QVXClipAlternatives& alternatives) {
    Context context;
    return encodeClipAlternatives(alternatives, context);
}

QVXClipAlternatives decodeClipAlternatives(const JSONObject& object) {
    Context context;
    return decodeClipAlternatives(object, context);
}

JSONObject encodeTake(const QVXTake& take) {
    Context context;
    return encodeTake(take, context);
}

QVXTake decodeTake(const JSONObject& object) {
    Context context;
    return decodeTake(object, context);
}

}  // namespace mavrelund::QVXJSONCodec
