#include "core/log/ConversionCancellationError.hpp"

namespace mavrelund {

namespace {

const char* textOf(ConversionCancellationError::Case errorCase) {
    switch (errorCase) {
        case ConversionCancellationError::Case::cancelled:
            return "The conversion job was cancelled.";
    }
    return "The conversion job was cancelled.";
}

}  // namespace

ConversionCancellationError::ConversionCancellationError(Case errorCase)
    : Error(textOf(errorCase)), case_(errorCase) {}

}  // namespace mavrelund
