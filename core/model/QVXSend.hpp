#pragma once

#include "core/model/QVXAutomationPoints.hpp"
#include "core/model/QVXFlatPanSourceState.hpp"
#include "core/model/QVXInactiveAutomation.hpp"
#include "core/model/QVXPanPoint.hpp"
#include "core/model/QVXPluginInputEndpoint.hpp"
#include "core/model/QVXSurroundPan.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

// One send of a track: a tap of its signal into a bus, or into the side-chain input of a
// plug-in insert, with its own level, pan, mute and on/off states and their automation.
// The record enforces none of its invariants; the session validation checks them.
struct QVXSend {
    // Position on the track, 0 to 9; absent when the source gave none.
    std::optional<std::int64_t> slot;
    // Destination bus name; empty for a send into a plug-in input.
    std::string bus;
    std::optional<std::int64_t> destinationBusId;
    std::optional<QVXPluginInputEndpoint> destinationPluginInput;
    bool preFader = false;
    // An inactive send keeps its settings but passes no signal.
    bool active = true;
    bool muted = false;
    // Lanes: absent means no lane, an empty list a lane without points.
    std::optional<std::vector<QVXMutePoint>> mute;
    std::optional<std::vector<QVXVolumePoint>> volume;
    // May be negative infinity (silence).
    std::optional<double> volumeStatic;
    std::optional<std::int64_t> panStaticL;
    std::optional<std::int64_t> panStaticR;
    std::optional<std::vector<QVXPanPoint>> pan;
    std::optional<std::vector<QVXPanPoint>> panR;
    std::optional<QVXFlatPanSourceState> panSourceState;
    std::optional<QVXInactiveAutomation> inactiveAutomation;
    // The stereo pan works as one balance control.
    bool panBalance = false;
    std::optional<QVXSurroundPan> surround;
    // Taps ahead of the inserts; `preFader` is then true as well.
    bool preFX = false;

    // Importers and the decoder start from the destination bus name ("" when there is none).
    explicit QVXSend(std::string bus) : bus(std::move(bus)) {}

    bool operator==(const QVXSend&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXSend();
    QVXSend(const QVXSend&);
    QVXSend(QVXSend&&) noexcept;
    QVXSend& operator=(const QVXSend&);
    QVXSend& operator=(QVXSend&&) noexcept;
    ~QVXSend();
};
MAVRELUND_FIELDS(QVXSend, slot, bus, destinationBusId, destinationPluginInput, preFader, active,
                 muted, mute, volume, volumeStatic, panStaticL, panStaticR, pan, panR,
                 panSourceState, inactiveAutomation, panBalance, surround, preFX)

}  // namespace mavrelund
