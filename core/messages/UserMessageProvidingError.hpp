#pragma once

#include "core/messages/UserMessage.hpp"

namespace mavrelund {

// Implemented by errors that can present themselves as a user message. Such an error
// derives from `Error` and from this interface; the host projection finds it by cast.
class UserMessageProvidingError {
  public:
    virtual ~UserMessageProvidingError() = default;
    virtual UserMessage userMessage() const = 0;
    // False when this particular error has no message of its own to present, so that the
    // host projection treats it like any other error.
    virtual bool presentsUserMessage() const { return true; }

  protected:
    UserMessageProvidingError() = default;
    UserMessageProvidingError(const UserMessageProvidingError&) = default;
    UserMessageProvidingError& operator=(const UserMessageProvidingError&) = default;
};

}  // namespace mavrelund
