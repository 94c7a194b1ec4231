// Audio clips, their processing objects and nested windows, and the clip lists.

#include "core/geometry/WarpValidation.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

namespace mavrelund::QVXWireShape {
namespace {

QVXAudioNativeFamily familyOf(int sourceFormat) {
    switch (sourceFormat) {
        case 0:
            return QVXAudioNativeFamily::ptx;
        case 1:
            return QVXAudioNativeFamily::rpp;
        default:
            return QVXAudioNativeFamily::steinberg;
    }
}

void checkNumberArray(const JSONObject& object, std::string_view key, const WirePath& path) {
    const Value value = find(object, key);
    if (value == nullptr)
        return;
    const WirePath listPath = memberPath(path, key);
    const JSONArray& list = requireArray(value, listPath);
    for (std::size_t index = 0; index < list.size(); ++index)
        checkNumber(&list[index], elementPath(listPath, index), true);
}

void checkFadeList(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& fades = requireArray(value, path);
    for (std::size_t index = 0; index < fades.size(); ++index)
        checkFadeObject(fades[index], elementPath(path, index));
}

void checkNonNegativeInteger(const JSONObject& object, std::string_view key, const WirePath& path) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, false)) {
        if (*value < 0)
            failValue(memberAt, "must not be negative");
    }
}

}  // namespace

void checkClipObject(const JSONValue& value, const WirePath& path) {
    const JSONObject& clip = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };

    for (std::string_view key : {"name", "sourceFile", "sourcePoolID"})
        checkString(find(clip, key), at(key), false);
    const std::int64_t start = *checkInteger(find(clip, "start"), at("start"), true);
    const std::int64_t end = *checkInteger(find(clip, "end"), at("end"), true);
    if (end < start)
        failValue(at("end"), "must not precede start");
    checkInteger(find(clip, "sourceIn"), at("sourceIn"), false);
    for (std::string_view key : {"exactStartSamples", "exactEndSamples", "exactSourceInSamples"}) {
        checkNumber(find(clip, key), at(key), false);
    }
    if (const auto duration = checkNumber(find(clip, "exactSourceDurationSamples"),
                                          at("exactSourceDurationSamples"), false)) {
        if (*duration < 0)
            failValue(at("exactSourceDurationSamples"), "must not be negative");
    }
    checkInteger(find(clip, "syncOffsetSamples"), at("syncOffsetSamples"), false);
    checkNumber(find(clip, "exactSyncOffsetSamples"), at("exactSyncOffsetSamples"), false);
    checkInteger(find(clip, "tickPosition"), at("tickPosition"), false);
    checkBoolean(find(clip, "muted"), at("muted"));
    if (clip.contains("overlapReplace"))
        failValue(at("overlapReplace"), "retired Boolean carrier; use overlapMode");
    if (const Value mode = find(clip, "overlapMode")) {
        if (!fromRaw<QVXAudioOverlapMode>(*checkStringValue(mode, at("overlapMode"), true))) {
            failValue(at("overlapMode"), "must be enclosedReplace, alwaysMix, or laterReplace");
        }
    }
    checkInteger(find(clip, "playbackPriority"), at("playbackPriority"), false);
    if (const Value window = find(clip, "authoredWindow"))
        checkAuthoredWindow(*window, at("authoredWindow"));
    checkString(find(clip, "sourceEventID"), at("sourceEventID"), false);
    checkBoolean(find(clip, "rppFadeNewParameters"), at("rppFadeNewParameters"));
    for (std::string_view key : {"rppFadeInFields", "rppFadeOutFields", "rppPlayRateFields"})
        checkNumberArray(clip, key, path);
    checkBoolean(find(clip, "loop"), at("loop"));
    checkColor(find(clip, "color"), at("color"));
    if (const Value intent = find(clip, "colorIntent")) {
        if (!intent->isString())
            failType(at("colorIntent"), "string");
        if (!fromRaw<QVXClipColorIntent>(*intent->getString()))
            failValue(at("colorIntent"), "unsupported clip colour intent");
        if (clip.contains("color"))
            failValue(at("colorIntent"), "must not accompany an explicit color");
    }
    checkNonNegativeInteger(clip, "chanTargetLane", path);
    checkNonNegativeInteger(clip, "chanSourceStart", path);
    if (const auto count =
            checkInteger(find(clip, "chanSourceCount"), at("chanSourceCount"), false))
        checkPositiveInteger(*count, at("chanSourceCount"));
    if (const Value gain = find(clip, "gainDB"))
        checkGainOrSilence(*gain, at("gainDB"));
    checkGainPoints(find(clip, "gainBreakpoints"), at("gainBreakpoints"), false);
    checkGainPoints(find(clip, "exactGainBreakpoints"), at("exactGainBreakpoints"), true);
    if (const Value assembly = find(clip, "assembly"))
        checkClipAssembly(*assembly, at("assembly"));
    checkFadeList(find(clip, "fades"), at("fades"));
    checkString(find(clip, "playlistName"), at("playlistName"), false);
    if (const auto rate = checkNumber(find(clip, "playRate"), at("playRate"), false))
        checkPositiveNumber(*rate, at("playRate"));
    checkBoolean(find(clip, "preservePitch"), at("preservePitch"));
    if (const Value curve = find(clip, "sourceTimeCurve"))
        checkSourceTimeCurve(*curve, at("sourceTimeCurve"));
    checkNumber(find(clip, "pitchSemis"), at("pitchSemis"), false);
    checkStretchAlgorithm(find(clip, "stretchAlgorithm"), at("stretchAlgorithm"));
    checkPitchState(find(clip, "pitchState"), at("pitchState"));
    checkBoolean(find(clip, "steinbergMusicalMode"), at("steinbergMusicalMode"));
    if (const auto pan = checkNumber(find(clip, "clipPan"), at("clipPan"), false)) {
        if (*pan < -1.0 || *pan > 1.0)
            failValue(at("clipPan"), "must be in -1...1");
    }
}

