#include "core/validation/QVXModelValidation.hpp"

#include "core/validation/QVXValidationSupport.hpp"

#include <unordered_set>

namespace mavrelund::QVXModelValidation {
namespace {

std::string busPath(std::size_t i) {
    return elementPath("$.session.buses", i);
}

// The first pass: identities, hardware paths and the default monitor.
BusIndex indexBuses(const QVXSession& session) {
    BusIndex index;
    bool sawDefaultMonitor = false;
    const std::size_t pathCount = session.hardwarePaths.size();
    for (std::size_t i = 0; i < session.buses.size(); ++i) {
        const QVXBus& bus = session.buses[i];
        if (bus.id && !index.emplace(*bus.id, i).second)
            failInvalid(busPath(i) + ".id", "duplicate bus ID " + std::to_string(*bus.id));
        if (bus.hwPathIndex && *bus.hwPathIndex >= 0) {
            const auto hwPathIndex = static_cast<std::uint64_t>(*bus.hwPathIndex);
            if (hwPathIndex >= pathCount) {
                failInvalid(busPath(i) + ".hwPathIndex",
                            "index " + std::to_string(*bus.hwPathIndex) + " exceeds hardwarePaths");
            }
            const std::optional<std::vector<QVXHardwarePort>>& ports =
                session.hardwarePaths[hwPathIndex].ports;
            if (ports &&
                (bus.channels < 0 || ports->size() != static_cast<std::uint64_t>(bus.channels))) {
                failInvalid(busPath(i) + ".hwPathIndex",
                            "symbolic port slots must match the endpoint's complete channel order");
            }
        }
        if (bus.isDefaultMonitor) {
            if (sawDefaultMonitor) {
                failInvalid(busPath(i) + ".isDefaultMonitor",
                            "only one default monitor bus is allowed");
            }
            sawDefaultMonitor = true;
        }
    }
    return index;
}

void validateParentLinks(const QVXSession& session, const BusIndex& index) {
    for (std::size_t i = 0; i < session.buses.size(); ++i) {
        const std::optional<std::int64_t>& parent = session.buses[i].parentBusId;
        if (parent && !index.contains(*parent)) {
            failInvalid(busPath(i) + ".parentBusId",
                        "dangling parent bus ID " + std::to_string(*parent));
        }
    }
}

// Every id is walked at most once up to a bus already proven, so the pass is linear.
void validateParentCycles(const QVXSession& session, const BusIndex& index) {
    std::unordered_set<std::int64_t> proven;
    std::vector<std::int64_t> chain;
    std::unordered_set<std::int64_t> onChain;
    for (const QVXBus& start : session.buses) {
        if (!start.id || proven.contains(*start.id))
            continue;
        chain.clear();
        onChain.clear();
        std::optional<std::int64_t> x = start.id;
        std::size_t lastPosition = 0;
        while (x && !proven.contains(*x)) {
            const auto found = index.find(*x);
            if (found == index.end())
                break;
            if (onChain.contains(*x)) {
                failInvalid(busPath(lastPosition) + ".parentBusId",
                            "bus parent graph contains a cycle");
            }
            chain.push_back(*x);
            onChain.insert(*x);
            lastPosition = found->second;
            x = session.buses[found->second].parentBusId;
        }
        proven.insert(chain.begin(), chain.end());
    }
}

const QVXBus* busNamed(const std::optional<std::int64_t>& id, const BusIndex& index,
                       const QVXSession& session) {
    if (!id)
        return nullptr;
    const auto found = index.find(*id);
    return found == index.end() ? nullptr : &session.buses[found->second];
}

void validateMainChannelCopy(const QVXTrack& track, const std::string& q, const BusIndex& index,
                             const QVXSession& session) {
    if (!track.mainChannelCopy)
        return;
    const QVXMainChannelCopy& copy = *track.mainChannelCopy;
    const QVXBus* bus = busNamed(track.outputBusId, index, session);
    bool bounded = bus != nullptr && bus->channels >= copy.sourceWidth;
    if (bounded && copy.destinationChannels) {
        for (const std::int64_t channel : *copy.destinationChannels) {
            if (channel >= bus->channels) {
                bounded = false;
                break;
            }
        }
    }
    if (!bounded) {
        failInvalid(q + ".mainChannelCopy",
                    "requires an exact output endpoint and a bounded local destination map");
    }
}

void validateTimebase(const QVXTrack& track, const std::string& q, const QVXSession& session) {
    if (!track.timebaseMode)
        return;
    QVXTimebaseMode resolved = *track.timebaseMode;
    if (resolved == QVXTimebaseMode::inherit) {
        if (!session.projectTimebaseMode) {
            failInvalid(q + ".timebaseMode", "inherit requires session.projectTimebaseMode");
        }
        resolved = *session.projectTimebaseMode;
    }
    if (track.isTickBased != isBeatBased(resolved))
        failInvalid(q + ".isTickBased", "conflicts with resolved timebaseMode");
}

// The position of the first insert of track `t` in `slot`, from a table built when the
// track is first asked for, so that many sends into one track stay linear.
std::optional<std::size_t> firstInsertInSlot(const QVXSession& session, std::size_t t,
                                             std::int64_t slot, InsertSlotCache& cache) {
    auto [entry, isNew] = cache.try_emplace(t);
    if (isNew) {
        const std::vector<QVXInsert>& inserts = session.tracks[t].inserts;
        for (std::size_t i = 0; i < inserts.size(); ++i)
            entry->second.try_emplace(inserts[i].slot, i);
    }
    const auto found = entry->second.find(slot);
    if (found == entry->second.end())
        return std::nullopt;
    return found->second;
}

}  // namespace

BusIndex validateBusGraph(const QVXSession& session) {
    BusIndex index = indexBuses(session);
    validateParentLinks(session, index);
    validateParentCycles(session, index);
    return index;
}

void validateBusEndpointReference(const std::optional<std::int64_t>& busID, std::string_view member,
                                  const std::optional<std::string>& compatibilityName,
                                  const BusIndex& busIndex, const std::string& enclosingPath,
                                  const QVXSession& session) {
    if (!busID)
        return;
    const auto found = busIndex.find(*busID);
    if (found == busIndex.end())
        failInvalid(memberPath(enclosingPath, member), "dangling bus ID " + std::to_string(*busID));
    if (compatibilityName && !sameText(session.buses[found->second].name, *compatibilityName)) {
        failInvalid(memberPath(enclosingPath, member),
                    "endpoint ID conflicts with the compatibility name");
    }
}

void validateTrackRouting(const QVXSession& session, std::size_t t, const std::string& q,
                          const BusIndex& busIndex, BusOwners& busOwners) {
    const QVXTrack& track = session.tracks[t];

    validateBusEndpointReference(track.ownedBusId, "ownedBusId", std::nullopt, busIndex, q,
                                 session);
    if (track.ownedBusId && !busOwners.emplace(*track.ownedBusId, t).second) {
        failInvalid(q + ".ownedBusId", "bus ID " + std::to_string(*track.ownedBusId) +
                                           " is already owned by another track");
    }
    validateBusEndpointReference(track.outputBusId, "outputBusId", track.output, busIndex, q,
                                 session);
    validateMainChannelCopy(track, q, busIndex, session);
    validateBusEndpointReference(track.inputBusId, "inputBusId", track.input, busIndex, q, session);
    if (track.inputBusId && !track.input)
        failInvalid(q + ".inputBusId", "requires the compatibility input name");

    if (!track.extraOutputBusIds.empty() &&
        track.extraOutputBusIds.size() != track.extraOutputs.size()) {
        failInvalid(q + ".extraOutputBusIds",
                    "must have one identity slot per additional output name");
    }
    for (std::size_t k = 0; k < track.extraOutputBusIds.size(); ++k) {
        const std::optional<std::int64_t>& id = track.extraOutputBusIds[k];
        const std::string member = elementPath("extraOutputBusIds", k);
        if (id && *id < 1)
            failInvalid(memberPath(q, member), "must be a positive endpoint ID or null");
        // The counts agree here: a non-empty list of another length was refused above.
        validateBusEndpointReference(id, member, track.extraOutputs[k], busIndex, q, session);
    }

    if (track.outputBusId) {
        if (!track.output)
            failInvalid(q + ".outputBusId", "requires the compatibility output name");
        for (const QVXOutputEdge& edge : track.outputEdges) {
            if (!edge.isMain)
                continue;
            if (edge.busId && *edge.busId != *track.outputBusId)
                failInvalid(q + ".outputBusId", "conflicts with the main output edge bus ID");
            break;
        }
    }
    for (std::size_t k = 0; k < track.outputEdges.size(); ++k) {
        const QVXOutputEdge& edge = track.outputEdges[k];
        validateBusEndpointReference(edge.busId, elementPath("outputEdges", k) + ".busId", edge.bus,
                                     busIndex, q, session);
    }
    for (std::size_t s = 0; s < track.sends.size(); ++s) {
        const QVXSend& send = track.sends[s];
        validateBusEndpointReference(send.destinationBusId,
                                     elementPath("sends", s) + ".destinationBusId", send.bus,
                                     busIndex, q, session);
    }

    if (track.output && track.mainOutputDisconnected)
        failInvalid(q + ".mainOutputDisconnected", "cannot be true when output is assigned");
    if (track.inputDisconnected && (track.input || track.inputBusId))
        failInvalid(q + ".inputDisconnected", "cannot be true when input is assigned");
    validateTimebase(track, q, session);
}

void validateTrackSends(const QVXSession& session, std::size_t t, const std::string& q,
                        const TrackIndex& trackIndex, InsertSlotCache& insertSlots) {
    const QVXTrack& track = session.tracks[t];
    std::unordered_set<std::int64_t> sendSlots;
    for (std::size_t s = 0; s < track.sends.size(); ++s) {
        const QVXSend& send = track.sends[s];
        const std::string r = elementPath(q + ".sends", s);
        validateSendSurroundScope(send.surround, r + ".surround");
        validatePluginInputEndpoint(send.destinationPluginInput, r + ".destinationPluginInput");
        if (send.destinationPluginInput) {
            const QVXPluginInputEndpoint& endpoint = *send.destinationPluginInput;
            const std::string e = r + ".destinationPluginInput";
            const auto owner = trackIndex.find(TextKey(endpoint.ownerTrackID));
            if (owner == trackIndex.end())
                failInvalid(e + ".ownerTrackID", "does not resolve to a session track owner");
            const auto ownerPosition = static_cast<std::size_t>(owner->second);
            const std::optional<std::size_t> insert =
                firstInsertInSlot(session, ownerPosition, endpoint.insertSlot, insertSlots);
            if (!insert) {
                failInvalid(e + ".insertSlot", "destination track has no insert in slot " +
                                                   std::to_string(endpoint.insertSlot));
            }
            const std::optional<std::string>& instance =
                session.tracks[ownerPosition].inserts[*insert].sourceInstanceID;
            if (!instance || !sameText(*instance, endpoint.insertInstanceID)) {
                failInvalid(e + ".insertInstanceID",
                            "does not match the exact source insert occurrence");
            }
        } else if (send.slot && !sendSlots.insert(*send.slot).second) {
            failInvalid(r + ".slot", "duplicate send slot " + std::to_string(*send.slot));
        }
    }
}

}  // namespace mavrelund::QVXModelValidation
