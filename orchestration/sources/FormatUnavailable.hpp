#pragma once

#include "platform/Error.hpp"

#include <string>

namespace mavrelund {

// A session format whose reader or writer this build does not contain. Its text names the
// lower-cased extension: "Reading .ptx files is unavailable in this build."
class FormatUnavailable final : public Error {
  public:
    enum class Direction { reading, writing };

    // `extension` without its dot; it is lower-cased.
    FormatUnavailable(Direction direction, const std::string& extension);

    Direction direction() const { return direction_; }
    const std::string& extension() const { return extension_; }

  private:
    Direction direction_;
    std::string extension_;
};

}  // namespace mavrelund
