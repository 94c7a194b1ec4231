#include "core/validation/SHA256HexText.hpp"

namespace mavrelund {

bool containsNonLowerHexDigit(std::string_view text) {
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'a' && c <= 'f';
        if (!digit && !letter)
            return true;
    }
    return false;
}

bool isLowercaseSHA256Hex(std::string_view text) {
    return text.size() == 64 && !containsNonLowerHexDigit(text);
}

}  // namespace mavrelund
