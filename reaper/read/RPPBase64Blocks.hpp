#pragma once

#include <string>
#include <string_view>

// Cutting a stored plug-in state text into its base64 blocks. REAPER pads each part of a state
// on its own and breaks lines anywhere, so a block ends where a padding "=" is followed by
// another character; spaces, tabs and line ends are dropped wherever they stand.
namespace mavrelund::RPPBase64Blocks {

// Calls onBlock(std::string_view block) for every block of `text` in order, stopping early when
// it returns false; a text without any kept byte has no block. Returns false when it stopped
// early.
template <class OnBlock>
bool forEachBlock(std::string_view text, OnBlock&& onBlock) {
    std::string block;
    block.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c != '=' && !block.empty() && block.back() == '=') {
            if (!onBlock(std::string_view(block)))
                return false;
            block.clear();
        }
        block += c;
    }
    if (!block.empty())
        return onBlock(std::string_view(block));
    return true;
}

}  // namespace mavrelund::RPPBase64Blocks
