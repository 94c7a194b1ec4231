// Fades: the fade object with its crossfade curves, their sampled geometry, the source's own
// transition curves and the native curve slot.

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

#include <array>
#include <charconv>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// clang-format off
#define MAVRELUND_QVX_FADE_KEYS(X) \
    X(direction) X(start) X(duration) X(sourceIndex) X(crossfadeSide) X(curveSlope) X(shape) \
    X(curvature) X(rppFamily) X(nativeCurveSlot) X(sourceTransitionCurves) X(crossfadeMid) \
    X(crossfadeCurves) X(exactDurationSamples) X(steinbergCrossfadeFlags) X(crossfadeForm) \
    X(presetType) X(region)
#define MAVRELUND_QVX_FADE_CURVE_KEYS(X) \
    X(unity) X(startFraction) X(endTrimFraction) X(shape) X(curvature) X(curvatureIsKnown) \
    X(curveSlope) X(rppFamily) X(geometry)
#define MAVRELUND_QVX_SOURCE_CURVE_KEYS(X) X(family) X(curvature) X(rawFields) X(newParameters)
#define MAVRELUND_QVX_SIDES_KEYS(X) X(linkMode) X(outgoing) X(incoming)
// clang-format on

namespace FadeKeys {
enum : std::size_t { MAVRELUND_QVX_FADE_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_FADE_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace FadeKeys
namespace CurveKeys {
enum : std::size_t { MAVRELUND_QVX_FADE_CURVE_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_FADE_CURVE_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace CurveKeys
namespace SourceCurveKeys {
enum : std::size_t { MAVRELUND_QVX_SOURCE_CURVE_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_SOURCE_CURVE_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace SourceCurveKeys
namespace SidesKeys {
enum : std::size_t { MAVRELUND_QVX_SIDES_KEYS(MAVRELUND_QVX_KEY_ENUM) count };
constexpr std::string_view names[] = {MAVRELUND_QVX_SIDES_KEYS(MAVRELUND_QVX_KEY_TEXT)};
}  // namespace SidesKeys

const KeyTable& fadeKeys() {
    static const KeyTable table(FadeKeys::names);
    return table;
}
const KeyTable& curveKeys() {
    static const KeyTable table(CurveKeys::names);
    return table;
}
const KeyTable& sourceCurveKeys() {
    static const KeyTable table(SourceCurveKeys::names);
    return table;
}
const KeyTable& sidesKeys() {
    static const KeyTable table(SidesKeys::names);
    return table;
}

JSONValue encodeCurveSlot(const QVXCurveSlot& slot) {
    JSONArray values;
    values.reserve(5);
    for (const std::int64_t value :
         {static_cast<std::int64_t>(slot.family), static_cast<std::int64_t>(slot.kind),
          static_cast<std::int64_t>(slot.value), static_cast<std::int64_t>(slot.mirrorKind),
          static_cast<std::int64_t>(slot.mirrorValue)}) {
        values.emplace_back(toJSON(value));
    }
    return values;
}

// Exactly five whole numbers, each within the range of its field.
std::optional<QVXCurveSlot> decodeCurveSlot(const JSONValue* value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr || array->size() != 5)
        return std::nullopt;
    std::array<std::int64_t, 5> parts{};
    constexpr std::array<std::int64_t, 5> lowest = {0, 0, -32768, 0, -32768};
    constexpr std::array<std::int64_t, 5> highest = {255, 255, 32767, 255, 32767};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::optional<double> number = toDouble(&(*array)[i]);
        if (!number || std::trunc(*number) != *number || *number < lowest[i] ||
            *number > highest[i]) {
            return std::nullopt;
        }
        parts[i] = static_cast<std::int64_t>(*number);
    }
    return QVXCurveSlot{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                        static_cast<std::int16_t>(parts[2]), static_cast<std::uint8_t>(parts[3]),
                        static_cast<std::int16_t>(parts[4])};
}

std::string flagsText(std::uint64_t flags) {
    std::array<char, 16> digits{};
    digits.fill('0');
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, flags, 16);
    const std::size_t length = static_cast<std::size_t>(result.ptr - buffer);
    std::copy(buffer, result.ptr, digits.data() + (16 - length));
    return std::string(digits.data(), digits.size());
}

// The two sides of a crossfade or transition: both must be objects.
template <class Sides, class DecodeSide>
std::optional<Sides> decodeSides(const JSONValue* value, DecodeSide decodeSide) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    const Members<SidesKeys::count> members(*object, sidesKeys());
    const JSONValue* outgoing = members[SidesKeys::outgoing];
    const JSONValue* incoming = members[SidesKeys::incoming];
    if (outgoing == nullptr || incoming == nullptr || !outgoing->isObject() ||
        !incoming->isObject()) {
        return std::nullopt;
    }
    Sides sides;
    if constexpr (requires { sides.linkMode; })
        sides.linkMode = readStringOr(members[SidesKeys::linkMode], "none");
    sides.outgoing = decodeSide(*outgoing->getObject());
    sides.incoming = decodeSide(*incoming->getObject());
    return sides;
}

}  // namespace

JSONObject encodeFadeSourceCurve(const QVXFadeSourceCurve& curve) {
    JSONObject object;
    put(object, "family", toJSON(curve.family));
    put(object, "curvature", toJSON(curve.curvature));
    putIf(object, "rawFields", curve.rawFields);
    putIf(object, "newParameters", curve.newParameters);
    return object;
}

QVXFadeSourceCurve decodeFadeSourceCurve(const JSONObject& object) {
    const Members<SourceCurveKeys::count> members(object, sourceCurveKeys());
    QVXFadeSourceCurve curve;
    curve.family = readDouble(members[SourceCurveKeys::family]).value_or(0);
    curve.curvature = readDouble(members[SourceCurveKeys::curvature]).value_or(0);
    curve.rawFields = readNumberList(members[SourceCurveKeys::rawFields]);
    curve.newParameters = readStrictBool(members[SourceCurveKeys::newParameters]);
    return curve;
}

QVXFadeGeometry decodeFadeGeometry(const JSONObject& object) {
    Context context;
    return decodeFields<QVXFadeGeometry>(object, context);
}

JSONObject encodeFadeCurve(const QVXFadeCurve& curve) {
    JSONObject object;
    if (curve.unity == true) {
        put(object, "unity", JSONValue(true));
        return object;
    }
    put(object, "startFraction", toJSON(curve.startFraction));
    put(object, "endTrimFraction", toJSON(curve.endTrimFraction));
    put(object, "shape", toJSON(curve.shape));
    put(object, "curvature", toJSON(curve.curvature));
    put(object, "curvatureIsKnown", toJSON(curve.curvatureIsKnown));
    putIf(object, "curveSlope", curve.curveSlope);
    putIf(object, "rppFamily", curve.rppFamily);
    if (curve.geometry) {
        Context context;
        put(object, "geometry", encodeFields(*curve.geometry, context));
    }
    return object;
}

QVXFadeCurve decodeFadeCurve(const JSONObject& object) {
    const Members<CurveKeys::count> members(object, curveKeys());
    QVXFadeCurve curve;
    if (readBool(members[CurveKeys::unity], false)) {
        // The unity curve has no parameters of its own; nothing else is read.
        curve.unity = true;
        return curve;
    }
    curve.startFraction = readDouble(members[CurveKeys::startFraction]).value_or(0);
    curve.endTrimFraction = readDouble(members[CurveKeys::endTrimFraction]).value_or(0);
    curve.shape = readDouble(members[CurveKeys::shape]).value_or(0);
    curve.curvature = readDouble(members[CurveKeys::curvature]).value_or(0);
    curve.curvatureIsKnown = readBool(members[CurveKeys::curvatureIsKnown], false);
    curve.curveSlope = readOptionalString(members[CurveKeys::curveSlope]);
    curve.rppFamily = readDouble(members[CurveKeys::rppFamily]);
    if (const JSONValue* geometry = members[CurveKeys::geometry]; geometry && geometry->isObject())
        curve.geometry = decodeFadeGeometry(*geometry->getObject());
    return curve;
}

JSONObject encodeFade(const QVXFade& fade) {
    JSONObject object;
    object.reserve(8);
    put(object, "direction", toJSON(fade.direction));
    put(object, "start", toJSON(fade.start));
    put(object, "duration", toJSON(fade.duration));
    if (fade.sourceIndex != -1)
        put(object, "sourceIndex", toJSON(fade.sourceIndex));
    putIf(object, "crossfadeSide", fade.crossfadeSide);
    putIf(object, "curveSlope", fade.curveSlope);
    if (fade.shape != 0)  // a NaN counts as not 0
        put(object, "shape", toJSON(fade.shape));
    if (fade.curvatureIsKnown || fade.curvature != 0)
        put(object, "curvature", toJSON(fade.curvature));
    putIf(object, "rppFamily", fade.rppFamily);
    if (fade.nativeCurveSlot)
        put(object, "nativeCurveSlot", encodeCurveSlot(*fade.nativeCurveSlot));
    if (fade.sourceTransitionCurves) {
        JSONObject sides;
        put(sides, "outgoing", encodeFadeSourceCurve(fade.sourceTransitionCurves->outgoing));
        put(sides, "incoming", encodeFadeSourceCurve(fade.sourceTransitionCurves->incoming));
        put(object, "sourceTransitionCurves", std::move(sides));
    }
    putIf(object, "crossfadeMid", fade.crossfadeMid);
    if (fade.crossfadeCurves) {
        JSONObject sides;
        put(sides, "linkMode", toJSON(fade.crossfadeCurves->linkMode));
        put(sides, "outgoing", encodeFadeCurve(fade.crossfadeCurves->outgoing));
        put(sides, "incoming", encodeFadeCurve(fade.crossfadeCurves->incoming));
        put(object, "crossfadeCurves", std::move(sides));
    }
    // The exact length is only worth its key when it says more than the integer one; a NaN
    // differs from everything.
    if (fade.exactDurationSamples &&
        !(*fade.exactDurationSamples == static_cast<double>(fade.duration))) {
        put(object, "exactDurationSamples", toJSON(*fade.exactDurationSamples));
    }
    if (fade.steinbergCrossfadeFlags)
        put(object, "steinbergCrossfadeFlags", JSONValue(flagsText(*fade.steinbergCrossfadeFlags)));
    putIf(object, "crossfadeForm", fade.crossfadeForm);
    putIf(object, "presetType", fade.presetType);
    putIf(object, "region", fade.region);
    return object;
}

namespace detail {

void decodeFade(const JSONObject& object, QVXFade& fade) {
    const Members<FadeKeys::count> members(object, fadeKeys());
    fade.direction = readStringOr(members[FadeKeys::direction], "fade_in");
    fade.start = readInt64(members[FadeKeys::start]).value_or(0);
    fade.duration = readInt64(members[FadeKeys::duration]).value_or(0);
    fade.sourceIndex = readInt64(members[FadeKeys::sourceIndex]).value_or(-1);
    fade.crossfadeSide = readRaw<QVXCrossfadeSide>(members[FadeKeys::crossfadeSide]);
    fade.curveSlope = readOptionalString(members[FadeKeys::curveSlope]);
    fade.shape = readDouble(members[FadeKeys::shape]).value_or(0);
    fade.curvature = readDouble(members[FadeKeys::curvature]).value_or(0);
    // The presence of the key is what says the curvature was known, whatever its value.
    fade.curvatureIsKnown = members[FadeKeys::curvature] != nullptr;
    fade.rppFamily = readDouble(members[FadeKeys::rppFamily]);
    fade.nativeCurveSlot = decodeCurveSlot(members[FadeKeys::nativeCurveSlot]);
    fade.sourceTransitionCurves = decodeSides<QVXTransitionSourceCurves>(
        members[FadeKeys::sourceTransitionCurves], decodeFadeSourceCurve);
    fade.crossfadeMid = readDouble(members[FadeKeys::crossfadeMid]);
    fade.crossfadeCurves =
        decodeSides<QVXCrossfadeCurves>(members[FadeKeys::crossfadeCurves], decodeFadeCurve);
    fade.exactDurationSamples = readDouble(members[FadeKeys::exactDurationSamples]);
    if (const std::string* flags = readString(members[FadeKeys::steinbergCrossfadeFlags]))
        fade.steinbergCrossfadeFlags = QVXFade::parseCrossfadeFlags(*flags);
    fade.crossfadeForm = readInt64(members[FadeKeys::crossfadeForm]);
    fade.presetType = readOptionalString(members[FadeKeys::presetType]);
    fade.region = readOptionalString(members[FadeKeys::region]);
}

}  // namespace detail

QVXFade decodeFade(const JSONObject& object) {
    QVXFade fade;
    detail::decodeFade(object, fade);
    return fade;
}

}  // namespace mavrelund::QVXJSONCodec
