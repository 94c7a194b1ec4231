#pragma once

// UTF-8 well-formedness as the JSON reader and writer need it: shortest forms only, no
// surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mavrelund::detail {

// Length of the well-formed sequence starting at `s[i]`, a byte of 0x80 or more; 0 when
// there is none.
inline std::size_t utf8SequenceLength(const unsigned char* s, std::size_t i, std::size_t n) {
    const unsigned char lead = s[i];
    auto inRange = [&](std::size_t k, unsigned char low, unsigned char high) {
        return i + k < n && s[i + k] >= low && s[i + k] <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return inRange(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

inline bool isValidUTF8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Most text is ASCII: look for any high bit eight bytes at a time first.
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, s + i, sizeof word);
        high |= word;
    }
    for (; i < n; ++i)
        high |= s[i];
    if ((high & 0x8080808080808080u) == 0)
        return true;

    for (i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(s, i, n);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

}  // namespace mavrelund::detail
