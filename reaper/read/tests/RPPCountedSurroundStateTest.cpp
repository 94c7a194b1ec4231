#include "reaper/read/RPPCountedSurroundState.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "reaper/read/tests/RPPStateBytes.hpp"

namespace mavrelund {
namespace {

namespace Surround = RPPCountedSurroundState;

Bytes textBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Surround::Model sampleModel() {
    Surround::Model model;
    model.nativeID = 0x72737270;
    model.inputPins = {3, 0xFFF8000000000000};  // pin words may hold any pattern
    model.outputPins = {1, 2};
    model.hostFlags = 0x10;
    model.version = 5;
    model.opaqueHeader = Bytes(28, 0xA5);
    model.center = 0.25;
    model.side = -0.5;
    model.inputs = {
        {{1.0, 0.0, 0.5, 0.5, 0.0, 1.0}, Bytes(12, 1), textBytes("Front L"), 7},
        {{0.5, 0.1, -0.5, 0.25, 0.0, 0.0}, Bytes(12, 2), textBytes(""), 0},
    };
    model.outputs = {{{0.0, 1.0, 0.0, 0.0, 1.0}, 3, textBytes("Centre \xC3\xA9")}};
    model.panDepthDB = -3.0;
    model.codecFiveTail = 0xDEADBEEF;
    model.trailer = {0, 'P', 'r', 'o', 'g', 0, 1, 2, 3, 4};
    return model;
}

// The panner chunk of a model, as the writer lays it out.
Bytes chunkOf(const Surround::Model& model) {
    RPPStateBytes chunk;
    chunk.u32(model.version).raw(model.opaqueHeader).f64(model.center).f64(model.side);
    chunk.u32(static_cast<std::uint32_t>(model.inputs.size()));
    chunk.u32(static_cast<std::uint32_t>(model.outputs.size()));
    for (const auto& input : model.inputs) {
        for (const double v : input.values)
            chunk.f64(v);
        chunk.raw(input.opaque).u32(static_cast<std::uint32_t>(input.name.size()));
        chunk.raw(input.name).u32(input.trailing);
    }
    for (const auto& output : model.outputs) {
        for (const double v : output.values)
            chunk.f64(v);
        chunk.u32(output.flags).u32(static_cast<std::uint32_t>(output.name.size()));
        chunk.raw(output.name);
    }
    chunk.f64(model.panDepthDB);
    if (model.codecFiveTail)
        chunk.u32(*model.codecFiveTail);
    return chunk.bytes();
}

struct Layout {
    std::uint32_t magic = 0xFEED5EEE;
    std::uint32_t constant = 1;
    std::int64_t chunkLengthChange = 0;
};

// Header, chunk and trailer as three separate byte strings.
std::vector<Bytes> partsOf(const Surround::Model& model, const Layout& layout = {}) {
    const Bytes chunk = chunkOf(model);
    RPPStateBytes header;
    header.u32(model.nativeID).u32(layout.magic);
    header.u32(static_cast<std::uint32_t>(model.inputPins.size()));
    for (const auto pin : model.inputPins)
        header.u64(pin);
    header.u32(static_cast<std::uint32_t>(model.outputPins.size()));
    for (const auto pin : model.outputPins)
        header.u64(pin);
    header.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(chunk.size()) +
                                          layout.chunkLengthChange));
    header.u32(layout.constant).u32(model.hostFlags);
    return {header.bytes(), chunk, model.trailer};
}

std::string oneBlock(const std::vector<Bytes>& parts) {
    RPPStateBytes all;
    for (const auto& part : parts)
        all.raw(part);
    return all.base64();
}

std::string stateOf(const Surround::Model& model, const Layout& layout = {}) {
    return oneBlock(partsOf(model, layout));
}

TEST(RPPCountedSurroundStateTest, DecodesTheSameStateHoweverItIsWritten) {
    const Surround::Model model = sampleModel();
    const std::vector<Bytes> parts = partsOf(model);
    const std::string single = oneBlock(parts);
    std::string separate;
    for (const auto& part : parts)
        separate += Base64::encode(part);
    std::string spaced;
    for (std::size_t i = 0; i < single.size(); i += 20)
        spaced += single.substr(i, 20) + (i % 40 == 0 ? "\r\n" : " \t");

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"one line", single},
        {"lines of 128", wrapped(single, 128)},
        {"lines of 7", wrapped(single, 7)},
        {"carriage returns, tabs and spaces", spaced},
        {"separately padded blocks", separate},
        {"separately padded blocks over lines", wrapped(separate, 64)},
        {"an undecodable block is dropped", "A===" + separate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Surround::decode(c.text), model);
    }
}

TEST(RPPCountedSurroundStateTest, KeepsVersionFourWithoutTail) {
    Surround::Model model = sampleModel();
    model.version = 4;
    model.codecFiveTail.reset();
    EXPECT_EQ(Surround::decode(stateOf(model)), model);

    Surround::Model empty = sampleModel();
    empty.inputPins.clear();
    empty.outputPins.clear();
    empty.inputs.clear();
    empty.outputs.clear();
    empty.trailer.clear();
    EXPECT_EQ(Surround::decode(stateOf(empty)), empty);
}

