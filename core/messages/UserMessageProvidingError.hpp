#pragma once

#include "core/messages/UserMessage.hpp"

namespace mavrelund {

// Implemented by errors that can present themselves as a user message. Such an error
// derives from `Error` and from this interface; the host projection finds it by cast.
class UserMessageProvidingError {
  public:
    virtual ~UserMessageProvidingError() = default;
    virtual UserMessage userMessage() const = 0;

  protected:
    UserMessageProvidingError() = default;
    UserMessageProvidingError(const UserMessageProvidingError&) = default;
    UserMessageProvidingError& operator=(const UserMessageProvidingError&) = default;
};

}  // namespace mavrelund
