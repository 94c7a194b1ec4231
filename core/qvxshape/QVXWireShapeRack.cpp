// Cubase/Nuendo insert ownership: the insert rack beside an insert list, and the unresolved
// insert owner of a track whose rack the reader could not attach.

#include "core/model/QVXSteinbergUnresolvedInsertOwner.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"

#include <set>

namespace mavrelund::QVXWireShape {
namespace {

constexpr std::size_t rackPositions = 16;

}  // namespace

void checkSteinbergInsertRack(Value rack, Value inserts, const WirePath& rackPath,
                              const WirePath& insertsPath) {
    if (rack == nullptr) {
        if (inserts == nullptr)
            return;
        const JSONArray& list = requireArray(inserts, insertsPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath insertPath = elementPath(insertsPath, index);
            if (requireObject(&list[index], insertPath).contains("steinbergSource")) {
                failValue(memberPath(insertPath, "steinbergSource"),
                          "requires its owning Steinberg rack");
            }
        }
        return;
    }

    const JSONObject& object = requireObject(rack, rackPath);
    checkString(find(object, "sourceOwnerReceipt"), memberPath(rackPath, "sourceOwnerReceipt"),
                false);
    const WirePath bypassPath = memberPath(rackPath, "bypassField");
    const std::int64_t bypass = *checkInteger(find(object, "bypassField"), bypassPath, true);
    if (bypass != 0 && bypass != 1)
        failValue(bypassPath, "must be 0 or 1");
    const WirePath separationPath = memberPath(rackPath, "separationPosition");
    checkIntegerRange(*checkInteger(find(object, "separationPosition"), separationPath, true), 1,
                      15, separationPath);
    const WirePath statesPath = memberPath(rackPath, "positionStates");
    const JSONArray& states = requireArray(find(object, "positionStates"), statesPath);
    if (states.size() != rackPositions)
        failValue(statesPath, "must contain 16 positional states");
    std::set<std::int64_t> occupied;
    for (std::size_t position = 0; position < rackPositions; ++position) {
        const WirePath statePath = elementPath(statesPath, position);
        const std::int64_t state = *checkInteger(&states[position], statePath, true);
        if (state != 0 && state != 1)
            failValue(statePath, "must be 0 or 1");
        if (state == 1)
            occupied.insert(static_cast<std::int64_t>(position));
    }

    static constexpr const char* bijection =
        "rack occupancy and Steinberg inserts must be bijective";
    std::set<std::int64_t> slots;
    if (inserts != nullptr) {
        const JSONArray& list = requireArray(inserts, insertsPath);
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WirePath insertPath = elementPath(insertsPath, index);
            const JSONObject& insert = requireObject(&list[index], insertPath);
            if (!insert.contains("steinbergSource"))
                failValue(rackPath, bijection);
            const std::int64_t slot =
                *checkInteger(find(insert, "slot"), memberPath(insertPath, "slot"), true);
            if (!slots.insert(slot).second)
                failValue(rackPath, bijection);
        }
    }
    if (slots != occupied)
        failValue(rackPath, bijection);
}

void checkUnresolvedInsertOwner(const JSONObject& track, const WirePath& path) {
    const Value ownerValue = find(track, "steinbergUnresolvedInsertOwner");
    if (ownerValue == nullptr)
        return;
    const WirePath ownerPath = memberPath(path, "steinbergUnresolvedInsertOwner");
    const JSONObject& owner = requireObject(ownerValue, ownerPath);

    const WirePath reasonPath = memberPath(ownerPath, "reason");
    if (!fromRaw<QVXSteinbergUnresolvedInsertOwner::Reason>(
            *checkStringValue(find(owner, "reason"), reasonPath, true))) {
        failValue(reasonPath, "unknown unresolved-owner reason");
    }
    const WirePath wirePath = memberPath(ownerPath, "attributeWire");
    const std::string& wire = *checkStringValue(find(owner, "attributeWire"), wirePath, true);
    checkString(find(owner, "sourceOwnerReceipt"), memberPath(ownerPath, "sourceOwnerReceipt"),
                false);
    if (!isBase64(wire))
        failValue(wirePath, "must be canonical base64");

    std::optional<std::int64_t> offsets[2];
    const std::string_view offsetKeys[2] = {"ownerContentOffset", "attributeWireOffset"};
    for (int k = 0; k < 2; ++k) {
        const WirePath offsetPath = memberPath(ownerPath, offsetKeys[k]);
        offsets[k] = checkInteger(find(owner, offsetKeys[k]), offsetPath, false);
        if (offsets[k] && *offsets[k] < 0)
            failValue(offsetPath, "must not be negative");
    }
    if (offsets[0] && offsets[1] && *offsets[1] < *offsets[0]) {
        failValue(memberPath(ownerPath, "attributeWireOffset"),
                  "must not precede ownerContentOffset");
    }

    if (const Value rosterValue = find(owner, "positionRoster")) {
        const WirePath rosterPath = memberPath(ownerPath, "positionRoster");
        const JSONArray& roster = requireArray(rosterValue, rosterPath);
        if (roster.size() != rackPositions)
            failValue(rosterPath, "must contain the proven 16-slot roster");
        for (std::size_t position = 0; position < rackPositions; ++position) {
            const WirePath evidencePath = elementPath(rosterPath, position);
            const JSONObject& evidence = requireObject(&roster[position], evidencePath);
            const WirePath indexPath = memberPath(evidencePath, "index");
            if (*checkInteger(find(evidence, "index"), indexPath, true) !=
                static_cast<std::int64_t>(position)) {
                failValue(indexPath, "must equal its slot position");
            }
            const WirePath statePath = memberPath(evidencePath, "state");
            if (const auto state = checkInteger(find(evidence, "state"), statePath, false)) {
                if (*state != 0 && *state != 1)
                    failValue(statePath, "must be 0 or 1 when proven");
            }
            const WirePath evidenceWirePath = memberPath(evidencePath, "attributeWire");
            if (!isBase64(
                    *checkStringValue(find(evidence, "attributeWire"), evidenceWirePath, true))) {
                failValue(evidenceWirePath, "must be canonical base64");
            }
        }
    }

    const Value inserts = find(track, "inserts");
    const bool hasInserts =
        inserts != nullptr && !requireArray(inserts, memberPath(path, "inserts")).empty();
    if (track.contains("steinbergInsertRack") || hasInserts)
        failValue(ownerPath, "cannot compete with a resolved insert rack");
}

}  // namespace mavrelund::QVXWireShape
