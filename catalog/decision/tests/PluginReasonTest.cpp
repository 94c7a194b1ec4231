#include "catalog/decision/PluginLocalEligibility.hpp"
#include "catalog/decision/PluginReason.hpp"
#include "core/messages/PluginMessageReasonCopy.hpp"
#include "core/messages/UserMessagePolicy.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(PluginReason, EightySixCasesNamedByTheirRawText) {
    const std::vector<PluginReason> all = allCases<PluginReason>();
    ASSERT_EQ(all.size(), 86u);
    EXPECT_EQ(all.front(), PluginReason::registryUnavailable);
    EXPECT_EQ(all.back(), PluginReason::masterBusInsertUnproven);
    for (std::size_t index = 0; index < all.size(); ++index) {
        const std::string raw(toRaw(all[index]));
        SCOPED_TRACE(raw);
        EXPECT_EQ(static_cast<std::size_t>(all[index]), index);
        EXPECT_EQ(fromRaw<PluginReason>(raw), all[index]);
        EXPECT_FALSE(raw.empty());
    }
    EXPECT_EQ(toRaw(PluginReason::trackFormatBeyondSupported), "trackFormatBeyondSupported");
    EXPECT_EQ(fromRaw<PluginReason>("localReadbackMismatch"), PluginReason::localReadbackMismatch);
    EXPECT_EQ(fromRaw<PluginReason>("LocalReadbackMismatch"), std::nullopt);
    EXPECT_EQ(fromRaw<PluginReason>("noBypassRelation"), std::nullopt);
}

TEST(PluginReason, ClassesAndStateDependence) {
    using Class = PluginRegistry::ReasonClass;
    struct Case {
        PluginReason reason;
        Class reasonClass;
    };
    const std::vector<Case> cases = {
        {PluginReason::sidechainBusDefaultActive, Class::class_},
        {PluginReason::noSourceObservation, Class::class_},
        {PluginReason::postFaderInsert, Class::occurrence},
        {PluginReason::disabledByUser, Class::occurrence},
        {PluginReason::pluginConversionDisabled, Class::occurrence},
        {PluginReason::rackBypassUnverified, Class::notice},
        {PluginReason::stemUnproven, Class::layout},
        {PluginReason::declarationContextUnharvested, Class::lane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toRaw(c.reason)));
        EXPECT_EQ(reasonClass(c.reason), c.reasonClass);
    }

    std::map<std::string, int> perClass;
    int stateDependent = 0;
    for (const PluginReason reason : allCases<PluginReason>()) {
        ++perClass[std::string(toRaw(reasonClass(reason)))];
        stateDependent += isStateDependent(reason) ? 1 : 0;
    }
    EXPECT_EQ(perClass,
              (std::map<std::string, int>{
                  {"class", 21}, {"layout", 3}, {"occurrence", 33}, {"lane", 26}, {"notice", 3}}));
    EXPECT_EQ(stateDependent, 15);
    EXPECT_TRUE(isStateDependent(PluginReason::localReadbackMismatch));
    EXPECT_FALSE(isStateDependent(PluginReason::localLaneUnmapped));

    std::vector<std::string> classes;
    for (const Class each : allCases<Class>())
        classes.emplace_back(toRaw(each));
    EXPECT_EQ(classes,
              (std::vector<std::string>{"class", "layout", "occurrence", "lane", "notice"}));
}

TEST(PluginReason, IsAnErrorKind) {
    const PluginReasonError error(PluginReason::notInstalled);
    EXPECT_EQ(error.reason(), PluginReason::notInstalled);
    EXPECT_STREQ(error.what(), "notInstalled");
}

TEST(PluginLocalEligibility, SetsPerTarget) {
    const auto& reaper = PluginLocalEligibility::reaperReasons();
    const auto& steinberg = PluginLocalEligibility::steinbergReasons();
    const auto& proTools = PluginLocalEligibility::proToolsReasons();
    EXPECT_EQ(reaper.size(), 5u);
    EXPECT_EQ(steinberg.size(), 9u);
    EXPECT_EQ(proTools.size(), 13u);
    struct Case {
        PluginReason reason;
        bool inReaper;
        bool inSteinberg;
        bool inProTools;
    };
    const std::vector<Case> cases = {
        {PluginReason::disabledByUser, true, true, true},
        {PluginReason::notInstalled, true, true, true},
        {PluginReason::noReaperHostFacts, true, false, false},
        {PluginReason::noAAXCounterpart, false, false, true},
        {PluginReason::sidechainBusDefaultActive, false, true, false},
        {PluginReason::noRegistryRow, false, true, true},
        {PluginReason::postFaderInsert, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toRaw(c.reason)));
        EXPECT_EQ(reaper.contains(c.reason), c.inReaper);
        EXPECT_EQ(steinberg.contains(c.reason), c.inSteinberg);
        EXPECT_EQ(proTools.contains(c.reason), c.inProTools);
    }
}

// Every reason code the decision laws can give must reach the user as a message, or be
// meant for the conversion log.
TEST(PluginReason, EveryReasonGetsAMessage) {
    for (const PluginReason reason : allCases<PluginReason>()) {
        const std::string code(toRaw(reason));
        SCOPED_TRACE(code);
        for (const UserMessageTarget target : allCases<UserMessageTarget>()) {
            for (const bool kept : {false, true}) {
                for (const PluginMessageRole role :
                     {PluginMessageRole::occurrence, PluginMessageRole::lane,
                      PluginMessageRole::staticValue, PluginMessageRole::notice}) {
                    const UserMessage message =
                        pluginReasonUserMessage(code, "Plug-in", "Track", 0, target, kept, role,
                                                std::nullopt, std::nullopt);
                    if (message.key) {
                        EXPECT_TRUE(isPluginMessage(*message.key) ||
                                    message.key == UserMessageKey::track_tooWide);
                    } else {
                        EXPECT_TRUE(UserMessagePolicy::isLogOnly(message));
                        EXPECT_EQ(message.values.at("logOnlyCode"), code);
                    }
                }
            }
            const std::optional<std::string> explanation =
                PluginMessageReasonCopy::explanation(code, target, false);
            const bool logOnly = reason == PluginReason::monoVariantOnStereoMainBus ||
                                 reason == PluginReason::userHostFacts;
            EXPECT_EQ(explanation.has_value(), !logOnly);
            if (explanation) {
                EXPECT_EQ(explanation->find('{'), std::string::npos) << *explanation;
            }
        }
    }
}

}  // namespace
}  // namespace mavrelund
