#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageGroup.hpp"
#include "core/messages/UserMessagePresentation.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// Turns a list of user messages into the grouped, ordered and filled-in form that the
// conversion report and the preflight screens show. Pure functions of their input; they
// read only the wording catalogue and never fail.
namespace UserMessagePresenter {

// One group per key, target and copy variant that at least one accepted message falls
// into, in report order. Messages equal to one of `exclusions` are skipped.
std::vector<UserMessageGroup> present(const std::vector<UserMessage>& messages,
                                      const std::vector<UserMessage>& exclusions = {});

// The groups of `present` and the uncovered positions of `messages`; the exclusions do not
// change the uncovered positions.
UserMessagePresentation presentation(const std::vector<UserMessage>& messages,
                                     const std::vector<UserMessage>& exclusions = {});

// Ascending positions of the messages that no group can cover: without key, without copy,
// or whose copy names a placeholder that is neither built in nor among their values.
std::vector<std::int64_t> uncoveredIndices(const std::vector<UserMessage>& messages);

// Fills the placeholders of `text` for `message` with `count` as "{N}". A placeholder
// without a value, and everything from an opening brace that is never closed, stay as
// written.
std::string render(std::string_view text, const UserMessage& message, std::int64_t count);

}  // namespace UserMessagePresenter

}  // namespace mavrelund
