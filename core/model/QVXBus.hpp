#pragma once

#include "core/model/QVXColor.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace mavrelund {

// One routing endpoint of a session: an internal bus, a physical output, or a child bus
// carved from some channels of a parent. Tracks, sends and output edges name buses by `id`;
// through `parentBusId` the buses of a session form a forest.
struct QVXBus {
    std::string name;
    // A channel-format name such as "stereo" or "7.1.4". Names the format table does not
    // know are allowed and are not checked against `channels`.
    std::string format;
    std::optional<QVXColor> color;
    // Present, positive and unique within the session once the buses are validated.
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> parentBusId;
    // For a child bus: the zero-based parent channel behind each of its own channels, in the
    // child's channel order.
    std::optional<std::vector<std::int64_t>> parentChannels;
    bool isRouted = false;
    std::int64_t channels = 0;
    bool isPhysicalOutput = false;
    bool isDefaultMonitor = false;
    // Index into the session's hardware paths.
    std::optional<std::int64_t> hwPathIndex;
    std::optional<std::string> hwBindingName;
    std::vector<std::int64_t> deviceSlots;

    bool operator==(const QVXBus&) const = default;
};
MAVRELUND_FIELDS(QVXBus, name, format, color, id, parentBusId, parentChannels, isRouted, channels,
                 isPhysicalOutput, isDefaultMonitor, hwPathIndex, hwBindingName, deviceSlots)

// What the bus graph validation reads of one track: whether the track claims to be the
// project master, and whether its kind is `routingFolder`.
struct QVXProjectMasterClaim {
    bool isProjectMaster = false;
    bool kindIsRoutingFolder = false;

    bool operator==(const QVXProjectMasterClaim&) const = default;
};

// The bus graph validation of a session, given its tracks' project-master claims in track
// order and its buses in session order. Throws the first problem as QVXError invalidValue
// with its JSON path under "$.session"; changes nothing. An empty bus list passes every
// bus rule.
void validateBuses(std::span<const QVXProjectMasterClaim> tracks, const std::vector<QVXBus>& buses);

// The bus ids one track refers to, in this order: input, main output, every present extra
// output, every present output-edge bus, every present send destination.
std::vector<std::int64_t> referencedBusIDs(
    const std::optional<std::int64_t>& inputBusId, const std::optional<std::int64_t>& outputBusId,
    std::span<const std::optional<std::int64_t>> extraOutputBusIds,
    std::span<const std::optional<std::int64_t>> outputEdgeBusIds,
    std::span<const std::optional<std::int64_t>> sendDestinationBusIds);

// Repairs what import adapters leave open: gives every bus without an id the lowest free
// id, fills a zero width from the format table, and marks a child bus routed when it is
// the default monitor or any track refers to it (`referencedByTracks`). Never fails.
void normalizeBuses(std::vector<QVXBus>& buses, const std::set<std::int64_t>& referencedByTracks);

// The id itself and the ids of all its descendants; empty when no bus carries `id`.
std::set<std::int64_t> busSubtreeIDs(const std::vector<QVXBus>& buses, std::int64_t id);

}  // namespace mavrelund
