#include "core/log/ConversionCancellationToken.hpp"

namespace mavrelund {

void ConversionCancellationToken::cancel() {
    std::lock_guard guard(lock_);
    cancelled_ = true;
}

bool ConversionCancellationToken::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

void ConversionCancellationToken::checkCancelled() const {
    // The lock is released before throwing: it guards only the read of the flag.
    if (isCancelled())
        throw ConversionCancellationError(ConversionCancellationError::Case::cancelled);
}

void checkCancelled(const ConversionCancellationToken* token) {
    if (token != nullptr)
        token->checkCancelled();
}

}  // namespace mavrelund
