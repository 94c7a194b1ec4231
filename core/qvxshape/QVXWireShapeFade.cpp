// Fades and crossfades, video clips, inactive automation lanes and flat pan source states.

#include "core/model/QVXInactiveAutomation.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/text/Text.hpp"

#include <array>
#include <cmath>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::array<std::string_view, 2> roles = {"outgoing", "incoming"};

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (text == name)
            return true;
    }
    return false;
}

bool isCrossfade(const JSONObject& fade) {
    const Value direction = find(fade, "direction");
    const std::string* text = direction != nullptr ? direction->getString() : nullptr;
    return text != nullptr && *text == "crossfade";
}

bool isLowerHexFlags(const Value value) {
    const std::string* text = value->getString();
    if (text == nullptr || text->size() != 16)
        return false;
    for (char c : *text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void checkSourceTransitionRole(const JSONObject& curves, std::string_view role,
                               const WirePath& curvesPath) {
    const WirePath path = memberPath(curvesPath, role);
    const Value value = find(curves, role);
    if (value == nullptr)
        failMissing(path);
    const JSONObject& curve = requireObject(value, path);
    checkNumber(find(curve, "family"), memberPath(path, "family"), true);
    checkNumber(find(curve, "curvature"), memberPath(path, "curvature"), true);
    checkBoolean(find(curve, "newParameters"), memberPath(path, "newParameters"));
    if (const Value fields = find(curve, "rawFields")) {
        const WirePath fieldsPath = memberPath(path, "rawFields");
        const JSONArray& list = requireArray(fields, fieldsPath);
        for (std::size_t index = 0; index < list.size(); ++index)
            checkNumber(&list[index], elementPath(fieldsPath, index), true);
    }
}

void checkNativeCurveSlot(const JSONValue& value, const WirePath& path) {
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 5> ranges = {
        {{0, 3}, {0, 1}, {-32768, 32767}, {0, 1}, {-32768, 32767}}};
    const JSONArray& slot = requireArray(&value, path);
    if (slot.size() != ranges.size())
        failValue(path, "must contain five native slot values");
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const WirePath itemPath = elementPath(path, index);
        const std::int64_t item = *checkInteger(&slot[index], itemPath, true);
        if (item < ranges[index].first || item > ranges[index].second)
            failValue(itemPath, "outside native curve slot range");
    }
}

void checkGeometry(const JSONValue& value, const WirePath& path) {
    const JSONObject& geometry = requireObject(&value, path);
    const double start =
        *checkNumber(find(geometry, "startSamples"), memberPath(path, "startSamples"), true);
    const double end =
        *checkNumber(find(geometry, "endSamples"), memberPath(path, "endSamples"), true);
    const std::string& interpolation =
        *checkStringValue(find(geometry, "interpolation"), memberPath(path, "interpolation"), true);
    const Value frameValue = find(geometry, "frame");
    const Value pointsValue = find(geometry, "points");
    const JSONArray* frame = frameValue != nullptr ? frameValue->getArray() : nullptr;
    const JSONArray* points = pointsValue != nullptr ? pointsValue->getArray() : nullptr;
    if (!(end > start) ||
        !isOneOf(interpolation, {"linear", "equal_power", "spline", "damped_spline"}) ||
        frame == nullptr || frame->size() != 4 || points == nullptr || points->size() < 2) {
        failValue(path, "invalid native fade frame");
    }
    const WirePath framePath = memberPath(path, "frame");
    for (std::size_t index = 0; index < frame->size(); ++index)
        checkNumber(&(*frame)[index], elementPath(framePath, index), true);
    const WirePath pointsPath = memberPath(path, "points");
    for (std::size_t index = 0; index < points->size(); ++index) {
        const WirePath pointPath = elementPath(pointsPath, index);
        const JSONObject& point = requireObject(&(*points)[index], pointPath);
        checkNumber(find(point, "positionSamples"), memberPath(pointPath, "positionSamples"), true);
        checkNumber(find(point, "value"), memberPath(pointPath, "value"), true);
    }
    checkNumber(find(geometry, "overlapFraction"), memberPath(path, "overlapFraction"), false);
}

void checkCrossfadeCurveRole(const JSONObject& curves, std::string_view role,
                             const WirePath& curvesPath) {
    const WirePath path = memberPath(curvesPath, role);
    const JSONObject& curve = requireObject(find(curves, role), path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    const std::optional<bool> unity = checkBooleanValue(find(curve, "unity"), at("unity"));
    if (unity.value_or(false)) {
        if (curve.size() != 1)
            failValue(path, "unity has no curve parameters");
        return;
    }
    if (const Value geometry = find(curve, "geometry"))
        checkGeometry(*geometry, at("geometry"));
    const double start = *checkNumber(find(curve, "startFraction"), at("startFraction"), true);
    const double trim = *checkNumber(find(curve, "endTrimFraction"), at("endTrimFraction"), true);
    if (!(start + trim < 1.0))
        failValue(path, "curve interval must be positive");
    checkString(find(curve, "curveSlope"), at("curveSlope"), false);
    checkNumber(find(curve, "shape"), at("shape"), true);
    checkNumber(find(curve, "curvature"), at("curvature"), true);
    checkNumber(find(curve, "rppFamily"), at("rppFamily"), false);
    const Value known = find(curve, "curvatureIsKnown");
    if (known == nullptr)
        failMissing(at("curvatureIsKnown"));
    checkBoolean(known, at("curvatureIsKnown"));
}

}  // namespace

void checkFadeObject(const JSONValue& value, const WirePath& path) {
    const JSONObject& fade = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };

    checkString(find(fade, "direction"), at("direction"), true);
    checkInteger(find(fade, "start"), at("start"), true);
    if (*checkInteger(find(fade, "duration"), at("duration"), true) < 0)
        failValue(at("duration"), "must not be negative");
    checkInteger(find(fade, "sourceIn"), at("sourceIn"), false);
    checkString(find(fade, "curveSlope"), at("curveSlope"), false);
    if (const auto shape = checkNumber(find(fade, "shape"), at("shape"), false)) {
        if (std::fabs(*shape) > 3.0)
            failValue(at("shape"), "must be in -3...3");
    }
    checkNumber(find(fade, "curvature"), at("curvature"), false);
    checkNumber(find(fade, "rppFamily"), at("rppFamily"), false);

    if (const Value transition = find(fade, "sourceTransitionCurves")) {
        const WirePath transitionPath = at("sourceTransitionCurves");
        const JSONObject& curves = requireObject(transition, transitionPath);
        for (std::string_view role : roles)
            checkSourceTransitionRole(curves, role, transitionPath);
    }
    if (const Value slot = find(fade, "nativeCurveSlot"))
        checkNativeCurveSlot(*slot, at("nativeCurveSlot"));
    if (const Value crossfade = find(fade, "crossfadeCurves")) {
        const WirePath curvesPath = at("crossfadeCurves");
        const JSONObject& curves = requireObject(crossfade, curvesPath);
        const std::string& linkMode =
            *checkStringValue(find(curves, "linkMode"), memberPath(curvesPath, "linkMode"), true);
        if (!isOneOf(linkMode, {"none", "equal_gain", "equal_power"}) || !isCrossfade(fade))
            failValue(curvesPath, "requires a crossfade and a known link mode");
        for (std::string_view role : roles)
            checkCrossfadeCurveRole(curves, role, curvesPath);
    }
    if (const auto mid = checkNumber(find(fade, "crossfadeMid"), at("crossfadeMid"), false)) {
        if (*mid < 0.0 || *mid > 1.0)
            failValue(at("crossfadeMid"), "must be in 0...1");
    }
    if (const auto exact =
            checkNumber(find(fade, "exactDurationSamples"), at("exactDurationSamples"), false)) {
        if (*exact < 0.0)
            failValue(at("exactDurationSamples"), "must not be negative");
    }
    if (const Value flags = find(fade, "steinbergCrossfadeFlags")) {
        if (!isCrossfade(fade) || !isLowerHexFlags(flags)) {
            failValue(at("steinbergCrossfadeFlags"),
                      "must contain sixteen lowercase hexadecimal digits");
        }
    }
    if (const Value side = find(fade, "crossfadeSide")) {
        const std::string* text = side->getString();
        if (!isCrossfade(fade) || text == nullptr || !isOneOf(*text, {"outgoing", "incoming"}))
            failValue(at("crossfadeSide"), "requires an outgoing or incoming crossfade role");
    }
    checkInteger(find(fade, "crossfadeForm"), at("crossfadeForm"), false);
    checkString(find(fade, "presetType"), at("presetType"), false);
    checkString(find(fade, "region"), at("region"), false);
}

