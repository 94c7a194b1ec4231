// Surround panner states of tracks and sends.

#include "core/model/QVXSurroundPan.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <set>

namespace mavrelund::QVXWireShape {
namespace {

void checkSourceState(const JSONValue& value, const WirePath& path) {
    const JSONObject& state = requireObject(&value, path);
    checkString(find(state, "destinationFormat"), memberPath(path, "destinationFormat"), true);
    const WirePath ownersPath = memberPath(path, "owners");
    const JSONArray& owners = requireArray(find(state, "owners"), ownersPath);
    for (std::size_t ownerIndex = 0; ownerIndex < owners.size(); ++ownerIndex) {
        const WirePath ownerPath = elementPath(ownersPath, ownerIndex);
        const JSONObject& owner = requireObject(&owners[ownerIndex], ownerPath);
        const WirePath sidePath = memberPath(ownerPath, "side");
        const std::string& side = *checkStringValue(find(owner, "side"), sidePath, true);
        if (side != "left" && side != "right")
            failValue(sidePath, "must be left or right");
        const WirePath lanesPath = memberPath(ownerPath, "lanes");
        const JSONArray& lanes = requireArray(find(owner, "lanes"), lanesPath);
        for (std::size_t laneIndex = 0; laneIndex < lanes.size(); ++laneIndex) {
            const WirePath lanePath = elementPath(lanesPath, laneIndex);
            const JSONObject& lane = requireObject(&lanes[laneIndex], lanePath);
            checkInteger(find(lane, "index"), memberPath(lanePath, "index"), true);
            const WirePath pointsPath = memberPath(lanePath, "points");
            const JSONArray& points = requireArray(find(lane, "points"), pointsPath);
            for (std::size_t index = 0; index < points.size(); ++index) {
                const WirePath pointPath = elementPath(pointsPath, index);
                const JSONArray& point = requireArray(&points[index], pointPath);
                if (point.size() != 2)
                    failValue(pointPath, "must contain position and value");
                checkInteger(&point[0], elementPath(pointPath, 0), true);
                checkInteger(&point[1], elementPath(pointPath, 1), true);
            }
        }
    }
}

void checkAutomationControls(const JSONValue& value, const WirePath& path) {
    const JSONObject& controls = requireObject(&value, path);
    for (const auto& [name, control] : controls) {
        const WirePath controlPath = memberPath(path, name);
        if (!fromRaw<QVXSurroundAxis>(name))
            failValue(controlPath, "unknown surround axis");
        const JSONObject& object = requireObject(&control, controlPath);
        const Value active = find(object, "active");
        if (active == nullptr)
            failMissing(memberPath(controlPath, "active"));
        checkBoolean(active, memberPath(controlPath, "active"));
        if (const Value saved = find(object, "saved"))
            checkNumber(saved, memberPath(controlPath, "saved"), true);
    }
}

void checkLinkedStereoControls(const JSONValue& value, const WirePath& path) {
    const JSONObject& linked = requireObject(&value, path);
    const Value law = find(linked, "law");
    const std::string* lawText = law != nullptr ? law->getString() : nullptr;
    if (lawText == nullptr || *lawText != "quadraticLinkedStereo")
        failValue(memberPath(path, "law"), "unknown linked stereo coordinate law");
    checkString(find(linked, "projectionSHA256"), memberPath(path, "projectionSHA256"), true);
    const WirePath controlsPath = memberPath(path, "controls");
    const JSONObject& controls = requireObject(find(linked, "controls"), controlsPath);

    const std::vector<QVXLinkedStereoControlAxis> axes = allCases<QVXLinkedStereoControlAxis>();
    std::set<std::string_view> expected;
    for (QVXLinkedStereoControlAxis axis : axes)
        expected.insert(toRaw(axis));
    std::set<std::string_view> names;
    for (const auto& member : controls)
        names.insert(member.first);
    if (names != expected)
        failValue(controlsPath, "requires exactly centerX, centerY, rotation and width");

    for (QVXLinkedStereoControlAxis axis : axes) {
        const std::string_view name = toRaw(axis);
        const WirePath controlPath = memberPath(controlsPath, name);
        const JSONObject& control = requireObject(find(controls, name), controlPath);
        checkNumber(find(control, "saved"), memberPath(controlPath, "saved"), true);
        const Value active = find(control, "active");
        if (active == nullptr)
            failMissing(memberPath(controlPath, "active"));
        checkBoolean(active, memberPath(controlPath, "active"));
        const WirePath pointsPath = memberPath(controlPath, "points");
        const JSONArray& points = requireArray(find(control, "points"), pointsPath);
        for (std::size_t index = 0; index < points.size(); ++index) {
            const WirePath pointPath = elementPath(pointsPath, index);
            const JSONArray& point = requireArray(&points[index], pointPath);
            if (point.size() != 2)
                failValue(pointPath, "requires sample position and precise value");
            checkInteger(&point[0], elementPath(pointPath, 0), true);
            checkNumber(&point[1], elementPath(pointPath, 1), true);
        }
    }
}

}  // namespace

void checkSurroundPanObject(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& pan = requireObject(value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };

    checkString(find(pan, "outputFormat"), at("outputFormat"), false);
    checkString(find(pan, "sourceProjectionSHA256"), at("sourceProjectionSHA256"), false);
    if (const Value carrier = find(pan, "sourceCarrier"))
        checkInsertObject(*carrier, at("sourceCarrier"), true);
    if (const auto slot = checkInteger(find(pan, "sourceFXSlot"), at("sourceFXSlot"), false)) {
        if (*slot < 0)
            failValue(at("sourceFXSlot"), "must not be negative");
    }
    if (const Value state = find(pan, "sourceState"))
        checkSourceState(*state, at("sourceState"));
    if (const Value controls = find(pan, "automationControls"))
        checkAutomationControls(*controls, at("automationControls"));
    if (const Value linked = find(pan, "linkedStereoControls"))
        checkLinkedStereoControls(*linked, at("linkedStereoControls"));
    checkBoolean(find(pan, "isStereo"), at("isStereo"));
    checkNumber(find(pan, "panDepthDB"), at("panDepthDB"), false);
    for (std::string_view key :
         {"frontPan", "rearPan", "frontRear", "frontPanR", "rearPanR", "frontRearR"}) {
        checkIntegerPoints(find(pan, key), at(key), -100, 100);
    }
    for (std::string_view key :
         {"divergenceFront", "divergenceRear", "divergenceFR", "centerPercent", "divergenceFrontR",
          "divergenceRearR", "divergenceFRR", "centerPercentR", "sidePercent", "sidePercentR",
          "size", "sizeR", "heightL", "heightR"}) {
        checkIntegerPoints(find(pan, key), at(key), 0, 100);
    }
    checkGainPoints(find(pan, "lfe"), at("lfe"), false);
    checkGainPoints(find(pan, "lfeR"), at("lfeR"), false);
}

}  // namespace mavrelund::QVXWireShape
