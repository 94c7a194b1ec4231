#pragma once

#include "platform/Error.hpp"

#include <string>

namespace mavrelund {

// Failure inside the cryptography library (allocation, a missing algorithm provider).
class CryptoError final : public Error {
  public:
    enum class Kind {
        // The library refused an operation; `detail` names the operation and its reason.
        libraryFailure,
    };

    explicit CryptoError(Kind kind, std::string detail = {});

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }

  private:
    Kind kind_;
    std::string detail_;
};

}  // namespace mavrelund
