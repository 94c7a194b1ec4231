#include "reaper/read/RPPVST2State.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reaper/read/tests/RPPStateBytes.hpp"

namespace mavrelund {
namespace {

constexpr std::uint32_t declaredID = 1919247729;  // "reeq"
const std::string openLine =
    "VST \"VST: ReaEQ (Cockos)\" reaeq.dll 0 \"\" 1919247729<5653547265657172656165710000> \"\"";
const Bytes kindZeroSignature{0xEF, 0xBE, 0xAD, 0xDE, 0x0D, 0xF0, 0xAD, 0xDE};
const Bytes fiveByteChunk{1, 2, 3, 4, 5};
// A zero byte, the nine-byte text "Program 1", a zero byte and four bytes.
const Bytes programTrailer{0, 'P', 'r', 'o', 'g', 'r', 'a', 'm', ' ', '1', 0, 0x10, 0, 0, 0};

// The parts of a stored state; each can be changed to make it malformed.
struct StoredState {
    std::uint32_t id = declaredID;
    std::uint32_t magic = 0xFEED5EEE;
    std::uint32_t pinsIn = 2;
    std::uint32_t pinsOut = 1;                 // so that the header's base64 needs padding
    std::optional<std::uint32_t> chunkLength;  // the chunk's size unless set
    std::uint32_t chunkKind = 1;
    Bytes chunk = fiveByteChunk;
    Bytes trailer = programTrailer;

