// Markers and ranges of the session and of its marker lanes.

#include "core/qvxshape/QVXWireShapeRules.hpp"

namespace mavrelund::QVXWireShape {
namespace {

void checkNonNegativeMember(const JSONObject& object, std::string_view key, const WirePath& path) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, false)) {
        if (*value < 0)
            failValue(memberAt, "must not be negative");
    }
}

}  // namespace

void checkMarkerObject(const JSONValue& value, const WirePath& path) {
    const JSONObject& marker = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    checkString(find(marker, "name"), at("name"), true);
    checkInteger(find(marker, "position"), at("position"), true);
    checkColor(find(marker, "color"), at("color"));
    checkNonNegativeMember(marker, "number", path);
    checkInteger(find(marker, "tickPosition"), at("tickPosition"), false);
    checkInteger(find(marker, "endTickPosition"), at("endTickPosition"), false);
    checkTimebaseMode(find(marker, "timebaseMode"), at("timebaseMode"), true);
    if (const std::string* kind = checkStringValue(find(marker, "kind"), at("kind"), false)) {
        if (*kind != "marker" && *kind != "range" && *kind != "selection" && *kind != "cycle")
            failValue(at("kind"), "must be marker or range");
    }
    checkInteger(find(marker, "end"), at("end"), false);
}

}  // namespace mavrelund::QVXWireShape
