#include "reaper/read/RPPVST2State.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/text/Base64.hpp"
#include "reaper/read/RPPBase64Blocks.hpp"
#include "reaper/read/RPPCountedSurroundState.hpp"
#include "reaper/read/RPPStateCursor.hpp"

namespace mavrelund::RPPVST2State {

namespace {

// The magic words and the chunk kind each one requires.
constexpr std::uint32_t chunkKindOneMagic = 0xFEED5EEE;
constexpr std::uint32_t chunkKindZeroMagic = 0xFEED5EEF;
constexpr std::uint32_t maximumPinWords = 1024;
// A kind-0 chunk begins with the words 0xDEADBEEF and 0xDEADF00D.
constexpr std::array<std::uint8_t, 8> kindZeroSignature = {0xEF, 0xBE, 0xAD, 0xDE,
                                                           0x0D, 0xF0, 0xAD, 0xDE};

bool skipPins(RPPStateCursor& cursor, std::int64_t& count) {
    std::uint32_t words = 0;
    if (!cursor.readU32(words) || words > maximumPinWords || words > cursor.remaining() / 8)
        return false;
    count = words;
    return cursor.skip(std::size_t{words} * 8);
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

    RPPStateCursor cursor(*bytes);
    Decoded decoded;
    std::uint32_t stored = 0;
    std::uint32_t magic = 0;
    if (!cursor.readU32(stored) || stored != *declared || !cursor.readU32(magic))
        return std::nullopt;
    if (magic != chunkKindOneMagic && magic != chunkKindZeroMagic)
        return std::nullopt;
    if (!skipPins(cursor, decoded.inputPins) || !skipPins(cursor, decoded.outputPins))
        return std::nullopt;
    std::uint32_t chunkLength = 0;
    std::uint32_t chunkKind = 0;
    std::uint32_t headerWord = 0;
    if (!cursor.readU32(chunkLength) || !cursor.readU32(chunkKind) || !cursor.readU32(headerWord)) {
        return std::nullopt;
    }
    const std::uint32_t expectedKind = magic == chunkKindOneMagic ? 1 : 0;
    if (chunkKind != expectedKind || chunkLength == 0)
        return std::nullopt;
    const std::size_t chunkStart = cursor.position();
    if (!cursor.take(chunkLength, decoded.chunk))
        return std::nullopt;
    if (chunkKind == 0) {
        if (chunkLength < 12 || chunkLength % 4 != 0 ||
            !std::equal(kindZeroSignature.begin(), kindZeroSignature.end(),
                        decoded.chunk.begin())) {
            return std::nullopt;
        }
    }
    if (!isTrailer(*bytes, chunkStart + chunkLength, chunkKind))
        return std::nullopt;
    decoded.nativeID = *declared;
    return decoded;
}

}  // namespace mavrelund::RPPVST2State
