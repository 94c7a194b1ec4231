#include "core/messages/PluginMessageReasonCopy.hpp"

#include "core/messages/UserMessagePolicy.hpp"
#include "core/messages/UserMessagePresenter.hpp"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <utility>

namespace mavrelund {
namespace {

using Key = UserMessageKey;

// How a reason code maps when the occurrence's own outcome decides: a fixed key, a key that
// depends on whether the occurrence is kept (else "plugin.notSupportedYet"), a key only for
// Pro Tools, or no key at all.
struct Rule {
    enum class Kind { fixed, whenKept, proToolsOnly, logOnly };
    Kind kind = Kind::fixed;
    Key key = Key::plugin_notSupportedYet;
};

const std::map<std::string, Rule, std::less<>>& rules() {
    static const std::map<std::string, Rule, std::less<>> table = [] {
        std::map<std::string, Rule, std::less<>> built;
        const auto add = [&](Rule rule, std::initializer_list<const char*> codes) {
            for (const char* code : codes)
                built.emplace(code, rule);
        };
        using Kind = Rule::Kind;
        add({Kind::logOnly}, {"monoVariantOnStereoMainBus", "userHostFacts"});
        add({Kind::fixed, Key::plugin_conversionOff}, {"pluginConversionDisabled"});
        add({Kind::fixed, Key::plugin_notSupportedYet}, {"pluginTransferUnsupported"});
        add({Kind::fixed, Key::plugin_noTargetVersion},
            {"noAAXCounterpart", "formatVersionMismatch"});
        add({Kind::fixed, Key::plugin_notInstalled}, {"notInstalled"});
        add({Kind::fixed, Key::plugin_audioSuiteOnly}, {"noAAXInsertType"});
        add({Kind::proToolsOnly, Key::plugin_tooManyInserts}, {"slotOutOfRange"});
        add({Kind::whenKept, Key::plugin_postFader}, {"postFaderInsert"});
        add({Kind::fixed, Key::plugin_trackTypeNotYet},
            {"unsupportedTrackKind", "masterBusInsertUnproven"});
        add({Kind::fixed, Key::plugin_multiMonoNotAllowed}, {"multiMonoNotAllowed"});
        add({Kind::fixed, Key::plugin_multiMono},
            {"multiMonoChannelsUnsupported", "multiMonoUnlinked", "multiMonoStateLawUnproven",
             "multiMonoParameterUnmatched"});
        add({Kind::whenKept, Key::plugin_bypassState},
            {"noBypassRelation", "bypassUnproven", "rackBypassUnverified"});
        add({Kind::whenKept, Key::plugin_automationNotCarried},
            {"noParameterRelation", "noParameterRelations", "automationUnsupported",
             "noAutomatableRelation", "noTargetDeclarations"});
        add({Kind::whenKept, Key::plugin_defaultSettings},
            {"identityOnly", "stateLawUnproven", "stateRouteNotWired", "reverseStateUnproven"});
        add({Kind::fixed, Key::plugin_sidechainVariant},
            {"sidechainUnproven", "sidechainBusDefaultActive"});
        add({Kind::fixed, Key::plugin_trackFormat},
            {"trackWidthConflict", "channelLayoutUnsupported", "chainTopologyMismatch",
             "trackFormatUnsupported", "unknownChannelContext", "noChannelVariant",
             "ambiguousChannelVariant", "channelContextMismatch", "nativeTypeCollision",
             "stemUnproven"});
        add({Kind::fixed, Key::track_tooWide}, {"trackFormatBeyondSupported"});
        add({Kind::fixed, Key::plugin_mappingOff}, {"disabledByUser"});
        add({Kind::fixed, Key::plugin_dataUnavailable}, {"registryUnavailable"});
        add({Kind::fixed, Key::plugin_customMappingInvalid},
            {"customMappingInvalid", "localBaseChanged", "localBaseMissing",
             "localMappingInvalid"});
        return built;
    }();
    return table;
}

std::string slotFromOne(std::int64_t slotIndex) {
    if (slotIndex == std::numeric_limits<std::int64_t>::max()) {
        return std::to_string(static_cast<std::uint64_t>(slotIndex) + 1U);
    }
    return std::to_string(slotIndex + 1);
}

}  // namespace

std::optional<UserMessageKey> PluginMessageReasonCopy::key(std::string_view reasonCode, bool kept,
                                                           PluginMessageRole role,
                                                           UserMessageTarget target) {
    if (kept && role == PluginMessageRole::lane)
        return Key::plugin_automationNotCarried;
    if (kept && role == PluginMessageRole::staticValue)
        return Key::plugin_settingsNotCarried;

    const auto found = rules().find(reasonCode);
    if (found == rules().end())
        return Key::plugin_notSupportedYet;
    const Rule& rule = found->second;
    switch (rule.kind) {
        case Rule::Kind::fixed:
            return rule.key;
        case Rule::Kind::whenKept:
            return kept ? rule.key : Key::plugin_notSupportedYet;
        case Rule::Kind::proToolsOnly:
            return target == UserMessageTarget::proTools ? rule.key : Key::plugin_notSupportedYet;
        case Rule::Kind::logOnly:
            return std::nullopt;
    }
    return Key::plugin_notSupportedYet;
}

std::optional<std::string> PluginMessageReasonCopy::explanation(std::string_view reasonCode,
                                                                UserMessageTarget target,
                                                                bool kept) {
    const std::optional<UserMessageKey> chosen =
        key(reasonCode, kept, PluginMessageRole::occurrence, target);
    if (!chosen)
        return std::nullopt;
    const UserMessage message(*chosen, "", "", 1, target, std::nullopt, 0,
                              {{"reasonDetail", "true"},
                               {"reasonCode", std::string(reasonCode)},
                               {"tracktype", "these"},
                               {"slot", ""},
                               {"X", "the source"},
                               {"Y", "the selected"}});
    const std::vector<UserMessageGroup> groups = UserMessagePresenter::present({message});
    if (groups.empty())
        return std::nullopt;
    return groups.front().explanation;
}

UserMessage pluginReasonUserMessage(std::string_view reasonCode, std::string subject,
                                    std::string location, std::int64_t slotIndex,
                                    UserMessageTarget target, bool kept, PluginMessageRole role,
                                    std::optional<std::string> parameter,
                                    std::optional<UserMessageAutomationLane> automationLane) {
    std::map<std::string, std::string> values = {
        {"slot", slotFromOne(slotIndex)},
        {"reasonCode", std::string(reasonCode)},
        {"tracktype", reasonCode == "masterBusInsertUnproven" ? "these Master" : "these"},
    };
    std::optional<UserMessageKey> chosen;
    if (reasonCode == "parameterIdentityMismatch" && parameter) {
        values["parameter"] = *parameter;
        chosen = Key::plugin_parameterIdentityMismatch;
    } else {
        chosen = PluginMessageReasonCopy::key(reasonCode, kept, role, target);
        if (!chosen && UserMessagePolicy::isLogOnly(std::nullopt, reasonCode)) {
            values["logOnlyCode"] = std::string(reasonCode);
        }
    }

    UserMessage message(chosen, std::move(subject), std::move(location), 1, target, std::nullopt, 0,
                        std::move(values));
    message.pluginOccurrenceIsOmitted =
        !kept && chosen.has_value() && role == PluginMessageRole::occurrence;
    if (chosen == Key::plugin_automationNotCarried && automationLane) {
        message.automationLanes.push_back(std::move(*automationLane));
    }
    return message;
}

std::string pluginConversionSummary(std::int64_t convertedCount, std::int64_t totalCount,
                                    bool checkedDuringConversion) {
    if (checkedDuringConversion) {
        return std::to_string(totalCount) + " plug-ins will be checked during conversion";
    }
    return std::to_string(convertedCount) + " of " + std::to_string(totalCount) +
           " plug-ins will be converted";
}

}  // namespace mavrelund
