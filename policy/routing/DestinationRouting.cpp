#include "policy/routing/DestinationRouting.hpp"

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/model/QVXConversionNotice.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXSession.hpp"
#include "core/routing/QVXSessionBuses.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {
namespace {

// How a renamed bus counts its candidates: "Name (stereo) (2)" or "CR stereo 2".
enum class Numbering { parenthesised, plain };

std::string withNumber(const std::string& base, std::int64_t n, Numbering style) {
    if (style == Numbering::parenthesised)
        return base + " (" + std::to_string(n) + ")";
    return base + " " + std::to_string(n);
}

// A position or slot counted from 1 for the user; the one value without a successor in 64
// bits is written out.
std::string oneBased(std::int64_t value) {
    if (value == std::numeric_limits<std::int64_t>::max())
        return "9223372036854775808";
    return std::to_string(value + 1);
}

// The buses of the source session, looked up by id and by name, and the destination names
// handed out so far.
class DestinationNames {
  public:
    DestinationNames(const std::vector<QVXBus>& buses, const std::set<TextKey>& reservedNames)
        : buses_(buses), reserved_(reservedNames) {
        for (const QVXBus& bus : buses) {
            // Validated: every bus has an id.
            byID_.emplace(*bus.id, &bus);
            TextKey name(bus.name);
            ++nameCount_[name];
            if (!bus.parentBusId)
                (bus.isPhysicalOutput ? physicalRoots_ : internalRoots_).insert(name);
            sourceNames_.insert(std::move(name));
        }
        for (const QVXBus& bus : buses) {
            if (!bus.isDefaultMonitor)
                continue;
            // The validated graph has no cycle; the bound only keeps the walk finite.
            const QVXBus* root = &bus;
            for (std::size_t steps = 0; root->parentBusId && steps < buses.size(); ++steps)
                root = byID_.at(*root->parentBusId);
            monitorRoots_.insert(*root->id);
        }
    }

    const QVXBus* bus(std::int64_t id) const {
        const auto found = byID_.find(id);
        return found == byID_.end() ? nullptr : found->second;
    }
    const std::string& destination(std::int64_t id) const { return destinations_.at(id); }

    void nameRoots(const RoutingNoticeListener& onAlias) {
        for (const QVXBus& bus : buses_) {
            if (bus.parentBusId)
                continue;
            const TextKey name(bus.name);
            std::string destination;
            if (reserved_.contains(name) && !monitorRoots_.contains(*bus.id)) {
                destination = numberedRoot(bus.name + " " + bus.format, Numbering::plain);
            } else if (!used_.contains(name)) {
                destination = bus.name;
            } else {
                destination =
                    numberedRoot(bus.name + " (" + bus.format + ")", Numbering::parenthesised);
            }
            if (onAlias && destination != bus.name && sharesNameAcrossRoles(bus, name))
                onAlias(aliasNotice(bus, destination));
            record(*bus.id, std::move(destination));
        }
    }

    void nameSubPaths() {
        for (const QVXBus& bus : buses_) {
            if (!bus.parentBusId)
                continue;
            const TextKey name(bus.name);
            if (nameCount_.at(name) == 1 && !reserved_.contains(name)) {
                record(*bus.id, bus.name);
                continue;
            }
            const std::int64_t parentID = *bus.parentBusId;
            const auto parentDestination = destinations_.find(parentID);
            const std::string& prefix = parentDestination != destinations_.end()
                                            ? parentDestination->second
                                            : byID_.at(parentID)->name;
            const std::string base = prefix + "." + bus.name;
            const TextKey baseKey(base);
            const auto stored = nextSuffix_.find(baseKey);
            std::int64_t n = stored == nextSuffix_.end() ? 2 : stored->second;
            std::string candidate = base;
            while (taken(candidate)) {
                candidate = withNumber(base, n, Numbering::parenthesised);
                ++n;
            }
            nextSuffix_[baseKey] = n;
            record(*bus.id, std::move(candidate));
        }
    }

  private:
    bool taken(const std::string& candidate) const {
        const TextKey key(candidate);
        return used_.contains(key) || sourceNames_.contains(key);
    }

