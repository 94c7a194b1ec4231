// Hardware endpoints, path maps, groups and the group globals of the session.

#include "core/model/QVXGroup.hpp"
#include "core/model/QVXHardwarePath.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <limits>
#include <set>

namespace mavrelund::QVXWireShape {

void checkHardwareBuses(const JSONObject& session) {
    if (session.contains("hardwareBuses")) {
        failValue("$.session.hardwareBuses",
                  "hardware endpoints belong only to the canonical buses graph");
    }
}

namespace {

void checkPort(const JSONValue& value, const WirePath& path) {
    const JSONObject& port = requireObject(&value, path);
    const WirePath statePath = memberPath(path, "state");
    const std::string& state = *checkStringValue(find(port, "state"), statePath, true);
    const std::optional<QVXHardwarePort::State> parsed = fromRaw<QVXHardwarePort::State>(state);
    if (!parsed)
        failValue(statePath, "unknown port observation state");
    if (state != "connected") {
        if (port.contains("deviceID") || port.contains("portName"))
            failValue(path, "unknown/disconnected port cannot declare a connected identity");
        return;
    }
    for (std::string_view key : {"deviceID", "portName"}) {
        const WirePath memberAt = memberPath(path, key);
        if (checkStringValue(find(port, key), memberAt, true)->empty())
            failValue(memberAt, "connected port requires exact nonempty identity and name");
    }
}

}  // namespace

void checkPathMapsAndHardwarePaths(const JSONObject& session) {
    for (std::string_view key : {"audioAbsPaths", "pathOverrides", "mediaPathOverrides"})
        checkStringMap(find(session, key), memberPath(WirePath("$.session"), key));

    const Value paths = find(session, "hardwarePaths");
    if (paths == nullptr)
        return;
    const WirePath listPath = "$.session.hardwarePaths";
    const JSONArray& list = requireArray(paths, listPath);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const WirePath path = elementPath(listPath, index);
        const JSONObject& hardwarePath = requireObject(&list[index], path);
        checkString(find(hardwarePath, "name"), memberPath(path, "name"), true);
        checkIntegerArray(find(hardwarePath, "channels"), memberPath(path, "channels"),
                          IntegerRange{1, std::numeric_limits<std::int64_t>::max()}, true);
        if (const Value ports = find(hardwarePath, "ports")) {
            const WirePath portsPath = memberPath(path, "ports");
            const JSONArray& portList = requireArray(ports, portsPath);
            for (std::size_t portIndex = 0; portIndex < portList.size(); ++portIndex)
                checkPort(portList[portIndex], elementPath(portsPath, portIndex));
        }
    }
}

void checkGroupControls(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    checkStringArray(value, path);
    const JSONArray& names = *value->getArray();
    std::set<std::string_view> seen;
    for (const JSONValue& name : names) {
        if (!seen.insert(*name.getString()).second)
            failValue(path, "unknown or repeated group control");
    }
    for (const JSONValue& name : names) {
        if (!fromRaw<QVXGroupControl>(*name.getString()))
            failValue(path, "unknown or repeated group control");
    }
}

void checkGroupSlotControls(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& controls = requireObject(value, path);
    for (const auto& [key, ordinals] : controls) {
        const WirePath keyPath = memberPath(path, key);
        if (!fromRaw<QVXGroupSlotControl>(key))
            failValue(keyPath, "unknown group slot control");
        checkIntegerArray(&ordinals, keyPath, IntegerRange{0, 63}, false);
        std::set<std::int64_t> seen;
        for (const JSONValue& ordinal : *ordinals.getArray()) {
            if (!seen.insert(*ordinal.getNumber()->asInt64()).second)
                failValue(keyPath, "repeated group slot ordinal");
        }
    }
}

void checkGroupGlobals(const JSONObject& session) {
    const Value globals = find(session, "groupGlobals");
    if (globals == nullptr)
        return;
    const WirePath path = "$.session.groupGlobals";
    const JSONObject& object = requireObject(globals, path);
    checkGroupControls(find(object, "controls"), memberPath(path, "controls"));
    checkGroupSlotControls(find(object, "slotControls"), memberPath(path, "slotControls"));
}

namespace {

void checkGroupMember(const JSONValue& value, const WirePath& path,
                      std::set<std::string>& seenTrackIDs) {
    const JSONObject& member = requireObject(&value, path);
    if (member.contains("trackIndex")) {
        failValue(memberPath(path, "trackIndex"), "obsolete group ordinal; exact trackID required");
    }
    const std::string& trackID =
        *checkStringValue(find(member, "trackID"), memberPath(path, "trackID"), true);
    if (trackID.empty() || !seenTrackIDs.insert(trackID).second)
        failValue(path, "repeated group member");
    for (std::string_view key : {"lead", "follow", "reversed"})
        checkGroupControls(find(member, key), memberPath(path, key));
    for (std::string_view key : {"noLeadWhenFollowing", "vcaFollowIsPreFX"})
        checkBoolean(find(member, key), memberPath(path, key));
}

void checkGroup(const JSONValue& value, const WirePath& path) {
    const JSONObject& group = requireObject(&value, path);
    checkString(find(group, "name"), memberPath(path, "name"), false);
    checkStringArray(find(group, "tracks"), memberPath(path, "tracks"));
    for (std::string_view key : {"isEditGroup", "isMixGroup"})
        checkBoolean(find(group, key), memberPath(path, key));
    checkString(find(group, "id"), memberPath(path, "id"), false);
    checkColor(find(group, "color"), memberPath(path, "color"));
    for (std::string_view key : {"editEnabled", "mixEnabled", "followsGlobalAttributes"})
        checkBoolean(find(group, key), memberPath(path, key));
    checkGroupControls(find(group, "controls"), memberPath(path, "controls"));
    if (group.contains("vcaTrackIndex")) {
        failValue(memberPath(path, "vcaTrackIndex"),
                  "obsolete group ordinal; exact vcaTrackID required");
    }
    checkString(find(group, "vcaTrackID"), memberPath(path, "vcaTrackID"), false);
    checkGroupSlotControls(find(group, "slotControls"), memberPath(path, "slotControls"));
    if (const Value members = find(group, "members")) {
        const WirePath membersPath = memberPath(path, "members");
        const JSONArray& list = requireArray(members, membersPath);
        std::set<std::string> seenTrackIDs;
        for (std::size_t index = 0; index < list.size(); ++index)
            checkGroupMember(list[index], elementPath(membersPath, index), seenTrackIDs);
    }
}

}  // namespace

void checkGroups(const JSONObject& session) {
    const Value groups = find(session, "groups");
    if (groups == nullptr)
        return;
    const WirePath listPath = "$.session.groups";
    const JSONArray& list = requireArray(groups, listPath);
    for (std::size_t index = 0; index < list.size(); ++index)
        checkGroup(list[index], elementPath(listPath, index));
}

}  // namespace mavrelund::QVXWireShape
