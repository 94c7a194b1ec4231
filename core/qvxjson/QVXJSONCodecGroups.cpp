// Groups: mix, edit and VCA groups with their members and the session-wide globals.

#include "core/qvxjson/QVXJSONCodecGroups.hpp"

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

#include <algorithm>

namespace mavrelund::QVXJSONCodec {
namespace {

using namespace detail;

// Sorted by byte order of the raw strings, so that equal sets give equal arrays whatever
// order the set keeps.
JSONValue encodeControls(const std::set<QVXGroupControl>& controls) {
    std::vector<std::string_view> names;
    names.reserve(controls.size());
    for (const QVXGroupControl control : controls)
        names.push_back(toRaw(control));
    std::sort(names.begin(), names.end());
    JSONArray array;
    array.reserve(names.size());
    for (const std::string_view name : names)
        array.emplace_back(JSONValue(name));
    return array;
}

void putControls(JSONObject& object, std::string_view key,
                 const std::set<QVXGroupControl>& controls) {
    if (!controls.empty())
        put(object, key, encodeControls(controls));
}

std::set<QVXGroupControl> readControls(const JSONValue* value) {
    std::set<QVXGroupControl> controls;
    if (const auto names = readStringList(value)) {
        for (const std::string& name : *names) {
            if (const auto control = fromRaw<QVXGroupControl>(name))
                controls.insert(*control);
        }
    }
    return controls;
}

void putSlotControls(JSONObject& object, const QVXGroupSlotControls& slotControls) {
    if (slotControls.empty())
        return;
    JSONObject entries;
    for (const auto& [control, slots] : slotControls) {
        JSONArray array;
        array.reserve(slots.size());
        for (const std::int64_t slot : slots)  // the set is ascending
            array.emplace_back(toJSON(slot));
        put(entries, toRaw(control), std::move(array));
    }
    put(object, "slotControls", std::move(entries));
}

// Taken whole: one value that is not an array of whole numbers empties the dictionary.
QVXGroupSlotControls readSlotControls(const JSONValue* value) {
    QVXGroupSlotControls result;
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        return result;
    for (const JSONObject::Member& member : *object) {
        const JSONArray* array = member.second.getArray();
        if (array == nullptr)
            return {};
        for (const JSONValue& element : *array) {
            const JSONNumber* number = element.getNumber();
            if (number == nullptr || !number->asInt64())
                return {};
        }
    }
    for (const JSONObject::Member& member : *object) {
        const auto control = fromRaw<QVXGroupSlotControl>(member.first);
        if (!control)
            continue;
        std::set<std::int64_t>& slots = result[*control];
        for (const JSONValue& element : *member.second.getArray())
            slots.insert(*element.getNumber()->asInt64());
    }
    return result;
}

}  // namespace

JSONObject encodeGroupMembership(const QVXGroupMembership& membership) {
    JSONObject object;
    put(object, "trackID", toJSON(membership.trackID));
    putControls(object, "lead", membership.lead);
    putControls(object, "follow", membership.follow);
    putControls(object, "reversed", membership.reversed);
    putIfTrue(object, "noLeadWhenFollowing", membership.noLeadWhenFollowing);
    putIfTrue(object, "vcaFollowIsPreFX", membership.vcaFollowIsPreFX);
    return object;
}

QVXGroupMembership decodeGroupMembership(const JSONObject& object) {
    QVXGroupMembership membership(readStringOr(object.find("trackID"), ""));
    membership.lead = readControls(object.find("lead"));
    membership.follow = readControls(object.find("follow"));
    membership.reversed = readControls(object.find("reversed"));
    membership.noLeadWhenFollowing = readBool(object.find("noLeadWhenFollowing"), false);
    membership.vcaFollowIsPreFX = readBool(object.find("vcaFollowIsPreFX"), false);
    return membership;
}

JSONObject encodeGroupGlobals(const QVXGroupGlobals& globals) {
    JSONObject object;
    putControls(object, "controls", globals.controls);
    putSlotControls(object, globals.slotControls);
    return object;
}

QVXGroupGlobals decodeGroupGlobals(const JSONObject& object) {
    return QVXGroupGlobals(readControls(object.find("controls")),
                           readSlotControls(object.find("slotControls")));
}

JSONObject encodeGroup(const QVXGroup& group) {
    JSONObject object;
    put(object, "name", toJSON(group.name));
    put(object, "tracks", toJSON(group.tracks));
    if (!group.isEditGroup)
        put(object, "isEditGroup", JSONValue(false));
    putIfTrue(object, "isMixGroup", group.isMixGroup);
    putIf(object, "id", group.id);
    putIf(object, "color", group.color);
    if (!group.editEnabled)
        put(object, "editEnabled", JSONValue(false));
    if (!group.mixEnabled)
        put(object, "mixEnabled", JSONValue(false));
    putIfTrue(object, "followsGlobalAttributes", group.followsGlobalAttributes);
    putControls(object, "controls", group.controls);
    putSlotControls(object, group.slotControls);
    putIf(object, "vcaTrackID", group.vcaTrackID);
    if (!group.members.empty()) {
        JSONArray members;
        members.reserve(group.members.size());
        for (const QVXGroupMembership& membership : group.members)
            members.emplace_back(encodeGroupMembership(membership));
        put(object, "members", std::move(members));
    }
    return object;
}

QVXGroup decodeGroup(const JSONObject& object) {
    QVXGroup group;
    group.name = readStringOr(object.find("name"), "");
    group.tracks = readStringList(object.find("tracks")).value_or(std::vector<std::string>{});
    group.isEditGroup = readBool(object.find("isEditGroup"), true);
    group.isMixGroup = readBool(object.find("isMixGroup"), false);
    group.id = readOptionalString(object.find("id"));
    group.color = readColor(object.find("color"));
    group.editEnabled = readBool(object.find("editEnabled"), true);
    group.mixEnabled = readBool(object.find("mixEnabled"), true);
    group.followsGlobalAttributes = readBool(object.find("followsGlobalAttributes"), false);
    group.controls = readControls(object.find("controls"));
    group.slotControls = readSlotControls(object.find("slotControls"));
    group.vcaTrackID = readOptionalString(object.find("vcaTrackID"));
    const std::span<const JSONValue> members = readObjectArray(object.find("members"));
    group.members.reserve(members.size());
    for (const JSONValue& element : members)
        group.members.push_back(decodeGroupMembership(*element.getObject()));
    return group;
}

namespace detail {

void encodeSessionGroups(const QVXSession& session, JSONObject& object, Context&) {
    if (!session.groups.empty()) {
        JSONArray groups;
        groups.reserve(session.groups.size());
        for (const QVXGroup& group : session.groups)
            groups.emplace_back(encodeGroup(group));
        put(object, "groups", std::move(groups));
    }
    if (session.groupGlobals)
        put(object, "groupGlobals", encodeGroupGlobals(*session.groupGlobals));
}

void decodeSessionGroups(const SessionMembers& members, QVXSession& session, Context&) {
    const std::span<const JSONValue> groups = readObjectArray(members[SessionKeys::groups]);
    session.groups.clear();
    session.groups.reserve(groups.size());
    for (const JSONValue& element : groups)
        session.groups.push_back(decodeGroup(*element.getObject()));
    const JSONValue* globals = members[SessionKeys::groupGlobals];
    if (globals != nullptr && globals->isObject())
        session.groupGlobals = decodeGroupGlobals(*globals->getObject());
    else
        session.groupGlobals.reset();
}

void appendGroup(const JSONObject& element, QVXSession& session, Context&) {
    session.groups.push_back(decodeGroup(element));
}

}  // namespace detail

}  // namespace mavrelund::QVXJSONCodec
