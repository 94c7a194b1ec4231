#include "platform/text/TextWhitespace.hpp"

#include <optional>

namespace mavrelund::Text {
namespace {

// The scalar value of the UTF-8 sequence at `text[position]` and its length; none for an
// ill-formed sequence.
struct Scalar {
    char32_t value = 0;
    std::size_t length = 0;
};

std::optional<Scalar> decodeAt(std::string_view text, std::size_t position) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(position);
    if (lead < 0x80)
        return Scalar{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - position < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(position + i);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return Scalar{value, length};
}

bool isWhiteSpaceOrNewline(char32_t c) {
    if (c >= 0x09 && c <= 0x0D)
        return true;
    switch (c) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace

bool isBlank(std::string_view text) {
    // Trimming removes everything exactly when every scalar is white space or a newline.
    std::size_t position = 0;
    while (position < text.size()) {
        const std::optional<Scalar> scalar = decodeAt(text, position);
        if (!scalar || !isWhiteSpaceOrNewline(scalar->value))
            return false;
        position += scalar->length;
    }
    return true;
}

}  // namespace mavrelund::Text
