#include "reaper/import/RPPUniqueTrackNames.hpp"

#include "platform/text/TextCase.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <vector>

namespace mavrelund::RPPToQVXAdapter {

namespace {

// The length of the UTF-8 sequence at `at` when it is a Unicode White_Space character, else
// 0.
std::size_t whiteSpaceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned first = byte(at);
    if (first == ' ' || (first >= 0x09 && first <= 0x0D))
        return 1;
    if (first == 0xC2 && (byte(at + 1) == 0x85 || byte(at + 1) == 0xA0))
        return 2;  // U+0085, U+00A0
    if (first == 0xE1 && byte(at + 1) == 0x9A && byte(at + 2) == 0x80)
        return 3;  // U+1680
    if (first == 0xE2 && byte(at + 1) == 0x80) {
        const unsigned third = byte(at + 2);
        // U+2000 ... U+200A, U+2028, U+2029, U+202F
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF)
            return 3;
    }
    if (first == 0xE2 && byte(at + 1) == 0x81 && byte(at + 2) == 0x9F)
        return 3;  // U+205F
    if (first == 0xE3 && byte(at + 1) == 0x80 && byte(at + 2) == 0x80)
        return 3;  // U+3000
    return 0;
}

}  // namespace

std::string trackNameKey(std::string_view name) {
    std::string joined;
    std::string word;
    const auto flush = [&] {
        if (word.empty())
            return;
        if (!joined.empty())
            joined.push_back(' ');
        joined += word;
        word.clear();
    };
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t length = whiteSpaceLength(name, i)) {
            flush();
            i += length;
        } else {
            word.push_back(name[i]);
            ++i;
        }
    }
    flush();
    return TextKey(Text::lowercased(joined)).text();
}

std::string uniqueName(const std::string& name, UsedTrackNames& used) {
    const std::string key = trackNameKey(name);
    const auto found = used.find(key);
    if (found == used.end()) {
        used.emplace(key, 1);
        return name;
    }
    std::int64_t n = found->second;
    std::string candidate = name + "." + std::to_string(n);
    // Each step moves past one used key, so the loop ends within the table's size.
    while (used.contains(trackNameKey(candidate))) {
        ++n;
        candidate = name + "." + std::to_string(n);
    }
    used[key] = n + 1;
    used[trackNameKey(candidate)] = 1;
    return candidate;
}

}  // namespace mavrelund::RPPToQVXAdapter
