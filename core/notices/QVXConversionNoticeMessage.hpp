#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageTarget.hpp"

namespace mavrelund {

struct QVXConversionNotice;

namespace UserMessagePolicy {

// The message for a conversion notice, with `target` as its target.
UserMessage userMessage(const QVXConversionNotice& notice, UserMessageTarget target);

}  // namespace UserMessagePolicy
}  // namespace mavrelund