    // Header and the rest, which a writer may encode as separate blocks.
    Bytes header() const {
        RPPStateBytes bytes;
        bytes.u32(id).u32(magic).u32(pinsIn).fill(std::size_t{pinsIn} * 8, 0x11);
        bytes.u32(pinsOut).fill(std::size_t{pinsOut} * 8, 0x22);
        bytes.u32(chunkLength.value_or(static_cast<std::uint32_t>(chunk.size())));
        bytes.u32(chunkKind).u32(0);
        return bytes.bytes();
    }
    Bytes body() const {
        Bytes bytes = chunk;
        bytes.insert(bytes.end(), trailer.begin(), trailer.end());
        return bytes;
    }
    std::string text() const {
        Bytes all = header();
        const Bytes rest = body();
        all.insert(all.end(), rest.begin(), rest.end());
        return Base64::encode(all);
    }
};

StoredState kindZero(std::size_t chunkSize) {
    StoredState state;
    state.magic = 0xFEED5EEF;
    state.chunkKind = 0;
    state.chunk = kindZeroSignature;
    state.chunk.resize(chunkSize, 0x33);
    state.trailer = {0, 0, 9, 9, 9, 9};
    return state;
}

TEST(RPPVST2StateTest, DecodesAStateOfTheLayout) {
    const StoredState stored;
    const auto decoded = RPPVST2State::decode(openLine, stored.text());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->nativeID, declaredID);
    EXPECT_EQ(decoded->chunk, stored.chunk);
    EXPECT_EQ(decoded->inputPins, 2);
    EXPECT_EQ(decoded->outputPins, 1);
}

TEST(RPPVST2StateTest, LineBreaksAndSeparateBlocksDecodeAlike) {
    const StoredState stored;
    const std::string single = stored.text();
    const std::string blocks = Base64::encode(stored.header()) + Base64::encode(stored.body());
    ASSERT_NE(blocks, single);  // the header block carries padding of its own
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"one line", single},
        {"lines of 1", wrapped(single, 1)},
        {"lines of 5", wrapped(single, 5)},
        {"lines of 128 with indentation", "  " + wrapped(single, 128) + "\r\n"},
        {"header and chunk blocks", blocks},
        {"header and chunk blocks over lines", wrapped(blocks, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = RPPVST2State::decode(openLine, c.text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->chunk, stored.chunk);
    }
}

TEST(RPPVST2StateTest, AcceptsTheEdgesOfTheLayout) {
    struct Case {
        const char* name;
        StoredState state;
        std::int64_t pinsIn;
        std::int64_t pinsOut;
        Bytes chunk;
    };
    StoredState twoPins;
    twoPins.pinsOut = 2;
    StoredState noPins;
    noPins.pinsIn = 0;
    noPins.pinsOut = 0;
    StoredState shortTrailer;
    shortTrailer.trailer = {0, 0, 1, 2, 3, 4};
    StoredState manyPins;
    manyPins.pinsIn = 1024;
    manyPins.pinsOut = 1024;
    const StoredState kindZero12 = kindZero(12);
    StoredState kindZeroText = kindZero(16);
    kindZeroText.trailer = {'a', 'b', 0, 0, 1, 1, 1, 1};
    // REAPER names the program in the second text, or in both, after a kind-0 chunk.
    StoredState kindZeroProgram = kindZero(12);
    kindZeroProgram.trailer = {0, 'P', 'r', 'o', 'g', 'r', 'a', 'm', ' ', '1', 0, 0x10, 0, 0, 0};
    StoredState kindZeroBoth = kindZero(12);
    kindZeroBoth.trailer = {'E', 'm', 'p', 't', 'y', 0, 'E', 'm', 'p', 't', 'y', 0, 0x10, 0, 0, 0};
    const Case cases[] = {
        {"kind 1 with a nine-byte text", StoredState{}, 2, 1, {1, 2, 3, 4, 5}},
        {"two pins each way", twoPins, 2, 2, {1, 2, 3, 4, 5}},
        {"no pins", noPins, 0, 0, {1, 2, 3, 4, 5}},
        {"1024 pins", manyPins, 1024, 1024, {1, 2, 3, 4, 5}},
        {"kind 1 with an empty text", shortTrailer, 2, 1, {1, 2, 3, 4, 5}},
        {"kind 0 of 12 bytes keeps its signature", kindZero12, 2, 1, kindZero12.chunk},
        {"kind 0 with a text", kindZeroText, 2, 1, kindZeroText.chunk},
        {"kind 0 with the program in the second text", kindZeroProgram, 2, 1,
         kindZeroProgram.chunk},
        {"kind 0 with both texts", kindZeroBoth, 2, 1, kindZeroBoth.chunk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = RPPVST2State::decode(openLine, c.state.text());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->inputPins, c.pinsIn);
        EXPECT_EQ(decoded->outputPins, c.pinsOut);
        EXPECT_EQ(decoded->chunk, c.chunk);
    }
}

TEST(RPPVST2StateTest, RefusesEveryMalformation) {
    struct Case {
        const char* name;
        std::string line;
        std::function<std::string()> text;
    };
    const auto changed = [](std::function<void(StoredState&)> change) {
        return [change] {
            StoredState state;
            change(state);
            return state.text();
        };
    };
    const auto good = [] { return StoredState{}.text(); };
    const std::string vst3Line =
        "VST \"VST3: Pro-Q 3 (FabFilter)\" \"Pro-Q 3.vst3\" 0 \"\" "
        "1415261491{5653544650513370726F2D7120330000} \"\"";
    const Case cases[] = {
        {"VST3 declaration", vst3Line, good},
        {"JS declaration", "JS utility/volume \"\"", good},
        {"empty state", openLine, [] { return std::string(); }},
        {"white space state", openLine, [] { return std::string(" \n \t"); }},
        {"character outside base64", openLine, [good] { return "*" + good(); }},
        {"bad block after a good one", openLine,
         [] {
             const StoredState s;
             return Base64::encode(s.header()) + "!!!!" + Base64::encode(s.body());
         }},
        {"stored identifier one more", openLine, changed([](StoredState& s) { ++s.id; })},
        {"unknown magic", openLine, changed([](StoredState& s) { s.magic = 0xFEED5EED; })},
        {"kind 0 with the kind-1 magic", openLine,
         [] {
             StoredState s = kindZero(12);
             s.magic = 0xFEED5EEE;
             return s.text();
         }},
        {"kind 1 with the kind-0 magic", openLine,
         changed([](StoredState& s) { s.magic = 0xFEED5EEF; })},
        {"1025 input pins", openLine, changed([](StoredState& s) { s.pinsIn = 1025; })},
        {"1025 output pins", openLine, changed([](StoredState& s) { s.pinsOut = 1025; })},
        {"pins beyond the bytes", openLine,
         [] {
             StoredState s;
             Bytes bytes = s.header();
             bytes[8] = 200;  // nIn claims 200 words
             return Base64::encode(bytes);
         }},
        {"zero chunk length", openLine, changed([](StoredState& s) {
             s.chunk.clear();
             s.trailer = {0, 0, 1, 2, 3, 4};
         })},
        {"chunk longer than the bytes", openLine,
         changed([](StoredState& s) { s.chunkLength = 100; })},
        {"kind 1 with a byte after the trailer", openLine,
         changed([](StoredState& s) { s.trailer.push_back(0); })},
        {"kind 1 trailer of five bytes", openLine, changed([](StoredState& s) {
             s.trailer = {0, 0, 1, 2, 3};
         })},
        {"kind 1 trailer without its first zero", openLine,
         changed([](StoredState& s) { s.trailer = {1, 0, 1, 2, 3, 4}; })},
        {"kind 1 trailer without the text's end", openLine,
         changed([](StoredState& s) { s.trailer = {0, 'a', 'b', 'c', 'd', 'e', 'f'}; })},
        {"kind 0 of 8 bytes", openLine, [] { return kindZero(8).text(); }},
        {"kind 0 of 14 bytes", openLine, [] { return kindZero(14).text(); }},
        {"kind 0 without the signature", openLine,
         [] {
             StoredState s = kindZero(12);
             s.chunk[0] = 0;
             return s.text();
         }},
        {"kind 0 trailer with one zero", openLine,
         [] {
             StoredState s = kindZero(12);
             s.trailer = {0, 1, 9, 9, 9, 9};
             return s.text();
         }},
        {"kind 0 trailer with three texts", openLine,
         [] {
             StoredState s = kindZero(12);
             s.trailer = {'a', 0, 'b', 0, 'c', 0, 9, 9, 9, 9};
             return s.text();
         }},
        {"kind 0 trailer with a byte more", openLine,
         [] {
             StoredState s = kindZero(12);
             s.trailer.push_back(9);
             return s.text();
         }},
        {"header cut short", openLine,
         [] {
             Bytes bytes = StoredState{}.header();
             bytes.resize(10);
             return Base64::encode(bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPVST2State::decode(c.line, c.text()), std::nullopt);
    }
}

TEST(RPPVST2StateTest, StateBytesJoinBlocksOrFailWhole) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<Bytes> bytes;
    };
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"white space", " \r\n\t", std::nullopt},
        {"padded blocks", "QQ==\nQUI=QUJD", Bytes{'A', 'A', 'B', 'A', 'B', 'C'}},
        {"one bad block spoils all", "QQ==\nQU*=QUJD", std::nullopt},
        {"unpadded text", "QUJD", Bytes{'A', 'B', 'C'}},
        {"incomplete group", "QUJ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RPPVST2State::stateBytes(c.text), c.bytes);
    }
}

}  // namespace
}  // namespace mavrelund
