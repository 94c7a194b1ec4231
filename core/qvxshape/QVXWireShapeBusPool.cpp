// Bus objects and pool file objects.

#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <limits>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

void checkNonNegative(const JSONObject& object, std::string_view key, const WirePath& path) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, false)) {
        if (*value < 0)
            failValue(memberAt, "must not be negative");
    }
}

void checkPositive(const JSONObject& object, std::string_view key, const WirePath& path) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, false))
        checkPositiveInteger(*value, memberAt);
}

// A present member must be a string and one of `names`.
void checkNamedString(const JSONObject& object, std::string_view key, const WirePath& path,
                      std::initializer_list<std::string_view> names, std::string_view reason) {
    const Value value = find(object, key);
    if (value == nullptr)
        return;
    const WirePath memberAt = memberPath(path, key);
    const std::string& text = *checkStringValue(value, memberAt, true);
    for (std::string_view name : names) {
        if (text == name)
            return;
    }
    failValue(memberAt, reason);
}

}  // namespace

void checkBusObject(const JSONValue& value, const WirePath& path) {
    const JSONObject& bus = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    if (bus.contains("subPaths"))
        failValue(at("subPaths"), "sub-paths require canonical bus endpoints");
    checkString(find(bus, "name"), at("name"), true);
    checkString(find(bus, "format"), at("format"), true);
    checkColor(find(bus, "color"), at("color"));
    checkPositive(bus, "id", path);
    checkPositive(bus, "parentBusId", path);
    checkNonNegative(bus, "channels", path);
    checkBoolean(find(bus, "isRouted"), at("isRouted"));
    checkIntegerArray(find(bus, "parentChannels"), at("parentChannels"), IntegerRange{0, int64Max},
                      false);
    checkBoolean(find(bus, "isPhysicalOutput"), at("isPhysicalOutput"));
    checkBoolean(find(bus, "isDefaultMonitor"), at("isDefaultMonitor"));
    checkNonNegative(bus, "hwPathIndex", path);
    checkString(find(bus, "hwBindingName"), at("hwBindingName"), false);
    checkIntegerArray(find(bus, "deviceSlots"), at("deviceSlots"), IntegerRange{1, int64Max},
                      false);
}

void checkPoolFileObject(const JSONValue& value, const WirePath& path) {
    const JSONObject& file = requireObject(&value, path);
    const auto at = [&](std::string_view key) { return memberPath(path, key); };
    checkString(find(file, "id"), at("id"), false);
    checkString(find(file, "path"), at("path"), true);
    for (std::string_view key : {"originalPath", "name", "retainedName"})
        checkString(find(file, key), at(key), false);
    checkNamedString(file, "mediaKind", path, {"audio", "video", "unknown"},
                     "must be unknown, audio, or video");
    checkNamedString(file, "availability", path, {"unknown", "online", "offline"},
                     "must be unknown, online, or offline");
    checkNonNegative(file, "durationFrames", path);
    checkNonNegative(file, "durationSamples", path);
    for (std::string_view key : {"channelsHint", "sampleRateHint", "bitDepthHint"})
        checkPositive(file, key, path);
    checkNamedString(file, "channelMeaning", path,
                     {"speakerLayout", "independentInputs", "unclassified"},
                     "must be speakerLayout, independentInputs, or unclassified");
    if (const auto mask =
            checkInteger(find(file, "speakerMaskHint"), at("speakerMaskHint"), false)) {
        if ((static_cast<std::uint64_t>(*mask) >> 32) != 0)
            failValue(at("speakerMaskHint"), "must fit an unsigned 32-bit speaker mask");
    }
    checkStringArray(find(file, "channelNamesHint"), at("channelNamesHint"));
    checkBoolean(find(file, "channelsHintIsEstimated"), at("channelsHintIsEstimated"));
    checkBoolean(find(file, "isOurOwnFile"), at("isOurOwnFile"));
}

}  // namespace mavrelund::QVXWireShape
