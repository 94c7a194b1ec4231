#include "core/messages/PluginMessageReasonCopy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Key = UserMessageKey;
using Role = PluginMessageRole;
using Target = UserMessageTarget;

TEST(PluginMessageReasonCopy, KeyForReasonCode) {
    struct Case {
        const char* code;
        bool kept;
        Role role;
        Target target;
        std::optional<Key> key;
    };
    const std::vector<Case> cases = {
        {"slotOutOfRange", false, Role::occurrence, Target::reaper, Key::plugin_notSupportedYet},
        {"slotOutOfRange", false, Role::occurrence, Target::proTools, Key::plugin_tooManyInserts},
        {"slotOutOfRange", true, Role::notice, Target::cubase, Key::plugin_notSupportedYet},
        {"postFaderInsert", true, Role::occurrence, Target::proTools, Key::plugin_postFader},
        {"postFaderInsert", false, Role::occurrence, Target::proTools, Key::plugin_notSupportedYet},
        {"anything", true, Role::lane, Target::reaper, Key::plugin_automationNotCarried},
        {"anything", true, Role::staticValue, Target::reaper, Key::plugin_settingsNotCarried},
        {"monoVariantOnStereoMainBus", true, Role::staticValue, Target::proTools,
         Key::plugin_settingsNotCarried},
        {"monoVariantOnStereoMainBus", false, Role::occurrence, Target::proTools, std::nullopt},
        {"userHostFacts", true, Role::notice, Target::reaper, std::nullopt},
        {"noParameterRelation", false, Role::lane, Target::reaper, Key::plugin_notSupportedYet},
        {"noParameterRelations", true, Role::occurrence, Target::reaper,
         Key::plugin_automationNotCarried},
        {"identityOnly", true, Role::notice, Target::nuendo, Key::plugin_defaultSettings},
        {"identityOnly", false, Role::notice, Target::nuendo, Key::plugin_notSupportedYet},
        {"bypassUnproven", true, Role::occurrence, Target::proTools, Key::plugin_bypassState},
        {"rackBypassUnverified", false, Role::occurrence, Target::proTools,
         Key::plugin_notSupportedYet},
        {"pluginConversionDisabled", false, Role::occurrence, Target::reaper,
         Key::plugin_conversionOff},
        {"pluginTransferUnsupported", true, Role::occurrence, Target::reaper,
         Key::plugin_notSupportedYet},
        {"noAAXCounterpart", false, Role::occurrence, Target::proTools,
         Key::plugin_noTargetVersion},
        {"formatVersionMismatch", false, Role::occurrence, Target::reaper,
         Key::plugin_noTargetVersion},
        {"notInstalled", false, Role::occurrence, Target::reaper, Key::plugin_notInstalled},
        {"noAAXInsertType", false, Role::occurrence, Target::proTools, Key::plugin_audioSuiteOnly},
        {"masterBusInsertUnproven", false, Role::occurrence, Target::proTools,
         Key::plugin_trackTypeNotYet},
        {"multiMonoNotAllowed", false, Role::occurrence, Target::proTools,
         Key::plugin_multiMonoNotAllowed},
        {"multiMonoParameterUnmatched", false, Role::occurrence, Target::proTools,
         Key::plugin_multiMono},
        {"sidechainBusDefaultActive", false, Role::occurrence, Target::cubase,
         Key::plugin_sidechainVariant},
        {"stemUnproven", false, Role::occurrence, Target::proTools, Key::plugin_trackFormat},
        {"trackFormatBeyondSupported", false, Role::occurrence, Target::proTools,
         Key::track_tooWide},
        {"disabledByUser", false, Role::occurrence, Target::proTools, Key::plugin_mappingOff},
        {"registryUnavailable", false, Role::occurrence, Target::proTools,
         Key::plugin_dataUnavailable},
        {"localBaseMissing", false, Role::occurrence, Target::proTools,
         Key::plugin_customMappingInvalid},
        {"noSuchCode", false, Role::occurrence, Target::proTools, Key::plugin_notSupportedYet},
        {"NotInstalled", false, Role::occurrence, Target::proTools, Key::plugin_notSupportedYet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.kept ? " kept" : " omitted") + " role " +
                     std::to_string(static_cast<int>(c.role)));
        EXPECT_EQ(PluginMessageReasonCopy::key(c.code, c.kept, c.role, c.target), c.key);
    }
}

TEST(PluginMessageReasonCopy, ReportedMessage) {
    const UserMessage omitted =
        pluginReasonUserMessage("notInstalled", "Pro-Q 3", "Vox", 0, Target::proTools, false,
                                Role::occurrence, std::nullopt, std::nullopt);
    EXPECT_EQ(omitted.key, Key::plugin_notInstalled);
    EXPECT_EQ(omitted.subject, "Pro-Q 3");
    EXPECT_EQ(omitted.location, "Vox");
    EXPECT_EQ(omitted.count, 1);
    EXPECT_EQ(omitted.target, Target::proTools);
    EXPECT_EQ(omitted.sourceTarget, std::nullopt);
    EXPECT_EQ(omitted.values,
              (std::map<std::string, std::string>{
                  {"slot", "1"}, {"reasonCode", "notInstalled"}, {"tracktype", "these"}}));
    EXPECT_TRUE(omitted.pluginOccurrenceIsOmitted);
    EXPECT_FALSE(omitted.insertOccurrence.has_value());
    EXPECT_TRUE(omitted.automationLanes.empty());
    EXPECT_TRUE(omitted.automationLocations.empty());
}