    void record(std::int64_t id, std::string destination) {
        used_.insert(TextKey(destination));
        destinations_[id] = std::move(destination);
    }

    // The first free candidate of the base, counting from 2 for every root anew. Names only
    // ever become taken, so every candidate below the one a base gave last time is still
    // taken, and the search for the same base resumes behind it: the same names as a fresh
    // count, without walking the whole run again for each of many same-named roots.
    std::string numberedRoot(const std::string& base, Numbering style) {
        auto& next = rootNext_[{style, TextKey(base)}];
        std::string candidate;
        if (next == 0) {
            candidate = base;
            next = 2;
        } else {
            candidate = withNumber(base, next, style);
            ++next;
        }
        while (taken(candidate)) {
            candidate = withNumber(base, next, style);
            ++next;
        }
        return candidate;
    }

    // Whether a root of the other role (physical output or internal bus) carries the name.
    bool sharesNameAcrossRoles(const QVXBus& bus, const TextKey& name) const {
        return (bus.isPhysicalOutput ? internalRoots_ : physicalRoots_).contains(name);
    }

    static QVXConversionNotice aliasNotice(const QVXBus& bus, const std::string& destination) {
        const char* role = bus.isPhysicalOutput ? "output" : "bus";
        return QVXConversionNotice(
            "'" + bus.name + "' (" + role + ") is named '" + destination +
                "' in the destination session because a bus and an output share that name. "
                "Their routes remain separate; the source name is unchanged.",
            std::string("routing.rootRoleAlias"),
            std::string("Same-named buses and outputs receive distinct destination names; their "
                        "routes remain separate."),
            bus.name + " \u2192 " + destination);
    }

    const std::vector<QVXBus>& buses_;
    const std::set<TextKey>& reserved_;
    std::map<std::int64_t, const QVXBus*> byID_;
    std::map<TextKey, std::size_t> nameCount_;
    std::set<TextKey> sourceNames_;
    // The names of the root buses that are physical outputs, and of the other roots.
    std::set<TextKey> physicalRoots_;
    std::set<TextKey> internalRoots_;
    std::set<std::int64_t> monitorRoots_;
    std::map<std::int64_t, std::string> destinations_;
    std::set<TextKey> used_;
    std::map<TextKey, std::int64_t> nextSuffix_;
    // Root bases by numbering style: the next number to try, 0 before the first use.
    std::map<std::pair<Numbering, TextKey>, std::int64_t> rootNext_;
};

// Rewrites the routing references of one track; `path` is the track's JSON path.
class TrackRouting {
  public:
    TrackRouting(const DestinationNames& names, std::string path, UserMessageTarget target,
                 const RoutingNoticeListener& onUnconnected)
        : names_(names), path_(std::move(path)), target_(target), onUnconnected_(onUnconnected) {}

    void rewrite(QVXTrack& track) const {
        rewriteInput(track);
        rewriteMainOutput(track);
        rewriteExtraOutputs(track);
        rewriteOutputEdges(track);
        rewriteSends(track);
    }

  private:
    void rewriteInput(QVXTrack& track) const {
        using Case = QVXTrackKind::Case;
        // Only these kinds take a routed input; an unknown kind never does.
        const bool takesInput = track.kind == QVXTrackKind(Case::aux) ||
                                track.kind == QVXTrackKind(Case::routingFolder) ||
                                track.kind == QVXTrackKind(Case::instrument) ||
                                track.kind == QVXTrackKind(Case::sampler);
        if (takesInput && track.input && !track.inputBusId)
            notifyUnconnected(track, "Input", "inputBusId", 0);
        if (track.inputBusId)
            track.input = destinationOf(*track.inputBusId, track.input, ".inputBusId");
    }

    void rewriteMainOutput(QVXTrack& track) const {
        if (track.outputBusId)
            track.output = destinationOf(*track.outputBusId, track.output, ".outputBusId");
        else
            track.output.reset();
    }

