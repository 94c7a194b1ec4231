#include "catalog/decision/PluginLaneDecision.hpp"

#include "platform/HashCombine.hpp"

namespace mavrelund {

std::size_t PluginLanePlan::Target::hashValue() const {
    std::size_t seed = 0;
    if (const auto* parameter = std::get_if<Parameter>(&value)) {
        hashCombine(seed, 0);
        hashCombine(seed, parameter->nativeID);
        hashCombine(seed, parameter->registrationIndex.has_value());
        if (parameter->registrationIndex)
            hashCombine(seed, *parameter->registrationIndex);
    } else {
        hashCombine(seed, 1);
    }
    return seed;
}

PluginLaneDecision PluginLaneDecision::channelDecision(std::int64_t channel) const {
    if (is<LeftOut>() || is<Refuse>())
        return *this;
    if (const Plans* plans = as<Plans>()) {
        if (channel >= 0 && static_cast<std::uint64_t>(channel) < plans->plans.size()) {
            return Plan{plans->plans[static_cast<std::size_t>(channel)]};
        }
        return Refuse{PluginReason::laneLawUnproven};
    }
    if (channel == 0)
        return *this;
    return Refuse{PluginReason::laneLawUnproven};
}

std::optional<std::vector<PluginLanePlan>> PluginLaneDecision::planList() const {
    if (const Plan* plan = as<Plan>())
        return std::vector<PluginLanePlan>{plan->plan};
    if (const Plans* plans = as<Plans>()) {
        if (plans->plans.empty())
            return std::nullopt;
        return plans->plans;
    }
    return std::nullopt;
}

}  // namespace mavrelund
