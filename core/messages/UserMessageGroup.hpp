#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessageSection.hpp"
#include "core/messages/UserMessageSeverity.hpp"
#include "core/messages/UserMessageTarget.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// The messages of one key, target and copy variant, with their copy filled in: one item
// line per message that yields a line, and the total count.
struct UserMessageGroup {
    UserMessageKey key = UserMessageKey::read_failed;
    UserMessageTarget target = UserMessageTarget::proTools;
    UserMessageSection section = UserMessageSection::files;
    UserMessageSeverity severity = UserMessageSeverity::blocker;
    std::string heading;
    std::string explanation;
    // May be empty.
    std::string action;
    // `items`, `itemLocations` and `itemFacts` have the same length and order.
    std::vector<std::string> items;
    std::vector<std::string> itemLocations;
    std::vector<UserMessage> itemFacts;
    // The sum of the counts of all messages of the group, not the number of items.
    std::int64_t count = 0;

    // Displays show at most this many items and a "more" line for the rest.
    static constexpr std::size_t visibleItemLimit = 8;

    std::vector<std::string> visibleItems() const;
    std::int64_t hiddenItemCount() const;
    // "and " + the hidden count + " more"; none when nothing is hidden.
    std::optional<std::string> moreItemsText() const;

    bool operator==(const UserMessageGroup&) const = default;
};
MAVRELUND_FIELDS(UserMessageGroup, key, target, section, severity, heading, explanation, action,
                 items, itemLocations, itemFacts, count)

}  // namespace mavrelund
