// A track's sends: bus sends and plug-in input (side-chain) sends, with their mixer controls.

#include "core/qvxshape/QVXWireShapeRules.hpp"

#include "platform/text/TextWhitespace.hpp"

namespace mavrelund::QVXWireShape {
namespace {

void checkRangedInteger(const JSONObject& object, std::string_view key, const WirePath& path,
                        std::int64_t minimum, std::int64_t maximum) {
    const WirePath memberAt = memberPath(path, key);
    if (const auto value = checkInteger(find(object, key), memberAt, false))
        checkIntegerRange(*value, minimum, maximum, memberAt);
}

}  // namespace

void checkPluginInputEndpoint(const JSONObject& send, const JSONValue& endpointValue,
                              const WirePath& sendPath, const WirePath& endpointPath) {
    const JSONObject& endpoint = requireObject(&endpointValue, endpointPath);
    static constexpr const char* busRule =
        "plug-in input sends require an empty bus name and no destination bus ID";
    if (send.contains("destinationBusId"))
        failValue(sendPath, busRule);
    const Value bus = find(send, "bus");
    const std::string* busName = bus != nullptr ? bus->getString() : nullptr;
    if (busName == nullptr || !busName->empty())
        failValue(sendPath, busRule);
    if (endpoint.contains("ownerTrackOrdinal") || endpoint.contains("ownerTrackIdentity")) {
        failValue(endpointPath,
                  "legacy positional plug-in input owners are not part of this schema");
    }
    for (std::string_view key : {"ownerTrackID", "insertInstanceID"}) {
        const WirePath memberAt = memberPath(endpointPath, key);
        if (Text::isBlank(*checkStringValue(find(endpoint, key), memberAt, true)))
            failValue(memberAt, "must not be empty");
    }
    const WirePath slotPath = memberPath(endpointPath, "insertSlot");
    checkIntegerRange(*checkInteger(find(endpoint, "insertSlot"), slotPath, true), 0, 15, slotPath);
    const WirePath inputPath = memberPath(endpointPath, "inputIndex");
    checkIntegerRange(*checkInteger(find(endpoint, "inputIndex"), inputPath, true), 0, 255,
                      inputPath);
}

void checkSendObject(const JSONObject& send, const WirePath& path, std::int64_t version) {
    checkString(find(send, "bus"), memberPath(path, "bus"), true);
    const WirePath busIdPath = memberPath(path, "destinationBusId");
    if (const auto id = checkInteger(find(send, "destinationBusId"), busIdPath, false))
        checkPositiveInteger(*id, busIdPath);
    if (const Value endpoint = find(send, "destinationPluginInput"))
        checkPluginInputEndpoint(send, *endpoint, path, memberPath(path, "destinationPluginInput"));
    checkRangedInteger(send, "slot", path, 0, 9);
    for (std::string_view key : {"preFader", "preFX", "active", "muted", "panBalance"})
        checkBoolean(find(send, key), memberPath(path, key));
    checkTogglePoints(find(send, "mute"), memberPath(path, "mute"));
    checkGainPoints(find(send, "volume"), memberPath(path, "volume"), false);
    if (const Value gain = find(send, "volumeStatic"))
        checkGainOrSilence(*gain, memberPath(path, "volumeStatic"));
    checkRangedInteger(send, "panStaticL", path, -100, 100);
    checkRangedInteger(send, "panStaticR", path, -100, 100);
    checkIntegerPoints(find(send, "pan"), memberPath(path, "pan"), -100, 100);
    checkIntegerPoints(find(send, "panR"), memberPath(path, "panR"), -100, 100);
    checkFlatPanSourceState(find(send, "panSourceState"), memberPath(path, "panSourceState"),
                            version);
    checkInactiveAutomation(find(send, "inactiveAutomation"),
                            memberPath(path, "inactiveAutomation"));
    checkSurroundPanObject(find(send, "surround"), memberPath(path, "surround"));
}

}  // namespace mavrelund::QVXWireShape