TEST(PluginMessageReasonCopy, ReportedMessageCases) {
    const UserMessageAutomationLane lane{"Gain", 3};
    struct Case {
        const char* name;
        const char* code;
        bool kept;
        Role role;
        std::optional<std::string> parameter;
        std::optional<Key> key;
        bool omitted;
        bool hasLane;
        std::map<std::string, std::string> extraValues;
    };
    const std::vector<Case> cases = {
        {"log-only notice",
         "monoVariantOnStereoMainBus",
         false,
         Role::occurrence,
         std::nullopt,
         std::nullopt,
         false,
         false,
         {{"logOnlyCode", "monoVariantOnStereoMainBus"}}},
        {"unknown code omitted",
         "noSuchCode",
         false,
         Role::occurrence,
         std::nullopt,
         Key::plugin_notSupportedYet,
         true,
         false,
         {}},
        {"unknown code as a notice",
         "noSuchCode",
         false,
         Role::notice,
         std::nullopt,
         Key::plugin_notSupportedYet,
         false,
         false,
         {}},
        {"kept occurrence",
         "postFaderInsert",
         true,
         Role::occurrence,
         std::nullopt,
         Key::plugin_postFader,
         false,
         false,
         {}},
        {"parameter identity",
         "parameterIdentityMismatch",
         true,
         Role::lane,
         "Gain",
         Key::plugin_parameterIdentityMismatch,
         false,
         false,
         {{"parameter", "Gain"}}},
        {"parameter identity without parameter, kept lane",
         "parameterIdentityMismatch",
         true,
         Role::lane,
         std::nullopt,
         Key::plugin_automationNotCarried,
         false,
         true,
         {}},
        {"parameter identity without parameter, omitted",
         "parameterIdentityMismatch",
         false,
         Role::occurrence,
         std::nullopt,
         Key::plugin_notSupportedYet,
         true,
         false,
         {}},
        {"lane attached to automation",
         "noParameterRelation",
         true,
         Role::lane,
         std::nullopt,
         Key::plugin_automationNotCarried,
         false,
         true,
         {}},
        {"no lane on settings",
         "stateLawUnproven",
         true,
         Role::staticValue,
         std::nullopt,
         Key::plugin_settingsNotCarried,
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserMessage message = pluginReasonUserMessage(c.code, "EQ", "Vox", 4, Target::reaper,
                                                            c.kept, c.role, c.parameter, lane);
        EXPECT_EQ(message.key, c.key);
        EXPECT_EQ(message.pluginOccurrenceIsOmitted, c.omitted);
        EXPECT_EQ(message.automationLanes, c.hasLane ? std::vector<UserMessageAutomationLane>{lane}
                                                     : std::vector<UserMessageAutomationLane>{});
        std::map<std::string, std::string> values = {
            {"slot", "5"}, {"reasonCode", c.code}, {"tracktype", "these"}};
        values.insert(c.extraValues.begin(), c.extraValues.end());
        EXPECT_EQ(message.values, values);
    }
}

TEST(PluginMessageReasonCopy, MasterTrackTypeAndSlots) {
    const UserMessage master =
        pluginReasonUserMessage("masterBusInsertUnproven", "EQ", "Master", 9, Target::proTools,
                                false, Role::occurrence, std::nullopt, std::nullopt);
    EXPECT_EQ(master.values.at("tracktype"), "these Master");
    EXPECT_EQ(master.values.at("slot"), "10");

    const UserMessage largest = pluginReasonUserMessage(
        "notInstalled", "EQ", "Vox", std::numeric_limits<std::int64_t>::max(), Target::proTools,
        false, Role::occurrence, std::nullopt, std::nullopt);
    EXPECT_EQ(largest.values.at("slot"), "9223372036854775808");
}

TEST(PluginMessageReasonCopy, Explanations) {
    struct Case {
        const char* code;
        Target target;
        bool kept;
        std::optional<std::string> explanation;
    };
    const std::vector<Case> cases = {
        {"unsupportedTrackKind", Target::proTools, false,
         "Mavrelund can't convert plug-ins on these tracks yet, so they were left out."},
        {"slotOutOfRange", Target::proTools, false,
         "Pro Tools allows 10 plug-ins per track. The extra plug-ins were left out."},
        {"slotOutOfRange", Target::reaper, false,
         "Mavrelund doesn't support these plug-ins yet, so they were left out."},
        {"multiMonoUnlinked", Target::cubase, false,
         "This multi-mono plug-in uses different settings per channel, which can't be "
         "transferred to Cubase yet, so it was left out."},
        {"multiMonoParameterUnmatched", Target::cubase, false,
         "These multi-mono plug-ins' channel layouts or settings can't be transferred to Cubase "
         "yet, so they were left out."},
        {"trackFormatBeyondSupported", Target::proTools, false,
         "Mavrelund can't convert tracks wider than 7.1.2."},
        {"noAAXCounterpart", Target::proTools, false,
         "These plug-ins have no Pro Tools version, so they were left out."},
        {"postFaderInsert", Target::nuendo, true,
         "These plug-ins were placed before the fader in Nuendo, so their order has changed."},
        {"userHostFacts", Target::proTools, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PluginMessageReasonCopy::explanation(c.code, c.target, c.kept), c.explanation);
    }
}

TEST(PluginMessageReasonCopy, ConversionSummary) {
    EXPECT_EQ(pluginConversionSummary(3, 5, false), "3 of 5 plug-ins will be converted");
    EXPECT_EQ(pluginConversionSummary(3, 5, true), "5 plug-ins will be checked during conversion");
    EXPECT_EQ(pluginConversionSummary(0, 0, false), "0 of 0 plug-ins will be converted");
}

}  // namespace
}  // namespace mavrelund