void checkVideoClipObject(const JSONValue& value, const WirePath& path,
                          const std::string* ownerTrackID, const TrackIdentitySet* trackIDs) {
    const JSONObject& clip = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };

    const std::string& trackID = *checkStringValue(find(clip, "trackID"), at("trackID"), true);
    checkString(find(clip, "trackName"), at("trackName"), true);
    checkString(find(clip, "sourceFile"), at("sourceFile"), true);
    if (trackID.empty() || (trackIDs != nullptr && !trackIDs->contains(TextKey(trackID))) ||
        (ownerTrackID != nullptr && !Text::canonicallyEqual(*ownerTrackID, trackID))) {
        failValue(at("trackID"), "does not resolve to its exact track owner");
    }
    checkString(find(clip, "playlistName"), at("playlistName"), false);
    checkString(find(clip, "absolutePath"), at("absolutePath"), false);
    checkString(find(clip, "sourcePoolID"), at("sourcePoolID"), true);
    if (const Value propertiesValue = find(clip, "itemProperties")) {
        const WirePath propertiesPath = at("itemProperties");
        const JSONObject& properties = requireObject(propertiesValue, propertiesPath);
        checkBoolean(find(properties, "loop"), memberPath(propertiesPath, "loop"));
        checkBoolean(find(properties, "rppFadeNewParameters"),
                     memberPath(propertiesPath, "rppFadeNewParameters"));
        for (std::string_view key : {"rppFadeInFields", "rppFadeOutFields"}) {
            if (const Value fields = find(properties, key)) {
                const WirePath fieldsPath = memberPath(propertiesPath, key);
                const JSONArray& list = requireArray(fields, fieldsPath);
                for (std::size_t index = 0; index < list.size(); ++index)
                    checkNumber(&list[index], elementPath(fieldsPath, index), true);
            }
        }
        if (const Value fades = find(properties, "fades")) {
            const WirePath fadesPath = memberPath(propertiesPath, "fades");
            const JSONArray& list = requireArray(fades, fadesPath);
            for (std::size_t index = 0; index < list.size(); ++index)
                checkFadeObject(list[index], elementPath(fadesPath, index));
        }
    }
    const std::int64_t timelineStartFrames =
        *checkInteger(find(clip, "timelineStartFrames"), at("timelineStartFrames"), true);
    const std::int64_t timelineStartSamples =
        *checkInteger(find(clip, "timelineStartSamples"), at("timelineStartSamples"), true);
    std::int64_t counts[4] = {};
    const std::string_view countKeys[4] = {"sourceInFrames", "sourceInSamples", "durationFrames",
                                           "durationSamples"};
    for (int k = 0; k < 4; ++k) {
        counts[k] = *checkInteger(find(clip, countKeys[k]), at(countKeys[k]), true);
        if (counts[k] < 0)
            failValue(at(countKeys[k]), "must not be negative");
    }
    const struct {
        std::int64_t start;
        std::int64_t duration;
        std::string_view key;
    } ends[4] = {{timelineStartFrames, counts[2], "timelineStartFrames"},
                 {timelineStartSamples, counts[3], "timelineStartSamples"},
                 {counts[0], counts[2], "sourceInFrames"},
                 {counts[1], counts[3], "sourceInSamples"}};
    for (const auto& end : ends) {
        if (!checkedAdd(end.start, end.duration))
            failValue(at(end.key), "end position exceeds the supported integer range");
    }
}

