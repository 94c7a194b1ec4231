// Plug-in inserts: the insert object and its lists, the declared source endpoint, the Pro
// Tools observation, and the parameters with their knot lanes.

#include "core/model/QVXPTXInsertSourceObservation.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <cmath>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::int64_t uint32Max = 4294967295;

void checkRangedRequired(const JSONObject& object, std::string_view key, const WirePath& path,
                         std::int64_t minimum, std::int64_t maximum) {
    const WirePath memberAt = memberPath(path, key);
    checkIntegerRange(*checkInteger(find(object, key), memberAt, true), minimum, maximum, memberAt);
}

void checkAuxiliaryChannels(const JSONObject& layout, std::string_view key, const WirePath& path) {
    const WirePath listPath = memberPath(path, key);
    const JSONArray& list = requireArray(find(layout, key), listPath);
    if (list.size() > 64)
        failValue(listPath, "at most 64 buses");
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath itemPath = elementPath(listPath, index);
        checkIntegerRange(*checkInteger(&list[index], itemPath, true), 0, 1024, itemPath);
    }
}

// A required object member whose absence is reported as `missingField`.
const JSONObject& requirePresentObject(const JSONObject& object, std::string_view key,
                                       const WirePath& path) {
    const WirePath memberAt = memberPath(path, key);
    const Value value = find(object, key);
    if (value == nullptr)
        failMissing(memberAt);
    return requireObject(value, memberAt);
}

void checkKnotLane(const JSONArray& lane, const WirePath& path) {
    for (std::size_t index = 0; index < lane.size(); ++index) {
        const WirePath knotPath = elementPath(path, index);
        const JSONArray& knot = requireArray(&lane[index], knotPath);
        if (knot.size() != 2 && knot.size() != 3)
            failValue(knotPath, "must contain exactly 2 or 3 values");
        checkIntegralNumber(&knot[0], elementPath(knotPath, 0));
        const WirePath valuePath = elementPath(knotPath, 1);
        const double value = *checkNumber(&knot[1], valuePath, true);
        if (value < 0.0 || value > 1.0)
            failValue(valuePath, "must be in 0...1");
        if (knot.size() == 3)
            checkIntegralNumber(&knot[2], elementPath(knotPath, 2));
    }
}

}  // namespace

std::int64_t checkIntegralNumber(Value value, const WirePath& path) {
    const double number = *checkNumber(value, path, true);
    // 2^63 is exactly representable; every double below it is within the signed range.
    constexpr double limit = 9223372036854775808.0;
    if (number != std::trunc(number) || number < -limit || number >= limit)
        failType(path, "integral number");
    return static_cast<std::int64_t>(number);
}

void checkInsertSourceEndpoint(const JSONValue& value, const WirePath& path) {
    const JSONObject& endpoint = requireObject(&value, path);
    for (std::string_view key : {"api", "nativeIdentity", "vendorIdentity"})
        checkString(find(endpoint, key), memberPath(path, key), true);

    const WirePath versionPath = memberPath(path, "version");
    const JSONObject& version = requirePresentObject(endpoint, "version", path);
    checkString(find(version, "raw"), memberPath(versionPath, "raw"), true);
    const WirePath semanticPath = memberPath(versionPath, "semantic");
    const JSONArray& semantic = requireArray(find(version, "semantic"), semanticPath);
    if (semantic.empty() || semantic.size() > 4)
        failValue(semanticPath, "must contain 1...4 integers");
    for (std::size_t index = 0; index < semantic.size(); ++index) {
        const WirePath itemPath = elementPath(semanticPath, index);
        const std::int64_t item = *checkInteger(&semantic[index], itemPath, true);
        if (item < 0 || item > uint32Max)
            failValue(itemPath, "UInt32 required");
    }

    const WirePath layoutPath = memberPath(path, "layout");
    const JSONObject& layout = requirePresentObject(endpoint, "layout", path);
    checkString(find(layout, "identifier"), memberPath(layoutPath, "identifier"), true);
    checkRangedRequired(layout, "mainInputChannels", layoutPath, 1, 1024);
    checkRangedRequired(layout, "mainOutputChannels", layoutPath, 1, 1024);
    checkAuxiliaryChannels(layout, "auxiliaryInputChannels", layoutPath);
    checkAuxiliaryChannels(layout, "auxiliaryOutputChannels", layoutPath);

    const WirePath evidencePath = memberPath(path, "evidence");
    const JSONArray& evidence = requireArray(find(endpoint, "evidence"), evidencePath);
    if (evidence.size() > 64)
        failValue(evidencePath, "at most 64 rows");
    for (std::size_t index = 0; index < evidence.size(); ++index) {
        const WirePath rowPath = elementPath(evidencePath, index);
        const JSONObject& row = requireObject(&evidence[index], rowPath);
        checkString(find(row, "kind"), memberPath(rowPath, "kind"), true);
        checkString(find(row, "sha256"), memberPath(rowPath, "sha256"), true);
    }
}

