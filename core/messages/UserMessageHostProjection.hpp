#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessagePresentation.hpp"
#include "core/messages/UserMessageTarget.hpp"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// Decides what the user sees of a run's messages: turns errors into messages and texts, and
// projects a list of messages for display (log-only ones dropped, duplicates folded, counts
// summed, folded subjects rewritten), then hands it to the presenter.
namespace UserMessageHostProjection {

// The message for an error: "internal.failed" for an unresolved Cubase/Nuendo insert owner
// of plug-in input routing, the error's own message (with `target`) for an error that
// provides one, none for any other error.
std::optional<UserMessage> userMessage(const std::exception& error, UserMessageTarget target);

// The plain text of one message: its group's explanation, item lines and action, without
// the empty ones, separated by blank lines; none when the message forms no group.
std::optional<std::string> text(const UserMessage& message);

// `text` of the error's message; the text of a failed conversion.
std::optional<std::string> text(const std::exception& error, UserMessageTarget target);

// The presentation of a run's messages after dropping and folding.
UserMessagePresentation project(const std::vector<UserMessage>& messages);

}  // namespace UserMessageHostProjection

}  // namespace mavrelund
