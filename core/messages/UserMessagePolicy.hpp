#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/messages/UserMessageTarget.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace mavrelund {

// Which codes are meant for the conversion log only, and how conversion notices of the
// session model become user messages.
namespace UserMessagePolicy {

// The fixed set of log-only codes, built once on first use and read-only afterwards.
const std::set<std::string, std::less<>>& logOnlyCodes();

// With a key: whether its dotted name is log-only (the code is ignored). Without a key:
// whether the code is present and log-only.
bool isLogOnly(std::optional<UserMessageKey> key, std::optional<std::string_view> code);

// `isLogOnly` of the message's key and its "logOnlyCode" value.
bool isLogOnly(const UserMessage& message);

// The code itself when it is log-only; otherwise, with `acceptLegacy`, the log-only code
// that an older numbered code (a legacy prefix followed by a decimal integer of 0 or more)
// stands for; otherwise none.
std::optional<std::string> canonicalLogOnlyCode(std::string_view code, bool acceptLegacy);

}  // namespace UserMessagePolicy

}  // namespace mavrelund
