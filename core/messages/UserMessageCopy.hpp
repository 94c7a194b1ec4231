#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessageSection.hpp"
#include "core/messages/UserMessageSeverity.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mavrelund {

// The user-facing copy of one message key. Texts hold placeholders in braces that the
// presenter fills; an empty text means that part is absent (no item lines, no action).
struct UserMessageCopy {
    std::string heading;
    std::string explanation;
    std::string itemFormat;
    std::string action;
    UserMessageSection section = UserMessageSection::files;
    UserMessageSeverity severity = UserMessageSeverity::blocker;
    // Not unique: ties are left to the presenter's own ordering.
    std::int64_t order = 0;

    bool operator==(const UserMessageCopy&) const = default;

    // One entry for each of the 97 keys, built once on first use and read-only afterwards,
    // so any thread may read it. Iterates in key declaration order.
    static const std::map<UserMessageKey, UserMessageCopy>& catalogue();

    // The copy of `message`: a key's catalogue entry, or one of the few variants that a
    // marker value, the target or the count selects; none for a message without key.
    static std::optional<UserMessageCopy> copy(const UserMessage& message);

    // The copy of the numeric read-failure message (UserMessageReadFailure).
    static const UserMessageCopy& numericReadFailure();

    // Which copy variant of its key a message selects: 0, 1 or 2.
    static int variant(const UserMessage& message);

    // The template of the area under which the user interface files a message.
    static std::string presentationArea(const UserMessage& message);

    // The one-line note about offline media: explanation and action of "media.missing" for
    // `count` files, with the count and the application name filled in; empty for a count
    // of 0 or less.
    static std::string missingMediaNote(std::int64_t count, std::string_view applicationName);
};
MAVRELUND_FIELDS(UserMessageCopy, heading, explanation, itemFormat, action, section, severity,
                 order)

}  // namespace mavrelund
