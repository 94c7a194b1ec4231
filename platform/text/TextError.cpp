#include "platform/text/TextError.hpp"

#include <utility>

namespace mavrelund {

namespace {

std::string messageFor(TextError::Kind kind, const std::string& detail) {
    switch (kind) {
        case TextError::Kind::tooLong:
            return "text too long for Unicode processing";
        case TextError::Kind::unicodeServiceFailed:
            return "Unicode service failed: " + detail;
    }
    return "Unicode text error";
}

}  // namespace

TextError::TextError(Kind kind, std::string detail)
    : Error(messageFor(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

}  // namespace mavrelund
