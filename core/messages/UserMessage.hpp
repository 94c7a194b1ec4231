#pragma once

#include "core/messages/QVXInsertOccurrence.hpp"
#include "core/messages/UserMessageAutomationLane.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessageTarget.hpp"
#include "platform/FieldList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// What a reader, target or writer tells the user: a catalogue key and the concrete thing it
// is about. A plain value, compared field by field and hashed; never serialised.
struct UserMessage {
    // Absent for a message that only carries a code for the conversion log ("logOnlyCode").
    std::optional<UserMessageKey> key;
    std::string subject;
    std::string location;
    // How many things the message stands for; never negative when built by the constructor.
    std::int64_t count = 0;
    UserMessageTarget target = UserMessageTarget::proTools;
    std::optional<UserMessageTarget> sourceTarget;
    // The producer's ordering number; 0 when it has none.
    std::int64_t sourceOrder = 0;
    // Placeholder values and markers; a boolean marker is the exact text "true".
    std::map<std::string, std::string> values;
    std::optional<QVXInsertOccurrence> insertOccurrence;
    bool pluginOccurrenceIsOmitted = false;
    std::vector<UserMessageAutomationLane> automationLanes;
    std::vector<std::string> automationLocations;

    UserMessage() = default;
    // Stores the arguments, a negative count as 0; the remaining fields start empty and are
    // set by the producers that need them.
    UserMessage(std::optional<UserMessageKey> key, std::string subject, std::string location,
                std::int64_t count, UserMessageTarget target,
                std::optional<UserMessageTarget> sourceTarget = std::nullopt,
                std::int64_t sourceOrder = 0, std::map<std::string, std::string> values = {});

    // The value named `name`, or none.
    const std::string* value(const std::string& name) const;
    // True when the value named `name` is the marker text "true".
    bool hasMarker(const std::string& name) const;

    bool operator==(const UserMessage&) const = default;
    std::size_t hashValue() const;
};
MAVRELUND_FIELDS(UserMessage, key, subject, location, count, target, sourceTarget, sourceOrder,
                 values, insertOccurrence, pluginOccurrenceIsOmitted, automationLanes,
                 automationLocations)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::UserMessage> {
    std::size_t operator()(const mavrelund::UserMessage& message) const {
        return message.hashValue();
    }
};