void checkPTXInsertSourceObservation(const JSONValue& value, const WirePath& path) {
    const JSONObject& observation = requireObject(&value, path);
    const WirePath shapePath = memberPath(path, "catalogShape");
    const std::string& shape =
        *checkStringValue(find(observation, "catalogShape"), shapePath, true);
    if (shape != "legacy04" && shape != "legacy05" && shape != "legacy06" && shape != "modern09")
        failValue(shapePath, "unknown catalog shape");
    checkString(find(observation, "displayName"), memberPath(path, "displayName"), true);

    const WirePath identityPath = memberPath(path, "identity");
    const JSONObject& identity = requireObject(find(observation, "identity"), identityPath);
    for (std::string_view key : {"manufacturer", "product", "configuration"})
        checkString(find(identity, key), memberPath(identityPath, key), true);
    checkString(find(identity, "aaxIdentifier"), memberPath(identityPath, "aaxIdentifier"), false);

    const WirePath layoutPath = memberPath(path, "layout");
    const JSONObject& layout = requireObject(find(observation, "layout"), layoutPath);
    checkRangedRequired(layout, "mainInputChannels", layoutPath, 0, 255);
    checkRangedRequired(layout, "mainOutputChannels", layoutPath, 0, 255);

    const WirePath evidencePath = memberPath(path, "evidence");
    const JSONObject& evidence = requireObject(find(observation, "evidence"), evidencePath);
    for (std::string_view key : {"declarationSHA256", "occurrenceSHA256"})
        checkString(find(evidence, key), memberPath(evidencePath, key), true);
}

void checkPTXSourceObservationIssue(const JSONValue& value, const WirePath& path) {
    const std::string& issue = *checkStringValue(&value, path, true);
    if (!fromRaw<QVXPTXInsertSourceObservationIssue>(issue))
        failValue(path, "unknown observation issue");
}

void checkInsertParam(const JSONValue& value, const WirePath& path, const JSONObject& insert,
                      bool asSourceCarrier) {
    const JSONObject& param = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    if (*checkInteger(find(param, "index"), at("index"), true) < 0)
        failValue(at("index"), "must not be negative");
    checkString(find(param, "id"), at("id"), true);
    checkString(find(param, "name"), at("name"), true);
    for (std::string_view key : {"isContinuous", "curveUnreadable", "automationActive"})
        checkBoolean(find(param, key), at(key));

    if (const Value pointsValue = find(param, "points")) {
        const JSONArray& points = requireArray(pointsValue, at("points"));
        const WirePath pointsPath = at("points");
        for (std::size_t index = 0; index < points.size(); ++index) {
            const WirePath pointPath = elementPath(pointsPath, index);
            const JSONArray& point = requireArray(&points[index], pointPath);
            if (point.size() != 2)
                failValue(pointPath, "must contain exactly 2 integers");
            checkInteger(&point[0], elementPath(pointPath, 0), true);
            checkInteger(&point[1], elementPath(pointPath, 1), true);
        }
    }

    const Value laneValue = find(param, "lane");
    const JSONArray* lane = nullptr;
    if (laneValue != nullptr) {
        lane = &requireArray(laneValue, at("lane"));
        checkKnotLane(*lane, at("lane"));
    }

    const Value nativeValue = find(param, "nativePhysicalLane");
    if (nativeValue == nullptr)
        return;
    const WirePath nativePath = at("nativePhysicalLane");
    const JSONArray& native = requireArray(nativeValue, nativePath);
    const bool observedSource = asSourceCarrier || insert.contains("rppAUSourceObservation") ||
                                insert.contains("rppVST2SourceObservation");
    if (!observedSource || lane == nullptr || lane->size() != native.size()) {
        failValue(nativePath,
                  "requires an observed native source and a matching normalized knot lane");
    }
    for (std::size_t index = 0; index < native.size(); ++index) {
        const WirePath knotPath = elementPath(nativePath, index);
        const JSONArray& knot = requireArray(&native[index], knotPath);
        if (knot.size() != 3)
            failValue(knotPath, "must contain position, physical value and shape");
        const std::int64_t position = checkIntegralNumber(&knot[0], elementPath(knotPath, 0));
        checkNumber(&knot[1], elementPath(knotPath, 1), true);
        const std::int64_t shape = checkIntegralNumber(&knot[2], elementPath(knotPath, 2));
        // The lane knots passed their own checks above, so their members are integral.
        const JSONArray& laneKnot = *(*lane)[index].getArray();
        const std::int64_t lanePosition =
            static_cast<std::int64_t>(laneKnot[0].getNumber()->asDouble());
        const std::int64_t laneShape =
            laneKnot.size() == 3 ? static_cast<std::int64_t>(laneKnot[2].getNumber()->asDouble())
                                 : 0;
        if (position < 0 || lanePosition != position || laneShape != shape)
            failValue(knotPath, "must share position and shape with its normalized knot");
    }
}

