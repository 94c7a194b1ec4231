#include "reaper/read/RPPVST2State.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/ByteCursor.hpp"
#include "platform/text/Base64.hpp"
#include "reaper/read/RPPBase64Blocks.hpp"
#include "reaper/read/RPPCountedSurroundState.hpp"

namespace mavrelund::RPPVST2State {

namespace {

// The magic words and the chunk kind each one requires.
constexpr std::uint32_t chunkKindOneMagic = 0xFEED5EEE;
constexpr std::uint32_t chunkKindZeroMagic = 0xFEED5EEF;
constexpr std::uint32_t maximumPinWords = 1024;
// A kind-0 chunk begins with the words 0xDEADBEEF and 0xDEADF00D.
constexpr std::array<std::uint8_t, 8> kindZeroSignature = {0xEF, 0xBE, 0xAD, 0xDE,
                                                           0x0D, 0xF0, 0xAD, 0xDE};

// The number of pin words, which the cursor moves past; none when there are more than the
// limit or than the bytes left can hold.
std::optional<std::int64_t> skipPins(ByteCursor& cursor) {
    const std::uint32_t words = cursor.u32le();
    if (words > maximumPinWords || words > cursor.remaining() / 8)
        return std::nullopt;
    cursor.skip(std::uint64_t{words} * 8);
    return words;
}

// The trailer after the chunk, from `p` to the end of `bytes`. For kind 1 it is a zero byte, a
// text, a zero byte and four bytes. For kind 0 REAPER writes two zero-terminated texts and four
// bytes; either text may be empty (a plug-in reports its program name in one or both), so a
// kind-0 trailer is not held to an empty second text.
bool isTrailer(const Bytes& bytes, std::size_t p, std::uint32_t chunkKind) {
    const std::size_t n = bytes.size();
    if (p > n || n - p < 6)
        return false;
    if (chunkKind == 1) {
        if (bytes[p] != 0)
            return false;
        ++p;
        while (p < n - 4 && bytes[p] != 0)
            ++p;
        return p < n - 4 && p + 5 == n;
    }
    // The end of the first text, then the end of the second; four bytes follow it exactly.
    while (p < n && bytes[p] != 0)
        ++p;
    ++p;
    while (p < n && bytes[p] != 0)
        ++p;
    return p < n && p + 5 == n;
}

// The layout read from the decoded bytes of a state; the cursor throws when it runs past them.
std::optional<Decoded> decodeBytes(const Bytes& bytes, std::uint32_t declared) {
    ByteCursor cursor(bytes);
    Decoded decoded;
    if (cursor.u32le() != declared)
        return std::nullopt;
    const std::uint32_t magic = cursor.u32le();
    if (magic != chunkKindOneMagic && magic != chunkKindZeroMagic)
        return std::nullopt;
    const auto inputPins = skipPins(cursor);
    if (!inputPins)
        return std::nullopt;
    const auto outputPins = skipPins(cursor);
    if (!outputPins)
        return std::nullopt;
    decoded.inputPins = *inputPins;
    decoded.outputPins = *outputPins;
    const std::uint32_t chunkLength = cursor.u32le();
    const std::uint32_t chunkKind = cursor.u32le();
    cursor.skip(4);  // the header word
    const std::uint32_t expectedKind = magic == chunkKindOneMagic ? 1 : 0;
    if (chunkKind != expectedKind || chunkLength == 0)
        return std::nullopt;
    const std::size_t chunkStart = cursor.position();
    const auto chunk = cursor.take(chunkLength);
    decoded.chunk.assign(chunk.begin(), chunk.end());
    if (chunkKind == 0) {
        if (chunkLength < 12 || chunkLength % 4 != 0 ||
            !std::equal(kindZeroSignature.begin(), kindZeroSignature.end(),
                        decoded.chunk.begin())) {
            return std::nullopt;
        }
    }
    if (!isTrailer(bytes, chunkStart + chunkLength, chunkKind))
        return std::nullopt;
    decoded.nativeID = declared;
    return decoded;
}

}  // namespace

std::optional<Bytes> stateBytes(std::string_view state) {
    Bytes bytes;
    bool anyBlock = false;
    const bool complete = RPPBase64Blocks::forEachBlock(state, [&](std::string_view block) {
        anyBlock = true;
        const auto decoded = Base64::decode(block);
        if (!decoded)
            return false;
        bytes.insert(bytes.end(), decoded->begin(), decoded->end());
        return true;
    });
    if (!complete || !anyBlock)
        return std::nullopt;
    return bytes;
}

std::optional<Decoded> decode(std::string_view openLine, std::string_view state) {
    const auto declared = RPPCountedSurroundState::nativeID(openLine);
    if (!declared)
        return std::nullopt;
    const auto bytes = stateBytes(state);
    if (!bytes)
        return std::nullopt;

    try {
        return decodeBytes(*bytes, *declared);
    } catch (const ByteCursorError&) {
        // A layout that runs past the bytes is not a stored state.
        return std::nullopt;
    }
}

}  // namespace mavrelund::RPPVST2State