TEST(RPPCountedSurroundStateTest, RefusesMalformedStates) {
    struct Case {
        const char* name;
        std::function<std::string()> text;
    };
    const auto withModel = [](std::function<void(Surround::Model&)> change, Layout layout = {}) {
        return [change, layout] {
            Surround::Model model = sampleModel();
            change(model);
            return stateOf(model, layout);
        };
    };
    const auto nothing = [](Surround::Model&) {};
    const Case cases[] = {
        {"empty text", [] { return std::string(); }},
        {"white space only", [] { return std::string(" \n\t"); }},
        {"no decodable block", [] { return std::string("@@@@"); }},
        {"version 3", withModel([](Surround::Model& m) { m.version = 3; })},
        {"version 6", withModel([](Surround::Model& m) { m.version = 6; })},
        {"version 5 without its tail",
         withModel([](Surround::Model& m) { m.codecFiveTail.reset(); })},
        {"version 4 with a tail", withModel([](Surround::Model& m) { m.version = 4; })},
        {"chunk length one byte long", withModel(nothing, {.chunkLengthChange = 1})},
        {"chunk length one byte short", withModel(nothing, {.chunkLengthChange = -1})},
        {"chunk length beyond the bytes", withModel(nothing, {.chunkLengthChange = 1000})},
        {"magic of another layout", withModel(nothing, {.magic = 0xFEED5EEF})},
        {"constant other than 1", withModel(nothing, {.constant = 0})},
        {"input name not UTF-8", withModel([](Surround::Model& m) {
             m.inputs[0].name = {'a', 0xFF};
         })},
        {"output name not UTF-8",
         withModel([](Surround::Model& m) { m.outputs[0].name = {0xC3}; })},
        {"not-a-number input value", withModel([](Surround::Model& m) {
             m.inputs[1].values[3] = std::numeric_limits<double>::quiet_NaN();
         })},
        {"infinite centre",
         withModel([](Surround::Model& m) { m.center = std::numeric_limits<double>::infinity(); })},
        {"infinite pan depth", withModel([](Surround::Model& m) {
             m.panDepthDB = -std::numeric_limits<double>::infinity();
         })},
        {"only the header", [] { return Base64::encode(partsOf(sampleModel()).front()); }},
        {"input count larger than the bytes",
         [] {
             std::vector<Bytes> parts = partsOf(sampleModel());
             // nI sits after version, opaque header, centre and side.
             parts[1][4 + 28 + 16] = 0xFF;
             parts[1][4 + 28 + 16 + 1] = 0xFF;
             return oneBlock(parts);
         }},
        {"pin count larger than the bytes",
         [] {
             std::vector<Bytes> parts = partsOf(sampleModel());
             parts[0][8] = 0xFF;
             parts[0][9] = 0xFF;
             parts[0][10] = 0xFF;
             parts[0][11] = 0x7F;
             return oneBlock(parts);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Surround::decode(c.text()), std::nullopt);
    }
}

TEST(RPPCountedSurroundStateTest, CutsStateTextIntoBlocks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Bytes> segments;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one unpadded block", "QUJD", {{'A', 'B', 'C'}}},
        {"unpadded groups run on", "QUJD\nREVG", {{'A', 'B', 'C', 'D', 'E', 'F'}}},
        {"each padded block on its own", "QQ==Qg==\r\nQw==", {{'A'}, {'B'}, {'C'}}},
        {"a bad block is left out", "QQ==*g==Qw==", {{'A'}, {'C'}}},
        {"other control bytes are kept and spoil their block", "QQ==\vQUJD", {{'A'}}},
        {"padding inside a block spoils it", "QQ=A", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Surround::decodedSegments(c.text), c.segments);
    }
}

TEST(RPPCountedSurroundStateTest, ReadsTheNativeIdentifierOfAnOpenLine) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<std::uint32_t> id;
    };
    const Case cases[] = {
        {"identifier with matching bracket",
         "VST \"VST: A\" a.dll 0 \"\" 1094861636<56535441424344> \"\"", 1094861636},
        {"lower-case hexadecimal", "VST \"VST: A\" a.dll 0 \"\" 2864434397<565354aabbccdd6a>",
         2864434397u},
        {"bracket naming another identifier", "VST a b 0 c 1094861637<56535441424344>",
         std::nullopt},
        {"no bracket", "VST a b 0 c 1094861636", 1094861636},
        {"plus sign", "VST a b 0 c +7", 7},
        {"negative identifier as its pattern", "VST a b 0 c -2", 4294967294u},
        {"beyond 32 bits", "VST a b 0 c 4294967296", std::nullopt},
        {"lowest signed identifier", "VST a b 0 c -2147483648", 2147483648u},
        {"below the signed range", "VST a b 0 c -2147483649", std::nullopt},
        {"plus and minus", "VST a b 0 c +-5", std::nullopt},
        {"minus and plus", "VST a b 0 c -+5", std::nullopt},
        {"two plus signs", "VST a b 0 c ++5", std::nullopt},
        {"minus sign alone", "VST a b 0 c -", std::nullopt},
        {"minus sign before its bracket", "VST a b 0 c -<56535441424344>", std::nullopt},
        {"VST3 declaration", "VST \"VST3: A\" a.vst3 0 \"\" 1415261491{ABCDEF0123456789} \"\"",
         std::nullopt},
        {"five tokens", "VST a b 0 c", std::nullopt},
        {"first token VST3", "VST3 a b 0 c 1094861636", std::nullopt},
        {"first token JS", "JS a b 0 c 1094861636", std::nullopt},
        {"sixth token begins with a bracket", "VST a b 0 c <56535441424344>", std::nullopt},
        {"bracket shorter than 14", "VST a b 0 c 1094861636<565354414243>", std::nullopt},
        {"bracket of odd length", "VST a b 0 c 1094861636<565354414243440>", std::nullopt},
        {"bracket not hexadecimal", "VST a b 0 c 1094861636<5653544142434G>", std::nullopt},
        {"bracket not tagged VST", "VST a b 0 c 1094861636<56535541424344>", std::nullopt},
        {"bracket not closed", "VST a b 0 c 1094861636<56535441424344", std::nullopt},
        {"word", "VST a b 0 c abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Surround::nativeID(c.line), c.id);
    }
}

}  // namespace
}  // namespace mavrelund
