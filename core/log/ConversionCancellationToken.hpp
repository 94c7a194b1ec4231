#pragma once

#include <mutex>

#include "core/log/ConversionCancellationError.hpp"

namespace mavrelund {

// The flag through which whoever starts a conversion can stop it. Shared (through
// std::shared_ptr) by the canceller and every worker of one conversion; workers look at it at
// their check points. The flag only goes from not cancelled to cancelled, so a token serves one
// conversion. Any thread may use any operation.
class ConversionCancellationToken final {
  public:
    ConversionCancellationToken() = default;
    ConversionCancellationToken(const ConversionCancellationToken&) = delete;
    ConversionCancellationToken& operator=(const ConversionCancellationToken&) = delete;

    // Marks the token cancelled; later calls change nothing.
    void cancel();
    // For workers that map cancellation onto an error of their own.
    bool isCancelled() const;
    // Throws ConversionCancellationError (cancelled) once the token has been cancelled.
    void checkCancelled() const;

  private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
};

// A check point for work that may run without a token: none never cancels.
void checkCancelled(const ConversionCancellationToken* token);

}  // namespace mavrelund