    void rewriteExtraOutputs(QVXTrack& track) const {
        const std::size_t count = track.extraOutputs.size();
        if (!track.extraOutputBusIds.empty() && track.extraOutputBusIds.size() != count)
            throw QVXError::invalidValue(path_ + ".extraOutputBusIds",
                                         "requires one identity slot per additional output");
        std::vector<std::optional<std::int64_t>> ids = track.extraOutputBusIds;
        ids.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            if (!ids[k]) {
                notifyUnconnected(track, "Additional output " + std::to_string(k + 1),
                                  "extraOutputBusIds", k);
                continue;
            }
            track.extraOutputs[k] = destinationOf(*ids[k], track.extraOutputs[k],
                                                  ".extraOutputBusIds[" + std::to_string(k) + "]");
        }
        track.extraOutputBusIds = std::move(ids);
    }

    void rewriteOutputEdges(QVXTrack& track) const {
        for (std::size_t k = 0; k < track.outputEdges.size(); ++k) {
            QVXOutputEdge& edge = track.outputEdges[k];
            if (!edge.busId) {
                notifyUnconnected(track, "Output connection " + std::to_string(k + 1),
                                  "outputEdges.busId", k);
                continue;
            }
            edge.bus = destinationOf(*edge.busId, edge.bus,
                                     ".outputEdges[" + std::to_string(k) + "].busId");
        }
    }

    void rewriteSends(QVXTrack& track) const {
        for (std::size_t k = 0; k < track.sends.size(); ++k) {
            QVXSend& send = track.sends[k];
            if (send.destinationPluginInput)
                continue;
            if (!send.destinationBusId) {
                const std::string number = send.slot ? oneBased(*send.slot) : std::to_string(k + 1);
                notifyUnconnected(track, "Send " + number, "sends.destinationBusId", k);
                continue;
            }
            send.bus = destinationOf(*send.destinationBusId, send.bus,
                                     ".sends[" + std::to_string(k) + "].destinationBusId");
        }
    }

    // The destination name of bus `id`, which must exist and carry `name`.
    std::string destinationOf(std::int64_t id, const std::optional<std::string>& name,
                              const std::string& field) const {
        const QVXBus* bus = names_.bus(id);
        if (bus == nullptr || !name || TextKey(*name) != TextKey(bus->name))
            throw QVXError::invalidValue(path_ + field, std::string(kBusIdentityConflictReason));
        return names_.destination(id);
    }

    void notifyUnconnected(const QVXTrack& track, const std::string& label, const char* field,
                           std::size_t ordinal) const {
        if (!onUnconnected_)
            return;
        UserMessage message(UserMessageKey::routing_notConnected, label, track.name, 1, target_,
                            std::nullopt, 0,
                            {{"sourceOwnerID", track.id},
                             {"sourceField", field},
                             {"sourceOrdinal", std::to_string(ordinal)}});
        onUnconnected_(QVXConversionNotice(
            "Track '" + track.name + "': " + label +
                " was not connected \u2014 the source assignment could not be determined.",
            std::string("routing.notConnected"),
            std::string("The source destination has no proven endpoint identity."),
            track.name + ": " + label, std::nullopt, std::move(message)));
    }

    const DestinationNames& names_;
    std::string path_;
    UserMessageTarget target_;
    const RoutingNoticeListener& onUnconnected_;
};

}  // namespace

QVXSession prepareDestinationRouting(const QVXSession& session,
                                     const std::set<TextKey>& reservedNames,
                                     const RoutingNoticeListener& onAlias, UserMessageTarget target,
                                     const RoutingNoticeListener& onUnconnected) {
    validateBuses(session);

    DestinationNames names(session.buses, reservedNames);
    names.nameRoots(onAlias);
    names.nameSubPaths();

    QVXSession prepared = session;
    for (std::size_t i = 0; i < prepared.tracks.size(); ++i) {
        const TrackRouting routing(names, "$.session.tracks[" + std::to_string(i) + "]", target,
                                   onUnconnected);
        routing.rewrite(prepared.tracks[i]);
    }
    for (QVXBus& bus : prepared.buses)
        bus.name = names.destination(*bus.id);
    return prepared;
}

}  // namespace mavrelund
