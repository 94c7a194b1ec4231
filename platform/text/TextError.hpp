#pragma once

#include "platform/Error.hpp"

#include <string>

namespace mavrelund {

// Failure of a Unicode service (normalisation, segmentation, collation).
class TextError final : public Error {
  public:
    enum class Kind {
        // The text is longer than the Unicode library can address.
        tooLong,
        // The Unicode library reported an error; `detail` names it.
        unicodeServiceFailed,
    };

    explicit TextError(Kind kind, std::string detail = {});

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }

  private:
    Kind kind_;
    std::string detail_;
};

}  // namespace mavrelund