void checkInsertObject(const JSONValue& value, const WirePath& path, bool asSourceCarrier) {
    const JSONObject& insert = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };

    const std::int64_t slot = *checkInteger(find(insert, "slot"), at("slot"), true);
    if (slot < 0 || (slot >= 16 && !asSourceCarrier))
        failValue(at("slot"), "must be in 0...15");
    for (std::string_view key :
         {"name", "format", "identifier", "sourceInstanceID", "makerCode", "productCode",
          "typeCode", "hostLine", "hostBody", "hostFXID", "presetName"}) {
        checkString(find(insert, key), at(key), false);
    }
    if (const Value instance = find(insert, "sourceInstanceID")) {
        const std::size_t bytes = instance->getString()->size();
        if (bytes == 0 || bytes > 4096) {
            failValue(at("sourceInstanceID"), "must be non-empty and at most 4096 UTF-8 bytes");
        }
    }
    for (std::string_view key : {"bypassed", "offline", "ptMultiMonoUnlinked", "wetUnreadable"})
        checkBoolean(find(insert, key), at(key));
    if (const Value unlinked = find(insert, "ptMultiMonoUnlinked")) {
        if (*unlinked->getBool() && !insert.contains("ptMultiMonoChannels")) {
            failValue(at("ptMultiMonoUnlinked"),
                      "an unlinked multi-mono instance needs ptMultiMonoChannels");
        }
    }
    checkNumber(find(insert, "wet"), at("wet"), false);
    for (std::string_view key : {"declaredInputChannels", "declaredOutputChannels"}) {
        if (const auto channels = checkInteger(find(insert, key), at(key), false))
            checkIntegerRange(*channels, 0, 255, at(key));
    }
    if (const auto channels =
            checkInteger(find(insert, "ptMultiMonoChannels"), at("ptMultiMonoChannels"), false)) {
        checkIntegerRange(*channels, 2, 16, at("ptMultiMonoChannels"));
    }
    if (insert.contains("declaredInputChannels") != insert.contains("declaredOutputChannels"))
        failValue(path, "declared input and output channel counts must occur together");
    if (const Value endpoint = find(insert, "sourceEndpoint"))
        checkInsertSourceEndpoint(*endpoint, at("sourceEndpoint"));
    if (const Value observation = find(insert, "ptxSourceObservation"))
        checkPTXInsertSourceObservation(*observation, at("ptxSourceObservation"));
    if (const Value issue = find(insert, "ptxSourceObservationIssue"))
        checkPTXSourceObservationIssue(*issue, at("ptxSourceObservationIssue"));
    if (const Value source = find(insert, "steinbergSource"))
        checkSteinbergInsertSource(*source, at("steinbergSource"));
    if (const Value params = find(insert, "params")) {
        const JSONArray& list = requireArray(params, at("params"));
        for (std::size_t index = 0; index < list.size(); ++index)
            checkInsertParam(list[index], elementPath(at("params"), index), insert,
                             asSourceCarrier);
    }
}

void checkInsertList(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& list = requireArray(value, path);
    for (std::size_t index = 0; index < list.size(); ++index)
        checkInsertObject(list[index], elementPath(path, index), false);
}

}  // namespace mavrelund::QVXWireShape
