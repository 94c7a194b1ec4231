#pragma once

#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageProvidingError.hpp"
#include "platform/Error.hpp"

#include <string>
#include <vector>

namespace mavrelund {

// The standalone media destination would overwrite media of the source session.
class UserMessageOutputConflict final : public Error, public UserMessageProvidingError {
  public:
    explicit UserMessageOutputConflict(std::vector<std::string> files);

    // The file names that would collide.
    const std::vector<std::string>& files() const { return files_; }

    // "output.conflict" about the files, located in the "Output folder".
    UserMessage userMessage() const override;

  private:
    std::vector<std::string> files_;
};

}  // namespace mavrelund
