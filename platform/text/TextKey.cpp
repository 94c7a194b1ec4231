#include "platform/text/TextKey.hpp"

#include "platform/text/Text.hpp"

namespace mavrelund {

TextKey::TextKey(std::string_view text) : text_(Text::nfc(text)) {}

}  // namespace mavrelund