void checkInactiveAutomation(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& object = requireObject(value, path);
    const WirePath lanesPath = memberPath(path, "lanes");
    const Value lanesValue = find(object, "lanes");
    if (lanesValue != nullptr && !lanesValue->isArray())
        failType(lanesPath, "array");
    if (lanesValue == nullptr || lanesValue->getArray()->empty())
        failValue(lanesPath, "must not be empty");
    const JSONArray& lanes = *lanesValue->getArray();
    for (std::size_t index = 0; index < lanes.size(); ++index) {
        const std::string* name = lanes[index].getString();
        if (name == nullptr || !fromRaw<QVXAutomationLaneKind>(*name)) {
            std::string names;
            for (const auto& entry : rawTableOf<QVXAutomationLaneKind>()) {
                if (!names.empty())
                    names += ", ";
                names += entry.raw;
            }
            failValue(elementPath(lanesPath, index), "must be " + names);
        }
    }
}

void checkFlatPanSourceState(Value value, const WirePath& path, std::int64_t version) {
    if (value == nullptr)
        return;
    if (version <= 8)
        failValue(path, "flat pan source state requires QVX v9");
    const JSONObject& state = requireObject(value, path);
    static constexpr const char* qualified = "requires qualified source law and source knots";
    const Value lawValue = find(state, "law");
    const std::string* law = lawValue != nullptr ? lawValue->getString() : nullptr;
    if (law == nullptr || (*law != "ptKnotClamp" && *law != "saturateRaw"))
        failValue(path, qualified);
    const bool saturate = *law == "saturateRaw";
    for (const auto& member : state) {
        const std::string& key = member.first;
        const bool allowed =
            key == "law" || key == "left" || key == "right" || (saturate && key == "balance");
        if (!allowed)
            failValue(path, qualified);
    }
    if (saturate && version == 9)
        failValue(path, "raw saturation requires QVX v10");
    if (state.contains("balance") && (state.contains("left") || state.contains("right")))
        failValue(path, "balance source is exclusive to raw saturation");

    std::size_t knots = 0;
    bool overflowing = false;
    for (std::string_view lane : {"left", "right", "balance"}) {
        const Value laneValue = find(state, lane);
        if (laneValue == nullptr)
            continue;
        const WirePath lanePath = memberPath(path, lane);
        const JSONArray& list = requireArray(laneValue, lanePath);
        std::int64_t previous = 0;
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath knotPath = elementPath(lanePath, index);
            const JSONArray& knot = requireArray(&list[index], knotPath);
            if (knot.size() != (saturate ? 3u : 2u))
                failValue(knotPath, "incorrect source knot framing");
            const WirePath positionPath = elementPath(knotPath, 0);
            const std::int64_t position = *checkInteger(&knot[0], positionPath, true);
            if (position < 0 || (saturate && index > 0 && position < previous))
                failValue(positionPath, "requires ordered nonnegative sample positions");
            previous = position;
            const WirePath valuePath = elementPath(knotPath, 1);
            double knotValue = 0;
            if (saturate) {
                knotValue = *checkNumber(&knot[1], valuePath, true);
                checkInteger(&knot[2], elementPath(knotPath, 2), true);
            } else {
                const std::int64_t raw = *checkInteger(&knot[1], valuePath, true);
                if (raw < -32768 || raw > 32767)
                    failValue(valuePath, "requires signed native PT value");
                knotValue = static_cast<double>(raw);
            }
            overflowing = overflowing || std::fabs(knotValue) > 100.0;
        }
        knots += list.size();
    }
    if (knots == 0 || !overflowing)
        failValue(path, "requires an overflowing source knot");
}

}  // namespace mavrelund::QVXWireShape
