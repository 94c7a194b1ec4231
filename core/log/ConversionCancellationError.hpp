#pragma once

#include <cstddef>
#include <functional>

#include "platform/Error.hpp"

namespace mavrelund {

// Thrown at a check point once the conversion's token has been cancelled. It unwinds the
// conversion like any other failure; callers let it pass upwards unchanged.
class ConversionCancellationError final : public Error {
  public:
    enum class Case { cancelled };

    explicit ConversionCancellationError(Case errorCase = Case::cancelled);

    Case errorCase() const noexcept { return case_; }

    friend bool operator==(const ConversionCancellationError& left,
                           const ConversionCancellationError& right) noexcept {
        return left.case_ == right.case_;
    }

  private:
    Case case_;
};

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::ConversionCancellationError> {
    std::size_t operator()(const mavrelund::ConversionCancellationError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.errorCase()));
    }
};
