#pragma once

#include "core/model/QVXColor.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// A control that a group links across its members.
enum class QVXGroupControl {
    volume,
    mute,
    pan,
    lfe,
    recordEnable,
    inputMonitoring,
    solo,
    automationMode,
    heatPrePost,
    heatBypass,
    objectControls,
    includeRulers,
    width,
    polarity,
    mediaEdit,
    vcaVolume,
    eq,
    dynamics,
    routing,
    selection,
    inserts,
    sends,
};
MAVRELUND_ENUM_RAW(QVXGroupControl, {QVXGroupControl::volume, "volume"},
                   {QVXGroupControl::mute, "mute"}, {QVXGroupControl::pan, "pan"},
                   {QVXGroupControl::lfe, "lfe"}, {QVXGroupControl::recordEnable, "recordEnable"},
                   {QVXGroupControl::inputMonitoring, "inputMonitoring"},
                   {QVXGroupControl::solo, "solo"},
                   {QVXGroupControl::automationMode, "automationMode"},
                   {QVXGroupControl::heatPrePost, "heatPrePost"},
                   {QVXGroupControl::heatBypass, "heatBypass"},
                   {QVXGroupControl::objectControls, "objectControls"},
                   {QVXGroupControl::includeRulers, "includeRulers"},
                   {QVXGroupControl::width, "width"}, {QVXGroupControl::polarity, "polarity"},
                   {QVXGroupControl::mediaEdit, "mediaEdit"},
                   {QVXGroupControl::vcaVolume, "vcaVolume"}, {QVXGroupControl::eq, "eq"},
                   {QVXGroupControl::dynamics, "dynamics"}, {QVXGroupControl::routing, "routing"},
                   {QVXGroupControl::selection, "selection"}, {QVXGroupControl::inserts, "inserts"},
                   {QVXGroupControl::sends, "sends"})

// A per-slot control (of inserts or sends) that a group links, for chosen slot ordinals.
enum class QVXGroupSlotControl {
    insertControls,
    insertBypass,
    sendLevel,
    sendMute,
    sendPan,
    sendLFE,
};
MAVRELUND_ENUM_RAW(QVXGroupSlotControl, {QVXGroupSlotControl::insertControls, "insertControls"},
                   {QVXGroupSlotControl::insertBypass, "insertBypass"},
                   {QVXGroupSlotControl::sendLevel, "sendLevel"},
                   {QVXGroupSlotControl::sendMute, "sendMute"},
                   {QVXGroupSlotControl::sendPan, "sendPan"},
                   {QVXGroupSlotControl::sendLFE, "sendLFE"})

// Linked per-slot controls, each with the slot ordinals it applies to.
using QVXGroupSlotControls = std::map<QVXGroupSlotControl, std::set<std::int64_t>>;

// One member track of an extended group with its lead/follow roles.
struct QVXGroupMembership {
    QVXGroupMembership() = default;
    // A member without roles: it leads, follows and reverses nothing.
    explicit QVXGroupMembership(std::string trackID) : trackID(std::move(trackID)) {}

    // The `id` of the member track.
    std::string trackID;
    std::set<QVXGroupControl> lead;
    std::set<QVXGroupControl> follow;
    std::set<QVXGroupControl> reversed;
    bool noLeadWhenFollowing = false;
    bool vcaFollowIsPreFX = false;

    bool operator==(const QVXGroupMembership&) const = default;
};
MAVRELUND_FIELDS(QVXGroupMembership, trackID, lead, follow, reversed, noLeadWhenFollowing,
                 vcaFollowIsPreFX)

// The session-wide group attributes that groups following them use instead of their own.
struct QVXGroupGlobals {
    QVXGroupGlobals() = default;
    explicit QVXGroupGlobals(std::set<QVXGroupControl> controls,
                             QVXGroupSlotControls slotControls = {})
        : controls(std::move(controls)), slotControls(std::move(slotControls)) {}

    std::set<QVXGroupControl> controls;
    QVXGroupSlotControls slotControls;

    bool operator==(const QVXGroupGlobals&) const = default;
};
MAVRELUND_FIELDS(QVXGroupGlobals, controls, slotControls)

// A mix, edit or VCA group. A reader that knows only the basic facts makes it from the first
// four fields and leaves the rest alone; the others are honoured only when
// `hasExtendedAttributes()`.
struct QVXGroup {
    QVXGroup() = default;
    QVXGroup(std::string name, std::vector<std::string> tracks, bool isEditGroup, bool isMixGroup)
        : name(std::move(name)),
          tracks(std::move(tracks)),
          isEditGroup(isEditGroup),
          isMixGroup(isMixGroup) {}

    std::string name;
    // The member tracks as the reader lists them, in the source's order; unlike `members`
    // they are not resolved against the session's tracks.
    std::vector<std::string> tracks;
    bool isEditGroup = false;
    bool isMixGroup = false;
    std::optional<std::string> id;
    std::optional<QVXColor> color;
    bool editEnabled = true;
    bool mixEnabled = true;
    bool followsGlobalAttributes = false;
    std::set<QVXGroupControl> controls;
    QVXGroupSlotControls slotControls;
    std::vector<QVXGroupMembership> members;
    // The `id` of the VCA master track that controls the group.
    std::optional<std::string> vcaTrackID;

    // True exactly when a field beyond the basic four differs from its basic default.
    bool hasExtendedAttributes() const {
        return id || !members.empty() || vcaTrackID || !controls.empty() || !slotControls.empty() ||
               color || !editEnabled || !mixEnabled || followsGlobalAttributes;
    }

    bool operator==(const QVXGroup&) const = default;
};
MAVRELUND_FIELDS(QVXGroup, name, tracks, isEditGroup, isMixGroup, id, color, editEnabled,
                 mixEnabled, followsGlobalAttributes, controls, slotControls, members, vcaTrackID)

}  // namespace mavrelund
