#include "catalog/decision/PluginDecision.hpp"

#include <algorithm>

namespace mavrelund {

bool PluginDecision::Placement::placesPlugin() const {
    return is<Write>() || is<Passthrough>();
}

std::optional<PluginReason> PluginDecision::Placement::refusalReason() const {
    if (const Refuse* refuse = as<Refuse>())
        return refuse->reason;
    return std::nullopt;
}

PluginDecision::Capability PluginDecision::capability() const {
    if (placement.is<Placement::Refuse>() || placement.is<Placement::NoRoute>())
        return {};
    const bool automation = std::any_of(lanes.begin(), lanes.end(), [](const LaneEntry& lane) {
        return !lane.decision.is<LaneDecision::Refuse>() &&
               !lane.decision.is<LaneDecision::LeftOut>();
    });
    return Capability{true, true, automation};
}

}  // namespace mavrelund
