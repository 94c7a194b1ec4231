#pragma once

// The user's side of plug-in decisions: the message key a reason code turns into, the
// message a writer reports for a plug-in outcome, the plain explanation the plug-in library
// shows, and the plug-in summary line of the conversion screen. Reason codes arrive as
// plain text (the decision model's reasons and the catalogue's own mapping codes).

#include "core/messages/PluginMessageRole.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageAutomationLane.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessageTarget.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund {

struct PluginMessageReasonCopy {
    // The key for a reason code; none for the codes meant only for the conversion log.
    static std::optional<UserMessageKey> key(std::string_view reasonCode, bool kept,
                                             PluginMessageRole role, UserMessageTarget target);

    // The explanation the plug-in library shows for a reason code, placeholders filled;
    // none for a code without key.
    static std::optional<std::string> explanation(std::string_view reasonCode,
                                                  UserMessageTarget target, bool kept);
};

// The message a writer reports for one plug-in outcome. `slotIndex` counts from 0.
UserMessage pluginReasonUserMessage(std::string_view reasonCode, std::string subject,
                                    std::string location, std::int64_t slotIndex,
                                    UserMessageTarget target, bool kept, PluginMessageRole role,
                                    std::optional<std::string> parameter,
                                    std::optional<UserMessageAutomationLane> automationLane);

// "3 of 5 plug-ins will be converted", or "5 plug-ins will be checked during conversion".
std::string pluginConversionSummary(std::int64_t convertedCount, std::int64_t totalCount,
                                    bool checkedDuringConversion);

}  // namespace mavrelund
