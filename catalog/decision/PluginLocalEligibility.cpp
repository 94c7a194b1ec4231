#include "catalog/decision/PluginLocalEligibility.hpp"

namespace mavrelund {
namespace PluginLocalEligibility {

const std::set<PluginReason>& reaperReasons() {
    static const std::set<PluginReason> reasons = {
        PluginReason::disabledByUser,    PluginReason::noRegistryVariant,
        PluginReason::notInstalled,      PluginReason::formatVersionMismatch,
        PluginReason::noReaperHostFacts,
    };
    return reasons;
}

const std::set<PluginReason>& steinbergReasons() {
    static const std::set<PluginReason> reasons = {
        PluginReason::noTargetAuthority,
        PluginReason::noSteinbergHostFacts,
        PluginReason::noRegistryRow,
        PluginReason::disabledByUser,
        PluginReason::sidechainBusDefaultActive,
        PluginReason::noSourceObservation,
        PluginReason::noRegistryVariant,
        PluginReason::notInstalled,
        PluginReason::formatVersionMismatch,
    };
    return reasons;
}

const std::set<PluginReason>& proToolsReasons() {
    static const std::set<PluginReason> reasons = {
        PluginReason::noRegistryRow,          PluginReason::disabledByUser,
        PluginReason::noGenuineAAXOccurrence, PluginReason::noAAXInsertType,
        PluginReason::notInstalled,           PluginReason::formatVersionMismatch,
        PluginReason::stateLawUnproven,       PluginReason::identityUnproven,
        PluginReason::identityConflict,       PluginReason::noVariantData,
        PluginReason::variantDisagreement,    PluginReason::identityAmbiguous,
        PluginReason::noAAXCounterpart,
    };
    return reasons;
}

}  // namespace PluginLocalEligibility
}  // namespace mavrelund