void checkStretchAlgorithm(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& object = requireObject(value, path);
    const WirePath characterPath = memberPath(path, "character");
    const std::string& character =
        *checkStringValue(find(object, "character"), characterPath, true);
    if (!fromRaw<QVXStretchAlgorithm::Character>(character))
        failValue(characterPath, "unknown processing character");
    const Value nativeValue = find(object, "native");
    if (nativeValue == nullptr)
        return;
    const WirePath nativePath = memberPath(path, "native");
    const JSONObject& native = requireObject(nativeValue, nativePath);
    QVXStretchAlgorithm::Native setting;
    setting.family =
        familyOf(checkSourceFormat(find(native, "family"), memberPath(nativePath, "family")));
    setting.identifier =
        *checkStringValue(find(native, "identifier"), memberPath(nativePath, "identifier"), true);
    if (const Value numbers = find(native, "numbers")) {
        const WirePath numbersPath = memberPath(nativePath, "numbers");
        for (const auto& [key, number] : requireObject(numbers, numbersPath))
            setting.numbers[key] = *checkNumber(&number, memberPath(numbersPath, key), true);
    }
    if (const Value texts = find(native, "texts")) {
        const WirePath textsPath = memberPath(nativePath, "texts");
        for (const auto& [key, text] : requireObject(texts, textsPath)) {
            if (!text.isString())
                failType(memberPath(textsPath, key), "string");
            setting.texts[key] = *text.getString();
        }
    }
    QVXStretchAlgorithm algorithm;
    algorithm.native = std::move(setting);
    validateStretchAlgorithm(path.text(), algorithm);
}

void checkPitchState(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& object = requireObject(value, path);
    const WirePath activePath = memberPath(path, "active");
    const Value active = find(object, "active");
    if (active == nullptr)
        failMissing(activePath);
    checkBoolean(active, activePath);
    const Value nativeValue = find(object, "native");
    if (nativeValue == nullptr)
        return;
    const WirePath nativePath = memberPath(path, "native");
    const JSONObject& native = requireObject(nativeValue, nativePath);
    QVXPitchState::Native setting;
    setting.family =
        familyOf(checkSourceFormat(find(native, "family"), memberPath(nativePath, "family")));
    const WirePath valuesPath = memberPath(nativePath, "values");
    const Value values = find(native, "values");
    if (values == nullptr)
        failMissing(valuesPath);
    const JSONArray& list = requireArray(values, valuesPath);
    for (std::size_t index = 0; index < list.size(); ++index)
        setting.values.push_back(*checkNumber(&list[index], elementPath(valuesPath, index), true));
    QVXPitchState state;
    state.native = std::move(setting);
    validatePitchState(path.text(), state);
}

void checkClipList(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& clips = requireArray(value, path);
    for (std::size_t index = 0; index < clips.size(); ++index)
        checkClipObject(clips[index], elementPath(path, index));
}

