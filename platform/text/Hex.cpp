#include "platform/text/Hex.hpp"

namespace mavrelund::Hex {

namespace {

std::string encodeWith(std::span<const std::uint8_t> bytes, std::string_view digits) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0F]);
    }
    return out;
}

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    return encodeWith(bytes, "0123456789abcdef");
}

std::string encodeUpper(std::span<const std::uint8_t> bytes) {
    return encodeWith(bytes, "0123456789ABCDEF");
}

std::optional<Bytes> decode(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>((high << 4) | low));
    }
    return out;
}

}  // namespace mavrelund::Hex