void checkMIDIClipList(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& clips = requireArray(value, path);
    for (std::size_t index = 0; index < clips.size(); ++index) {
        const WirePath clipPath = elementPath(path, index);
        const JSONObject& clip = requireObject(&clips[index], clipPath);
        checkColor(find(clip, "color"), memberPath(clipPath, "color"));
        checkTimebaseMode(find(clip, "timebaseMode"), memberPath(clipPath, "timebaseMode"), true);
        checkNonNegativeInteger(clip, "sourceLane", clipPath);
    }
}

void checkAuthoredWindow(const JSONValue& value, const WirePath& path) {
    const JSONObject& window = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    const std::int64_t start = *checkInteger(find(window, "start"), at("start"), true);
    const std::int64_t end = *checkInteger(find(window, "end"), at("end"), true);
    const std::int64_t sourceIn = *checkInteger(find(window, "sourceIn"), at("sourceIn"), true);
    checkInteger(find(window, "layer"), at("layer"), true);
    if (start >= end || sourceIn < 0)
        failValue(path, "must be a non-empty window with a non-negative sourceIn");
    checkString(find(window, "owner"), at("owner"), false);
    for (std::string_view key : {"exactStartSamples", "exactEndSamples", "exactSourceInSamples",
                                 "exactSourceDurationSamples", "exactSyncOffsetSamples"}) {
        checkNumber(find(window, key), at(key), false);
    }
    checkInteger(find(window, "syncOffsetSamples"), at("syncOffsetSamples"), false);
    checkInteger(find(window, "tickPosition"), at("tickPosition"), false);
    checkFadeList(find(window, "fades"), at("fades"));
}

void checkClipAssembly(const JSONValue& value, const WirePath& path) {
    const JSONObject& assembly = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    const std::string& id = *checkStringValue(find(assembly, "id"), at("id"), true);
    const std::int64_t memberIndex =
        *checkInteger(find(assembly, "memberIndex"), at("memberIndex"), true);
    const std::int64_t memberCount =
        *checkInteger(find(assembly, "memberCount"), at("memberCount"), true);
    const std::int64_t start = *checkInteger(find(assembly, "start"), at("start"), true);
    const std::int64_t end = *checkInteger(find(assembly, "end"), at("end"), true);
    if (id.empty() || memberCount < 2 || memberIndex < 0 || memberIndex >= memberCount ||
        start >= end) {
        failValue(path, "requires identity, valid member ordinal and positive event span");
    }
    const Value gain = find(assembly, "gainDB");
    if (gain == nullptr)
        failValue(at("gainDB"), "required");
    checkGainOrSilence(*gain, at("gainDB"));
    checkGainPoints(find(assembly, "gainBreakpoints"), at("gainBreakpoints"), false);
}

void checkSourceTimeCurve(const JSONValue& value, const WirePath& path) {
    const JSONObject& object = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame =
        *checkInteger(find(object, "sourceStartFrame"), at("sourceStartFrame"), true);
    const Value ticks = find(object, "positionIsTicks");
    if (ticks == nullptr)
        failMissing(at("positionIsTicks"));
    curve.positionIsTicks = *checkBooleanValue(ticks, at("positionIsTicks"));
    const Value pointsValue = find(object, "points");
    if (pointsValue == nullptr)
        failMissing(at("points"));
    const JSONArray& points = requireArray(pointsValue, at("points"));
    curve.points.reserve(points.size());
    const WirePath pointsPath = at("points");
    for (std::size_t index = 0; index < points.size(); ++index) {
        const WirePath pointPath = elementPath(pointsPath, index);
        const JSONObject& pointObject = requireObject(&points[index], pointPath);
        QVXSourceTimeCurve::Point point;
        point.sourceFrameOffset = *checkInteger(find(pointObject, "sourceFrameOffset"),
                                                memberPath(pointPath, "sourceFrameOffset"), true);
        point.position =
            *checkInteger(find(pointObject, "position"), memberPath(pointPath, "position"), true);
        point.exactSourceFrameOffset =
            checkNumber(find(pointObject, "exactSourceFrameOffset"),
                        memberPath(pointPath, "exactSourceFrameOffset"), false);
        point.exactPosition = checkNumber(find(pointObject, "exactPosition"),
                                          memberPath(pointPath, "exactPosition"), false);
        curve.points.push_back(point);
    }
    curve.exactSourceStartFrame =
        checkNumber(find(object, "exactSourceStartFrame"), at("exactSourceStartFrame"), false);
    validateSourceTimeCurve(path.text(), curve);
}

}  // namespace mavrelund::QVXWireShape
